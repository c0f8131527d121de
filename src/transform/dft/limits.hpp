// The lengths at which the DFT changes its method. They depend on the precision alone.
#pragma once

#include "support/element.hpp"

namespace qels {

// Records, their tables and work buffers all start at a multiple of this.
inline constexpr Count kDftAlignment = 64;

// Larger radices have no unrolled butterfly, and read their roots from a table of the plan.
inline constexpr int kMaxUnrolledPrime = 13;

// The largest factor that is left after trial division, in lengths that run on blocked data.
inline constexpr int kMaxLeftoverPrime = 150;

template <class T>
struct DftLimits;

template <>
struct DftLimits<Qel32f> {
  static constexpr int maxPrime = 50;        // of trial divisors, and of the direct method
  static constexpr int breadthFirst = 2000;  // longer sub-transforms are finished one at a time
  static constexpr int maxLen = 0x7FFFFFF;   // powers of two have the FFT's limits instead
  static constexpr int maxBluestein = 0x3FFFFFF;
};

template <>
struct DftLimits<Qel64f> {
  static constexpr int maxPrime = 90;
  static constexpr int breadthFirst = 500;
  static constexpr int maxLen = 0x3FFFFFF;
  static constexpr int maxBluestein = 0x1FFFFFF;
};

}  // namespace qels
