// Every export is called with sound arguments, and then with each of them spoilt in turn.
// library/caller.hpp tells what is checked after every call.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "library/caller.hpp"

namespace qels::test {
namespace {

constexpr std::size_t kMaxBlock = 1 << 20;

struct Setting {
  Modes modes;
  int offset;
};

// Between them these show any control bit that a call sets, clears or resets to its default. The
// x87 word of the second rounds down, to double precision.
constexpr Setting kSettings[] = {
    {{}, 0}, {{kDefaultModes | kRoundUp | kFlushToZero | kDenormalsAreZero, 0x067F}, 3}};

Number soundValue(const Door& door, const Parameter& parameter) {
  struct Rule {
    const char* doors;
    const char* parameters;
    Number value;
  };
  static constexpr Rule kRules[] = {
      {"*", "flag", qelScaleInv},
      {"SortRadix*", "dataKind", qelKind64s},
      {"*", "dataKind|dataType|tapsType", qelKind32f},
      {"*", "relOp", qelRelationGT},
      {"*Direct*", "len", 24},
      {"*", "len|srcLen|dstLen|numIters", 37},
      {"*", "tapsLen|order*|*Stride|window|maskSize", 9},
      {"*", "*Len*|len*|numBq|nChannels|up|outRate", 3},
      {"*", "down|factor|inRate", 2},
      {"*", "rHighFreq", 0.3},
      {"*", "r*Freq", 0.1},
      {"*", "*", 1},
  };
  const Rule* rule = kRules;
  while (!matches(rule->parameters, parameter.name) || !matches(rule->doors, door.name)) ++rule;
  return rule->value;
}

// Values that are likely to be wrong. Those that would describe more memory than there is drop out.
std::vector<Number> spoiltValues(Element element) {
  constexpr Number kInfinity = std::numeric_limits<Number>::infinity();
  if (element.kind == Element::kFloat) return {0, -1, kInfinity, -kInfinity, std::nanl("")};
  const Number half = std::ldexp(Number{1}, 8 * element.partSize - 1);
  return {0, -1, -half, half - 1};
}

// Sound choices, but for the one parameter that is spoilt.
class Sweep : public Choices {
 public:
  explicit Sweep(Setting setting) : setting_(setting) {}

  // The parameter has `value`, in the size query too; without one it is null.
  void spoil(const Parameter* parameter, std::optional<Number> value) {
    spoilt_ = parameter;
    value_ = value;
  }

  Number scalar(const Door& door, const Parameter& parameter) override {
    if (value_ && spoilt_->name == parameter.name) return *value_;
    const auto [known, isNew] = sound_.try_emplace(&parameter);
    if (isNew) known->second = soundValue(door, parameter);
    return known->second;
  }

  void fill(Element element, Qel8u* data, std::size_t parts) override {
    for (std::size_t i = 0; i < parts; ++i) {
      storePart(element, 1 + i % 5, data + i * element.partSize);
    }
  }

  bool passesNull(const Parameter& pointer) override { return &pointer == spoilt_ && !value_; }
  bool worksInPlace() override { return false; }
  int offset() override { return setting_.offset; }
  Modes modes() override { return setting_.modes; }

