#include "agree/corpus.hpp"

#include <bit>
#include <cmath>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <vector>

#include "library/caller.hpp"
#include "support/values.hpp"

namespace qels::test {
namespace {

constexpr std::size_t kMaxBlock = 4 << 20;

// Exports whose results are not the library's arithmetic: addresses, and texts of the build.
constexpr const char* kNotDriven = "GetLibVersion|Malloc*|Free";

enum class Data { kOrdinary, kNearEnds, kSpecial };

constexpr Data kEveryData[] = {Data::kOrdinary, Data::kNearEnds, Data::kSpecial};

const char* nameOf(Data data) {
  return data == Data::kOrdinary   ? "ordinary"
         : data == Data::kNearEnds ? "near the ends"
                                   : "special";
}

// Every way that a plan can take: the short kernels, the FFT, the mixed-radix engine on odd
// composites (depth-first above 2,000 points), and the direct sum or the chirp method for primes
// that it cannot factor. Their tables hold the sines and cosines of all N angles.
const std::vector<Number> kTransformLengths = {39,  61,  125, 211, 243, 255, 331,  343,
                                               509, 625, 729, 17,  24,  100, 1000, 2187,
                                               1,   2,   3,   7,   16,  64,  96,   2401};
const std::vector<Number> kFftOrders = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
const std::vector<Number> kLengths = {37, 203, 1, 64, 13, 130};

constexpr const char* kTransforms = "DFT*|DCT*|Hilbert*";

// The scalars of a case. The case's variant picks one of the values; a rule without values takes
// one from the case's data, as the arrays do. The first rule that matches holds.
struct ScalarRule {
  const char* doors;
  const char* parameters;
  std::vector<Number> values;
  bool evenVariantsPositive = false;  // for a level that many forms refuse below zero
};

const std::vector<ScalarRule>& scalarRules() {
  static const std::vector<ScalarRule> kRules = {
      {"*", "flag", {qelScaleNone, qelScaleFwd, qelScaleInv, qelScaleSqrt}},
      {"*", "hint", {qelPreferDefault, qelPreferSpeed, qelPreferAccuracy}},
      {"*", "rndMode", {qelRoundNearestEven, qelRoundTowardZero, qelRoundHalfAway}},
      {"*", "relOp", {qelRelationGT, qelRelationLT}},
      {"*", "crossingKind", {0, 1, 2}},
      {"SortRadix*", "dataKind", {qelKind64s}},
      {"*", "dataKind|dataType|tapsType", {qelKind32f}},
      {"*Corr*", "algType", {1, 2, 0, 0x102, 0x201, 0x101}},
      {"*", "algType", {1, 2, 0}},
      {"FIRGen*", "window", {0, 1, 2, 3}},
      {"*", "designType", {0, 1}},
      {"*", "normalise", {1, 0}},
      {"*", "scaleFactor|magnScaleFactor", {0, 3, -2, 1, 12}},
      {"*", "phaseScaleFactor", {0, 2}},
      {"*Shift*", "val", {3, 0, 17, 1}},

      {"*Direct*", "len", {24, 60, 36, 108, 300, 972, 12, 4, 1440}},
      {kTransforms, "len", kTransformLengths},
      {"FFT*", "order", kFftOrders},
      {"*", "len|srcLen|dstLen|numIters", kLengths},
      {"IIR*", "order", {2, 1, 5, 8, 3}},
      {"FIRGen*", "tapsLen", {9, 31, 17, 64}},
      {"*", "tapsLen|order*|*Stride|maskSize", {9, 31, 4, 17}},
      {"Resample*", "window", {9, 16.5, 5}},
      {"*", "*Len*|len*|numBq|nChannels|up|outRate", {3, 5, 2}},
      {"Resample*", "factor", {0.5, 1.3, 2}},
      {"*", "down|factor|inRate", {2, 3}},
      {"*", "rHighFreq", {0.3, 0.41, 0.35}},
      {"*", "rLowFreq", {0.1, 0.05, 0.2}},
      {"*", "rFreq", {0.1, 0.23, 0.37, 0.013, 0.45}},
      {"*", "ripple", {0.5, 1, 3}},
      {"WinKaiser*", "alpha", {0.5, 0.1, 2, 8, 1.3}},
      {"WinBlackman*", "alpha", {0.16, -0.25, 0.5}},
      {"Resample*", "alpha", {9.5, 5.25}},
      {"*", "rollf", {0.95, 0.9}},
      {"*", "norm", {0.98, 1}},
      {"*", "nStep", {1, 21, 4}},
      {"*", "mu", {0.01, 0.001}},
      {"*", "asym", {0, 0.3, -0.5}},
      {"*", "pPhase", {0, 0.3, 2}},
      {"*", "pTime", {0, 0.5, 3.25}},
      {"*", "lowLag", {0, 2, -3}},
      {"Rand*", "low", {-1, 0}},
      {"Rand*", "high", {1, 3.5}},
      {"Rand*", "mean", {0, 1.5}},
      {"Rand*", "stdDev", {1, 0.25}},
      {"*", "seed", {1, 12345}},
      {"VectorSlope*", "offset", {0.5, -3}},
      {"VectorSlope*", "slope", {0.25, 1.5}},
      {"*", "magn", {1, 1000, 3.5}},
      {"Threshold*", "level*", {}, true},
      {"*", "val|value|level*|value*|vDiv|vSub|lowerBound|upperBound", {}},
      {"*", "*", {1}},
  };
  return kRules;
}

const ScalarRule& ruleFor(const Door& door, const Parameter& parameter) {
  static std::map<const Parameter*, const ScalarRule*> known;
  const ScalarRule*& rule = known[&parameter];
  if (rule == nullptr) {
    rule = scalarRules().data();
    while (!matches(rule->parameters, parameter.name) || !matches(rule->doors, door.name)) ++rule;
  }
  return *rule;
}

// An IEEE format of `bits`, with `fraction` bits behind the point.
struct Format {
  int bits;
  int fraction;
};

Format formatOf(Element element) {
  return element.isHalf ? Format{16, 10} : element.partSize == 4 ? Format{32, 23} : Format{64, 52};
}

// Built from the fields, so that nothing is rounded on the way. Ordinary values lie between 2^-10
// and 4 in magnitude, with every fraction bit in play; near the ends they lie in the top and the
// bottom binades and among the subnormals; special ones are signed zeros, infinities, NaNs quiet
// and signalling with several payloads, and the extreme finite values, among ordinary ones.
Qel64u floatBits(Format format, Data data, Random& random) {
  const Qel64u r = random.bits();
  const Qel64u fraction = random.bits() >> (64 - format.fraction);
  const Qel64u top = (Qel64u{1} << (format.bits - 1 - format.fraction)) - 1;
  const Qel64u bias = top / 2;
  const Qel64u sign = (r & 1) << (format.bits - 1);
  const auto make = [&](Qel64u exponent, Qel64u bits) {
    return sign | exponent << format.fraction | bits;
  };
  const Qel64u pick = r >> 8;
  const Qel64u ordinary = make(bias - 10 + pick % 12, fraction);
  const Qel64u quiet = Qel64u{1} << (format.fraction - 1);
  switch (data == Data::kOrdinary ? 0 : (r >> 1) % 8) {
    case 0:
      return ordinary;
    case 1:
      return data == Data::kSpecial ? ordinary : make(top - 1 - pick % 2, fraction);
    case 2:
      return data == Data::kSpecial ? make(0, 0) : make(top - 1 - pick % 3, fraction);
    case 3:
      return data == Data::kSpecial ? make(top, 0) : make(1 + pick % 2, fraction);
    case 4: {
      if (data != Data::kSpecial) return make(0, fraction | 1);
      const Qel64u payloads[] = {0, 1, fraction & (quiet - 1), quiet - 1};
      return make(top, quiet | payloads[pick % 4]);
    }
    case 5:
      return data == Data::kSpecial ? make(top, (fraction & (quiet - 1)) | 1)
                                    : make(top - 1 - pick % 8, 0);
    case 6:
      if (data == Data::kSpecial) return pick % 2 ? make(top - 1, quiet * 2 - 1) : make(0, 1);
      return make(top - 1 - pick % (bias / 2), fraction);
    default:
      return data == Data::kSpecial ? make(bias, 0) : make(1 + pick % (bias / 2), fraction);
  }
}

// Integers of every magnitude; away from the ordinary, half of them at or next to the type's
// bounds, at zero or at one.
Qel64u integerBits(Element element, Data data, Random& random) {
  const int width = 8 * element.partSize;
  const Qel64u r = random.bits();
  const Qel64u mask = width == 64 ? ~Qel64u{0} : (Qel64u{1} << width) - 1;
  Qel64u value = random.bits() >> (r >> 8) % width;
  if (element.kind == Element::kSigned && r & 1) value = 0 - value;
  if (data == Data::kOrdinary || (r >> 1) % 2 == 0) return value & mask;
  const Qel64u lowest = element.kind == Element::kSigned ? Qel64u{1} << (width - 1) : 0;
  const Qel64u edges[] = {lowest, lowest + 1, lowest - 1, lowest - 2, 0, 1, ~Qel64u{0}, 2};
  return edges[(r >> 2) % 8] & mask;
}

Qel64u partBits(Element element, Data data, Random& random) {
  if (element.kind == Element::kFloat || element.isHalf) {
    return floatBits(formatOf(element), data, random);
  }
  return integerBits(element, data, random);
}

Number valueOf(Element element, Qel64u bits) {
  if (element.kind == Element::kFloat) {
    if (element.partSize == 4) return std::bit_cast<Qel32f>(static_cast<Qel32u>(bits));
    return std::bit_cast<Qel64f>(bits);
  }
  const int unused = 64 - 8 * element.partSize;
  if (element.kind == Element::kUnsigned || element.isHalf) return bits << unused >> unused;
  return static_cast<Qel64s>(bits << unused) >> unused;
}

std::string modesName(unsigned sse) {
  constexpr const char* kRoundings[] = {"to nearest", "down", "up", "toward zero"};
  std::string name = kRoundings[(sse >> 13) & 3];
  if (sse & kFlushToZero) name += ", flush to zero";
  if (sse & kDenormalsAreZero) name += ", denormals are zero";
  return name;
}

Qel64u hashOf(std::string_view text) {
  Qel64u hash = 0xCBF29CE484222325;
  for (const char c : text) hash = (hash ^ static_cast<Qel8u>(c)) * 0x100000001B3;
  return hash;
}

Part partOf(Element element) {
  if (element.isHalf) return Part::kHalf;
  if (element.kind != Element::kFloat) return Part::kInteger;
  return element.partSize == 4 ? Part::kFloat : Part::kDouble;
}

// The caller of the corpus: one case at a time, each call that it makes written down.
class Corpus : public Choices {
 public:
  explicit Corpus(RecordWriter& writer) : writer_(writer) {}

