// The order of the radix sorts, without their keys.
#pragma once

#include <bit>

#include "calls.hpp"

namespace qels::test {

// Floating-point values count as the sign and the magnitude of their bits, with -0 below +0.
template <class T>
Exact rankOf(T x) {
  if constexpr (std::is_integral_v<T>) {
    return x;
  } else {
    const Exact magnitude =
        std::bit_cast<std::conditional_t<sizeof(T) == 4, Qel32u, Qel64u>>(std::abs(x));
    return std::signbit(x) ? -1 - magnitude : magnitude;
  }
}

}  // namespace qels::test
