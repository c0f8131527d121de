// What the single-precision arctangents of one and of two arguments share.
#pragma once

#include "simd/estimates.hpp"
#include "simd/polynomial.hpp"
#include "vecmath/floats.hpp"
#include "vecmath/lookup.hpp"

namespace qels::vecmath {

// atan(t) / t on [-1, 1], in powers of t^2.
inline constexpr Qel32f kAtanSeries[] = {1,
                                         -0x1.555492p-2F,
                                         0x1.996f3ep-3F,
                                         -0x1.22c3fp-3F,
                                         0x1.b2c8e8p-4F,
                                         -0x1.30ec52p-4F,
                                         0x1.578708p-5F,
                                         -0x1.fe4c62p-7F,
                                         0x1.64598p-9F};
inline constexpr Qel32f kShortAtanSeries[] = {0x1.ffe28ap-1F, -0x1.4d5146p-2F, 0x1.3c9036p-3F,
                                              -0x1.64904p-5F};

// The estimate after one step of Newton's.
QELS_INLINE Floats roughReciprocal(Floats x) {
  const Floats estimate = reciprocalEstimate(x);
  return estimate * (2 - x * estimate);
}

// atan(y/x) = base + atan(t), for y and x above zero.
struct AtanInterval {
  Sum<Floats> base;
  WideFloats t;
};

// Turns the point back by the angle of the nearest of five directions (dx, dy).
QELS_INLINE AtanInterval reduceToInterval(Floats y, Floats x) {
  static constexpr Qel32f kDirections[][4] = {{1, 0, 0, 0},  // dx, dy, and their angle in two parts
                                              {1, 0.5F, 0x1.dac67p-2F, 0x1.586edp-28F},
                                              {1, 1, 0x1.921fbp-1F, 0x1.5110bp-23F},
                                              {1, 2, 0x1.1b6e2p0F, -0x1.b451p-22F},
                                              {0, 1, 0x1.921fbp0F, 0x1.5110bp-22F}};
  const Vec<Qel32u> boundsPassed = -(bitsOf(y >= x * 0.375F) + bitsOf(y >= x * 0.72F) +
                                     bitsOf(y >= x * 1.75F) + bitsOf(y > x * 2.6875F));
  const auto [dx, dy, head, tail] = lookupRow(kDirections, boundsPassed);
  const Floats denominator = x * dx + y * dy;
  const WideFloats estimate = convert<Qel64f>(reciprocalEstimate(denominator));
  const WideFloats e = 1 - convert<Qel64f>(denominator) * estimate;
  const WideFloats reciprocal = (estimate + e * estimate) * (e * e + 1);
  return {{head, tail}, convert<Qel64f>(y * dx - x * dy) * reciprocal};
}

// atan(t) - t within such an interval.
QELS_INLINE Floats atanExcess(Floats t) {
  constexpr Qel32f kSeries[] = {-0x1.5554d8p-2F, 0x1.995476p-3F, -0x1.1e9c9cp-3F, 0x1.5c2652p-4F};
  const Floats square = t * t;
  return square * hornerInPairs(square, kSeries) * t;
}

}  // namespace qels::vecmath
