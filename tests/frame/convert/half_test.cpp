/*
 * Checks the conversions of half-precision numbers to and from singles and 16-bit integers, mostly
 * over every 16-bit input. The expected values come from a model in doubles: magnitudeOf decodes a
 * bit pattern, singleOf widens with it, and halfOf inverts it by search. Further tests cover the
 * caller's rounding and denormal modes, the control word left behind, and the order of the
 * argument checks.
 */
#include "frame/convert/half.hpp"

#include "conversion.hpp"

namespace qels::test {
namespace {

// Without the sign bit, patterns below this are finite and patterns above it are NaNs, so plain
// integer comparisons classify a half.
constexpr Qel16f kInfinity = 0x7C00;
constexpr Qel16f kSign = 0x8000;

// Takes the exponent of infinity for an ordinary one: 0x7C00 is 65536.
double magnitudeOf(Qel16f h) {
  const int exponent = h >> 10 & 31;
  const int mantissa = h & 1023;
  // For 0x3C00 the exponent is 15 and the mantissa 0, so this is 1024 * 2^14 * 2^-24 = 1. An
  // exponent of 0 has no implicit 1024: 0x0001 is 2^-24.
  return (exponent == 0 ? mantissa : (mantissa + 1024.0) * (1 << (exponent - 1))) * 0x1p-24;
}

Qel32f singleOf(Qel16f h) {
  const int bits = h & ~kSign;
  auto magnitude = static_cast<Qel32f>(magnitudeOf(h));
  if (bits == kInfinity) magnitude = INFINITY;
  // The payload moves up 13 bits and the quiet bit is set, so the signalling half 0x7C01 becomes
  // 0x7FC02000.
  if (bits > kInfinity) magnitude = std::bit_cast<Qel32f>(0x7FC00000 | bits << 13);
  return std::copysign(magnitude, h & kSign ? -1.0F : 1.0F);
}

// By search among the halves, for a finite x.
Qel16f halfOf(double x, QelRounding mode) {
  const double magnitude = std::abs(x);
  Qel16f h = 0;
  // Magnitudes grow with the bit pattern, so setting bits from the top down finds the largest
  // finite half not above x, at most 0x7BFF.
  for (int bit = 0x4000; bit != 0; bit /= 2) {
    if ((h | bit) < kInfinity && magnitudeOf(h | bit) <= magnitude) h |= bit;
  }
  const double middle = (magnitudeOf(h) + magnitudeOf(h + 1)) / 2;
  // Above 0x7BFF, which is 65504, the next pattern counts as 65536 and the middle is 65520. From
  // there on nearest rounding steps to infinity, as 0x7BFF is odd, while other modes stay at
  // 65504.
  if (mode == qelRoundNearestEven && (magnitude > middle || (magnitude == middle && h % 2))) ++h;
  return std::signbit(x) ? h | kSign : h;
}

TEST(Half, EveryHalfWidensExactly) {
  const auto src = everyValue<Qel16f>();
  const auto expected = mapped<Qel32f>(singleOf, src);
  expectElementwise(with(qelsConvert_16f32f), expected, src);
  EXPECT_TRUE(sameBits(converted(with(qelsConvert_16f32f), src, kFlushToZero), expected));
  expectNullThenLength(qelsConvert_16f32f, 2);

  // The public conversion follows the caller's denormals-are-zero mode and keeps only the signs of
  // these two denormal halves. The internal one below must widen them exactly even then.
  EXPECT_TRUE(sameBits(converted(with(qelsConvert_16f32f), {0x0001, 0x83FF}, kDenormalsAreZero),
                       {0.0F, -0.0F}));
  const Conversion<Qel16f, Qel32f> inAnyMode = [](const Qel16f* from, Qel32f* to, int len) {
    ownsCvtExact_16f32f(from, to, len);
    return qelStatusOk;
  };
  EXPECT_TRUE(sameBits(converted(inAnyMode, src, kDenormalsAreZero | kRoundDown), expected));
}

TEST(Half, SinglesRoundAtEveryTie) {
  std::vector<Qel32f> src{1e9F, -3e38F, 65536, 1e-40F, -0.0F};
  for (Qel16f h = 0; h < kInfinity; ++h) {
    const auto tie = static_cast<Qel32f>((magnitudeOf(h) + magnitudeOf(h + 1)) / 2);
    // The step is the gap to the next single below the tie, but at least 2^-37. An excess as small
    // as 2^-38 can be lost to the second rounding, which the next test pins down.
    const Qel32f step = std::max(tie - std::nextafter(tie, 0.0F), 0x1p-37F);
    src.insert(src.end(), {singleOf(h), tie, step - tie, tie + step});
  }
  for (const QelRounding mode : {qelRoundNearestEven, qelRoundTowardZero}) {
    const auto expected = mapped<Qel16f>([&](Qel32f x) { return halfOf(x, mode); }, src);
    const auto conversion = with(qelsConvert_32f16f, mode);
    expectElementwise(conversion, expected, src);
    EXPECT_TRUE(sameBits(converted(conversion, src, kRoundUp | kFlushToZero | kDenormalsAreZero),
                         expected));
  }
}

TEST(Half, SpecialSinglesAndTheSecondRounding) {
  const auto nan = [](Qel32u bits) { return std::bit_cast<Qel32f>(bits); };
  const std::vector<Qel32f> src{INFINITY,        -INFINITY,       nan(0x7FC00000),
                                nan(0xFFFFFFFF), nan(0x7FA02000), 0x2.8p-24F + 0x1p-38F};
  EXPECT_TRUE(sameBits(converted(with(qelsConvert_32f16f, qelRoundNearestEven), src),
                       {0x7C00, 0xFC00, 0x7FFF, 0xFFFF, 0x7FFF, 0x0002}));
  // An unknown mode keeps the top ten mantissa bits of a NaN and sets the quiet bit: 0x7FA02000
  // keeps 0x101 and gives 0x7F01. Nearest rounding gives 0x7FFF for it.
  EXPECT_TRUE(sameBits(converted(with(qelsConvert_32f16f, kUnknownMode), src),
                       {0x7C00, 0xFC00, 0x7E00, 0xFFFF, 0x7F01, 0x0002}));
}

TEST(Half, EveryIntegerRounds) {
  const auto src = everyValue<Qel16s>();
  // The model truncates in every mode but nearest, so an unknown mode must act as toward zero:
  // 2051 lies midway between 2050 and 2052 and gives 2050, but 2052 to nearest.
  for (const QelRounding mode : {qelRoundNearestEven, kUnknownMode}) {
    expectElementwise(with(qelsConvert_16s16f, mode),
                      mapped<Qel16f>([&](Qel16s x) { return halfOf(x, mode); }, src), src);
  }
}

TEST(Half, EveryHalfScalesExactly) {
  const auto src = everyValue<Qel16f>();
  const auto singles = mapped<Qel32f>(singleOf, src);
  // At -38 even the smallest half, 2^-24, reaches 16384; at 16 the largest falls just below 1 and
  // gives 1 to nearest and 0 toward zero.
  for (const int scaleFactor : {INT32_MIN, -38, -15, -14, 0, 16, INT32_MAX}) {
    for (const bool nearest : {true, false}) {
      SCOPED_TRACE(testing::Message() << "nearest " << nearest << ", scale factor " << scaleFactor);
      const QelRounding mode = nearest ? qelRoundNearestEven : qelRoundTowardZero;
      const auto expected = mapped<Qel16s>(
          [&](Qel32f x) { return std::isnan(x) ? 0 : scaledFloat<Qel16s>(x, scaleFactor, mode); },
          singles);
      const auto conversion =
          with(qelsConvert_16f16s_Sfs, nearest ? mode : kUnknownMode, scaleFactor);
      EXPECT_TRUE(sameBits(converted(conversion, src, kRoundUp | kDenormalsAreZero), expected));
      if (scaleFactor == 0) expectElementwise(conversion, expected, src);
    }
  }
}

template <class From, class To, class... More>
void expectHalfAwayRefused(QelStatusCode (*convert)(const From*, To*, int, QelRounding, More...)) {
  const From zero = 0;
  const Guarded<To> dst(1);
  // The mode is refused only once the length has passed, so a length of 0 still reports the
  // length.
  EXPECT_EQ(convert(&zero, dst, 0, qelRoundHalfAway, More{}...), qelStatusBadLength);
  EXPECT_EQ(convert(&zero, dst, 1, qelRoundHalfAway, More{}...), qelStatusBadRoundMode);
  EXPECT_TRUE(dst.untouched());
  expectNullThenLength(convert, 2);
}

// The conversions that set their own rounding give back the caller's whole word where they changed
// it, and the inexact flag of the rounding goes with it.
TEST(Half, GiveBackTheCallersWholeWord) {
  // Neither 1e-6 as a half nor 1.5 as an integer is exact, so each conversion below has an inexact
  // result to hide.
  const Guarded<Qel32f> singles(std::vector<Qel32f>{1e-6F});
  const Guarded<Qel16f> halves(1);
  const Guarded<Qel16f> oneAndAHalf(std::vector<Qel16f>{0x3E00});
  const Guarded<Qel16s> shorts(1);
  expectFlagsAfter(Afterwards::kCallersWord, 0,
                   [&] { qelsConvert_32f16f(singles, halves, 1, qelRoundNearestEven); });
  expectFlagsAfter(Afterwards::kCallersWord, kRoundTowardZero,
                   [&] { qelsConvert_32f16f(singles, halves, 1, qelRoundTowardZero); });
  expectFlagsAfter(Afterwards::kCallersWord, 0,
                   [&] { qelsConvert_16f16s_Sfs(oneAndAHalf, shorts, 1, qelRoundNearestEven, 0); });
}

TEST(Half, RefusesHalfAwayAfterTheOtherChecks) {
  expectHalfAwayRefused(qelsConvert_32f16f);
  expectHalfAwayRefused(qelsConvert_16s16f);
  expectHalfAwayRefused(qelsConvert_16f16s_Sfs);
}

}  // namespace
}  // namespace qels::test
