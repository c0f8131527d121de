// A sample times a tap. A real tap scales both parts of a complex sample; a complex product is
// finished before it joins a sum.
#pragma once

#include <array>

#include "simd/complex.hpp"
#include "simd/memory.hpp"

namespace qels {

// Every sample of x times a tap that fills its register.
template <class Sample, class Tap>
QELS_INLINE Vec<Sample> timesTap(Vec<Sample> x, Vec<Tap> tap) {
  return bitCast<Sample>(bitCast<Tap>(x) * tap);
}

// sum + taps[0] x[0] + taps[step] x[1] + ..., one product at a time.
template <class Sample, class Tap>
QELS_INLINE Sample addProductsInOrder(Sample sum, const Sample* x, const Tap* taps, Count len,
                                      Count step = 1) {
  for (Count j = 0; j < len; ++j) {
    const Sample s = loadOne(x + j);
    const Tap h = loadOne(taps + j * step);
    if constexpr (std::same_as<Sample, Tap>) {
      sum = sum + s * h;
    } else {
      sum = {sum.re + s.re * h, sum.im + s.im * h};
    }
  }
  return sum;
}

// p[0] ... p[Values - 1], each in all N lanes of a vector of its own.
template <int Values, int N, class T>
QELS_INLINE std::array<Vec<T, N>, Values> splatEach(const T* p) {
  if constexpr (std::same_as<T, Qel32f> && Values == 4) {
    // SSE3 has no broadcasting load of a single, so one load serves all four.
    const Vec<T> x = load(p);
    return {splatLane<0>(x), splatLane<1>(x), splatLane<2>(x), splatLane<3>(x)};
  } else {
    std::array<Vec<T, N>, Values> copies;
    QELS_UNROLL
    for (int i = 0; i < Values; ++i) copies[i] = splat<N>(loadOne(p + i));
    return copies;
  }
}

}  // namespace qels
