// How the DFT's kernels reach their data, at any address, beyond transform/points.hpp.
#pragma once

#include "transform/fft/blocks.hpp"

namespace qels {

using fft::operator+;  // steps along split arrays as along a pointer

template <class T>
using Packed = Vec<ComplexOf<T>>;

// Two points from anywhere, side by side: those at a and b, or at src[first] and src[second]. A
// register of doubles holds only the first.

template <class Source>
QELS_INLINE auto gatherFrom(Source a, Source b) {
  const auto low = loadPoint(a, 0);
  if constexpr (decltype(low)::lanes == 1) {
    return low;
  } else {
    return zip(low, loadPoint(b, 0)).lo;
  }
}

QELS_INLINE Vec<Qel32fc> gatherFrom(const Qel32fc* a, const Qel32fc* b) {
  return _mm_castpd_ps(_mm_setr_pd(loadAs<Qel64f>(a), loadAs<Qel64f>(b)));
}

template <class Source>
QELS_INLINE auto gather(Source src, Count first, Count second) {
  return gatherFrom(src + first, src + second);
}

template <FloatComplex C>
QELS_INLINE void scatter(C* dst, Count first, Count second, Vec<C> z) {
  storePoint(dst, first, z);
  if constexpr (kLanes<C> == 2) storeAs<Qel64f>(dst + second, bitCast<Qel64f>(z).raw[1]);
}

// Width neighbouring points, interleaved: a full register, or a single point.

template <int Width, FloatComplex C>
QELS_INLINE Vec<C> loadColumns(const C* src) {
  return Width == 1 ? loadPoint(src, 0) : inRegisters(load(src));
}

template <int Width, FloatComplex C>
QELS_INLINE void storeColumns(C* dst, Vec<C> z) {
  return Width == 1 ? storePoint(dst, 0, z) : store(dst, z);
}

template <int Width, class T>
QELS_INLINE void storeColumns(Split<T*> dst, Packed<T> z) {
  if constexpr (Width == 1) {
    storePoint(dst, 0, z);
  } else {
    const auto halves = bitCast<Qel64f>(shuffle<0, 2, 1, 3>(asParts(z)));
    storeAs<Qel64f>(dst.re, halves.raw[0]);
    storeAs<Qel64f>(dst.im, halves.raw[1]);
  }
}

template <int Width, FloatComplex C>
QELS_INLINE Vec<C> backwards(Vec<C> z) {
  return Width == 1 ? z : reversed(z);
}

// One real from anywhere for each lane.

template <class T>
using LaneOffsets = Values<Count, kLanes<T>>;

template <class T>
QELS_INLINE Vec<T> gatherLanes(const T* src, const LaneOffsets<T>& at) {
  if constexpr (kLanes<T> == 4) {
    return _mm_setr_ps(loadOne(src + at[0]), loadOne(src + at[1]), loadOne(src + at[2]),
                       loadOne(src + at[3]));
  } else {
    return _mm_setr_pd(loadOne(src + at[0]), loadOne(src + at[1]));
  }
}

template <class T>
QELS_INLINE void scatterLanes(T* dst, const LaneOffsets<T>& at, Vec<T> x) {
  QELS_UNROLL
  for (int i = 0; i < kLanes<T>; ++i) storeOne(dst + at[i], x.raw[i]);
}

// Bin k >= 1 of the Perm spectrum of an odd length.
template <class T>
QELS_INLINE auto binAt(T* spectrum, Count k) {
  return pairsOf(spectrum + 2 * k - 1);
}

// The block of work data that starts at point i.
template <FloatComplex C>
QELS_INLINE Planar<PartOf<C>> loadBlock(const C* work, Count i) {
  const PartOf<C>* parts = partsOf(work + i);
  return inRegisters(Split{load(parts), load(parts + kLanes<PartOf<C>>)});
}

template <FloatComplex C>
QELS_INLINE fft::Blocks<PartOf<C>> asBlocks(C* work) {
  return {partsOf(work)};
}

}  // namespace qels
