/*
 * Turns a table of declarations, each a text beside a typed function pointer, into the sorted list
 * of doors that tests call through one signature. The compiler derives the invoker from the
 * function's type, while names, element types and roles are parsed from the text, so both must
 * agree on the order and number of parameters. Size queries are linked last, once sorting has
 * given every door its final address. The list is built on the first call of doors() and then
 * kept.
 */
#include "library/doors.hpp"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

namespace qels::test {
namespace {

using Function = void (*)();
using Text = std::string_view;

template <class T>
T as(const Argument& argument) {
  // Copying the bytes avoids reading them through a misaligned or wrongly typed pointer. T has to
  // be trivially copyable and no larger than the 16 bytes of an Argument.
  T value;
  std::memcpy(&value, argument.data(), sizeof value);
  return value;
}

template <class Result, class... Parameters, std::size_t... kIndex>
Result apply(Result (*function)(Parameters...), [[maybe_unused]] const Argument* arguments,
             std::index_sequence<kIndex...>) {
  return function(as<Parameters>(arguments[kIndex])...);
}

template <class Result, class... Parameters>
QelStatusCode invoke(Function erased, const Argument* arguments) {
  const auto function = reinterpret_cast<Result (*)(Parameters...)>(erased);
  constexpr std::index_sequence_for<Parameters...> kAll;
  if constexpr (std::is_same_v<Result, QelStatusCode>) {
    return apply(function, arguments, kAll);
  } else if constexpr (std::is_convertible_v<Result, void*>) {
    void* const allocation = apply(function, arguments, kAll);
    const QelStatusCode status = allocation != nullptr ? qelStatusOk : qelStatusBadLength;
    qelsFree(allocation);
    return status;
  } else {
    apply(function, arguments, kAll);
    return qelStatusOk;
  }
}

// The converting constructor lets a table row give just the function: deduction finds its
// signature, and pointer and invoker are stored as a matching pair. The invoker casts the pointer
// back to that signature, so one from another function would call it through the wrong type.
struct Erased {
  template <class Result, class... Parameters>
  Erased(Result (*typed)(Parameters...))
      : function(reinterpret_cast<Function>(typed)), invoker(invoke<Result, Parameters...>) {}

