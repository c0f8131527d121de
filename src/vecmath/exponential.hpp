// The reduction x = (64 m + j) ln(2)/64 + r, which the exponential and the callouts of the
// hyperbolic functions share.
#pragma once

#include "vecmath/floats.hpp"

namespace qels::vecmath {

inline constexpr Qel64f kLog2E = 0x1.71547652b82fep0;

inline constexpr int kExpRowBits = 6;
inline constexpr int kExpRows = 1 << kExpRowBits;
inline constexpr Qel64f kExpStep[] = {0x1.62e42fefap-7, 0x1.cf79abc9e3b3ap-46};

// The callouts' series for (e^r - 1 - r) / r^2.
inline constexpr Qel64f kExpSeries[] = {0.5, 0x1.55555555548f8p-3, 0x1.5555555558fccp-5,
                                        0x1.111123aaf20d3p-7, 0x1.6c16a1c2a3ffdp-10};

struct ExpSteps {
  Qel64f count;  // 64 m + j
  int exponent;  // m
  int row;       // j
};

inline ExpSteps expStepsOf(Qel64f x) {
  const auto [count, steps] = roundToSteps(x * (kExpRows * kLog2E));
  const auto n = static_cast<Qel32s>(steps);
  return {count, n >> kExpRowBits, n & (kExpRows - 1)};
}

// y * 2^n, where n may be one more than the largest exponent.
template <class T>
T timesPowerOfTwo(T y, int n) {
  return n > kBias<T> ? y * powerOfTwo<T>(n - 1) * 2 : y * powerOfTwo<T>(n);
}

}  // namespace qels::vecmath
