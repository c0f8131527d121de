// Loads and stores, at any address. The partial ones touch no byte beyond their elements.
#pragma once

#include "simd/vec.hpp"

namespace qels {

template <int N, class T>
QELS_INLINE Vec<T, N> load(const T* p) {
  if constexpr (N > kLanes<T>) {
    return {load<N / 2>(p), load<N / 2>(p + N / 2)};
  } else {
    return loadAs<typename Vec<T>::Raw>(p);
  }
}

template <class T>
QELS_INLINE Vec<T> load(const T* p) {
  return load<kLanes<T>>(p);
}

template <class T, int N>
QELS_INLINE void store(T* p, Vec<T, N> x) {
  if constexpr (N > kLanes<T>) {
    store(p, x.lo);
    store(p + N / 2, x.hi);
  } else {
    storeAs<typename Vec<T>::Raw>(p, x.raw);
  }
}

// For the library's own tables and buffers. Only an aligned load can be folded into arithmetic.
template <class T>
QELS_INLINE Vec<T> loadAligned(const T* p) {
  return *reinterpret_cast<const typename Vec<T>::Raw*>(p);
}

template <class T>
QELS_INLINE void storeAligned(T* p, Vec<T> x) {
  *reinterpret_cast<typename Vec<T>::Raw*>(p) = x.raw;
}

// Past the caches, to an aligned address. A run of these ends with _mm_sfence().
template <class T, int N>
QELS_INLINE void storeStreaming(T* p, Vec<T, N> x) {
  if constexpr (N > kLanes<T>) {
    storeStreaming(p, x.lo);
    storeStreaming(p + N / 2, x.hi);
  } else {
    _mm_stream_si128(reinterpret_cast<__m128i*>(p), bitCast<Qel8u>(x));
  }
}

// 0 to 15 bytes in steps of 8, 4, 2 and 1; the rest of the register is zero.
QELS_INLINE Vec<Qel8u> loadBytes(const void* start, Count bytes) {
  // Compilers do not see that these are single instructions.
  if (__builtin_constant_p(bytes) && bytes == 8) return _mm_cvtsi64_si128(loadAs<Qel64s>(start));
  if (__builtin_constant_p(bytes) && bytes == 4) return _mm_cvtsi32_si128(loadAs<Qel32s>(start));
  const Qel8u* end = static_cast<const Qel8u*>(start) + bytes;
  Qel64u last = 0;
  if (bytes & 1) last = *--end;
  if (bytes & 2) last = last << 16 | loadAs<Qel16u>(end -= 2);
  if (bytes & 4) last = last << 32 | loadAs<Qel32u>(end - 4);
  const __m128i rest = _mm_cvtsi64_si128(static_cast<Qel64s>(last));
  return bytes & 8 ? _mm_unpacklo_epi64(_mm_cvtsi64_si128(loadAs<Qel64s>(start)), rest) : rest;
}

QELS_INLINE void storeBytes(void* start, Vec<Qel8u> x, Count bytes) {
  auto* p = static_cast<Qel8u*>(start);
  if (bytes & 8) {
    storeAs<Qel64s>(p, _mm_cvtsi128_si64(x));
    x = _mm_unpackhi_epi64(x, x);
    p += 8;
  }
  auto rest = static_cast<Qel64u>(_mm_cvtsi128_si64(x));
  if (bytes & 4) {
    storeAs<Qel32u>(p, static_cast<Qel32u>(rest));
    rest >>= 32;
    p += 4;
  }
  if (bytes & 2) {
    storeAs<Qel16u>(p, static_cast<Qel16u>(rest));
    rest >>= 16;
    p += 2;
  }
  if (bytes & 1) *p = static_cast<Qel8u>(rest);
}

// The first n elements, 0 <= n < N; the other lanes are zero.
template <int N, class T>
QELS_INLINE Vec<T, N> loadPartial(const T* p, Count n) {
  if constexpr (N > kLanes<T>) {
    const Count whole = n & N / 2;
    const auto part = loadPartial<N / 2>(p + whole, n - whole);
    if (whole != 0) return {load<N / 2>(p), part};
    return {part, {}};
  } else {
    return bitCast<T>(loadBytes(p, bytesOf<T>(n & (N - 1))));
  }
}

template <class T>
QELS_INLINE Vec<T> loadPartial(const T* p, Count n) {
  return loadPartial<kLanes<T>>(p, n);
}

template <class T, int N>
QELS_INLINE void storePartial(T* p, Vec<T, N> x, Count n) {
  if constexpr (N > kLanes<T>) {
    const Count whole = n & N / 2;
    Vec<T, N / 2> part = x.lo;
    if (whole != 0) {
      store(p, part);
      part = x.hi;
    }
    storePartial(p + whole, part, n - whole);
  } else {
    storeBytes(p, bitCast<Qel8u>(x), bytesOf<T>(n & (N - 1)));
  }
}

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

// A mask of the first n lanes, 0 <= n <= N.
template <class T, int N = kLanes<T>>
QELS_INLINE Vec<T, N> firstLanes(Count n) {
  if constexpr (N > kLanes<T>) {
    const Count low = n < N / 2 ? n : N / 2;
    return {firstLanes<T, N / 2>(low), firstLanes<T, N / 2>(n - low)};
  } else {
    const Vec<Qel8s> index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return bitCast<T>(index < splat(static_cast<Qel8s>(bytesOf<T>(n))));
  }
}

}  // namespace qels
