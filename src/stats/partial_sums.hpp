// What the floating-point reductions lay out their partial sums with.
#pragma once

#include "simd/convert.hpp"
#include "simd/reduce.hpp"

namespace qels {

// The address modulo `bytes`, a power of two.
QELS_INLINE Count offsetIn(Count bytes, const void* p) {
  return static_cast<Count>(reinterpret_cast<std::uintptr_t>(p) & (bytes - 1));
}

// Whether the elements straddle every register boundary.
template <class T>
QELS_INLINE bool straddles(const T* p) {
  return offsetIn(sizeof(T), p) != 0;
}

// The elements before the first that starts on a register boundary; all `len` if none does.
template <class T>
QELS_INLINE Count elementsToBoundary(const T* p, Count len) {
  return straddles(p) ? len : std::min(asOperand(p).leadIn(), len);
}

// Lanes 0 and 1, in double precision.
template <OfSize<4> T>
QELS_INLINE Vec<Qel64f> lowDoubles(Vec<T> x) {
  return convert<Qel64f>(x).lo;
}

}  // namespace qels