  void begin(const Door& driven, Qel32u index, Data data, int variant, unsigned sse) {
    driven_ = &driven;
    index_ = index;
    data_ = data;
    variant_ = variant;
    sse_ = sse;
    calls_ = 0;
    // The four rounding modes of a variant see the same values.
    random_ = Random(hashOf(driven.name) ^ (static_cast<Qel64u>(data) << 32 | variant));
  }

  void record(bool on) { recording_ = on; }
  long calls() const { return made_; }

  Number scalar(const Door& door, const Parameter& parameter) override {
    const ScalarRule& rule = ruleFor(door, parameter);
    if (!rule.values.empty()) return rule.values[variant_ % rule.values.size()];
    const Number value = valueOf(parameter.element, partBits(parameter.element, data_, random_));
    return rule.evenVariantsPositive && variant_ % 2 == 0 ? std::fabs(value) : value;
  }

  void fill(Element element, Qel8u* data, std::size_t parts) override {
    for (std::size_t i = 0; i < parts; ++i, data += element.partSize) {
      const Qel64u bits = partBits(element, data_, random_);
      std::memcpy(data, &bits, element.partSize);
    }
  }

  bool passesNull(const Parameter& /*pointer*/) override { return false; }
  bool worksInPlace() override { return variant_ % 2 == 1; }
  int offset() override { return static_cast<int>(random_.bits() % 64); }
  Modes modes() override { return {sse_, Modes().x87}; }

