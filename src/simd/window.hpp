// Windows on a signal that is held in registers: one sample, the first few, a slid view of two.
#pragma once

#include "simd/complex.hpp"
#include "simd/memory.hpp"

namespace qels {

// The first Len elements, which fill at most a register; the other lanes are zero.
template <int Len, class T>
QELS_INLINE Vec<T> loadLow(const T* p) {
  if constexpr (Len == kLanes<T>) {
    return load(p);
  } else {
    return loadPartial(p, Len);
  }
}

template <int Len, class T>
QELS_INLINE void storeLow(T* p, Vec<T> x) {
  static_assert(Len <= kLanes<T>);
  std::memcpy(p, &x, Len * sizeof(T));
}

template <class T, int N>
QELS_INLINE Vec<T> lowRegister(Vec<T, N> x) {
  if constexpr (N > kLanes<T>) {
    return lowRegister(x.lo);
  } else {
    return x;
  }
}

// A register full of element I.
template <int I, std::floating_point T, int N>
QELS_INLINE Vec<T> splatLane(Vec<T, N> x) {
  if constexpr (N > kLanes<T>) {
    return splatLane<I % (N / 2)>(I < N / 2 ? x.lo : x.hi);
  } else if constexpr (sizeof(T) == 4) {
    return shuffle<I, I, I, I>(x);
  } else {
    return bitCast<T>(shuffle<2 * I, 2 * I + 1, 2 * I, 2 * I + 1>(bitCast<Qel32s>(x)));
  }
}

// Elements K to K + N - 1 of a followed by b.
template <int K, class T, int N>
QELS_INLINE Vec<T, N> slide(Vec<T, N> a, Vec<T, N> b) {
  static_assert(K >= 0 && K < N);
  if constexpr (K == 0) {
    return a;
  } else if constexpr (N > kLanes<T> && K < N / 2) {
    return {slide<K>(a.lo, a.hi), slide<K>(a.hi, b.lo)};
  } else if constexpr (N > kLanes<T>) {
    return {slide<K - N / 2>(a.hi, b.lo), slide<K - N / 2>(b.lo, b.hi)};
  } else if constexpr (sizeof(T) < 4) {
    return _mm_or_si128(_mm_srli_si128(a, K * sizeof(T)), _mm_slli_si128(b, (N - K) * sizeof(T)));
  } else if constexpr (2 * K == N) {
    return bitCast<T>(shuffle<2, 3, 0, 1>(bitCast<Qel32f>(a), bitCast<Qel32f>(b)));
  } else if constexpr (K == 1) {
    return shuffle<1, 2, 1, 2>(a, slide<2>(a, b));
  } else {
    return shuffle<1, 2, 1, 2>(slide<2>(a, b), b);
  }
}

}  // namespace qels
