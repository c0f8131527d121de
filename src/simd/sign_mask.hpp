// The signs of integer lanes, as masks.
#pragma once

#include "simd/shuffle.hpp"

namespace qels {

// Ones in the lanes that are negative. SSE3 has no arithmetic shift of 64-bit lanes.
template <std::signed_integral T, int N>
QELS_INLINE Vec<T, N> negativeLanes(Vec<T, N> x) {
  if constexpr (N > kLanes<T>) {
    return {negativeLanes(x.lo), negativeLanes(x.hi)};
  } else if constexpr (sizeof(T) == 8) {
    return bitCast<T>(shuffle<1, 1, 3, 3>(bitCast<Qel32s>(x)) >> 31);
  } else {
    return x >> (kBitsOf<T> - 1);
  }
}

// -x where the mask is set, wrapping.
template <std::signed_integral T, int N>
QELS_INLINE Vec<T, N> negatedWhere(Vec<T, N> mask, Vec<T, N> x) {
  return (x ^ mask) - mask;
}

}  // namespace qels
