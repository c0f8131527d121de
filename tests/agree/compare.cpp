/*
 * Walks two files of call records in step and judges each pair. compareRecords reads one record
 * from each side, makes sure that both name the same call, and only then passes them to
 * Comparison, which looks for the first difference and tallies the outcome under the exported
 * name. The verdict of report rests on one counter, raised by each differing call and by each
 * failure of the files themselves. NaN payloads that are only counted have a tally of their own
 * and leave the verdict alone.
 */
#include "agree/compare.hpp"

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "agree/payloads.hpp"
#include "agree/records.hpp"

namespace qels::test {
namespace {

// The families of the summary. The first that matches holds.
struct Family {
  const char* name;
  const char* doors;
};

// The order decides where two patterns fit: SumWindow* stands before Sum*, so a window sum counts
// as a window filter and not as a statistic.
constexpr Family kFamilies[] = {
    {"DFT", "DFT*"},
    {"DCT", "DCT*"},
    {"FFT and real spectra", "FFT*|*Perm*|*Pack*|*Ccs*|*CCS*"},
    {"Hilbert", "Hilbert*"},
    {"Goertzel", "Goertz*"},
    {"filter design", "FIRGen*|IIRGen*"},
    {"FIR", "FIR*"},
    {"IIR", "IIR*"},
    {"conversion", "Convert*"},
    {"convolution", "ConvBiased*|Convolve*"},
    {"correlation", "*Corr*"},
    {"resampling", "Resample*|Sample*"},
    {"wavelets", "WT*"},
    {"windows", "Win*"},
    {"generators", "Rand*|Tone*|Triangle*|Vector*"},
    {"window filters", "FilterMedian*|SumWindow*|PatternMatch*"},
    {"sorting and selection", "Sort*|TopK*"},
    {"statistics",
     "Sum*|Mean*|StdDev*|Min*|Max*|Norm_*|NormDiff_*|Dot*|CountInRange*|"
     "ZeroCrossing*|FindNearest*"},
    {"arithmetic", "Add*|Sub*|Mul*|Div*|Normalize*"},
    {"element-wise mathematics",
     "Abs*|Sqr*|Sqrt*|Cubrt*|Exp*|Ln*|Arctan*|SumLn*|Magnitude*|"
     "Phase*|PowerSpectr*|CartToPolar*|PolarToCart*|Threshold*"},
    {"frame: set, copy, logic, complex parts", "*"},
};

const char* familyOf(std::string_view door) {
  // The search has no bound of its own. It ends because the last entry, a lone star, takes
  // whatever is left, so that entry must stay and stay last.
  const Family* family = kFamilies;
  while (!matches(family->doors, door)) ++family;
  return family->name;
}

// What is known of one export. Cases are held as sets because one case can make several calls:
// three differing calls of one case count as one disagreeing case.
struct Tally {
  std::set<Qel32u> cases;
  std::set<Qel32u> disagreeing;
  long payloads = 0;  // elements whose NaNs differ where the library promises none
  std::string first;  // the first disagreement, in words
};

// Two digits for each byte, with leading zeros: size 4 turns 0x1F80 into 0x00001f80. The longest
// text, for 8 bytes, takes 19 characters with its terminator.
std::string hex(Qel64u bits, int size) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%0*llx", 2 * size, static_cast<unsigned long long>(bits));
  return text;
}

// Copies the part into the low bytes of a zeroed word, which relies on little-endian order and on
// parts of at most 8 bytes.
Qel64u partAt(const OutputRecord& output, std::size_t index) {
  Qel64u bits = 0;
  std::memcpy(&bits, output.bits.data() + index * output.partSize, output.partSize);
  return bits;
}

// With the sign masked off, a NaN is whatever lies above the bits of infinity: 0x7FC00000 is one
// for a float, 0x7F800000 is not.
bool isNaN(Part part, Qel64u bits) {
  switch (part) {
    case Part::kHalf:
      return (bits & 0x7FFF) > 0x7C00;
    case Part::kFloat:
      return (bits & 0x7FFFFFFF) > 0x7F800000;
    case Part::kDouble:
      return (bits & ~(Qel64u{1} << 63)) > 0x7FF0000000000000;
    default:
      return false;
  }
}

// How far apart two values of one sign lie, in units of the last place.
std::string distance(const OutputRecord& output, Qel64u a, Qel64u b) {
  if (output.part == Part::kInteger) return "";
  const Qel64u sign = Qel64u{1} << (8 * output.partSize - 1);
  // Within one sign, neighbouring floats have neighbouring bit patterns, so the difference of the
  // patterns counts the steps between them. Across the signs it would not: +0 and -0 would seem
  // 2^63 apart as doubles.
  if ((a ^ b) & sign) return ", of other signs";
  return ", " + std::to_string(a > b ? a - b : b - a) + " ulp apart";
}

// Parts are numbered through the whole output. With two parts to an element, part 5 of pDst is
// "pDst[2].im".
std::string elementName(const OutputRecord& output, std::size_t part) {
  std::string name = output.name + "[" + std::to_string(part / output.parts) + "]";
  if (output.parts == 2) name += part % 2 == 0 ? ".re" : ".im";
  return name;
}

class Comparison {
 public:
  Comparison(std::string first, std::string second, bool tellsEach)
      : first_(std::move(first)), second_(std::move(second)), tellsEach_(tellsEach) {}

