// A few values that are meant to live in registers.
#pragma once

#include "support/inlining.hpp"

namespace qels {

// Index it with constants only, or from a QELS_UNROLL loop.
template <class V, int N>
struct Values {
  V at[N];

  QELS_INLINE constexpr V& operator[](int i) { return at[i]; }
  QELS_INLINE constexpr const V& operator[](int i) const { return at[i]; }
};

// {f(0), ..., f(N - 1)}
template <int N, class F>
QELS_INLINE auto gathered(F f) {
  Values<decltype(f(0)), N> values;
  QELS_UNROLL
  for (int i = 0; i < N; ++i) values[i] = f(i);
  return values;
}

}  // namespace qels