  void observe(const Door& door, const Scalars& scalars, const Outcome& outcome) override {
    if (!recording_) return;
    ++made_;
    CallRecord record;
    record.door = driven_->name;
    record.called = door.name;
    record.label = label(scalars);
    record.caseIndex = index_;
    record.callIndex = calls_++;
    record.sseBefore = sse_;
    record.sseAfter = outcome.sse;
    record.status = outcome.status;
    for (const Outcome::Output& output : outcome.outputs) {
      const Element element = output.parameter->element;
      record.outputs.push_back({std::string(output.parameter->name),
                                partOf(element),
                                static_cast<Qel8u>(element.partSize),
                                static_cast<Qel8u>(element.parts),
                                {output.data, output.data + output.size}});
    }
    writer_.write(record);
  }

 private:
  // The case and every scalar of its calls so far, those of the size query and the Init included.
  std::string label(const Scalars& scalars) const {
    std::ostringstream text;
    text.precision(17);
    text << nameOf(data_) << ' ' << variant_ << ", " << modesName(sse_) << ':';
    for (const auto& [name, value] : scalars.values) {
      text << ' ' << name << '=';
      // The run-time libraries spell a NaN each its own way.
      if (value != value) {
        text << (std::signbit(value) ? "-nan" : "nan");
      } else {
        text << value;
      }
    }
    return text.str();
  }

