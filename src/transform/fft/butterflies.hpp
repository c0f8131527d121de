// The radix-4 and radix-8 butterflies of the FFT, whose order of operations fixes its results.
//
// They ask for input j by x(j) just when they need it and hand over output k by y(k, value) as soon
// as they have it: the sixteen registers hold eight points, and nothing beside them.
#pragma once

#include "transform/four_points.hpp"

namespace qels::fft {

// In-cache results are promised with these values, each one unit off the nearest to sqrt(1/2).
template <class T>
inline constexpr T kInCacheSqrtHalf = std::same_as<T, Qel32f>
                                          ? std::bit_cast<Qel32f>(0x3F3504F4)
                                          : std::bit_cast<Qel64f>(0x3FE6A09E667F3BCC);

// The odd half of the radix-8 butterfly with its eighth turns. Result 2 still lacks its quarter.
template <Direction dir, Eighth eighth, class Input, class T>
QELS_INLINE auto oddHalf(Input x, T sqrtHalf) {
  auto odd = radix4<dir>([&](int j) { return x(2 * j + 1); });
  if constexpr (eighth == Eighth::kProductFirst) {
    const auto first = times(odd[1], sqrtHalf);
    const auto third = times(odd[3], -sqrtHalf);
    odd[1] = first + rotated<dir>(first);
    odd[3] = third - rotated<dir>(third);
  } else {
    odd[1] = times(odd[1] + rotated<dir>(odd[1]), sqrtHalf);
    odd[3] = times(odd[3] - rotated<dir>(odd[3]), -sqrtHalf);
  }
  return odd;
}

template <Direction dir, Eighth eighth, class Input, class Output, class T>
QELS_INLINE void radix8(Input x, Output y, T sqrtHalf) {
  auto odd = oddHalf<dir, eighth>(x, sqrtHalf);
  odd[2] = rotated<dir>(odd[2]);
  const auto even = radix4<dir>([&](int j) { return x(2 * j); });
  QELS_UNROLL
  for (int k = 0; k < 4; ++k) {
    y(k, even[k] + odd[k]);
    y(k + 4, even[k] - odd[k]);
  }
}

template <int Radix, Direction dir, Eighth eighth = Eighth::kProductFirst, class Input,
          class Output, class T>
QELS_INLINE void butterfly(Input x, Output y, T sqrtHalf) {
  if constexpr (Radix == 8) {
    radix8<dir, eighth>(x, y, sqrtHalf);
  } else {
    const auto results = radix4<dir>(x);
    QELS_UNROLL
    for (int k = 0; k < 4; ++k) y(k, results[k]);
  }
}

}  // namespace qels::fft
