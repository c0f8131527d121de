// Shifts of byte lanes, 0 <= count <= 8. SSE3 has none, so 16-bit lanes move and a mask clears the
// bits that crossed into the neighbouring byte.
#pragma once

#include "simd/vec.hpp"

namespace qels {

template <int N>
QELS_INLINE Vec<Qel8u, N> operator<<(Vec<Qel8u, N> x, int count) {
  return bitCast<Qel8u>(bitCast<Qel16u>(x) << count) & splat<N>(static_cast<Qel8u>(0xFF << count));
}

template <int N>
QELS_INLINE Vec<Qel8u, N> operator>>(Vec<Qel8u, N> x, int count) {
  return bitCast<Qel8u>(bitCast<Qel16u>(x) >> count) & splat<N>(static_cast<Qel8u>(0xFF >> count));
}

}  // namespace qels
