// x * 2^-scaleFactor on floating-point lanes that are about to become integers. A product is exact
// unless it overflows, and then saturates, or underflows, and then rounds to 0.
#pragma once

#include "simd/vec.hpp"
#include "support/scalar_scaling.hpp"

namespace qels {

struct ScaleLimits {
  int lowest, highest;

  constexpr int clamp(int scaleFactor) const { return std::clamp(scaleFactor, lowest, highest); }
  constexpr bool within(ScaleLimits outer) const {
    return lowest >= outer.lowest && highest <= outer.highest;
  }
};

// The scale factors for which 2^-scaleFactor is a normal number.
template <class T>
inline constexpr ScaleLimits kNormalScales{1 - std::numeric_limits<T>::max_exponent,
                                           1 - std::numeric_limits<T>::min_exponent};

// Two normal factors reach far enough to saturate the least subnormal, and to round the largest
// finite number to 0: these limits change no result.
template <class T>
inline constexpr ScaleLimits kAllScales{2 * kNormalScales<T>.lowest, 2 * kNormalScales<T>.highest};

// A product with each of the factors in turn.
template <class T, int Factors>
struct Scaling {
  static constexpr bool scales = Factors != 0;

  T first = 1, second = 1;

  template <int N>
  QELS_INLINE Vec<T, N> operator()(Vec<T, N> x) const {
    if constexpr (Factors >= 1) x = x * splat<N>(first);
    if constexpr (Factors == 2) x = x * splat<N>(second);
    return x;
  }
};

// Calls `body` with the shortest Scaling that applies the scale factor, held to its limits.
template <class T, ScaleLimits limits, class Body>
QELS_INLINE void forScaling(int scaleFactor, Body body) {
  if (scaleFactor == 0) return body(Scaling<T, 0>{});
  const int whole = limits.clamp(scaleFactor);
  const int normal = kNormalScales<T>.clamp(whole);
  if constexpr (!limits.within(kNormalScales<T>)) {
    if (normal != whole) [[unlikely]] {
      return body(Scaling<T, 2>{powerOfTwo<T>(-normal), powerOfTwo<T>(normal - whole)});
    }
  }
  body(Scaling<T, 1>{powerOfTwo<T>(-normal)});
}

}  // namespace qels
