// What both polyphase resamplers share: their prototype filter, and their rounding.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>

#include "support/element.hpp"

namespace qels {

// A sinc under a Kaiser window.
struct KaiserSinc {
  Qel32f rollf;  // the cut-off, as a fraction of the Nyquist frequency
  Qel32f alpha;  // the window's shape

  // The window's centre, I0(alpha), overflows a double just beyond this.
  static constexpr Qel32f kLargestAlpha = 713;

  // False for a NaN too.
  bool isValid() const { return rollf > 0 && rollf <= 1 && alpha >= 1 && alpha <= kLargestAlpha; }

  // Writes `len` points, from the centre to the window's end, `perSample` of them to a sample
  // interval. Those at whole intervals, on both sides of the centre, sum to 1. `points` may lie at
  // any address.
  void design(Count perSample, Qel64f* points, Count len) const;
};

// To single precision; or half away from zero and saturated, with 0 for a NaN.
template <class T>
T roundedTo(Qel64f y) {
  if constexpr (std::floating_point<T>) {
    return static_cast<T>(y);
  } else {
    if (std::isnan(y)) return 0;
    const Qel64f bounded = std::min<Qel64f>(std::max<Qel64f>(y, kLowest<T>), kHighest<T>);
    return static_cast<T>(bounded + std::copysign(0.5, bounded));
  }
}

// Below this magnitude a time still tells one sample from the next.
inline constexpr Qel64f kTimeLimit = 0x1p52;

// floor(x) for |x| < 2^63. SSE3 can only truncate.
inline Count floorOf(Qel64f x) {
  const auto whole = static_cast<Count>(x);
  return whole - (static_cast<Qel64f>(whole) > x ? 1 : 0);
}

}  // namespace qels
