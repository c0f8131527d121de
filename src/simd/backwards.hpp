// A source for a walk that is read from its last element to its first.
#pragma once

#include "simd/memory.hpp"
#include "simd/shuffle.hpp"

namespace qels {

template <class T>
struct Backwards {
  using Element = T;
  static constexpr int lanes = kLanes<T>;

  const T* end;  // just past the element that comes first

  template <int N>
  QELS_INLINE Vec<T, N> load(Count i) const {
    return reversed(qels::load<N>(end - i - N));
  }

  // SSE3 cannot move bytes by a variable count, so the n elements reach the top lanes by way of
  // memory.
  template <int N>
  QELS_INLINE Vec<T, N> loadPartial(Count i, Count n) const {
    const Vec<T, N> padded[] = {{}, qels::loadPartial<N>(end - i - n, n)};
    return reversed(qels::load<N>(reinterpret_cast<const T*>(padded) + n));
  }
};

template <class T>
Backwards(const T*) -> Backwards<T>;

}  // namespace qels
