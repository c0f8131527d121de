// I0, the modified Bessel function of order zero, for x >= 0, from a pair of polynomials:
//   below the split   I0(x) = P((x / split)^2)
//   from the split    I0(x) = Q(split / x) e^x / sqrt(x)
#pragma once

#include <cmath>

#include "scalar/correctly_rounded.hpp"
#include "simd/estimates.hpp"
#include "simd/polynomial.hpp"
#include "support/rounded_constants.hpp"
#include "vecmath/floats.hpp"

namespace qels {

// Abramowitz and Stegun, 9.8.1 and 9.8.2. Relative errors: 3e-8 and 5e-7.
template <class Real>
struct ClassicPair {
  static constexpr Real kSplit = 3.75;
  static constexpr auto kSmallRounded =
      roundedOnce<Real>({1, 3.5156229, 3.0899424, 1.2067492, 0.2659732, 0.0360768, 0.0045813});
  static constexpr auto kLargeRounded =
      roundedOnce<Real>({0.39894228, 0.01328592, 0.00225319, -0.00157565, 0.00916281, -0.02057706,
                         0.02635537, -0.01647633, 0.00392377});
  static constexpr const auto& kSmall = kSmallRounded.c;
  static constexpr const auto& kLarge = kLargeRounded.c;
};

// The pair of the double-precision windows. Its error peaks at x = 4, with 5.5e-6.
struct AccuratePair {
  static constexpr Qel64f kSplit = 4;
  static constexpr Qel64f kSmall[] = {0.9999999985, 4.0000001935, 3.9999959541, 1.777809969,
                                      0.4443189384, 0.0713758187, 0.0075942968, 0.0008267816};
  static constexpr Qel64f kLarge[] = {0.3989422809, 0.0124667783,  0.0017623668, 0.00026,
                                      0.0022585672, -0.0128314822, 0.0495811118, -0.1209940805,
                                      0.1895476618, -0.1867783276, 0.1113315511, -0.0366694767,
                                      0.0051246015};
};

namespace bessel {

using vecmath::Doubles;
using vecmath::Floats;

template <class Pair, class F>
QELS_INLINE F belowSplit(F x) {
  constexpr auto kInverse = 1 / Pair::kSplit;  // rounded when the library is compiled
  const F t = x * kInverse;
  return horner(t * t, Pair::kSmall);
}

// The single-precision vector methods are functions of one argument, and negate nothing: a lane's
// NaNs all have the argument's bits, so its sums and products may take their operands in any order.
constexpr auto add = addAnyOrder<Qel32f, kLanes<Qel32f>>;
constexpr auto mul = mulAnyOrder<Qel32f, kLanes<Qel32f>>;

// The processor's estimates, after one Newton step.
QELS_INLINE Floats reciprocal(Floats x) {
  const Floats r = reciprocalEstimate(x);
  return mul(r, 2.0F - mul(x, r));
}

QELS_INLINE Floats inverseRoot(Floats x) {
  const Floats y = inverseRootEstimate(x);
  return mul(y, 3.0F - mul(x, mul(y, y))) * 0.5F;
}

// e^x = 2^j e^r, with e^r from its (3, 3) Pade approximant; 0 <= x < 88.
QELS_INLINE Floats exponential(Floats x) {
  constexpr Qel32f kLog2E = 1.44269502F;
  // ln 2 = head - tail: r = (x - j head) + j tail, which rounds otherwise than adding -tail.
  constexpr Qel32f kLn2Head = 0.693359375F;
  constexpr Qel32f kLn2Tail = 0.000212194442F;
  const auto j = vecmath::roundToSteps(x * kLog2E);
  const Floats r = (x - j.value * kLn2Head) + j.value * kLn2Tail;
  const Floats s = mul(r, r) + 10.0F;
  const Floats odd = mul(r, s + 50.0F);
  const Floats even = s * 12.0F;
  return vecmath::scaledUp(mul(add(even, odd), reciprocal(even - odd)),
                           vecmath::exponentStep(j, 0));
}

// e^x = 2^j e^r, with e^r = 1 + r + r c / (2 - c) and c = r - r^2 P(r^2); 0 <= x < 709.
QELS_INLINE Doubles exponential(Doubles x) {
  constexpr Qel64f kLog2E = 1.4426950408889634;
  constexpr Qel64f kLn2Head = 0.69314718036912382;
  constexpr Qel64f kLn2Tail = 1.9082149292705877e-10;
  constexpr Qel64f kP[] = {0.16666666666666602, -0.0027777777777015593, 6.6137563214379344e-05,
                           -1.6533902205465252e-06, 4.1381367970572385e-08};
  const auto j = vecmath::roundToSteps(x * kLog2E);
  const Doubles head = x - j.value * kLn2Head;
  const Doubles tail = j.value * kLn2Tail;
  const Doubles r = head - tail;
  const Doubles c = r - r * r * horner(r * r, kP);
  const Doubles power = 1.0 - ((tail - r * c / (2.0 - c)) - head);
  return vecmath::scaledUp(power, vecmath::exponentStep(j, 0));
}

template <class Pair>
QELS_INLINE Floats fromSplit(Floats x) {
  const AnyOrder ratio{reciprocal(x) * Pair::kSplit};
  return mul(mul(inverseRoot(x), exponential(x)), horner(ratio, Pair::kLarge).v);
}

template <class Pair>
QELS_INLINE Doubles fromSplit(Doubles x) {
  return exponential(x) / sqrt(x) * horner(splat(Pair::kSplit) / x, Pair::kLarge);
}

}  // namespace bessel

template <class Pair>
Qel64f besselI0(Qel64f x) {
  if (x < Pair::kSplit) return bessel::belowSplit<Pair>(x);
  return horner(Pair::kSplit / x, Pair::kLarge) * scalar::exp(x) / std::sqrt(x);
}

template <class Pair, class Real>
QELS_INLINE Vec<Real> besselI0(Vec<Real> x) {
  const auto split = splat(Pair::kSplit);
  const auto isLarge = x >= split;
  // A function of x alone, as above.
  const auto small = [x] { return bessel::belowSplit<Pair>(AnyOrder{x}).v; };
  if (!any(isLarge)) return small();
  const auto large = bessel::fromSplit<Pair>(max(x, split));
  return any(~isLarge) ? select(isLarge, large, small()) : large;
}

}  // namespace qels
