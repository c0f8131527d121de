#include "conversion.hpp"

namespace qels::test {
namespace {

constexpr unsigned kInvalidFlag = 1;

// What a NaN gives.
struct NaNs {
  Qel64s plain;           // toward zero and to nearest
  Qel64s halfAway;        // with a scale factor of 0
  Qel64s halfAwayScaled;  // with any other
  bool bySign = false;    // half away, a negative NaN gives the complement
};

template <class To, class From>
To expectedOf(From x, QelRounding mode, int scaleFactor, NaNs nans) {
  const bool halfAway = mode != qelRoundTowardZero && mode != qelRoundNearestEven;
  if (std::isnan(x)) {
    if (!halfAway) return static_cast<To>(nans.plain);
    const Qel64s result = scaleFactor == 0 ? nans.halfAway : nans.halfAwayScaled;
    return static_cast<To>(nans.bySign && std::signbit(x) ? ~result : result);
  }
  if (sizeof(From) == 8 && sizeof(To) <= 2) scaleFactor = std::clamp(scaleFactor, -1008, 1022);
  const Real y = std::ldexp(Real{x}, -std::clamp(scaleFactor, -5000, 5000));
  if (halfAway && std::abs(y) == 0.49999999999999994) return saturated<To>(y > 0 ? 1 : -1);
  return scaledFloat<To>(x, scaleFactor, mode);
}

template <class From, class To, class Length>
void expectRule(QelStatusCode (*convert)(const From*, To*, Length, QelRounding, int), NaNs nans) {
  for (const int scaleFactor :
       {0,    1,    -3,   126,  127,   128,   150,   -127,  -128,      -149,
        -170, 1022, 1023, 1100, -1023, -1024, -1074, -1100, INT32_MAX, INT32_MIN}) {
    const auto src = awkwardFloats<From>(scaleFactor);
    for (const QelRounding mode : {kModes[0], kModes[1], kModes[2], kUnknownMode}) {
      if (sizeof(To) == 8 && mode == kUnknownMode) continue;
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", scale factor " << scaleFactor);
      const auto expected =
          mapped<To>([&](From x) { return expectedOf<To>(x, mode, scaleFactor, nans); }, src);
      const auto conversion = with(convert, mode, scaleFactor);
      ASSERT_TRUE(sameBits(convertedInPlace(conversion, src), expected));
      if (scaleFactor == 0 || scaleFactor == 1) expectElementwise(conversion, expected, src);
      if (sizeof(From) == 8 && mode != qelRoundNearestEven) continue;
      // A caller's invalid flag, raised before, cannot tell the conversion where a NaN lies.
      for (const unsigned modes : {kRoundUp, kRoundDown | kFlushToZero, kInvalidFlag}) {
        ASSERT_TRUE(sameBits(converted(conversion, src, modes), expected)) << modes;
      }
    }
  }
  expectNullThenLength(convert, 2);
}

TEST(FloatToInt, SinglesFollowTheRuleAtEveryScaleFactor) {
  expectRule(qelsConvert_32f8s_Sfs, {0, 127, 127});
  expectRule(qelsConvert_32f8u_Sfs, {0, 255, 255});
  expectRule(qelsConvert_32f16s_Sfs, {0, 32767, 32767});
  expectRule(qelsConvert_32f16u_Sfs, {0, 0, 0});
  expectRule(qelsConvert_32f32s_Sfs, {0, INT32_MAX, INT32_MAX, true});
}

TEST(FloatToInt, DoublesFollowTheRuleAtEveryScaleFactor) {
  expectRule(qelsConvert_64f8s_Sfs, {0, 0, 127});
  expectRule(qelsConvert_64f8u_Sfs, {0, 0, 255});
  expectRule(qelsConvert_64f16s_Sfs, {32767, 32767, 32767});
  expectRule(qelsConvert_64f16u_Sfs, {0, 0, 65535});
  expectRule(qelsConvert_64f32s_Sfs, {0, INT32_MAX, INT32_MAX});
  expectRule(qelsConvert_64f64s_Sfs, {INT64_MIN, INT64_MIN, INT64_MIN});
}

// |y| + 1/2, rounded in the caller's mode, truncated, with the sign of y: a literal model of the
// doubles' half away to 32 and 16 bits, for values that need no saturation.
Qel64s halfAwayOfMagnitude(Qel64f y, unsigned rounding) {
  const Qel64f sum =
      inRounding(rounding, [&] { return fenced(fenced(std::abs(y)) + fenced(0.5)); });
  const auto whole = static_cast<Qel64s>(std::trunc(sum));
  return std::signbit(y) ? -whole : whole;
}

TEST(FloatToInt, DoublesRoundHalfAwayAlikeOnBothSides) {
  std::vector<Qel64f> src;
  for (const Qel64f x : {0.49999999999999994, 0.5, 1.4999999999999998, 2.5, 0x1p-60, 1e-300,
                         1234.4999999999998, 32766.5, 0x1.fffffffffffffp+0}) {
    src.insert(src.end(), {x, -x, std::nextafter(x, 0.0), -std::nextafter(x, 0.0)});
  }
  for (const unsigned rounding : kEveryRounding) {
    SCOPED_TRACE(testing::Message() << std::hex << "rounding 0x" << rounding);
    const auto expected32 = mapped<Qel32s>(
        [&](Qel64f y) { return static_cast<Qel32s>(halfAwayOfMagnitude(y, rounding)); }, src);
    const auto expected16 = mapped<Qel16s>(
        [&](Qel64f y) { return static_cast<Qel16s>(halfAwayOfMagnitude(y, rounding)); }, src);
    for (const QelRounding mode : {qelRoundHalfAway, kUnknownMode}) {
      EXPECT_TRUE(
          sameBits(converted(with(qelsConvert_64f32s_Sfs, mode, 0), src, rounding), expected32));
      EXPECT_TRUE(
          sameBits(converted(with(qelsConvert_64f16s_Sfs, mode, 0), src, rounding), expected16));
    }
  }
}

TEST(FloatToInt, To64BitsRefusesUnknownModesLast) {
  const Qel64f one = 1;
  const Guarded<Qel64s> dst(1);
  for (const QelRounding mode : {kUnknownMode, static_cast<QelRounding>(3)}) {
    EXPECT_EQ(qelsConvert_64f64s_Sfs(&one, dst, 0, mode, 0), qelStatusBadLength);
    EXPECT_EQ(qelsConvert_64f64s_Sfs(&one, dst, UINT32_MAX, mode, 0), qelStatusRoundModeOutOfRange);
  }
  EXPECT_TRUE(dst.untouched());
}

// A NaN and a value beyond 32 bits raise the invalid flag, and toward zero needs its own rounding.
template <class From, class To>
void expectCallersModesKept(QelStatusCode (*convert)(const From*, To*, int, QelRounding, int)) {
  const std::vector<From> src{NAN, From{-3e9}, From{2.5}};
  To dst[3];
  for (const QelRounding mode : kModes) {
    for (const unsigned modes : {0U, kRoundUp, kRoundTowardZero | kInvalidFlag}) {
      const unsigned word = underModes(modes | kDenormalsAreZero, [&] {
        convert(src.data(), dst, 3, mode, 0);
        return _mm_getcsr();
      });
      EXPECT_EQ(word & kInvalidFlag, modes & kInvalidFlag) << mode;
    }
  }
}

TEST(FloatToInt, KeepsDenormalsAreZeroAndTheInvalidFlag) {
  expectCallersModesKept(qelsConvert_32f8s_Sfs);
  expectCallersModesKept(qelsConvert_32f8u_Sfs);
  expectCallersModesKept(qelsConvert_32f16s_Sfs);
  expectCallersModesKept(qelsConvert_32f16u_Sfs);
  expectCallersModesKept(qelsConvert_32f32s_Sfs);
  expectCallersModesKept(qelsConvert_64f32s_Sfs);
}

// How a conversion leaves the caller's word: the rounding field and the modes always come back, and
// the flags that the work raises stay raised unless the conversion reloads the caller's word.
struct WordRule {
  bool reloadsOnInvalid;     // where the work raised the invalid flag
  bool setsTowardZero;       // for half away, where the caller rounds otherwise
  bool keepsFlagsAfterSet;   // flags raised under the rounding that it set stay raised
  bool reloadsAfterNearest;  // where it had to set nearest-even rounding
};

constexpr WordRule kOfSingles{true, true, false, true};
constexpr WordRule kOfSinglesToNarrow{true, true, true, true};
constexpr WordRule kOfDoublesTo32s{true, false, false, true};
constexpr WordRule kOfDoublesTo16s{false, false, false, true};
constexpr WordRule kUntouched{false, false, false, false};

// Whether the caller finds its own word again, flags and all.
bool reloads(WordRule rule, QelRounding mode, unsigned callers, unsigned raised) {
  const unsigned rounding = callers & kRoundTowardZero;
  const bool halfAway = mode != qelRoundTowardZero && mode != qelRoundNearestEven;
  if (rule.reloadsOnInvalid && (raised & kInvalidFlag) != 0) return true;
  if (mode == qelRoundNearestEven && rounding != 0 && rule.reloadsAfterNearest) return true;
  return halfAway && rounding != kRoundTowardZero && rule.setsTowardZero &&
         !rule.keepsFlagsAfterSet;
}

// Which side of the 32-bit range reaches the conversion, where it raises the invalid flag: a clamp
// at the top sends what lies above it there in silence, and one at the bottom what lies below.
enum class Beyond { kNeither, kBelow, kAbove, kBoth };

// 2.7 raises the precision flag; beside it, a NaN raises the invalid one, and so do -3e9 and 3e9
// where they reach the conversion. The lanes beyond a short array may raise others.
template <class From, class To, class Length>
void expectWordLeft(const char* name,
                    QelStatusCode (*convert)(const From*, To*, Length, QelRounding, int),
                    WordRule rule, Beyond beyond) {
  SCOPED_TRACE(name);
  constexpr unsigned kPrecisionFlag = 0x20;
  const From inexact = From{2.7}, nan = std::numeric_limits<From>::quiet_NaN();
  const bool below = beyond == Beyond::kBelow || beyond == Beyond::kBoth;
  const bool above = beyond == Beyond::kAbove || beyond == Beyond::kBoth;
  const std::pair<From, unsigned> cases[] = {{inexact, 0},
                                             {nan, kInvalidFlag},
                                             {From{-3e9}, below ? kInvalidFlag : 0},
                                             {From{3e9}, above ? kInvalidFlag : 0}};
  for (const auto& [second, itsFlag] : cases) {
    const From values[] = {inexact, second};
    const unsigned raised = kPrecisionFlag | itsFlag;
    for (const QelRounding mode : {kModes[0], kModes[1], kModes[2], kUnknownMode}) {
      if (sizeof(To) == 8 && mode == kUnknownMode) continue;
      for (const unsigned rounding : kEveryRounding) {
        for (const unsigned callersFlags : {0U, kInvalidFlag}) {
          const unsigned callers = kDefaultModes | rounding | callersFlags;
          To dst[2];
          const unsigned after = wordAfter(callers, [&] { convert(values, dst, 2, mode, 0); });
          SCOPED_TRACE(testing::Message()
                       << std::hex << "0x" << after << " for a caller at 0x" << callers << ", mode "
                       << mode << ", values 2.7 and " << values[1]);
          if (reloads(rule, mode, callers, raised & ~callersFlags)) {
            EXPECT_EQ(after, callers);
          } else {
            EXPECT_EQ(after & ~kExceptionFlags, callers & ~kExceptionFlags);
            EXPECT_EQ(after & (callers | raised), callers | raised);
          }
        }
      }
    }
  }
}

// Singles to 8s, 8u and 16s, and doubles to 32s, are clamped at the top only; singles to 16u at the
// bottom only, and to 32s not at all. The other doubles compare with both bounds first.
TEST(FloatToInt, LeavesTheFlagsThatEachConversionKeeps) {
  expectWordLeft("qelsConvert_32f8s_Sfs", qelsConvert_32f8s_Sfs, kOfSinglesToNarrow,
                 Beyond::kBelow);
  expectWordLeft("qelsConvert_32f8u_Sfs", qelsConvert_32f8u_Sfs, kOfSinglesToNarrow,
                 Beyond::kBelow);
  expectWordLeft("qelsConvert_32f16s_Sfs", qelsConvert_32f16s_Sfs, kOfSinglesToNarrow,
                 Beyond::kBelow);
  expectWordLeft("qelsConvert_32f16u_Sfs", qelsConvert_32f16u_Sfs, kOfSinglesToNarrow,
                 Beyond::kAbove);
  expectWordLeft("qelsConvert_32f32s_Sfs", qelsConvert_32f32s_Sfs, kOfSingles, Beyond::kBoth);
  expectWordLeft("qelsConvert_64f32s_Sfs", qelsConvert_64f32s_Sfs, kOfDoublesTo32s, Beyond::kBelow);
  expectWordLeft("qelsConvert_64f16s_Sfs", qelsConvert_64f16s_Sfs, kOfDoublesTo16s,
                 Beyond::kNeither);
  expectWordLeft("qelsConvert_64f8s_Sfs", qelsConvert_64f8s_Sfs, kUntouched, Beyond::kNeither);
  expectWordLeft("qelsConvert_64f8u_Sfs", qelsConvert_64f8u_Sfs, kUntouched, Beyond::kNeither);
  expectWordLeft("qelsConvert_64f16u_Sfs", qelsConvert_64f16u_Sfs, kUntouched, Beyond::kNeither);
  expectWordLeft("qelsConvert_64f64s_Sfs", qelsConvert_64f64s_Sfs, kUntouched, Beyond::kNeither);
}

// A caller who unmasks the invalid exception, with its flag already raised, meets no trap where
// nothing in the data is invalid, and finds its flag as it was.
TEST(FloatToInt, CleanDataRaiseNothingWhereInvalidIsUnmasked) {
  constexpr unsigned kInvalidUnmasked = (kDefaultModes & ~0x0080U) | kInvalidFlag;
  const std::vector<Qel32f> src{1.5f, -2.5f, 3.25f, 100.0f, -7.0f, 0.0f, 12.5f};
  for (const QelRounding mode : {qelRoundNearestEven, qelRoundTowardZero}) {
    std::vector<Qel16s> dst(src.size());
    const unsigned word = underControlWord(kInvalidUnmasked, [&] {
      EXPECT_EQ(
          qelsConvert_32f16s_Sfs(src.data(), dst.data(), static_cast<int>(src.size()), mode, 0),
          qelStatusOk);
      return _mm_getcsr();
    });
    EXPECT_EQ(word & kInvalidFlag, kInvalidFlag) << mode;
    EXPECT_EQ(dst[0], mode == qelRoundNearestEven ? 2 : 1) << mode;
    EXPECT_EQ(dst[3], 100) << mode;
  }
}

TEST(FloatToInt, InPlaceResultsAreNotTakenForNaNs) {
  // Packed, the pair (5, -3) has the pattern of a NaN.
  const Guarded memory(std::vector<Qel32f>{5, -3, 5, -3});
  underModes(kInvalidFlag, [&] {
    return qelsConvert_32f16s_Sfs(memory, memory.as<Qel16s>(), 4, qelRoundNearestEven, 0);
  });
  const Qel16s expected[] = {5, -3, 5, -3};
  EXPECT_EQ(std::memcmp(memory.data(), expected, sizeof expected), 0);
}

}  // namespace
}  // namespace qels::test
