// The twiddle that the DCT applies after its FFT.
#pragma once

#include "simd/complex.hpp"
#include "simd/polynomial.hpp"

namespace qels {

// Entries 1 ... count - 1: cos(a) g and sin(a) g for a = pi k / 2N, with the cosine and the sine
// the correctly rounded doubles and each product rounded to T. The angles stay below pi/2.
template <class T>
void writePostTwiddle(int len, double gain, Count count, Split<T*> table);

// sin a and cos a for 0 <= a < pi/2, each within 2^-50 of its value in any rounding mode.
//
// For b in [0, pi/4], the series of sin b to b^15 and of cos b to b^16 leave out less than 2^-53.7
// of the value; with the coefficients rounded and every step rounded the caller's way, the sine is
// within 1.9 and the cosine within 2.4 units of 2^-52 of its value. Above pi/4, b = (P1 - a) + P2,
// where P1 + P2 is pi/2 to within 2^-109 and the first difference is exact, and the sine and cosine
// of b stand in for the cosine and sine of a: b's rounding adds at most one unit.
struct ShortSeries {
  static constexpr double kSine[] = {
      -0x1.5555555555555p-3,  0x1.1111111111111p-7,  -0x1.a01a01a01a01ap-13, 0x1.71de3a556c734p-19,
      -0x1.ae64567f544e4p-26, 0x1.6124613a86d09p-33, -0x1.ae7f3e733b81fp-41};
  static constexpr double kCosine[] = {
      -0x1.0000000000000p-1,  0x1.5555555555555p-5,  -0x1.6c16c16c16c17p-10, 0x1.a01a01a01a01ap-16,
      -0x1.27e4fb7789f5cp-22, 0x1.1eed8eff8d898p-29, -0x1.93974a8c07c9dp-37, 0x1.ae7f3e733b81fp-45};
  static constexpr double kHalfPi[] = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
  static constexpr double kEighthTurn = kHalfPi[0] / 2;  // the differences above it are exact
};

template <int N>
QELS_INLINE Split<Vec<Qel64f, N>> shortCosineSine(Vec<Qel64f, N> angle) {
  const auto reflected = angle > splat<N>(ShortSeries::kEighthTurn);
  const auto b =
      select(reflected, ShortSeries::kHalfPi[0] - angle + ShortSeries::kHalfPi[1], angle);
  const auto square = b * b;
  const auto sine = b + b * square * horner(square, ShortSeries::kSine);
  const auto cosine = splat<N>(1.0) + square * horner(square, ShortSeries::kCosine);
  return {select(reflected, sine, cosine), select(reflected, cosine, sine)};
}

}  // namespace qels
