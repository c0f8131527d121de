// Sampled cosines without a cosine a sample.
#pragma once

#include "support/inlining.hpp"

namespace qels {

// x[n] = k x[n - 1] - x[n - 2] holds for every x[n] = A cos(n w + phase) if k = 2 cos w. In a
// vector each lane runs its own such recurrence, so d lanes continue one cosine with
// k = 2 cos(d w).
template <class V>
struct Oscillator {
  V older, newer, coefficient;

  // Computes one more value and returns it.
  QELS_INLINE V operator()() {
    const V next = coefficient * newer - older;
    older = newer;
    return newer = next;
  }
};

}  // namespace qels
