// An FFT plan inside another plan. It is known by its length, a power of two, and by its memory,
// which starts at a multiple of 64 and so is the plan's own address.
#pragma once

#include <bit>

#include "transform/dft/sizes.hpp"
#include "transform/fft/complex.hpp"
#include "transform/fft/reordering.hpp"
#include "transform/fft/traits.hpp"

namespace qels {

template <class Data>
QelStatusCode measureFft(int len, DftSizes& sizes) {
  int plan = 0;
  int init = 0;
  int work = 0;
  const auto status = Fft<Data>::getSize(std::countr_zero<unsigned>(len), qelScaleNone,
                                         qelPreferDefault, &plan, &init, &work);
  sizes = {plan, init, work};
  return status;
}

template <class Data>
QelStatusCode initFft(int len, QelScaleFlag flag, QelAccuracyHint hint, void* memory,
                      Qel8u* initBuf) {
  typename Fft<Data>::Plan* plan = nullptr;
  return Fft<Data>::init(&plan, std::countr_zero<unsigned>(len), flag, hint,
                         static_cast<Qel8u*>(memory), initBuf);
}

// The real kinds keep the spectrum in Perm order.
template <Direction dir, class Data>
QELS_INLINE QelStatusCode runFft(const void* memory, In<Data> src, Out<Data> dst, Qel8u* work) {
  const auto* plan = static_cast<const typename Fft<Data>::Plan*>(memory);
  constexpr auto& kTransform = dir == Direction::kForward ? Fft<Data>::forward : Fft<Data>::inverse;
  if constexpr (SplitData<Data>) {
    return kTransform(src.re, src.im, dst.re, dst.im, plan, work);
  } else {
    return kTransform(src, dst, plan, work);
  }
}

// A copy of the plan's header whose forward transform is scaled by `factor`.
template <class T>
FftPlan<T> scaledForward(const void* memory, T factor) {
  FftPlan<T> scaled = fftHeader<T>(memory);
  scaled.forwardScaled = 1;
  scaled.scale = factor;
  return scaled;
}

// The forward transform in place, times `factor`, which the FFT applies where it applies a plan's
// own scale: on the way out of the last pass, or in a large order to the leaf rows. For a power of
// two that is exact wherever no value on the way is subnormal, and gives the bits of a product
// after the transform.
template <class C>
void runFftScaledForward(const void* memory, C* points, PartOf<C> factor, Qel8u* work) {
  const FftPlan<PartOf<C>> scaled = scaledForward(memory, factor);
  runFft<Direction::kForward, C>(&scaled, points, points, work);
}

// Whether the plan puts its points in bit-reversed order in a pass of their own, which can then
// take them straight from a source.
template <class C>
bool fftReordersApart(const void* memory) {
  return fft::reordersApart<PartOf<C>>(fftHeader<PartOf<C>>(memory).order);
}

// runFftScaledForward for such a plan, on the points of `source`, which go to `points` straight in
// bit-reversed order: no array holds them in natural order first.
template <class C, class Source>
void runFftScaledForwardFrom(const void* memory, Source source, C* points, PartOf<C> factor,
                             Qel8u* work) {
  const FftPlan<PartOf<C>> scaled = scaledForward(memory, factor);
  fft::bitReverseFrom(source, points, scaled.order, scaled.bitRev,
                      alignUp<Qel8u>(work, kFftAlignment));
  fft::transformReordered<Direction::kForward>(scaled, points, work);
}

}  // namespace qels