  RecordWriter& writer_;
  const Door* driven_ = nullptr;
  Qel32u index_ = 0;
  Data data_ = Data::kOrdinary;
  int variant_ = 0;
  unsigned sse_ = kDefaultModes;
  Qel32u calls_ = 0;
  long made_ = 0;
  bool recording_ = true;
  Random random_{0};
};

int variantsOf(const Door& door, Data data) {
  if (data != Data::kOrdinary) return 3;
  if (matches(kTransforms, door.name)) return static_cast<int>(kTransformLengths.size());
  if (matches("FFT*", door.name)) return static_cast<int>(kFftOrders.size());
  return 6;
}

// The Inits whose records the door accepts. The IIR filters share one type among all their
// records, and each filter takes only some of them.
std::vector<const Door*> initsFor(const Door& door, Corpus& corpus) {
  std::vector<const Door*> accepted;
  corpus.record(false);
  for (const Door& init : doors()) {
    if (!init.isInit() || init.recordType != door.recordType) continue;
    corpus.begin(door, 0, Data::kOrdinary, 0, kDefaultModes);
    Caller caller(corpus, kMaxBlock);
    if (caller.call(init) == qelStatusOk && caller.call(door) != qelStatusWrongRecord) {
      accepted.push_back(&init);
    }
  }
  corpus.record(true);
  return accepted;
}

}  // namespace

long runCorpus(RecordWriter& writer, std::string_view filter) {
  Corpus corpus(writer);
  for (const Door& door : doors()) {
    if (matches(kNotDriven, door.name) || !matches(filter, door.name)) continue;
    std::vector<const Door*> inits;
    if (door.usesRecord()) {
      inits = initsFor(door, corpus);
      if (inits.empty()) {
        std::cerr << "no Init builds a record that qels" << door.name << " accepts\n";
        continue;
      }
    }
    Qel32u index = 0;
    for (const Data data : kEveryData) {
      for (int variant = 0; variant < variantsOf(door, data); ++variant) {
        // Subnormals meet the flush-to-zero and denormals-are-zero modes in every other variant.
        const bool flushes = data != Data::kOrdinary && variant % 2 == 1;
        for (const unsigned rounding : kEveryRounding) {
          const unsigned sse =
              kDefaultModes | rounding | (flushes ? kFlushToZero | kDenormalsAreZero : 0);
          corpus.begin(door, index++, data, variant, sse);
          Caller caller(corpus, kMaxBlock);
          if (!door.usesRecord()) {
            caller.call(door);
          } else if (caller.call(*inits[variant % inits.size()]) == qelStatusOk) {
            caller.call(door);
            caller.call(door);  // from the state that the first call left
          }
        }
      }
    }
  }
  return corpus.calls();
}

}  // namespace qels::test