 private:
  Setting setting_;
  const Parameter* spoilt_ = nullptr;
  std::optional<Number> value_;
  std::map<const Parameter*, Number> sound_;
};

// The pointers that the headers call optional.
bool mayBeNull(const Door& door, const Parameter& pointer, const Caller& caller) {
  if (pointer.role == Role::kInitBuffer || pointer.role == Role::kWorkBuffer) {
    return caller.reported(pointer.role) == 0;
  }
  const auto is = [&](const char* doors, const char* pointers) {
    return matches(pointers, pointer.name) && matches(doors, door.name);
  };
  return is("*", "pDlySrc|pDlyDst|pIndx") || is("*Init*|*SetDlyLine*", "pDlyLine") ||
         is("FIRLMSInit*", "pTaps") || is("RealToCplx*", "pSrcRe|pSrcIm") || is("Free", "ptr");
}

// The size query of the sparse IIR filter is alone in accepting an empty list.
bool isBadLength(const Door& door, const Parameter& parameter, Number value) {
  if (!parameter.isLength()) return false;
  if (value == 0) return !(door.isQuery() && parameter.name == "nzTapsLen2");
  return value < 0 && parameter.element.kind == Element::kSigned;
}

// Leaves `caller` with a record that the door accepts. The IIR filters have one type for all their
// records, so the Inits of the type are tried in turn.
void buildRecordFor(const Door& door, Sweep& sweep, std::optional<Caller>& caller) {
  for (const Door& init : doors()) {
    if (!init.isInit() || init.recordType != door.recordType) continue;
    caller.emplace(sweep, kMaxBlock);
    ASSERT_EQ(caller->call(init), qelStatusOk) << init.name;
    if (caller->call(door) != qelStatusWrongRecord) return;
  }
  FAIL() << "no Init builds its record";
}

void sweepDoor(const Door& door, Setting setting) {
  SCOPED_TRACE(door.name);
  Sweep sweep(setting);
  std::optional<Caller> caller;
  if (door.usesRecord()) {
    ASSERT_NO_FATAL_FAILURE(buildRecordFor(door, sweep, caller));
  }
  const auto callWith = [&](const Parameter* spoilt, std::optional<Number> value = {}) {
    if (!door.usesRecord()) caller.emplace(sweep, kMaxBlock);
    sweep.spoil(spoilt, value);
    return caller->call(door);
  };

  ASSERT_EQ(callWith(nullptr), qelStatusOk);
  for (const Parameter& parameter : door.parameters) {
    if (parameter.role != Role::kScalar) {
      const auto status = callWith(&parameter);
      EXPECT_EQ(status, mayBeNull(door, parameter, *caller) ? qelStatusOk : qelStatusNullPointer)
          << "with a null " << parameter.name;
    }
    if (!parameter.hasValue()) continue;
    for (const Number value : spoiltValues(parameter.element)) {
      const auto status = callWith(&parameter, value);
      if (isBadLength(door, parameter, value)) {
        EXPECT_TRUE(status.has_value() && *status < 0) << parameter.name << " = " << value;
      }
    }
  }
}

// Leaves this much of the stack below the caller holding `pattern`, as other calls might leave it.
[[gnu::noinline]] void dirtyStack(Qel8u pattern) {
  Qel8u dirt[64 << 10];
  std::memset(dirt, pattern, sizeof dirt);
  asm volatile("" : : "r"(dirt) : "memory");
}

// Sound choices, with the stack dirtied just before each call.
class OnDirtyStack : public Sweep {
 public:
  explicit OnDirtyStack(Qel8u pattern) : Sweep(kSettings[0]), pattern_(pattern) {}

  Modes modes() override {
    dirtyStack(pattern_);
    return Sweep::modes();
  }

 private:
  Qel8u pattern_;
};

// A record is a function of the arguments of its Init and of the calls on it alone: no byte of it
// follows what the stack held.
TEST(Records, HoldNoByteOfTheLibrarysStack) {
  constexpr Qel8u kPatterns[] = {0x5A, 0x96};
  for (const Door& init : doors()) {
    if (!init.isInit()) continue;
    SCOPED_TRACE(init.name);
    std::vector<Qel8u> records[std::size(kPatterns)];
    for (std::size_t i = 0; i < std::size(kPatterns); ++i) {
      OnDirtyStack choices(kPatterns[i]);
      Caller caller(choices, kMaxBlock);
      ASSERT_EQ(caller.call(init), qelStatusOk);
      for (const Door& door : doors()) {
        if (door.usesRecord() && door.recordType == init.recordType) caller.call(door);
      }
      const auto* record = static_cast<const Qel8u*>(caller.recordMemory()->data());
      records[i].assign(record, record + caller.recordMemory()->size());
    }
    std::string stackBytes;
    for (std::size_t at = 0; at < records[0].size(); ++at) {
      if (records[0][at] == kPatterns[0] && records[1][at] == kPatterns[1]) {
        stackBytes += ' ' + std::to_string(at);
      }
    }
    EXPECT_EQ(stackBytes, "") << "bytes of the stack at these offsets";
  }
}

TEST(Sweep, EveryExportSurvivesEachBadArgument) {
  for (const Door& door : doors()) {
    for (const Setting setting : kSettings) sweepDoor(door, setting);
  }
}

}  // namespace
}  // namespace qels::test
