// Moving elements between lanes.
#pragma once

#include "simd/vec.hpp"

namespace qels {

template <int I, class T>
QELS_INLINE T lane(Vec<T> x) {
  return loadAs<T>(reinterpret_cast<const Qel8u*>(&x) + I * sizeof(T));
}

// Lanes A, B, C and D of four 32-bit lanes.
template <int A, int B, int C, int D, OfSize<4> T>
QELS_INLINE Vec<T> shuffle(Vec<T> x) {
  // Unlike shufps, pshufd leaves its source alone and so spares a copy.
  return bitCast<T>(Vec<Qel32s>{_mm_shuffle_epi32(bitCast<Qel32s>(x), _MM_SHUFFLE(D, C, B, A))});
}

// Lanes A and B of x, then lanes C and D of y.
template <int A, int B, int C, int D, OfSize<4> T>
QELS_INLINE Vec<T> shuffle(Vec<T> x, Vec<T> y) {
  // shufps fills its two low lanes from the first source and its two high lanes from the second,
  // hence the fixed split of A, B and C, D. The casts change no bits, so integer lanes pass
  // through intact.
  return bitCast<T>(
      Vec<Qel32f>{_mm_shuffle_ps(bitCast<Qel32f>(x), bitCast<Qel32f>(y), _MM_SHUFFLE(D, C, B, A))});
}

// N lanes, each register of which is x.
template <int N, class T>
QELS_INLINE Vec<T, N> repeated(Vec<T> x) {
  if constexpr (N > kLanes<T>) {
    return {repeated<N / 2>(x), repeated<N / 2>(x)};
  } else {
    return x;
  }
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
    // Element 5 of 8 floats, for example, is lane 1 of the high half.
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
    // The window starts in a.lo and ends before b.hi, so each result half spans two neighbouring
    // halves.
    return {slide<K>(a.lo, a.hi), slide<K>(a.hi, b.lo)};
  } else if constexpr (N > kLanes<T>) {
    // With N = 8 floats and K = 5 this gives a5 a6 a7 b0, then b1 b2 b3 b4.
    return {slide<K - N / 2>(a.hi, b.lo), slide<K - N / 2>(b.lo, b.hi)};
  } else if constexpr (sizeof(T) < 4) {
    return _mm_or_si128(_mm_srli_si128(a, K * sizeof(T)), _mm_slli_si128(b, (N - K) * sizeof(T)));
  } else if constexpr (2 * K == N) {
    return bitCast<T>(shuffle<2, 3, 0, 1>(bitCast<Qel32f>(a), bitCast<Qel32f>(b)));
  } else if constexpr (K == 1) {
    // The inner slide gives a2 a3 b0 b1; lanes 1 and 2 of a and of that make a1 a2 a3 b0.
    return shuffle<1, 2, 1, 2>(a, slide<2>(a, b));
  } else {
    // K is 3 here: lanes 1 and 2 of a2 a3 b0 b1, then of b, make a3 b0 b1 b2.
    return shuffle<1, 2, 1, 2>(slide<2>(a, b), b);
  }
}

// a0 b0 a1 b1 ...
template <class T>
QELS_INLINE Vec<T, 2 * kLanes<T>> zip(Vec<T> a, Vec<T> b) {
  if constexpr (sizeof(T) == 16) {
    return {a, b};
  } else if constexpr (std::same_as<T, Qel32f>) {
    return {_mm_unpacklo_ps(a, b), _mm_unpackhi_ps(a, b)};
  } else if constexpr (std::same_as<T, Qel32fc>) {
    // movehl puts the upper half of its second argument first, so b and a change places.
    return {_mm_movelh_ps(a, b), _mm_movehl_ps(b, a)};
  } else if constexpr (std::same_as<T, Qel64f>) {
    return {_mm_unpacklo_pd(a, b), _mm_unpackhi_pd(a, b)};
  } else if constexpr (sizeof(T) == 1) {
    return {_mm_unpacklo_epi8(a, b), _mm_unpackhi_epi8(a, b)};
  } else if constexpr (sizeof(T) == 2) {
    return {_mm_unpacklo_epi16(a, b), _mm_unpackhi_epi16(a, b)};
  } else if constexpr (sizeof(T) == 4) {
    return {_mm_unpacklo_epi32(a, b), _mm_unpackhi_epi32(a, b)};
  } else {
    return {_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b)};
  }
}

// Every second element of two registers, starting with element First (0 or 1).
template <int First, class T>
QELS_INLINE Vec<T> everySecond(Vec<T, 2 * kLanes<T>> x) {
  if constexpr (sizeof(T) >= 8) {
    const auto zipped = zip(x.lo, x.hi);
    return First == 0 ? zipped.lo : zipped.hi;
  } else if constexpr (sizeof(T) == 4) {
    return shuffle<First, First + 2, First, First + 2>(x.lo, x.hi);
  } else {
    static_assert(sizeof(T) == 2);
    const auto pairs = bitCast<Qel32s>(x);
    // Sign extension keeps each value within 16 signed bits, so the saturating pack below leaves
    // its bits alone, for unsigned elements too: 40000 becomes -25536 and packs back to the same
    // bits.
    const auto chosen = (First == 0 ? pairs << 16 : pairs) >> 16;
    return _mm_packs_epi32(chosen.lo, chosen.hi);
  }
}

template <class T, int N>
QELS_INLINE Vec<T, N> reversed(Vec<T, N> x) {
  if constexpr (N > kLanes<T>) {
    return {reversed(x.hi), reversed(x.lo)};
  } else if constexpr (sizeof(T) == 16) {
    return x;
  } else if constexpr (sizeof(T) == 8) {
    return bitCast<T>(shuffle<2, 3, 0, 1>(bitCast<Qel32s>(x)));
  } else if constexpr (sizeof(T) == 4) {
    return shuffle<3, 2, 1, 0>(x);
  } else if constexpr (sizeof(T) == 2) {
    constexpr int kBackwards = _MM_SHUFFLE(0, 1, 2, 3);
    const __m128i halves = _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, kBackwards), kBackwards);
    return _mm_shuffle_epi32(halves, _MM_SHUFFLE(1, 0, 3, 2));
  } else {
    const Vec<Qel16u> pairs = reversed(bitCast<Qel16u>(x));
    // The pairs are in reverse order already, and swapping the bytes in each finishes the job.
    // They must be unsigned, or the right shift would smear the sign over the other byte.
    return bitCast<T>(pairs << 8 | pairs >> 8);
  }
}

// Transposes the square matrix whose rows are these registers.
QELS_INLINE void transpose(Vec<Qel32f>& a, Vec<Qel32f>& b, Vec<Qel32f>& c, Vec<Qel32f>& d) {
  // Both zips are taken before any row is overwritten. ab.lo is a0 b0 a1 b1 and cd.lo is c0 d0 c1
  // d1, so their low halves form the first column, a0 b0 c0 d0.
  const auto ab = zip(a, b);
  const auto cd = zip(c, d);
  a = shuffle<0, 1, 0, 1>(ab.lo, cd.lo);
  b = shuffle<2, 3, 2, 3>(ab.lo, cd.lo);
  c = shuffle<0, 1, 0, 1>(ab.hi, cd.hi);
  d = shuffle<2, 3, 2, 3>(ab.hi, cd.hi);
}

template <OfSize<8> T>
QELS_INLINE void transpose(Vec<T>& a, Vec<T>& b) {
  const auto zipped = zip(a, b);
  a = zipped.lo;
  b = zipped.hi;
}

}  // namespace qels
