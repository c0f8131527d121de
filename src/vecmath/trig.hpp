// What the sines and cosines of both precisions share.
//
// The short methods subtract a multiple of pi and take an odd polynomial on [-pi/2, pi/2]:
//   sin(r + n pi) = (-1)^n sin r,   cos(r + (n +- 1/2) pi) = -+(-1)^n sin r.
#pragma once

#include <cmath>

#include "vecmath/frame.hpp"
#include "vecmath/large_angle.hpp"

namespace qels::vecmath {

template <class T>
inline constexpr T kInversePi = static_cast<T>(0x1.45f306dc9c883p-2);

// The callout of infinities and NaNs, which leaves other results alone.
template <class T>
QelStatusCode ownsVecSinSpecial(const T* pX, T* pY) {
  const T x = *pX;
  if (std::isinf(x)) return deliver(pY, kDefaultNaN<T>, qelStatusDomainSeen);
  return std::isnan(x) ? deliver(pY, x * x) : qelStatusOk;
}

template <class T>
QelStatusCode ownsSinCosSpecial(const T* pX, T* pSin, T* pCos) {
  ownsVecSinSpecial(pX, pSin);
  return ownsVecSinSpecial(pX, pCos);
}

// Two registers a block.
template <class T>
using TrigKernel = Kernel<T, 2 * kLanes<T>>;

// Large angles by the circle table, whose terms `sum` adds up.
template <class T, auto sum>
struct WithLargeAngles : TrigKernel<T> {
  QELS_INLINE static Vec<T> sine(Vec<T> x, Angle<Vec<T>> ofMagnitude) {
    return sum(sineTerms(ofMagnitude)) ^ signOf(x);
  }
  QELS_INLINE static Vec<T> cosine(Angle<Vec<T>> angle) {
    return sum(sineTerms(quarterTurnOn(angle)));
  }
  QELS_INLINE static Vec<T> needsCallout(Vec<T> x) { return ~(abs(x) < splat(kInfinity<T>)); }
};

template <class T, auto sum>
struct WithLargeSines : WithLargeAngles<T, sum> {
  static Vec<T> computeRare(Vec<T> x) { return WithLargeSines::sine(x, reduceLargeAngle(x)); }
  static constexpr auto special = ownsVecSinSpecial<T>;
};

template <class T, auto sum>
struct WithLargeCosines : WithLargeAngles<T, sum> {
  static Vec<T> computeRare(Vec<T> x) { return WithLargeCosines::cosine(reduceLargeAngle(x)); }
  static constexpr auto special = ownsVecSinSpecial<T>;
};

template <class T, auto sum>
struct WithLargeSinCos : WithLargeAngles<T, sum> {
  QELS_INLINE static Registers<T, 2> both(Vec<T> x, Angle<Vec<T>> ofMagnitude) {
    return {WithLargeSinCos::sine(x, ofMagnitude), WithLargeSinCos::cosine(ofMagnitude)};
  }
  static Registers<T, 2> computeRare(Vec<T> x) { return both(x, reduceLargeAngle(x)); }
  static constexpr auto special = ownsSinCosSpecial<T>;
};

// The multiple n of pi nearest to an angle, and (-1)^n as a sign bit.
template <class T>
struct HalfTurns {
  Vec<T> count, sign;
};

template <class T>
QELS_INLINE HalfTurns<T> nearestHalfTurns(Vec<T> angle) {
  const auto n = roundToSteps(angle * kInversePi<T>);
  return {n.value, fromBits(n.steps << (kBitsOf<T> - 1))};
}

// r + c[0] r^3 + c[1] r^5 + ...
template <class F, class T, int N>
QELS_INLINE F oddSeries(F r, const T (&c)[N]) {
  const F square = r * r;
  return r + square * horner(square, c) * r;
}

// The same with r^3 formed first, and a sign applied to r.
template <class T, int N>
QELS_INLINE Vec<T> oddSeriesByCube(Vec<T> r, Vec<T> sign, const T (&c)[N], T linear = 1) {
  const Vec<T> square = r * r;
  const Vec<T> turned = r ^ sign;
  return (linear == 1 ? turned : turned * linear) + horner(square, c) * (square * turned);
}

// A `Method` has the parts of pi, kPi, and sine(r) for the reduced angle.
template <class Method, class T>
QELS_INLINE Vec<T> shortSine(Vec<T> x) {
  const Vec<T> a = abs(x);
  const auto [n, sign] = nearestHalfTurns(a);
  return Method::sine(lessMultiple(a, n, Method::kPi)) ^ (sign ^ signOf(x));
}

template <class Method, class T>
QELS_INLINE Registers<T, 2> shortSinCos(Vec<T> x) {
  const Vec<T> a = abs(x);
  const auto [n, sign] = nearestHalfTurns(a);
  // Two parts of pi tell on which side of n pi the angle lies; the cosine's zero is on that side.
  const Vec<T> side = signOf((a - n * Method::kPi[0]) - n * Method::kPi[1]);
  const Vec<T> nearestZero = n + (splat(T{0.5}) | side);
  const Vec<T> cosine = Method::sine(lessMultiple(a, nearestZero, Method::kPi)) ^ (sign ^ -side);
  return {shortSine<Method>(x), select(x == Vec<T>{}, splat(T{1}), cosine)};
}

}  // namespace qels::vecmath
