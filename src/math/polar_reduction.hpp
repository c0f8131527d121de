// The sine and cosine of single-precision phases by one reduction by pi and one polynomial, which
// the polar conversion runs and a sweep in bench/ measures.
#pragma once

#include "simd/complex.hpp"
#include "simd/convert.hpp"
#include "simd/polynomial.hpp"
#include "support/inlining.hpp"

namespace qels {

// x/pi rounded to the nearest integer, ties to even, in any mode of the caller's: from j, the
// quotient truncated, and the quotient's fraction, which is exact. Rounded up or down instead, k
// would differ from j + 1/2 rounded, and the cosine would take the wrong sign.
QELS_INLINE Vec<Qel32s> nearestInteger(Vec<Qel32f> q, Vec<Qel32s> j) {
  const auto fraction = abs(q - convert<Qel32f>(j));
  const auto half = splat(0.5F);
  const auto away =
      (fraction > half) | ((fraction == half) & bitCast<Qel32f>((j & 1) != Vec<Qel32s>{}));
  const auto down = bitCast<Qel32s>(q) >> 31;
  return j + ((bitCast<Qel32s>(away) & 1) ^ down) - down;
}

// The cosines and sines of single-precision phases x, each step rounded in the caller's mode in the
// order written. With k = x/pi rounded to nearest and j truncated, a = x - k pi and
// b = |x - c pi| for c = |j| + 1/2 with the sign of x, pi in five parts whose leading products are
// exact while k is below 2^16. Then sin x = p(a) and cos x = p(b), both negated for an odd k, with
// one odd polynomial p on [-pi/2, pi/2]: p(v) = (((c9 v^2 + c7) v^2 + c5) v^2 + c3) v^3 + v.
// p(pi/2) is 1 - 2^-24, so a phase of 0 gives 0.99999994 of the magnitude.
template <bool kCallerRoundsToNearest>
QELS_INLINE Split<Vec<Qel32f>> reducedDirections(Vec<Qel32f> x) {
  constexpr Qel32f kInversePi = 0x1.45f306p-2F;
  static constexpr Qel32f kPi[] = {0x1.92p+1F, 0x1.fb4p-11F, 0x1.444p-23F, 0x1.68p-38F,
                                   0x1.846988p-47F};
  static constexpr Qel32f kOdd[] = {-0x1.555554p-3F, 0x1.111014p-7F, -0x1.9fab62p-13F,
                                    0x1.60ff46p-19F};
  const auto p = [&](Vec<Qel32f> v) {
    const auto w = v * v;
    return horner(w, kOdd) * (w * v) + v;
  };
  const auto q = x * kInversePi;
  const auto j = truncateToInt(q);
  const auto k = kCallerRoundsToNearest ? roundToInt(q) : nearestInteger(q, j);
  const auto c = (abs(convert<Qel32f>(j)) + 0.5F) | signOf(x);
  const auto odd = bitCast<Qel32f>(k << 31);
  return {p(abs(lessMultiple(x, c, kPi))) ^ odd, p(lessMultiple(x, convert<Qel32f>(k), kPi)) ^ odd};
}

// Below this phase both parts are within 4 units of 2^-24 of the magnitude when rounding to
// nearest, as a sweep of every phase finds (bench/sweeps/polar.cpp). From 4,096 pi on, the products
// of c and the parts of pi are rounded, and the error grows with the phase until the parts leave
// the circle.
inline constexpr Qel32f kReducedBelow = 0x1p13F;

}  // namespace qels
