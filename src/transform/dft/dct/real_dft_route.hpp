// The steps between a DCT of even length N and a real DFT of that length.
//
// With the even samples ascending and the odd ones descending from the end, bin k of the DFT,
// turned by pi k / 2N, has coefficient k of the DCT as its real part and minus coefficient N - k as
// its imaginary part. One side of each step is the work buffer, so the last vector may overlap the
// one before it.
#pragma once

#include "transform/dft/access.hpp"
#include "transform/dft/dct/dct_plan.hpp"

namespace qels {

// Calls step(i) for vectors that cover first <= i < end.
template <class T, class Step>
QELS_INLINE void forEachVector(Count first, Count end, Step step) {
  const Count last = end - kLanes<T>;
#pragma GCC unroll 2
  for (Count i = first; i < last; i += kLanes<T>) step(i);
  step(last);
}

template <class T>
void reorder(const T* samples, T* work, Count len) {
  forEachVector<T>(0, len / 2, [=](Count j) {
    const auto pairs = loadPoints<Planar<T>>(pairsOf(samples), j);
    store(work + j, pairs.re);
    store(work + len - j - kLanes<T>, reversed(pairs.im));
  });
}

template <class T>
void undoReorder(const T* work, T* samples, Count len) {
  forEachVector<T>(0, len / 2, [=](Count j) {
    const Planar<T> pairs{load(work + j), reversed(load(work + len - j - kLanes<T>))};
    storePoints(pairsOf(samples), j, pairs);
  });
}

// (a cos + b sin, a sin - b cos), which serves both ways.
template <class T>
QELS_INLINE Planar<T> reflected(Planar<T> z, Planar<T> w) {
  return {z.re * w.re + z.im * w.im, z.re * w.im - z.im * w.re};
}

template <class T>
void permToCoefficients(const DctPlan<T>& plan, const T* perm, T* dst) {
  const Count len = plan.len;
  const Split<const T*> twiddles{plan.postTwiddle.re, plan.postTwiddle.im};
  storeOne(dst, perm[0] * plan.dcScale);
  storeOne(dst + len / 2, perm[1] * plan.dcScale);
  forEachVector<T>(1, len / 2, [=](Count k) {
    const auto y =
        reflected(loadPoints<Planar<T>>(pairsOf(perm), k), loadPoints<Planar<T>>(twiddles, k));
    store(dst + k, y.re);
    store(dst + len - k - (kLanes<T> - 1), reversed(y.im));
  });
}

template <class T>
void coefficientsToPerm(const DctPlan<T>& plan, const T* src, T* perm) {
  const Count len = plan.len;
  const Split<const T*> twiddles{plan.postTwiddle.re, plan.postTwiddle.im};
  perm[0] = loadOne(src) * plan.dcScale;
  perm[1] = loadOne(src + len / 2) * plan.dcScale;
  forEachVector<T>(1, len / 2, [=](Count k) {
    const Planar<T> y{load(src + k), reversed(load(src + len - k - (kLanes<T> - 1)))};
    storePoints(pairsOf(perm), k, reflected(y, loadPoints<Planar<T>>(twiddles, k)));
  });
}

}  // namespace qels
