// Absolute values, squares and normalisation.
#include "math/forms.hpp"

namespace qels::test {
namespace {

// The integer result is worked out in Exact, where negating the least value cannot overflow, and
// then saturated: -32768 in 16 bits becomes 32768 and ends as 32767.
template <class T>
void expectAbs(Apart<T, T> apart, InPlace<T> inPlace) {
  const auto abs = formsOf(apart, inPlace)();
  if constexpr (std::is_integral_v<T>) {
    const auto src = edgyIntegers<T>(kSourceLen);
    abs.expect(src, mapped<T>([](Exact x) { return saturated<T>(x < 0 ? -x : x); }, src));
  } else {
    // Random bits reach NaNs, infinities and subnormals. The signaling NaN put first must lose its
    // sign and keep every other bit, which the bitwise comparison below checks.
    auto src = randomBits<T>(kSourceLen);
    src[0] = -std::numeric_limits<T>::signaling_NaN();
    const auto expected = mapped<T>([](T x) { return std::abs(x); }, src);
    abs.expect(src, expected);
    EXPECT_TRUE(sameBits(abs(src), expected));
  }
}

TEST(Abs, SaturatesIntegersAndClearsOnlyTheSignOfFloats) {
  expectAbs(qelsAbs_16s, qelsAbs_16s_I);
  expectAbs(qelsAbs_32s, qelsAbs_32s_I);
  expectAbs(qelsAbs_32f, qelsAbs_32f_I);
  expectAbs(qelsAbs_64f, qelsAbs_64f_I);
}

template <class T>
void expectSquares(Apart<T, T> apart, InPlace<T> inPlace) {
  const auto square = [](T x) -> T {
    if constexpr (HasParts<T>) {
      // For 3 + 2i this gives 9 - 4 = 5 and 6 + 6 = 12.
      return {x.re * x.re - x.im * x.im, x.re * x.im + x.re * x.im};
    } else {
      return x * x;
    }
  };
  const auto src = ofEverySize<T>();
  formsOf(apart, inPlace)().expect(src, mapped<T>(square, src));
}

TEST(Sqr, FloatsFollowThePlainFormula) {
  expectSquares(qelsSqr_32f, qelsSqr_32f_I);
  expectSquares(qelsSqr_64f, qelsSqr_64f_I);
  expectSquares(qelsSqr_32fc, qelsSqr_32fc_I);
  expectSquares(qelsSqr_64fc, qelsSqr_64fc_I);
}

// One pair of functions is tried at many scale factors, each bound by sqr(sf). The squares are
// formed in Exact and rounded only once, in `scaled`.
template <class T>
void expectScaledSquares(Apart<T, T, int> apart, InPlace<T, int> inPlace,
                         const std::vector<T>& src) {
  const auto sqr = formsOf(apart, inPlace);
  for (const int sf : scaleFactors(-17, 34)) {
    SCOPED_TRACE(sf);
    const auto square = [sf](T x) -> T {
      if constexpr (HasParts<T>) {
        return {scaled<Qel16s>(Exact{x.re} * x.re - x.im * x.im, sf),
                scaled<Qel16s>(Exact{2} * x.re * x.im, sf)};
      } else {
        return scaled<T>(Exact{x} * x, sf);
      }
    };
    sqr(sf).expect(src, mapped<T>(square, src));
  }
}

TEST(Sqr, IntegersAreExactAtEveryScale) {
  expectScaledSquares(qelsSqr_8u_Sfs, qelsSqr_8u_ISfs, everyValue<Qel8u>());
  expectScaledSquares(qelsSqr_16u_Sfs, qelsSqr_16u_ISfs, edgyIntegers<Qel16u>(1000));
  expectScaledSquares(qelsSqr_16s_Sfs, qelsSqr_16s_ISfs, edgyIntegers<Qel16s>(1000));
  auto pairs = edgyIntegers<Qel16sc>(1000);
  // The extreme pair: its real part cancels to 0, while 2·re·im is 2^31, one more than a 32-bit
  // int can hold.
  pairs[0] = {-32768, -32768};
  expectScaledSquares(qelsSqr_16sc_Sfs, qelsSqr_16sc_ISfs, pairs);
}

// The oracle multiplies by 1 / divisor instead of dividing. The two roundings can give a last bit
// that a true quotient would not have, so replacing this by a division would change the expected
// results.
template <class T, class P>
void expectNormalized(Apart<T, T, T, P> apart, InPlace<T, T, P> inPlace) {
  const auto normalize = formsOf(apart, inPlace);
  const auto src = noise<T>(kSourceLen);
  const T offset = noise<T>(1, 2)[0];
  for (const P divisor : {P{7}, P{-3}, std::numeric_limits<P>::min(), kInf<P>, kNaN<P>}) {
    const auto oracle = [=](T x) -> T {
      if constexpr (HasParts<T>) {
        return {(x.re - offset.re) * (1 / divisor), (x.im - offset.im) * (1 / divisor)};
      } else {
        return (x - offset) * (1 / divisor);
      }
    };
    normalize(offset, divisor).expect(src, mapped<T>(oracle, src));
  }
  // Half the smallest normal number is subnormal and must be reported just as zero is, whereas the
  // smallest normal number itself, in the list above, is still a valid divisor.
  for (const P divisor : {P{0}, -std::numeric_limits<P>::min() / 2}) {
    normalize(offset, divisor).expectStatus(src, qelStatusZeroDivisor);
  }
}

TEST(Normalize, FloatsTakeTheRoundedReciprocal) {
  expectNormalized(qelsNormalize_32f, qelsNormalize_32f_I);
  expectNormalized(qelsNormalize_64f, qelsNormalize_64f_I);
  expectNormalized(qelsNormalize_32fc, qelsNormalize_32fc_I);
  expectNormalized(qelsNormalize_64fc, qelsNormalize_64fc_I);
}

TEST(Normalize, IntegersGoThroughSinglePrecision) {
  const auto real = formsOf(qelsNormalize_16s_Sfs, qelsNormalize_16s_ISfs);
  const auto complex = formsOf(qelsNormalize_16sc_Sfs, qelsNormalize_16sc_ISfs);
  const auto reals = edgyIntegers<Qel16s>(kSourceLen);
  const auto pairs = edgyIntegers<Qel16sc>(kSourceLen);
  for (const int divisor : {-1, 7, INT32_MAX}) {
    for (const int sf : {INT32_MIN, -127, -33, -3, 0, 1, 126, 127, INT32_MAX}) {
      SCOPED_TRACE(testing::Message() << "over " << divisor << " at " << sf);
      // The difference is taken in int, since it can reach ±65535, beyond 16 bits; a float still
      // holds it exactly. The divisor may round on conversion: INT32_MAX becomes 2^31. Scaling
      // happens in double, and only the last step rounds to an integer.
      const auto part = [=](int difference) {
        const float quotient = static_cast<float>(difference) * (1 / static_cast<float>(divisor));
        return nearest<Qel16s>(timesScale<double>(quotient, sf));
      };
      // Adding 32768 and subtracting 1 undo the offset {-32768, 1} that is passed to `complex`
      // below.
      const auto both = [=](Qel16sc z) { return Qel16sc{part(z.re + 32768), part(z.im - 1)}; };
      real(32767, divisor, sf)
          .expect(reals, mapped<Qel16s>([=](int x) { return part(x - 32767); }, reals));
      complex({-32768, 1}, divisor, sf).expect(pairs, mapped<Qel16sc>(both, pairs));
    }
  }
  // In single precision 1/7 is slightly too large, so 91 times it comes out just above 13. Half of
  // that lies just above 6.5 and gives 7, where an exact 6.5 would go to the even 6.
  real(0, 7, 1).expect({{91, 7}});
  // The caller's rounding mode decides the final step: 1.25 goes up to 2, and -1.75 up to -1.
  real(0, 4, 0).under(kDefaultModes | kRoundUp).expect({{5, 2}, {-7, -1}});
  real(0, 0, 0).expectStatus(reals, qelStatusZeroDivisor);
  complex({}, 0, 200).expectStatus(pairs, qelStatusZeroDivisor);
}

}  // namespace
}  // namespace qels::test