  Function function;
  decltype(Door::invoke) invoker;
};

struct Declaration {
  const char* name;
  const char* parameters;
  Erased function;
};

const Declaration kDeclarations[] = {
#include "export_doors.inc"
};

// Takes what stands before the first `separator` from the front of `text`.
Text takeUntil(Text& text, Text separator) {
  const Text first = text.substr(0, text.find(separator));
  // Without a separator the sum exceeds what is left, and the minimum then empties `text`, which
  // ends the callers' loops.
  text.remove_prefix(std::min(text.size(), first.size() + separator.size()));
  return first;
}

bool matchesOne(Text pattern, Text text) {
  const std::size_t star = pattern.find('*');
  if (star == Text::npos) return pattern == text;
  if (!text.starts_with(pattern.substr(0, star))) return false;
  for (std::size_t rest = star; rest <= text.size(); ++rest) {
    if (matchesOne(pattern.substr(star + 1), text.substr(rest))) return true;
  }
  return false;
}

Element elementOf(Text type) {
  if (type == "QelSizeL") return {Element::kSigned, 8};
  if (type == "int") return {Element::kSigned, 4};
  if (type == "unsigned int") return {Element::kUnsigned, 4};
  if (!matches("Qel8*|Qel16*|Qel32*|Qel64*", type)) return {Element::kEnumeration, 4};
  // In Qel16sc the '1' gives 2 bytes, the 's' at index 5 makes it signed, and the final 'c' makes
  // two parts. The single digit of Qel8u puts its letter at index 4.
  const int size = type[3] == '8' ? 1 : type[3] == '1' ? 2 : type[3] == '3' ? 4 : 8;
  const char letter = type[size == 1 ? 4 : 5];
  const auto kind = letter == 's'               ? Element::kSigned
                    : letter == 'f' && size > 2 ? Element::kFloat
                                                : Element::kUnsigned;
  return {kind, size, type.ends_with('c') ? 2 : 1, letter == 'f' && size == 2};
}

// The first test that fits decides, so a query's pointers are reports whatever their type. `door`
// holds only the parameters parsed so far: pBuf becomes record memory only if the record's address
// stands before it in the list.
Role roleOf(const Door& door, const Parameter& parameter, std::ptrdiff_t stars) {
  const bool builds = matches("*Init*", door.name);
  if (stars == 0) return Role::kScalar;
  if (door.isQuery()) return Role::kReport;
  if (parameter.type == "void") return Role::kAllocation;
  if (parameter.type.starts_with("Qels")) {
    if (builds) return stars == 1 ? Role::kRecordMemory : Role::kRecordAddress;
    return stars == 1 ? Role::kRecord : Role::kChannelRecords;
  }
  if (matches("pPlan|pPlanMem", parameter.name)) return Role::kRecordMemory;
  if (matches("pPhase|pTime", parameter.name)) return Role::kScalarAddress;
  if (parameter.name == "pInitBuf") return Role::kInitBuffer;
  if (matches("pBuf|pBuffer", parameter.name)) {
    return door.takes(Role::kRecordAddress) ? Role::kRecordMemory : Role::kWorkBuffer;
  }
  return stars == 1 ? Role::kArray : Role::kChannels;
}

// An Init that builds in plain bytes names its record: FIRSRInit_32f builds a QelsFIRSRPlan_32f.
std::string recordTypeOf(const Door& door) {
  for (const Parameter& parameter : door.parameters) {
    if (parameter.type.starts_with("Qels")) return std::string(parameter.type);
  }
  if (!door.isInit()) return {};
  return "Qels" + std::string(door.name).replace(door.name.find("Init"), 4, "Plan");
}

Door parse(const Declaration& declaration) {
  Door door{Text(declaration.name).substr(std::strlen("qels")),
            {},
            declaration.function.function,
            declaration.function.invoker};
  for (Text list = declaration.parameters; !list.empty() && list != "void";) {
    Text text = takeUntil(list, ", ");
    Parameter parameter;
    parameter.readOnly = text.starts_with("const ");
    // From `const Qel32f* pSrc` this drops 6 characters; the last blank then sets off pSrc, and
    // the star ends the type at Qel32f. Splitting at the last blank keeps `unsigned int` whole,
    // but needs stars written against the type, not the name.
    text.remove_prefix(text.find_first_not_of(' ') + (parameter.readOnly ? 6 : 0));
    const std::size_t blank = text.rfind(' ');
    parameter.name = text.substr(blank + 1);
    parameter.type = text.substr(0, std::min(blank, text.find('*')));
    parameter.element = elementOf(parameter.type);
    parameter.role = roleOf(door, parameter, std::count(text.begin(), text.end(), '*'));
    door.parameters.push_back(parameter);
  }
  door.recordType = recordTypeOf(door);
  return door;
}

// A query is named <stem>Get...Size<suffix>, and serves <stem>...<suffix>. Of several that fit, the
// one with the longest stem holds, and then that with the longest suffix.
const Door* queryOf(const Door& door, const std::vector<const Door*>& queries) {
  const Door* best = nullptr;
  std::pair<std::size_t, std::size_t> longest;
  for (const Door* query : queries) {
    Text suffix = query->name;
    // A query FIRSRGetSize_32f, for instance, would leave the stem FIRSR and the suffix _32f,
    // which fit FIRSRInit_32f.
    const Text stem = takeUntil(suffix, "Get");
    takeUntil(suffix, "Size");
    const std::pair lengths(stem.size(), suffix.size());
    if (door.name.starts_with(stem) && door.name.ends_with(suffix) && lengths > longest) {
      best = query;
      longest = lengths;
    }
  }
  return best;
}

std::vector<Door> readDeclarations() {
  std::vector<Door> all;
  for (const Declaration& declaration : kDeclarations) all.push_back(parse(declaration));
  std::sort(all.begin(), all.end(), [](const Door& a, const Door& b) { return a.name < b.name; });

  // Sorting moves doors between slots, so pointers to them are taken only afterwards. Returning
  // the vector leaves its elements in place, and the pointers stay valid.
  std::vector<const Door*> queries;
  for (const Door& door : all) {
    if (door.isQuery()) queries.push_back(&door);
  }
  for (Door& door : all) {
    // A function that works on a record gets no query here, even if it takes a work buffer.
    if (door.isInit() || (door.takes(Role::kWorkBuffer) && !door.usesRecord())) {
      door.query = queryOf(door, queries);
    }
  }
  return all;
}

}  // namespace

bool matches(Text patterns, Text text) {
  while (!patterns.empty()) {
    if (matchesOne(takeUntil(patterns, "|"), text)) return true;
  }
  return false;
}

bool Door::takes(Role role) const {
  return std::any_of(parameters.begin(), parameters.end(),
                     [role](const Parameter& parameter) { return parameter.role == role; });
}

// The list is never changed or destroyed before the program ends, so addresses of doors and
// parameters hold. extentOf uses the latter as cache keys.
const std::vector<Door>& doors() {
  static const std::vector<Door> all = readDeclarations();
  return all;
}

}  // namespace qels::test
