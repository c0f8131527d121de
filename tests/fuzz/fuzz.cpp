// The libFuzzer target. An input names an export and makes every choice of its caller; if the
// export is an Init, the rest of the input drives a stream of calls through the record that it
// builds. library/caller.hpp tells what is checked beyond what the sanitizers see.
//
// With QELS_FUZZ_TRACE set, each choice is printed: that is how to read an input that fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <numbers>
#include <numeric>
#include <span>

#include "library/caller.hpp"
#include "support/values.hpp"

namespace qels::test {
namespace {

// Work grows with the product of the lengths. Each integer is free up to 2^kFreeBits, and beyond
// that those of one call share a budget of bits. From 2^kHugeBits on an integer is free again: it
// is either refused, or more than the caller has memory for.
constexpr int kFreeBits = 6;
constexpr int kHugeBits = 24;

constexpr int kMaxCallsOnRecord = 6;

// A record keeps the lengths of its query and Init (an IIR state's sections or order, an FIR's
// taps, a plan's length, a resampler's filter), and a call on it works in proportion to their
// product with its own lengths; a transform's length counts with its logarithm. Bits alone would
// let those multiply unchecked, so the calls on one record share a bound on their work: each may
// take half of what the others have left, and none is made once the record's own work would pass
// the bound.
struct Budget {
  int bits;
  std::size_t maxBlock;
  Number maxWork;
};

constexpr Budget kSmall = {7, 200 << 10, 0x1p22};
constexpr Budget kLarge = {13, 12 << 20, 0x1p24};

// What the choices of a call have spent of its budget.
struct Spent {
  int spareBits;
  Number work = 1;        // the product of the lengths so far
  bool onRecord = false;  // whether that has a bound: the call is one on a record
  Number before = 0;      // the work of the calls on the record before this one
};

// Under the large budget an input takes a hundred times as long. Going by the sum of all bytes
// keeps it rare even among the mutations of an input that has it.
Budget budgetOf(std::span<const Qel8u> bytes) {
  return std::accumulate(bytes.begin(), bytes.end(), 0U) % 32 == 0 ? kLarge : kSmall;
}

constexpr double kPi = std::numbers::pi;
constexpr double kSpecial[] = {0,       1,       0.5,     2,      kPi,          2 * kPi,
                               1e-9,    32768,   0x1p31,  0x1p63, FLT_TRUE_MIN, FLT_MIN,
                               FLT_MAX, DBL_MIN, DBL_MAX, NAN,    DBL_TRUE_MIN, INFINITY};

const bool tracing = std::getenv("QELS_FUZZ_TRACE") != nullptr;

Number specialValue(Element element, Qel64u bits) {
  const Number sign = bits & 1 ? -1 : 1;
  if (element.kind == Element::kFloat) return sign * kSpecial[bits / 2 % std::size(kSpecial)];
  const Number half = 1ULL << (8 * element.partSize - 1);
  return sign * (bits & 2 ? half - bits / 4 % 3 : bits / 4 % 3);
}

// The choices, read from an input. Once that runs out it reads as zeros, which are harmless.
class Input : public Choices {
 public:
  Input(std::span<const Qel8u> bytes, const Budget& budget)
      : bytes_(bytes), maxWork_(budget.maxWork), spent_{budget.bits} {}

  bool empty() const { return bytes_.empty(); }

  Qel64u take(std::size_t size) {
    Qel64u bits = 0;
    size = std::min(size, bytes_.size());
    std::copy_n(bytes_.begin(), size, reinterpret_cast<Qel8u*>(&bits));
    bytes_ = bytes_.subspan(size);
    return bits;
  }

  Spent& spent() { return spent_; }

  Number scalar(const Door& door, const Parameter& parameter) override {
    const Element element = parameter.element;
    Number value = element.kind == Element::kFloat ? real(element) : word(parameter);
    if (matches("FilterMedian*", door.name)) value = withinMedianWork(parameter.name, value);
    if (multipliesWork(door, parameter)) value = withinWork(door, value);
    trace(door.name, parameter.name, value);
    return value;
  }

