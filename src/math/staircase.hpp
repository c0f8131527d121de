// Slowly growing integer functions, as the number of steps that an argument has reached.
#pragma once

#include "simd/vec.hpp"

namespace qels {

// Each of the steps is the least argument for the next result.
template <auto... Steps>
struct Staircase {
  template <std::integral T>
  QELS_INLINE Vec<T> operator()([[maybe_unused]] Vec<T> x) const {
    // A mask is -1 where it holds.
    return (Vec<T>{} - ... - (x > splat<T>(Steps - 1)));
  }
};

}  // namespace qels
