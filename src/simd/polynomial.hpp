// Polynomials and reductions whose order of operations shows in the result. Coefficients are listed
// from the lowest power up.
#pragma once

#include "simd/scalar_operands.hpp"

namespace qels {

// c[First] + x * (c[First + Stride] + x * (...)).
template <int First = 0, int Stride = 1, class F, class T, int N>
QELS_INLINE F horner(F x, const T (&c)[N]) {
  if constexpr (First + 2 * Stride < N) {
    return horner<First + Stride, Stride>(x, c) * x + c[First];
  } else {
    return x * c[First + Stride] + c[First];
  }
}

// The even and the odd powers as two chains in x^2, which run side by side.
template <int First = 0, class F, class T, int N>
QELS_INLINE F hornerInPairs(F x, const T (&c)[N]) {
  const F square = x * x;
  return horner<First, 2>(square, c) + x * horner<First + 1, 2>(square, c);
}

// x - n * c, for a constant c in parts so short that the leading products are exact.
template <int First = 0, class F, class T, int N>
QELS_INLINE F lessMultiple(F x, F n, const T (&parts)[N]) {
  if constexpr (First == N) {
    return x;
  } else {
    return lessMultiple<First + 1>(x - n * parts[First], n, parts);
  }
}

// x + n * c, the parts of c taken in their order.
template <int First = 0, class F, class T, int N>
QELS_INLINE F plusMultiple(F x, F n, const T (&parts)[N]) {
  if constexpr (First == N) {
    return x;
  } else {
    return plusMultiple<First + 1>(x + n * parts[First], n, parts);
  }
}

}  // namespace qels