  void fill(Element element, Qel8u* data, std::size_t parts) override {
    const int style = take(1) % 6;
    Random random(take(1));
    const Number scale = element.kind == Element::kFloat ? 1 : 100;
    const Qel64u constant = random.bits();
    for (std::size_t i = 0; i < parts; ++i, data += element.partSize) {
      const Qel64u bits = random.bits();
      if (style == 0 || (style == 1 && bits >> 60 != 0)) {
        storePart(element, scale * random.uniform(style == 0 ? 0 : -1, 1), data);
      } else if (style <= 3) {
        storePart(element, specialValue(element, style == 3 ? constant : bits), data);
      } else if (style == 4) {
        storePart(element, i, data);
      } else {
        std::memcpy(data, &bits, element.partSize);
      }
    }
    trace("an array", "style", style);
  }

  bool passesNull(const Parameter& pointer) override {
    const bool isNull = take(1) >= 0xF8;
    if (isNull) trace("null", pointer.name, 0);
    return isNull;
  }

  bool worksInPlace() override { return trace("arrays", "in place", take(1) % 2); }
  int offset() override { return trace("a block", "offset", take(1) % 64); }

  Modes modes() override {
    const unsigned bits = take(1);
    const unsigned sse = kDefaultModes | (bits & 7) * kRoundDown | (bits & kDenormalsAreZero);
    trace("the call", "SSE word", sse);
    return {sse, static_cast<Qel16u>(Modes().x87 | (bits & 0x30) << 6)};
  }

  static Number trace(std::string_view owner, std::string_view name, Number value) {
    if (tracing)
      std::cerr << std::setprecision(20) << owner << ": " << name << ' ' << value << '\n';
    return value;
  }

 private:
  // Mostly up to 0.5 or up to 16, where the frequencies and the filters' parameters lie.
  Number real(Element element) {
    const unsigned form = take(1);
    if (form < 0x50) return (take(2) + 1) * 0x1p-17;
    if (form < 0xA0) return (take(2) + 1) * 0x1p-12;
    if (form < 0xC0) return static_cast<Qel16s>(take(2)) * 0x1p-5;
    if (form < 0xE8) return specialValue(element, take(1));
    if (element.partSize == 4) return std::bit_cast<Qel32f>(static_cast<Qel32u>(take(4)));
    return std::bit_cast<Qel64f>(take(8));
  }

  // An enumeration is mostly one of its own values, or nearly every call would end at the checks.
  Number word(const Parameter& parameter) {
    const bool isEnumeration = parameter.element.kind == Element::kEnumeration;
    if (!isEnumeration && parameter.name != "algType") return integer(parameter.element);
    const unsigned form = take(1);
    if (form >= 0xE0) return integer(parameter.element);
    if (parameter.type == "QelScaleFlag") return 1 << form % 4;
    if (parameter.type == "QelRelation") return form % 2 * qelRelationGT;
    if (parameter.type == "QelDataKind") return form % (qelKind64fc + 1);
    return form % 3 + (isEnumeration ? 0 : form / 3 % 3 * qelCorrBiased);
  }

  // Mostly small; else of any number of bits, near a power of two or not, and of either sign.
  Number integer(Element element) {
    const unsigned form = take(1);
    if (form < 0x40) return (form + 1) % 16;
    if (form < 0x80) return form - 0x3F;
    const int width = 8 * element.partSize;
    int bits = take(1) % width;
    if (bits < kHugeBits) {
      bits = std::min(bits, kFreeBits + spent_.spareBits);
      spent_.spareBits -= std::max(0, bits - kFreeBits);
    }
    const Qel64u power = 1ULL << bits;
    const Qel64u magnitude =
        form & 8 ? power + form % 8 - 4 : power / 2 + take(4) % (power / 2 + 1);
    return form >= 0xF0 ? static_cast<Qel64s>(0 - magnitude) : static_cast<Qel64s>(magnitude);
  }

  // The median filter sorts its first window, and then takes time in proportion to the mask for
  // each sample. The mask comes first, with the size
  // query; masks that the filter refuses cost nothing.
  static constexpr Number kMedianWork = 1 << 24;
  static constexpr Number kLargestMedianMask = 4096;

