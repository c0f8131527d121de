// From a statistic in double precision to a scaled integer result.
#pragma once

#include <emmintrin.h>

#include "support/scalar_scaling.hpp"

namespace qels {

// Any statistic of integers has long vanished or saturated at this scale factor, and none has left
// the normal range of a double.
inline constexpr int kMaxDoubleScale = 256;

// 2^-scaleFactor, as far as an integer result can tell.
constexpr Qel64f factorOf(int scaleFactor) {
  return powerOfTwo<Qel64f>(-std::clamp(scaleFactor, -kMaxDoubleScale, kMaxDoubleScale));
}

// To a 16- or 32-bit integer, in the current rounding mode.
template <class T>
QELS_INLINE T roundSaturated(Qel64f x) {
  return static_cast<T>(_mm_cvtsd_si32(_mm_set_sd(std::clamp<Qel64f>(x, kLowest<T>, kHighest<T>))));
}

}  // namespace qels
