// Integer quotients: against exact arithmetic, or where a reciprocal shows, against its formula.
#include "arith/scaled.hpp"

namespace qels::test {
namespace {

constexpr QelStatusCode kWarns = qelStatusZeroDivisorSeen;

// Beyond this scale factor, on either side, no result changes.
constexpr int kFarScale = 70;

// Gives 2^-scaleFactor, so 1 gives 0.5 and -33 gives 2^33. Clamping comes before the negation,
// which would overflow for INT32_MIN.
double scaleOf(int scaleFactor) {
  return std::ldexp(1, -std::clamp(scaleFactor, -kFarScale, kFarScale));
}

// Rounds in the current mode, then saturates to T. The clamp to 2^40 keeps the cast to 64 bits
// defined and still lies beyond the 16-bit and 32-bit ranges it serves. A NaN would pass through
// the clamp, so callers deal with zero divisors first.
template <class T>
T nearest(double x) {
  return saturated<T>(static_cast<Qel64s>(std::nearbyint(std::clamp(x, -0x1p40, 0x1p40))));
}

template <class Dst, class Dividend = Dst, QelRounding Mode = qelRoundNearestEven>
Dst quotient(Dst d, Dividend y, int scaleFactor) {
  // Over zero, the dividend is scaled up by 2^70, so it saturates by its sign and a zero dividend
  // stays 0.
  if (d == 0) return scaled<Dst>(y, -kFarScale);
  const int shift = std::clamp(scaleFactor, -kFarScale, kFarScale);
  // The scale goes in as a left shift of one operand, the dividend for a negative factor and the
  // divisor for a positive one. No bit is lost before the single rounding: 3 / 1 at factor 1
  // becomes 3 / 2.
  return saturated<Dst>(
      roundedQuotient(Exact{y} << std::max(-shift, 0), Exact{d} << std::max(shift, 0), Mode));
}

// Scaling by a power of two is exact for a 32-bit dividend, so before the rounding to an integer
// only the division rounds.
Qel32s quotientInDoubles(Qel32s d, Qel32s y, int scaleFactor) {
  return d == 0 ? quotient(d, y, scaleFactor) : nearest<Qel32s>(y * scaleOf(scaleFactor) / d);
}

// Computes y · conj(d) / |d|², with (0, 0) over a zero divisor. The factor is rounded before it
// multiplies either part, so a tie can land to one side.
Qel16sc complexQuotient(Qel16sc d, Qel16sc y, int scaleFactor) {
  if (isZero(d)) return {};
  const double re = d.re;
  const double im = d.im;
  const double factor = scaleOf(scaleFactor) / (re * re + im * im);
  return {nearest<Qel16s>((re * y.re + im * y.im) * factor),
          nearest<Qel16s>((re * y.im - im * y.re) * factor)};
}

// Both the reciprocal and the product round in single precision, so the result can differ from the
// exact quotient's. val must not be zero: a zero dividend would then give a NaN.
Qel16s timesReciprocal(Qel16s y, Qel16s val, int scaleFactor) {
  return nearest<Qel16s>(static_cast<float>(y) * (static_cast<float>(scaleOf(scaleFactor)) / val));
}

// Turns an oracle that takes the divisor first into one that takes the dividend first, as the
// constant forms do.
template <class T, ScaledOracle<T> Quotient>
T byConstant(T y, T val, int scaleFactor) {
  return Quotient(val, y, scaleFactor);
}

// The first form must be the one with a separate destination, since it is called with three arrays
// below. A and Dst must be the same type, because the divisors serve as that destination.
template <class A, class B, class Dst, class... Export>
void expectArrays(ScaledOracle<A, B, Dst> oracle, Export... forms) {
  expectScaled<kWarns>(oracle, forms...);
  (expectRefusals(forms), ...);

  // Without a zero there is no warning: not from a tail, nor from results that replace the
  // divisors.
  for (const int scaleFactor : {0, -20, 40}) {
    const auto f = std::get<0>(std::tuple{forms...});
    // At factor 40 every quotient, at most 100 / 2^40, rounds to 0 and overwrites its divisor. A
    // form that looked for zeros after storing would warn here.
    const Guarded<A> divisors(noise<A>(21, 1, 1, 100));
    EXPECT_EQ(f(divisors, Guarded(noise<B>(21, 2, 1, 100)), divisors, 21, scaleFactor),
              qelStatusOk);
  }
}

TEST(Div, DividesTheSecondSourceByTheFirstAtEveryScaleFactor) {
  expectArrays(quotient<Qel8u>, qelsDiv_8u_Sfs, qelsDiv_8u_ISfs);
  expectArrays(quotient<Qel16u>, qelsDiv_16u_Sfs, qelsDiv_16u_ISfs);
  expectArrays(quotient<Qel16s>, qelsDiv_16s_Sfs, qelsDiv_16s_ISfs);
  expectArrays(quotient<Qel16s, Qel32s>, qelsDiv_32s16s_Sfs);
  expectArrays(quotientInDoubles, qelsDiv_32s_Sfs, qelsDiv_32s_ISfs);
  expectArrays(complexQuotient, qelsDiv_16sc_Sfs, qelsDiv_16sc_ISfs);
  // The factors enclose the ends of the byte range: at -16 even 1 / 255 saturates, as 257, while
  // at -15 it gives 129. At 8, 255 / 1 still rounds to 1, and at 9 it gives 0.
  expectAllBytePairs(quotient, qelsDiv_8u_Sfs, {-16, -15, -7, -1, 0, 1, 8, 9});
}

TEST(Div, WorkedValues) {
  EXPECT_TRUE(gives(run(qelsDiv_32s16s_Sfs, {6, 6, 11, 11}, {15, 15, 15, 15}, 0), {2, 2, 1, 1}));
  // 21 / 14 is a tie that would go to 2, but 1 / 196 rounds down in double precision, so 294 times
  // it falls just below 1.5.
  EXPECT_TRUE(gives(run(qelsDiv_16sc_Sfs, {{14, 0}}, {{21, 0}}, 0), {{1, 0}}));
  // The squared magnitude is 2147287045, so the factor is just over 4. The real numerator 65533
  // saturates and the imaginary one, 1, gives 4.
  EXPECT_TRUE(gives(run(qelsDiv_16sc_Sfs, {{32767, 32766}}, {{1, 1}}, -33), {{32767, 4}}));
  // In single precision 1 / 14 rounds up, which takes 91 / 14 just above 6.5 and so to 7, where
  // the exact tie would go to 6.
  EXPECT_TRUE(gives(run(qelsDivC_16s_Sfs, {91, 77}, {14}, 0), {7, 6}));
  EXPECT_TRUE(gives(run(qelsDivC_16sc_Sfs, {{3, 21}}, {{1, 7}}, -1024), {{32767, 0}}));
}

TEST(Div, RoundsInTheCallersMode) {
  const auto d = tieProne<Qel8u>(kSourceLen, 1);
  const auto y = tieProne<Qel8u>(kSourceLen, 2);
  constexpr auto kTruncated = quotient<Qel8u, Qel8u, qelRoundTowardZero>;
  EXPECT_TRUE(gives(underModes(kRoundTowardZero, [&] { return run(qelsDiv_8u_Sfs, d, y, 0); }),
                    expectedOf(kTruncated, d, y, 0), kWarns));
  // 14 and 28 are exact multiples: truncating a product slightly too low would give 0 and 1 for
  // them.
  const auto byFourteen = [] { return run(qelsDivC_8u_Sfs, {91, 14, 28, 27}, {14}, 0); };
  EXPECT_TRUE(gives(underModes(kRoundTowardZero, byFourteen), {6, 1, 2, 1}));

  // Above the range a quotient is 0 even when rounding up.
  for (const int scaleFactor : {15, 16}) {
    const auto call = [=] { return run(qelsDiv_16s_Sfs, {1}, {1}, scaleFactor); };
    // The comparison is itself the expected value: 2^-15 rounds up to 1, and at factor 16 the
    // result is 0.
    EXPECT_TRUE(gives(underModes(kRoundUp, call), {scaleFactor == 15}));
  }

  // Two cases round to nearest regardless.
  const auto byOne = [] { return run(qelsDivC_16u_Sfs, {3}, {1}, 1); };
  // 3 / 1 / 2 is 1.5, which rounding down would make 1.
  EXPECT_TRUE(gives(underModes(kRoundDown, byOne), {2}));
  for (const int scaleFactor : {-16, -17}) {
    // 2^16 / 30000 is 2.18 and rounds up to 3 as the caller asks. 2^17 / 30000 is 4.37 and gives
    // 4, the nearest, not 5.
    const auto call = [=] { return run(qelsDivC_16sc_Sfs, {{1, 0}}, {{30000, 0}}, scaleFactor); };
    EXPECT_TRUE(
        gives(underModes(kRoundUp, call), {{scaleFactor == -16 ? Qel16s{3} : Qel16s{4}, 0}}));
  }
}

template <class T>
void expectRounding(OnArrays<T, T, T, QelRounding, int> f,
                    OnArraysInPlace<T, T, QelRounding, int> inPlace) {
  const std::pair<QelRounding, ScaledOracle<T>> modes[] = {
      {qelRoundTowardZero, quotient<T, T, qelRoundTowardZero>},
      {qelRoundNearestEven, quotient<T, T, qelRoundNearestEven>},
      {qelRoundHalfAway, quotient<T, T, qelRoundHalfAway>}};
  auto d = tieProne<T>(1500, 1);
  const auto y = tieProne<T>(1500, 2);
  d[0] = 1;  // under the lowest dividend
  for (const auto& mode : modes) {
    for (const int scaleFactor : scaleFactorsFor<T>()) {
      const Sample<T, T, T> sample{d, y, expectedOf(mode.second, d, y, scaleFactor)};
      const auto call = [&] { return run(f, d, y, mode.first, scaleFactor); };
      // The caller's mode is upward, which is none of the modes asked for, so a form that let it
      // through would fail.
      ASSERT_TRUE(gives(underModes(kRoundUp, call), sample.expected, kWarns))
          << "mode " << mode.first << ", scale factor " << scaleFactor;
      if (isTypical(scaleFactor)) expectForm(inPlace, sample, mode.first, scaleFactor);
    }
  }
  const Guarded<T> array(1);
  // Pointers and length are checked before the mode: a null or a zero length wins over a bad mode.
  for (const auto badMode : {static_cast<QelRounding>(3), static_cast<QelRounding>(-1)}) {
    EXPECT_EQ(f(array, array, array, 1, badMode, 99), qelStatusBadRoundMode);
    EXPECT_EQ(f(array, nullptr, array, 1, badMode, 0), qelStatusNullPointer);
    EXPECT_EQ(inPlace(array, array, 0, badMode, 0), qelStatusBadLength);
  }
  EXPECT_TRUE(array.untouched());
  expectRefusals(f);
  expectRefusals(inPlace);
}

TEST(DivRound, RoundsAsAskedInAnyModeOfTheCallers) {
  expectRounding(qelsDiv_Round_8u_Sfs, qelsDiv_Round_8u_ISfs);
  expectRounding(qelsDiv_Round_16u_Sfs, qelsDiv_Round_16u_ISfs);
  expectRounding(qelsDiv_Round_16s_Sfs, qelsDiv_Round_16s_ISfs);
}

// Where they must change the rounding field, the rounded divisions give back the caller's whole
// word: the inexact flag of 3 / 2 goes with it.
TEST(DivRound, GivesBackTheCallersWholeWord) {
  const Guarded<Qel16s> d(std::vector<Qel16s>{2, 2});
  const Guarded<Qel16s> y(std::vector<Qel16s>{3, 5});
  const Guarded<Qel16s> dst(2);
  const auto dividing = [&](QelRounding mode) {
    // The inner lambda copies the mode, a parameter that is gone once the outer one returns. The
    // arrays outlive both.
    return [&, mode] { qelsDiv_Round_16s_Sfs(d, y, dst, 2, mode, 0); };
  };
  expectFlagsAfter(Afterwards::kCallersWord, 0, dividing(qelRoundNearestEven));
  expectFlagsAfter(Afterwards::kCallersWord, kRoundTowardZero, dividing(qelRoundTowardZero));
}

template <class T>
void expectConstant(ScaledOracle<T> oracle, OnConstant<T, T, int, int> f,
                    OnConstantInPlace<T, T, int, int> inPlace) {
  auto divisors = constantsFor<T>();
  // A zero constant is refused with nothing written, unlike a zero in an array, so it has no
  // quotient to compare.
  std::erase_if(divisors, isZero<T>);
  expectScaledConstant(divisors, oracle, f, inPlace);

  const Guarded<T> array(1);
  EXPECT_EQ(f(array, T{}, array, 1, 99), qelStatusZeroDivisor);
  EXPECT_EQ(inPlace(T{}, array, 1, 0), qelStatusZeroDivisor);
  EXPECT_TRUE(array.untouched());
}

TEST(DivC, DividesAtEveryScaleFactorAndRefusesZero) {
  expectConstant(byConstant<Qel8u, quotient>, qelsDivC_8u_Sfs, qelsDivC_8u_ISfs);
  expectConstant(byConstant<Qel16u, quotient>, qelsDivC_16u_Sfs, qelsDivC_16u_ISfs);
  expectConstant(timesReciprocal, qelsDivC_16s_Sfs, qelsDivC_16s_ISfs);
  expectConstant(byConstant<Qel16sc, complexQuotient>, qelsDivC_16sc_Sfs, qelsDivC_16sc_ISfs);
}

TEST(DivC, MultipliesByAReciprocalOf63Bits) {
  const auto data = tieProne<Qel64s>(kSourceLen, 1);
  for (const Qel64s val :
       std::vector<Qel64s>{1, -1, 2, -4, INT64_MIN, 3, -7, 1'000'003, INT64_MAX}) {
    // Divisors whose magnitude is a power of two must be exact, the others within 1. Negating as
    // unsigned keeps INT64_MIN defined: its magnitude is 2^63, a single bit.
    const Real bound = std::has_single_bit(val < 0 ? -Qel64u(val) : Qel64u(val)) ? 0 : 1;
    for (const int scaleFactor : {-20, 0, 1, 40}) {
      const auto oracle = [=](Qel64s y) { return quotient(val, y, scaleFactor); };
      const auto outcome = run(qelsDivC_64s_ISfs, data, {val}, scaleFactor);
      EXPECT_EQ(outcome.status, qelStatusOk);
      EXPECT_TRUE(within(outcome.values, mapped<Qel64s>(oracle, data), bound))
          << val << " at " << scaleFactor;
    }
  }
  // 9 / 3 / 2 is a tie that would go to 2. The reciprocal leaves it at 1, within the bound above.
  EXPECT_TRUE(gives(run(qelsDivC_64s_ISfs, {9, 10}, {3}, 1), {1, 2}));
  EXPECT_TRUE(gives(run(qelsDivC_64s_ISfs, {INT64_MAX}, {3}, INT32_MAX), {0}));
  EXPECT_TRUE(gives(run(qelsDivC_64s_ISfs, {-1}, {3}, INT32_MIN), {INT64_MIN}));
  // This form accepts a zero constant: it warns and saturates by the dividend's sign, whatever the
  // scale factor.
  EXPECT_TRUE(
      gives(run(qelsDivC_64s_ISfs, {7, 0, -1}, {0}, 99), {INT64_MAX, 0, INT64_MIN}, kWarns));
  const auto bySign = [](Qel64s y) { return y > 0 ? INT64_MAX : y < 0 ? INT64_MIN : 0; };
  expectForm(qelsDivC_64s_ISfs,
             Sample<Qel64s, Qel64s, Qel64s>{data, {0}, mapped<Qel64s>(bySign, data)}, -5);
  expectRefusals(qelsDivC_64s_ISfs);
}

TEST(DivCRev, DividesAConstantExactly) {
  auto d = tieProne<Qel16u>(kSourceLen, 1);
  // A divisor of 2 ensures ties: 7 / 2 goes to 4 and 65535 / 2 to 32768, both even.
  d[9] = 2;
  for (const Qel16u val : {0, 7, 65535}) {
    const Sample<Qel16u, Qel16u, Qel16u> sample{
        d, {val}, expectedOf(quotient<Qel16u>, d, {val}, 0)};
    EXPECT_TRUE(gives(run(qelsDivCRev_16u, d, {val}), sample.expected, kWarns));
    expectForm(qelsDivCRev_16u_I, sample);
  }
  EXPECT_TRUE(gives(run(qelsDivCRev_16u_I, {3}, {100}), {33}));
  expectRefusals(qelsDivCRev_16u);
  expectRefusals(qelsDivCRev_16u_I);
}

}  // namespace
}  // namespace qels::test
