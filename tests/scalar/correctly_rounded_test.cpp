// The scalar functions against results that mpmath rounded, in every rounding mode, with and
// without flush-to-zero and denormals-are-zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "scalar/correctly_rounded.hpp"
#include "scalar/exp_log.hpp"
#include "scalar/first_log.hpp"
#include "scalar/one_rounding.hpp"
#include "scalar/reference_rows.hpp"
#include "scalar/wide.hpp"
#include "support/guarded.hpp"
#include "support/modes.hpp"

namespace qels::test {
namespace {

double doubleCall(Function function, double x, double y) {
  switch (function) {
    case Function::kCos:
      return scalar::cos(x);
    case Function::kSin:
      return scalar::sin(x);
    case Function::kTan:
      return scalar::tan(x);
    case Function::kExp:
      return scalar::exp(x);
    case Function::kExpm1:
      return scalar::expm1(x);
    case Function::kLog:
      return scalar::log(x);
    case Function::kPow:
      return scalar::pow(x, y);
    case Function::kLdexp:
      return scalar::ldexp(x, static_cast<int>(y));
    default:
      return 0;
  }
}

// The bits of the result: a float's are taken as they are, since widening a subnormal one under
// denormals-are-zero would make it 0.
Qel64u call(Function function, double x, double y) {
  if (function == Function::kAtan2f) {
    return std::bit_cast<Qel32u>(scalar::atan2(static_cast<float>(x), static_cast<float>(y)));
  }
  return std::bit_cast<Qel64u>(doubleCall(function, x, y));
}

Qel64u bitsOf(Function function, double x) {
  if (function == Function::kAtan2f) return std::bit_cast<Qel32u>(static_cast<float>(x));
  return std::bit_cast<Qel64u>(x);
}

const char* nameOf(Function function) {
  constexpr const char* kNames[] = {"cos", "sin", "tan",   "exp",   "expm1",
                                    "log", "pow", "ldexp", "atan2f"};
  return kNames[static_cast<int>(function)];
}

// What flush-to-zero makes of a result: a subnormal becomes a zero of its sign, and so does a tiny
// one.
double flushed(double value, Function function, bool tiny) {
  const double least = function == Function::kAtan2f ? 0x1p-126 : 0x1p-1022;
  return std::abs(value) < least || tiny ? std::copysign(0.0, value) : value;
}

std::string hex(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%a", x);
  return text;
}

// The reference's rows that `take` takes, by `call`, in every rounding mode, with and without
// flush-to-zero and denormals-are-zero.
template <class Take, class Call>
void givesTheReference(Take take, Call call) {
  constexpr unsigned kExtraModes[] = {0, kDenormalsAreZero, kFlushToZero,
                                      kFlushToZero | kDenormalsAreZero};
  int failures = 0;
  for (const Row& row : kReference) {
    if (!take(row.function)) continue;
    for (int mode = 0; mode < 4; ++mode) {
      for (const unsigned extra : kExtraModes) {
        const Qel64u got = underModes(kEveryRounding[mode] | extra, [&] {
          return call(row.function, fenced(row.x), fenced(row.y));
        });
        const double expected =
            (extra & kFlushToZero) != 0
                ? flushed(row.expected[mode], row.function, (row.tiny >> mode & 1) != 0)
                : row.expected[mode];
        if (got != bitsOf(row.function, expected) && ++failures <= 40) {
          ADD_FAILURE() << nameOf(row.function) << "(" << hex(row.x) << ", " << hex(row.y)
                        << ") in rounding " << mode << " with modes " << extra << ": " << std::hex
                        << got << ", not " << hex(expected);
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(CorrectlyRounded, GivesTheReferenceInEveryMode) {
  givesTheReference([](Function) { return true; }, call);
}

// sinCos gives the sine and the cosine of the reference's rows of sin and cos.
TEST(CorrectlyRounded, GivesSinesAndCosinesInPairsInEveryMode) {
  givesTheReference([](Function f) { return f == Function::kSin || f == Function::kCos; },
                    [](Function f, double x, double) {
                      const scalar::SineCosine both = scalar::sinCos(x);
                      return std::bit_cast<Qel64u>(f == Function::kSin ? both.sine : both.cosine);
                    });
}

// The last evaluation of a function, in 256 bits, with its bound, where the earlier ones can hand
// the row over to it: outside the ranges that they decide by the sign of a small term, the results
// that over- or underflow beyond doubt, and the exact results of pow, which never reach it.
std::optional<scalar::WideBound> lastEvaluation(const Row& row) {
  const double x = row.x, y = row.y, magnitude = std::abs(x);
  constexpr double kShare = 0x1p-230;
  switch (row.function) {
    case Function::kCos:
    case Function::kSin:
    case Function::kTan:
      if (!(magnitude >= 0x1p-27) || !std::isfinite(x)) return {};
      return row.function == Function::kCos   ? scalar::wideCosine(x)
             : row.function == Function::kSin ? scalar::wideSine(x)
                                              : scalar::wideTangent(x);
    case Function::kExp:
      if (!(magnitude >= 0x1p-54 && x >= -745.2 && x <= 709.79)) return {};
      return scalar::WideBound{scalar::wideExp(scalar::wideOf(x)), kShare};
    case Function::kExpm1:
      if (!(magnitude >= 0x1p-54 && x >= -40 && x <= 709.79)) return {};
      return scalar::WideBound{scalar::wideExpm1(x), kShare};
    case Function::kLog:
      if (!(x > 0 && x != 1 && std::isfinite(x))) return {};
      return scalar::WideBound{scalar::wideLog(x), kShare};
    case Function::kPow: {
      // A result that is a double, or the integer power of an integer, which may lie halfway
      // between two.
      bool exact = row.expected[1] == row.expected[2];
      if (std::nearbyint(x) == x && std::nearbyint(y) == y && y > 0 && magnitude < 0x1p32) {
        __extension__ unsigned __int128 power = 1;
        for (int i = 0; i < y && power < (static_cast<Qel64u>(1) << 63); ++i) {
          power *= static_cast<Qel64u>(magnitude);
        }
        exact = exact || power < (static_cast<Qel64u>(1) << 63);
      }
      if (exact || x == 0 || !std::isfinite(x) || !std::isfinite(y) || y == 0 ||
          (x < 0 && std::nearbyint(y) != y) || !(std::abs(y * std::log(magnitude)) < 745)) {
        return {};
      }
      return scalar::WideBound{scalar::widePow(x, y), kShare};
    }
    default:
      return {};
  }
}

TEST(CorrectlyRounded, LastEvaluationGivesTheReference) {
  int failures = 0, rows = 0;
  for (const Row& row : kReference) {
    const auto last = lastEvaluation(row);
    if (!last) continue;
    ++rows;
    for (int mode = 0; mode < 4; ++mode) {
      const double got = underModes(kEveryRounding[mode], [&] {
        return scalar::roundedOnce(
            [&](Qel32u modes) { return scalar::ownsRoundWide(last->value, last->share, modes); });
      });
      if (std::bit_cast<Qel64u>(got) != std::bit_cast<Qel64u>(row.expected[mode]) &&
          ++failures <= 40) {
        ADD_FAILURE() << nameOf(row.function) << "(" << hex(row.x) << ", " << hex(row.y)
                      << ") in rounding " << mode << ": " << hex(got) << ", not "
                      << hex(row.expected[mode]);
      }
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(rows, 13000);
}

// A double within a few parts in 2^53 of a 256-bit number.
double approximately(const scalar::Wide& a) {
  if (a.isZero()) return 0;
  const double m = std::ldexp(static_cast<double>(a.limb[scalar::Wide::kLimbs - 1]), -64) +
                   std::ldexp(static_cast<double>(a.limb[scalar::Wide::kLimbs - 2]), -128);
  return std::ldexp(a.negative ? -m : m, a.exponent + 1);
}

// The first evaluations that run in the caller's own modes keep to the bounds derived beside them,
// in every rounding mode, with and without flush-to-zero and denormals-are-zero, on the
// reference's rows that they take: against the last evaluation, which the test above holds to the
// reference. (`qels_scalar_first` runs the same on a million arguments a function.)
TEST(CorrectlyRounded, FirstEvaluationsKeepTheirBoundsInEveryMode) {
  int failures = 0, checks = 0;
  for (const Row& row : kReference) {
    const auto last = lastEvaluation(row);
    if (!last || row.function == Function::kCos || row.function == Function::kSin ||
        row.function == Function::kTan) {
      continue;
    }
    for (const unsigned rounding : kEveryRounding) {
      for (const unsigned extra : {0U, kFlushToZero | kDenormalsAreZero}) {
        scalar::FirstResult first{};
        const bool taken = underModes(rounding | extra, [&] {
          const double x = fenced(row.x), y = fenced(row.y);
          switch (row.function) {
            case Function::kExp:
              return scalar::firstExp(x, first);
            case Function::kExpm1:
              return scalar::firstExpm1(x, first);
            case Function::kPow:
              return scalar::ownsFirstPow(x, y, first);
            default:
              bool nextToOne;
              first.bound = 0x1p-65, first.scale = 1;
              return scalar::ownsFirstLog(x, first.value, nextToOne);
          }
        });
        if (!taken) continue;
        ++checks;
        const scalar::Wide got =
            scaled(scalar::wideOf(first.value.hi) + scalar::wideOf(first.value.lo),
                   std::ilogb(first.scale));
        // Taken in the exact value's binade, where an error far below the least normal number,
        // as that of a result near the bottom of the range, is not lost to it.
        const int top = -last->value.exponent;
        const double error = std::abs(approximately(scaled(got - last->value, top)) /
                                      approximately(scaled(last->value, top)));
        if (!(error < first.bound) && ++failures <= 20) {
          ADD_FAILURE() << nameOf(row.function) << "(" << hex(row.x) << ", " << hex(row.y)
                        << ") in modes " << std::hex << (rounding | extra) << ": error " << error
                        << " beyond " << first.bound;
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(checks, 20000);
}

// The bracket that pow settles holds the exact value strictly inside it, in every mode, with and
// without flush-to-zero and denormals-are-zero: on the reference's rows, and on arguments built to
// strain its bound, next to 1 with large exponents, results near the ends of the range and t near
// the steps of its reduction, where the step's guide may land a step away.
TEST(CorrectlyRounded, PowBracketHoldsTheExactValueInEveryMode) {
  std::vector<std::pair<double, double>> cases;
  for (const Row& row : kReference) {
    if (row.function == Function::kPow) cases.emplace_back(row.x, row.y);
  }
  for (int i = 1; i <= 40; ++i) {
    const double nearOne = 1 + std::ldexp(i % 2 != 0 ? 1.0 : -1.0, -i - 12);
    cases.emplace_back(nearOne, std::ldexp(700.0, i + 12) * (i % 3 != 0 ? 1 : -1));
    const double far = std::ldexp(1.0 + i * 0x1p-7, i * 25 - 500);
    cases.emplace_back(far, 707.0 / std::log(far));
    cases.emplace_back(far, -706.9 / std::log(far));
    // t next to (255 + 256 k) ln2/256, where the step is 2^(255/256).
    cases.emplace_back(3.0,
                       (std::log(2.0) * (255 + 256 * i) / 256 + 0x1p-20 * (i % 5)) / std::log(3.0));
  }
  int failures = 0, taken = 0;
  for (const auto& args : cases) {
    const double x0 = args.first, y0 = args.second;
    const scalar::WideBound exact{scalar::widePow(x0, y0), 0};
    for (const unsigned rounding : kEveryRounding) {
      for (const unsigned extra : {0U, kFlushToZero | kDenormalsAreZero}) {
        scalar::FirstResult first{};
        scalar::Bracket bracket{};
        if (!underModes(rounding | extra, [&] {
              return scalar::ownsFirstPow(fenced(x0), fenced(y0), first, bracket);
            })) {
          continue;
        }
        ++taken;
        const int power = std::ilogb(first.scale);
        const scalar::Wide low =
            scaled(scalar::wideOf(bracket.hi) + scalar::wideOf(bracket.below), power) - exact.value;
        const scalar::Wide high =
            scaled(scalar::wideOf(bracket.hi) + scalar::wideOf(bracket.above), power) - exact.value;
        if (!(low.negative && !low.isZero() && !high.negative && !high.isZero()) &&
            ++failures <= 20) {
          ADD_FAILURE() << "pow(" << hex(x0) << ", " << hex(y0) << ") in modes " << std::hex
                        << (rounding | extra) << ": the bracket misses the exact value";
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(taken, 4000);
}

// The block form gives what the scalar one does, in every mode: the reference's logarithms, with
// arguments that the first evaluation leaves to the full one among them, in several chunks and an
// odd count, into a guarded array of exactly their length.
TEST(CorrectlyRounded, TakesLogarithmsInBlocksInEveryMode) {
  std::vector<double> x;
  std::vector<const Row*> rows;
  for (const Row& row : kReference) {
    if (row.function == Function::kLog) x.push_back(row.x), rows.push_back(&row);
  }
  if (x.size() % 2 == 1) x.pop_back(), rows.pop_back();  // an odd count once the three join
  x.insert(x.begin() + 70, {1.0, 0.0, kInfinity});
  constexpr double kSpecials[] = {1.0, 0.0, kInfinity};
  constexpr double kSpecialLogs[] = {0.0, -kInfinity, kInfinity};
  ASSERT_EQ(x.size() % 2, 1U);
  for (int mode = 0; mode < 4; ++mode) {
    for (const unsigned extra : {0U, kFlushToZero | kDenormalsAreZero}) {
      const Guarded<double> ln(x.size(), 8);
      underModes(kEveryRounding[mode] | extra, [&] {
        scalar::log(x.data(), ln, static_cast<Count>(x.size()));
        return 0;
      });
      for (std::size_t i = 0, row = 0; i < x.size(); ++i) {
        const bool special = i >= 70 && i < 73;
        const double expected = special ? kSpecialLogs[i - 70] : rows[row++]->expected[mode];
        EXPECT_EQ(std::bit_cast<Qel64u>(ln.data()[i]), std::bit_cast<Qel64u>(expected))
            << "log(" << hex(special ? kSpecials[i - 70] : x[i]) << ") in rounding " << mode
            << " with modes " << extra;
      }
    }
  }
}

struct Logarithm {
  double x;
  double value[3];  // ln x = value[0] + value[1] + value[2], to some 160 bits
};

constexpr Logarithm kLogarithms[] = {
#include "scalar/logarithms.inc"
};

// The logarithm's first evaluation keeps to its stated bound: next to 1, at the ends of its steps,
// for subnormal and huge arguments and at random. Its heads differ by a few units at most, and the
// difference of the tails is exact to far below the bound.
TEST(CorrectlyRounded, FirstLogarithmKeepsItsBound) {
  double worst = 0, worstX = 0;
  for (const Logarithm& row : kLogarithms) {
    const scalar::DoubleDouble got = scalar::ownsFirstLogarithm(fenced(row.x));
    const double error = ((got.hi - row.value[0]) + (got.lo - row.value[1])) - row.value[2];
    const double relative = std::abs(error / row.value[0]);
    if (!(relative <= worst)) worst = relative, worstX = row.x;
  }
  EXPECT_LT(worst, 0x1p-66) << "at " << hex(worstX);
}

// As log's first evaluation, in the caller's modes, it keeps within 2^-65 in every rounding mode,
// with and without flush-to-zero and denormals-are-zero, on the arguments that it takes; within
// 2^-73.6 in absolute terms, and 2^-71.5 where its head is 1/4 or more.
TEST(CorrectlyRounded, FirstLogarithmKeepsItsBoundInEveryMode) {
  int taken = 0;
  for (const unsigned rounding : kEveryRounding) {
    for (const unsigned extra : {0U, kFlushToZero | kDenormalsAreZero}) {
      double worst = 0, worstX = 0, worstAbsolute = 0, worstFar = 0;
      for (const Logarithm& row : kLogarithms) {
        scalar::DoubleDouble got;
        bool nextToOne;
        if (!underModes(rounding | extra,
                        [&] { return scalar::ownsFirstLog(fenced(row.x), got, nextToOne); })) {
          continue;
        }
        ++taken;
        const double error = ((got.hi - row.value[0]) + (got.lo - row.value[1])) - row.value[2];
        const double relative = std::abs(error / row.value[0]);
        if (!(relative <= worst)) worst = relative, worstX = row.x;
        worstAbsolute = std::max(worstAbsolute, std::abs(error));
        if (scalar::firstLogFar(got)) worstFar = std::max(worstFar, relative);
      }
      EXPECT_LT(worst, 0x1p-65) << "at " << hex(worstX) << " in modes " << (rounding | extra);
      EXPECT_LT(worstAbsolute, 0x1.5p-74) << "in modes " << (rounding | extra);
      EXPECT_LT(worstFar, 0x1.6ap-72) << "in modes " << (rounding | extra);
    }
  }
  EXPECT_GT(taken, 8000);
}

}  // namespace
}  // namespace qels::test

namespace qels::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Special {
  Function function;
  double x, y, expected;
};

// Results that are the same in every mode. A NaN expected is any NaN.
constexpr Special kSpecials[] = {
    {Function::kCos, 0.0, 0, 1.0},
    {Function::kCos, -0.0, 0, 1.0},
    {Function::kSin, 0.0, 0, 0.0},
    {Function::kSin, -0.0, 0, -0.0},
    {Function::kTan, 0.0, 0, 0.0},
    {Function::kTan, -0.0, 0, -0.0},
    {Function::kCos, kInfinity, 0, kNaN},
    {Function::kSin, -kInfinity, 0, kNaN},
    {Function::kTan, kNaN, 0, kNaN},
    {Function::kExp, 0.0, 0, 1.0},
    {Function::kExp, -0.0, 0, 1.0},
    {Function::kExp, -kInfinity, 0, 0.0},
    {Function::kExp, kInfinity, 0, kInfinity},
    {Function::kExp, kNaN, 0, kNaN},
    {Function::kExpm1, 0.0, 0, 0.0},
    {Function::kExpm1, -0.0, 0, -0.0},
    {Function::kExpm1, -kInfinity, 0, -1.0},
    {Function::kExpm1, kInfinity, 0, kInfinity},
    {Function::kLog, 1.0, 0, 0.0},
    {Function::kLog, 0.0, 0, -kInfinity},
    {Function::kLog, -0.0, 0, -kInfinity},
    {Function::kLog, -1.0, 0, kNaN},
    {Function::kLog, -0x1p-1074, 0, kNaN},
    {Function::kLog, kInfinity, 0, kInfinity},
    {Function::kLog, -kInfinity, 0, kNaN},
    {Function::kPow, kNaN, 0.0, 1.0},
    {Function::kPow, kNaN, -0.0, 1.0},
    {Function::kPow, 1.0, kNaN, 1.0},
    {Function::kPow, 1.0, kInfinity, 1.0},
    {Function::kPow, 0.0, -3.0, kInfinity},
    {Function::kPow, -0.0, -3.0, -kInfinity},
    {Function::kPow, -0.0, -2.0, kInfinity},
    {Function::kPow, -0.0, -0.5, kInfinity},
    {Function::kPow, -0.0, 3.0, -0.0},
    {Function::kPow, -0.0, 2.0, 0.0},
    {Function::kPow, 0.0, 0.5, 0.0},
    {Function::kPow, -0.0, -kInfinity, kInfinity},
    {Function::kPow, -1.0, kInfinity, 1.0},
    {Function::kPow, -1.0, -kInfinity, 1.0},
    {Function::kPow, 0.5, -kInfinity, kInfinity},
    {Function::kPow, 2.0, -kInfinity, 0.0},
    {Function::kPow, 0.5, kInfinity, 0.0},
    {Function::kPow, -2.0, kInfinity, kInfinity},
    {Function::kPow, -kInfinity, -3.0, -0.0},
    {Function::kPow, -kInfinity, -2.0, 0.0},
    {Function::kPow, -kInfinity, 3.0, -kInfinity},
    {Function::kPow, -kInfinity, 2.5, kInfinity},
    {Function::kPow, kInfinity, -1.0, 0.0},
    {Function::kPow, kInfinity, 0.5, kInfinity},
    {Function::kPow, -2.0, 0.5, kNaN},
    {Function::kPow, kNaN, 1.0, kNaN},
    {Function::kPow, 2.0, kNaN, kNaN},
    {Function::kPow, -8.0, 1.0 / 3, kNaN},
    {Function::kLdexp, 0.0, 5000, 0.0},
    {Function::kLdexp, -0.0, -5000, -0.0},
    {Function::kLdexp, kInfinity, -5000, kInfinity},
    {Function::kLdexp, kNaN, 3, kNaN},
    {Function::kLdexp, 0x1p-1074, 1074, 1.0},
    {Function::kLdexp, -0x1.8p-1070, 1000, -0x1.8p-70},
    {Function::kAtan2f, 0.0, 0.0, 0.0},
    {Function::kAtan2f, -0.0, 1.0, -0.0},
    {Function::kAtan2f, 1.0, kInfinity, 0.0},
    {Function::kAtan2f, -1.0, kInfinity, -0.0},
    {Function::kAtan2f, kNaN, 1.0, kNaN},
    {Function::kAtan2f, 1.0, kNaN, kNaN},
};

TEST(CorrectlyRounded, GivesSpecialValuesInEveryMode) {
  for (const Special& special : kSpecials) {
    for (const unsigned rounding : kEveryRounding) {
      const Qel64u got = underModes(rounding | kDenormalsAreZero, [&] {
        return call(special.function, fenced(special.x), fenced(special.y));
      });
      const Qel64u expected = bitsOf(special.function, special.expected);
      if (std::isnan(special.expected)) {
        const bool isNaN = special.function == Function::kAtan2f
                               ? std::isnan(std::bit_cast<float>(static_cast<Qel32u>(got)))
                               : std::isnan(std::bit_cast<double>(got));
        EXPECT_TRUE(isNaN) << nameOf(special.function) << "(" << hex(special.x) << ", "
                           << hex(special.y) << ")";
      } else {
        EXPECT_EQ(got, expected) << nameOf(special.function) << "(" << hex(special.x) << ", "
                                 << hex(special.y) << ") in rounding " << rounding;
      }
    }
  }
}

// The exact quadrant cases of atan2: the angles themselves are rounded as the mode says.
TEST(CorrectlyRounded, GivesTheQuadrantAnglesOfAtan2) {
  struct Angle {
    float y, x;
    float nearest, down;  // of the magnitude: up is nearest, toward zero is down
  };
  constexpr float kInfinityF = std::numeric_limits<float>::infinity();
  constexpr Angle kAngles[] = {{0.0F, -0.0F, 0x1.921fb6p1F, 0x1.921fb4p1F},
                               {0.0F, -1.0F, 0x1.921fb6p1F, 0x1.921fb4p1F},
                               {2.0F, -kInfinityF, 0x1.921fb6p1F, 0x1.921fb4p1F},
                               {1.0F, 0.0F, 0x1.921fb6p0F, 0x1.921fb4p0F},
                               {3.0F, -0.0F, 0x1.921fb6p0F, 0x1.921fb4p0F},
                               {kInfinityF, 5.0F, 0x1.921fb6p0F, 0x1.921fb4p0F},
                               {kInfinityF, kInfinityF, 0x1.921fb6p-1F, 0x1.921fb4p-1F},
                               {kInfinityF, -kInfinityF, 0x1.2d97c8p1F, 0x1.2d97c6p1F},
                               {1.0F, 1.0F, 0x1.921fb6p-1F, 0x1.921fb4p-1F}};
  for (const Angle& angle : kAngles) {
    for (const float sign : {1.0F, -1.0F}) {
      const float expected[] = {sign * angle.nearest,
                                sign * (sign > 0 ? angle.down : angle.nearest),
                                sign * (sign > 0 ? angle.nearest : angle.down), sign * angle.down};
      for (int mode = 0; mode < 4; ++mode) {
        const float got = underModes(kEveryRounding[mode], [&] {
          return scalar::atan2(fenced(sign * angle.y), fenced(angle.x));
        });
        EXPECT_EQ(got, expected[mode])
            << sign * angle.y << ", " << angle.x << " in rounding " << mode;
      }
    }
  }
}

// frexp is exact everywhere, subnormal arguments included, and ldexp undoes it.
TEST(CorrectlyRounded, SplitsIntoFractionAndExponent) {
  struct Split {
    double x, fraction;
    int exponent;
  };
  constexpr Split kSplits[] = {{1.0, 0.5, 1},
                               {-3.0, -0.75, 2},
                               {0x1p-1074, 0.5, -1073},
                               {-0x1.8p-1070, -0.75, -1069},
                               {0x1.fffffffffffffp1023, 0x1.fffffffffffffp-1, 1024},
                               {0.0, 0.0, 0},
                               {-0.0, -0.0, 0},
                               {kInfinity, kInfinity, 0}};
  for (const Split& split : kSplits) {
    int exponent = 99;
    const double fraction = underModes(kRoundDown | kDenormalsAreZero | kFlushToZero,
                                       [&] { return scalar::frexp(fenced(split.x), &exponent); });
    EXPECT_EQ(std::bit_cast<Qel64u>(fraction), std::bit_cast<Qel64u>(split.fraction))
        << hex(split.x);
    EXPECT_EQ(exponent, split.exponent) << hex(split.x);
  }
  int exponent = 0;
  EXPECT_TRUE(std::isnan(scalar::frexp(kNaN, &exponent)));
  EXPECT_EQ(exponent, 0);
  // A signalling NaN comes back quieted, as from an arithmetic operation.
  const auto quiet = std::bit_cast<Qel64u>(
      scalar::frexp(fenced(std::bit_cast<double>(Qel64u{0xFFF0000000000001})), &exponent));
  EXPECT_EQ(quiet, Qel64u{0xFFF8000000000001});
  const auto quietF = std::bit_cast<Qel32u>(
      scalar::frexp(fenced(std::bit_cast<float>(Qel32u{0x7F800001})), &exponent));
  EXPECT_EQ(quietF, Qel32u{0x7FC00001});
}

}  // namespace
}  // namespace qels::test

namespace qels::test {
namespace {

// Single precision: a subnormal or overflowing product rounds as the mode says, from arguments
// that denormals-are-zero leaves alone.
TEST(CorrectlyRounded, ScalesSinglesInEveryMode) {
  constexpr float kInfinityF = std::numeric_limits<float>::infinity();
  constexpr float kLargest = std::numeric_limits<float>::max();
  struct Case {
    float x;
    int n;
    float expected[4];  // to nearest, down, up, toward zero
  };
  constexpr Case kCases[] = {
      {1.5F, -149, {0x1p-148F, 0x1p-149F, 0x1p-148F, 0x1p-149F}},
      {-1.25F, -148, {-0x1p-148F, -0x1.8p-148F, -0x1p-148F, -0x1p-148F}},
      {1.0F, 128, {kInfinityF, kLargest, kInfinityF, kLargest}},
      {-0x1.fffffep127F, 1, {-kInfinityF, -kInfinityF, -kLargest, -kLargest}},
      {0x1p-149F, 149, {1.0F, 1.0F, 1.0F, 1.0F}},
      {0x1p-149F, -1, {0.0F, 0.0F, 0x1p-149F, 0.0F}},
      {3.0F, -2000, {0.0F, 0.0F, 0x1p-149F, 0.0F}},
      {3.0F, 5, {96.0F, 96.0F, 96.0F, 96.0F}},
  };
  for (const Case& c : kCases) {
    for (int mode = 0; mode < 4; ++mode) {
      const Qel32u got = underModes(kEveryRounding[mode] | kDenormalsAreZero, [&] {
        return std::bit_cast<Qel32u>(scalar::ldexp(fenced(c.x), fenced(c.n)));
      });
      EXPECT_EQ(got, std::bit_cast<Qel32u>(c.expected[mode]))
          << c.x << " * 2^" << c.n << " in rounding " << mode;
    }
  }
  int exponent = 0;
  const Qel32u fraction = underModes(kDenormalsAreZero, [&] {
    return std::bit_cast<Qel32u>(scalar::frexp(fenced(-0x1.8p-147F), &exponent));
  });
  EXPECT_EQ(fraction, std::bit_cast<Qel32u>(-0.75F));
  EXPECT_EQ(exponent, -146);
}

}  // namespace
}  // namespace qels::test
