// Sines from a table of points on the circle. With a the nearest point and r the rest of the angle,
//   sin(a + r) = sin a + r cos a + (sin r - r) cos a + (cos r - 1) sin a.
// The cosine is the same a quarter of the table further on.
#pragma once

#include "simd/polynomial.hpp"
#include "vecmath/floats.hpp"
#include "vecmath/lookup.hpp"
#include "vecmath/tables.hpp"

namespace qels::vecmath {

template <class T>
struct Circle;

template <>
struct Circle<Qel32f> {
  static constexpr int kIndexBits = 8;
  static constexpr const auto& kTable = ownsSinCosTable256_32f;
  static constexpr Qel32f kSine[] = {-0x1.555556p-3F, 0x1.1110b8p-7F};
  static constexpr Qel32f kCosine[] = {-0.5F, 0x1.5554f8p-5F};
};

template <>
struct Circle<Qel64f> {
  static constexpr int kIndexBits = 9;
  static constexpr const auto& kTable = ownsSinCosTable512_64f;
  static constexpr Qel64f kSine[] = {-0x1.5555555554448p-3, 0x1.1110fabb3551cp-7};
  static constexpr Qel64f kCosine[] = {-0.5, 0x1.5555555554ccfp-5, -0x1.6c16ab163b2d7p-10};
};

// A point of a table, in the low bits of `point`, and the rest in radians.
template <class F>
struct Angle {
  decltype(bitsOf(F{})) point;
  Sum<F> rest;
};

template <class T>
QELS_INLINE Angle<Vec<T>> quarterTurnOn(Angle<Vec<T>> angle) {
  return {angle.point + (1U << Circle<T>::kIndexBits) / 4, angle.rest};
}

// The terms of sin(a + r). Each routine sums them in an order of its own.
template <class F>
struct SineTerms {
  F lead;                     // sin a + r cos a, from two additions
  F firstError, secondError;  // of those additions
  F tails;                    // what the tails of sin a and of r add
  F even;                     // (cos r - 1) sin a
  F sineExcess;               // sin r - r, to be multiplied by one of the next two
  F cosine;                   // cos a
  F slope;                    // cos a - r sin a
};

// `row` is a row of a circle table, and `Series` has the polynomials for its spacing.
template <class Series, class Row, class F>
QELS_INLINE SineTerms<F> sineTerms(const Row& row, Sum<F> rest) {
  const auto& [cosRest, cosPower, sinHead, sinTail] = row;
  const F r = rest.head;
  const F square = r * r;
  const F partial = sinHead + cosPower * r;
  const F lead = partial + cosRest * r;
  const F cosine = cosRest + cosPower;
  const F slope = cosine - sinHead * r;
  return {.lead = lead,
          .firstError = cosPower * r + (sinHead - partial),
          .secondError = cosRest * r + (partial - lead),
          .tails = sinTail + slope * rest.tail,
          .even = sinHead * (square * horner(square, Series::kCosine)),
          .sineExcess = square * horner(square, Series::kSine) * r,
          .cosine = cosine,
          .slope = slope};
}

template <class T>
QELS_INLINE SineTerms<Vec<T>> sineTerms(Angle<Vec<T>> angle) {
  return sineTerms<Circle<T>>(lookupRow(Circle<T>::kTable, angle.point), angle.rest);
}

}  // namespace qels::vecmath
