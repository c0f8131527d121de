// The multiply-add of 16-bit lanes: the exact products of neighbours, summed in 32 bits.
#pragma once

#include "simd/complex.hpp"

namespace qels {

// a[2k] * b[2k] + a[2k+1] * b[2k+1]. Only 2^31, from four factors of -32768, does not fit: it wraps
// to -2^31, which no other sum reaches.
template <int N>
QELS_INLINE Vec<Qel32s, N / 2> pairProducts(Vec<Qel16s, N> a, Vec<Qel16s, N> b) {
  if constexpr (N > kLanes<Qel16s>) {
    return {pairProducts(a.lo, b.lo), pairProducts(a.hi, b.hi)};
  } else {
    return _mm_madd_epi16(a, b);
  }
}

// The same on complex elements: a.re * b.re + a.im * b.im.
template <int N>
QELS_INLINE Vec<Qel32s, N> sumOfProducts(Vec<Qel16sc, N> a, Vec<Qel16sc, N> b) {
  return pairProducts(asParts(a), asParts(b));
}

// a.re * b.re - a.im * b.im, which always fits. -32768 has no negation but it has a complement,
// -a.im - 1, and adding b.im makes up the difference.
QELS_INLINE Vec<Qel32s> differenceOfProducts(Vec<Qel16sc> a, Vec<Qel16sc> b) {
  return sumOfProducts(a ^ splat(Qel16sc{0, -1}), b) + (bitCast<Qel32s>(b) >> 16);
}

}  // namespace qels