  // Expects two records of the same call, since the door, case and label are taken from `a` alone.
  void add(const CallRecord& a, const CallRecord& b) {
    Tally& tally = tallies_[a.door];
    tally.cases.insert(a.caseIndex);
    const std::string problem = differenceOf(a, b, tally);
    if (problem.empty()) return;
    ++disagreements_;
    const std::string text = "case " + std::to_string(a.caseIndex) + " (" + a.label + "), call " +
                             std::to_string(a.callIndex) + " to qels" + a.called + ": " + problem;
    // Only the first differing call of a case is printed, while disagreements_ has already counted
    // every one.
    const bool isNewCase = tally.disagreeing.insert(a.caseIndex).second;
    if (tellsEach_ && isNewCase) std::printf("qels%s, %s\n", a.door.c_str(), text.c_str());
    if (tally.first.empty()) tally.first = text;
  }

  // For trouble that belongs to no single export. It raises the same counter, so report returns
  // false even if every tally is clean.
  void fail(const std::string& why) {
    std::printf("%s\n", why.c_str());
    ++disagreements_;
  }

  // Prints the exports with something to tell, then the families. Returns whether all agreed.
  bool report() const {
    struct Sum {
      int exports = 0;
      int disagreeing = 0;
      long cases = 0;
      long disagreeingCases = 0;
      long payloads = 0;
    };
    std::map<std::string, Sum> families;
    Sum total;
    for (const auto& [door, tally] : tallies_) {
      // Each export goes into its family's sum and into the total in the same pass, so the last
      // row of the table is the sum of the rows above.
      for (Sum* sum : {&families[familyOf(door)], &total}) {
        ++sum->exports;
        sum->disagreeing += !tally.disagreeing.empty();
        sum->cases += static_cast<long>(tally.cases.size());
        sum->disagreeingCases += static_cast<long>(tally.disagreeing.size());
        sum->payloads += tally.payloads;
      }
      // Must follow the sums: an export with nothing to tell is left out of the list but still
      // counts in its family.
      if (tally.disagreeing.empty() && tally.payloads == 0) continue;
      std::printf("qels%s: %zu cases, %zu disagree, %ld NaN payloads counted\n", door.c_str(),
                  tally.cases.size(), tally.disagreeing.size(), tally.payloads);
      if (!tally.first.empty()) std::printf("    first: %s\n", tally.first.c_str());
    }
    std::printf("\n%-40s %7s %7s %8s %9s %9s\n", "family", "exports", "differ", "cases", "disagree",
                "payloads");
    for (const auto& [name, sum] : families) {
      std::printf("%-40s %7d %7d %8ld %9ld %9ld\n", name.c_str(), sum.exports, sum.disagreeing,
                  sum.cases, sum.disagreeingCases, sum.payloads);
    }
    std::printf("%-40s %7d %7d %8ld %9ld %9ld\n", "all", total.exports, total.disagreeing,
                total.cases, total.disagreeingCases, total.payloads);
    std::printf("%s against %s: %ld calls disagree\n", first_.c_str(), second_.c_str(),
                disagreements_);
    return disagreements_ == 0;
  }