  Number withinMedianWork(std::string_view name, Number value) {
    if (name == "maskSize") {
      if (value > kLargestMedianMask && value <= 1 << 27)
        value = kLargestMedianMask + std::fmod(value, 2);
      medianMask_ = std::max<Number>(value, 1);
    } else if (name == "len" && (value + medianMask_) * medianMask_ > kMedianWork) {
      value = std::max<Number>(1, std::floor(kMedianWork / medianMask_) - medianMask_);
    }
    return value;
  }

  // The order of an IIR filter counts its taps; those of the sparse filters and the FFT do not.
  // The window of a resampler counts the samples that meet each output, at a factor of 1.
  static bool multipliesWork(const Door& door, const Parameter& parameter) {
    return parameter.isLength() || (parameter.name == "order" && matches("IIR*", door.name)) ||
           (parameter.name == "window" && matches("Resample*", door.name));
  }

  // On a record, a length that would take the product past the call's share is cut to fit it.
  Number withinWork(const Door& door, Number value) {
    if (!(value > 1) || value >= 1ULL << kHugeBits) return value;
    if (spent_.onRecord) {
      const Number share = (maxWork_ - spent_.before) / 2;
      if (spent_.work * value > share) value = std::max<Number>(1, std::floor(share / spent_.work));
    }
    const bool isTransform = matches("DFT*|DCT*|Hilbert*", door.name);
    spent_.work *= isTransform ? value * std::ceil(std::log2(value)) : value;
    return value;
  }

  std::span<const Qel8u> bytes_;
  Number maxWork_;
  Spent spent_;
  Number medianMask_ = 1;
};

// The exports that need no record, under the empty name, and the others by their record's type.
const std::vector<const Door*>& doorsUsing(const std::string& recordType) {
  static const auto kByType = [] {
    std::map<std::string, std::vector<const Door*>> byType;
    for (const Door& door : doors()) {
      if (matches("Malloc*", door.name)) continue;
      byType[door.usesRecord() ? door.recordType : std::string()].push_back(&door);
    }
    return byType;
  }();
  return kByType.at(recordType);
}

void run(std::span<const Qel8u> bytes) {
  const Budget budget = budgetOf(bytes);
  Input input(bytes, budget);
  const auto& starts = doorsUsing("");
  const Door& first = *starts[input.take(2) % starts.size()];
  Caller caller(input, budget.maxBlock);
  const auto call = [&](const Door& door) {
    Input::trace(door.name, "begins", 0);
    const auto status = caller.call(door);
    if (status) Input::trace(door.name, "returns", *status);
    return status;
  };
  if (call(first) != qelStatusOk || !first.isInit()) return;

  // Each call on the record has what its query and Init left of the bits.
  const auto& users = doorsUsing(first.recordType);
  Spent byRecord = input.spent();
  byRecord.onRecord = true;
  for (int calls = 0; calls < kMaxCallsOnRecord && (calls == 0 || !input.empty()); ++calls) {
    if (byRecord.before + byRecord.work > budget.maxWork) break;
    // Most functions of the IIR state refuse any one of its kinds: go on to one that does not.
    const std::size_t next = input.take(1);
    input.spent() = byRecord;
    const Input choices = input;
    for (std::size_t i = 0; i < users.size(); ++i) {
      input = choices;
      if (call(*users[(next + i) % users.size()]) != qelStatusWrongRecord) break;
    }
    byRecord.before += input.spent().work;
  }
}

// A new input for an export that has a size query.
void invent(std::span<Qel8u> bytes, Random& random) {
  const auto& starts = doorsUsing("");
  Qel16u start;
  do {
    start = random.bits() % starts.size();
  } while (starts[start]->query == nullptr && !starts[start]->isQuery());
  for (Qel8u& byte : bytes) byte = random.bits();
  std::memcpy(bytes.data(), &start, std::min(sizeof start, bytes.size()));
}

}  // namespace
}  // namespace qels::test

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

// Left to itself the fuzzer would dwell on the element-wise functions, which are far more numerous.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned seed) {
  qels::test::Random random(seed);
  if (random.bits() % 4 != 0) return LLVMFuzzerMutate(data, size, maxSize);
  qels::test::invent({data, maxSize}, random);
  return maxSize;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  GTEST_FLAG_SET(throw_on_failure, true);  // nothing catches it, so a failed check is a crash
  qels::test::run({data, size});
  return 0;
}
