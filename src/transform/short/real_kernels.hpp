// The short real transforms, from memory to memory, with the spectrum in Perm order. Every kernel
// loads all before it stores anything, and scales its first stage.
#pragma once

#include "transform/short/real_butterflies.hpp"

namespace qels {

namespace detail {

template <int N>
constexpr bool isRealBin(int k) {
  return k == 0 || 2 * k == N;
}

// Where Perm keeps the real part of bin k. An imaginary part follows its real part.
template <int N>
constexpr int permPosition(int k) {
  return k == 0 ? 0 : 2 * k == N ? 1 : 2 * k - N % 2;
}

}  // namespace detail

template <int N, Direction dir, class T, class Scale>
QELS_INLINE void realKernel(const T* src, T* dst, Scale scale) {
  if constexpr (dir == Direction::kForward) {
    const auto spectrum = realDft(gathered<N>([&](int n) { return loadOne(src + n); }), scale);
    QELS_UNROLL
    for (int k = 0; k <= N / 2; ++k) {
      T* const bin = dst + detail::permPosition<N>(k);
      storeOne(bin, spectrum[k].re);
      if (!detail::isRealBin<N>(k)) storeOne(bin + 1, spectrum[k].im);
    }
  } else {
    const HalfSpectrum<T, N> spectrum{gathered<N / 2 + 1>([&](int k) {
      const T* const bin = src + detail::permPosition<N>(k);
      return Split<T>{loadOne(bin), detail::isRealBin<N>(k) ? T{} : loadOne(bin + 1)};
    })};
    Values<T, N> x;
    if constexpr (N == 3) {
      x = detail::realInverseOfThree(spectrum, scale);
    } else {
      x = realInverseDft(spectrum, scale);
    }
    QELS_UNROLL
    for (int n = 0; n < N; ++n) storeOne(dst + n, x[n]);
  }
}

}  // namespace qels
