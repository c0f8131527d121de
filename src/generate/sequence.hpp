// Values that come one after another from a source with a state, a vector at a call.
#pragma once

#include "simd/float_to_int.hpp"
#include "simd/memory.hpp"

namespace qels {

// The lanes 0, 1, ... N - 1.
template <class T, int N = kLanes<T>>
QELS_INLINE Vec<T, N> laneIndices() {
  static constexpr T kIndices[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  static_assert(N <= sizeof kIndices / sizeof(T));
  return load<N>(kIndices);
}

// As many calls of `next` as give at least N values, joined into one vector.
template <int N, class Next>
QELS_INLINE auto take(Next& next) {
  using Step = decltype(next());
  if constexpr (Step::lanes >= N) {
    return next();
  } else {
    return Vec<typename Step::Element, N>{take<N / 2>(next), take<N / 2>(next)};
  }
}

// Floating-point values as samples of type T. Integers saturate, and are truncated or else rounded
// in the caller's mode; a NaN becomes `nan`.
template <class T, bool truncates = false, NaNGives nan = NaNGives::kZero, class Real, int N>
QELS_INLINE Vec<T, N> toSamples(Vec<Real, N> x) {
  if constexpr (std::floating_point<T>) {
    return convert<T>(x);
  } else {
    constexpr QelRounding kMode = truncates ? qelRoundTowardZero : qelRoundNearestEven;
    return roundSaturated<T, kMode, nan>(x);
  }
}

// Stores the first `len` values of a source. The rest of its last vector is dropped.
template <class T, class Next>
[[gnu::flatten]] inline void storeSequence(T* dst, Count len, Next next) {
  constexpr int kStep = decltype(next())::lanes;
  Count i = 0;
  for (; i <= len - kStep; i += kStep) store(dst + i, next());
  if (i < len) storePartial(dst + i, next(), len - i);
}

}  // namespace qels