 private:
  // Returns the first difference in words, or an empty string. Since it stops there, payloads
  // behind a real difference are not counted.
  std::string differenceOf(const CallRecord& a, const CallRecord& b, Tally& tally) const {
    if (a.status != b.status) {
      return "status " + std::to_string(a.status) + " from " + first_ + ", " +
             std::to_string(b.status) + " from " + second_;
    }
    // The whole word: its modes, and the flags that a call raised or left, which both builds must
    // leave alike even where no header says what they hold.
    if (a.sseAfter != b.sseAfter) {
      return "the SSE word after the call is " + hex(a.sseAfter, 4) + " from " + first_ + ", " +
             hex(b.sseAfter, 4) + " from " + second_;
    }
    if (a.outputs.size() != b.outputs.size()) return "another number of outputs";
    const Payload payload = payloadOf(a.called);
    for (std::size_t i = 0; i < a.outputs.size(); ++i) {
      const OutputRecord& x = a.outputs[i];
      const OutputRecord& y = b.outputs[i];
      // The loop below reads both outputs with the part size and length of x, so these must agree
      // first.
      if (x.name != y.name || x.part != y.part || x.partSize != y.partSize ||
          x.bits.size() != y.bits.size()) {
        return "output " + x.name + " has another shape";
      }
      if (x.bits == y.bits) continue;
      for (std::size_t part = 0; part < x.bits.size() / x.partSize; ++part) {
        const Qel64u p = partAt(x, part);
        const Qel64u q = partAt(y, part);
        if (p == q) continue;
        // Both sides must be NaN. A NaN against a number is a disagreement whatever the function
        // promises.
        if (isNaN(x.part, p) && isNaN(x.part, q) && payload == Payload::kCounted) {
          ++tally.payloads;
          continue;
        }
        return elementName(x, part) + " is " + hex(p, x.partSize) + " from " + first_ + ", " +
               hex(q, x.partSize) + " from " + second_ + distance(x, p, q);
      }
    }
    return "";
  }

  std::string first_;
  std::string second_;
  bool tellsEach_;
  std::map<std::string, Tally> tallies_;
  long disagreements_ = 0;
};

// "build/agree/linux.records" is "linux".
std::string stemOf(const char* path) {
  // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so nothing is erased.
  std::string stem = path;
  stem.erase(0, stem.find_last_of("/\\") + 1);
  return stem.substr(0, stem.find('.'));
}

// What makes two records the same call. The status and results stay out, so that a difference in
// them is reported as such and not as files that part.
std::string keyOf(const CallRecord& record) {
  return record.door + " case " + std::to_string(record.caseIndex) + " call " +
         std::to_string(record.callIndex) + " to qels" + record.called;
}

}  // namespace

bool compareRecords(const char* firstPath, const char* secondPath, bool tellsEach) {
  RecordReader first(firstPath);
  RecordReader second(secondPath);
  Comparison comparison(stemOf(firstPath), stemOf(secondPath), tellsEach);
  // `calls` is the number of pairs already compared, and so also the index of the pair being read.
  for (long calls = 0;; ++calls) {
    const auto a = first.next();
    const auto b = second.next();
    if (!a || !b) {
      // A reader gives no record both at a proper end and after an error, so each is asked which
      // it was.
      for (const auto& [reader, path] : {std::pair(&first, firstPath), {&second, secondPath}}) {
        if (!reader->ok()) comparison.fail(std::string(path) + " cannot be read to its end");
      }
      // Two files that end together are fine. Otherwise the shorter one is named, with the first
      // call that only the other has.
      if (a || b) {
        comparison.fail((a ? secondPath : firstPath) + std::string(" ends after ") +
                        std::to_string(calls) + " calls, before " + keyOf(a ? *a : *b));
      }
      break;
    }
    if (keyOf(*a) != keyOf(*b)) {
      comparison.fail("the files part at call " + std::to_string(calls) + ": " + keyOf(*a) +
                      " against " + keyOf(*b));
      // Nothing after this point can be paired reliably, but the calls compared so far still reach
      // the report.
      break;
    }
    comparison.add(*a, *b);
  }
  return comparison.report();
}

}  // namespace qels::test
