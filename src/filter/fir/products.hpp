// A sample times a tap. A real tap scales both parts of a complex sample; a complex product is
// finished before it joins a sum.
#pragma once

#include <array>

#include "simd/complex.hpp"
#include "simd/memory.hpp"

namespace qels {

// A tap that fills its register times every sample of x, the tap first: of two NaNs the tap's
// comes out.
template <class Sample, class Tap>
QELS_INLINE Vec<Sample> timesTap(Vec<Sample> x, Vec<Tap> tap) {
  return bitCast<Sample>(tap * bitCast<Tap>(x));
}

// sum + taps[0] x[0] + taps[step] x[1] + ..., one product at a time, each a real tap times a
// sample.
template <class Sample, class Tap>
QELS_INLINE Sample addTapProducts(Sample sum, const Sample* x, const Tap* taps, Count len,
                                  Count step = 1) {
  static_assert(!Complex<Tap>);
  for (Count j = 0; j < len; ++j) {
    const Sample s = loadOne(x + j);
    const Tap h = loadOne(taps + j * step);
    if constexpr (std::same_as<Sample, Tap>) {
      sum = addInOrder(sum, mulInOrder(h, s));
    } else {
      sum = {addInOrder(sum.re, mulInOrder(h, s.re)), addInOrder(sum.im, mulInOrder(h, s.im))};
    }
  }
  return sum;
}

// The same with each product a sample times its tap. A complex tap t enters conjugated, as
// t* = (t.re, -t.im): re + (s.re t*.re + s.im t*.im) and im + (t*.re s.im - s.re t*.im), which
// round as s t does not when the caller rounds up or down.
template <class Sample, class Tap>
QELS_INLINE Sample addSampleProducts(Sample sum, const Sample* x, const Tap* taps, Count len,
                                     Count step = 1) {
  for (Count j = 0; j < len; ++j) {
    const Sample s = loadOne(x + j);
    const Tap h = loadOne(taps + j * step);
    if constexpr (Complex<Tap>) {
      const auto re = h.re;
      const auto im = -h.im;
      sum = {addInOrder(sum.re, addInOrder(mulInOrder(s.re, re), mulInOrder(s.im, im))),
             addInOrder(sum.im, mulInOrder(re, s.im) - mulInOrder(s.re, im))};
    } else if constexpr (std::same_as<Sample, Tap>) {
      sum = addInOrder(sum, mulInOrder(s, h));
    } else {
      sum = {addInOrder(sum.re, mulInOrder(s.re, h)), addInOrder(sum.im, mulInOrder(s.im, h))};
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
