// Complex transforms that fit the cache: a first pass into blocks, twiddle passes in place, and a
// last pass to the destination.
#pragma once

#include "transform/fft/first_pass.hpp"
#include "transform/fft/plan.hpp"

namespace qels::fft {

// Interleaved data is transformed in its destination when that is free and aligned.
template <class T, class Destination>
QELS_INLINE Blocks<T> workArea(Destination dst, bool isFree, T* work) {
  if constexpr (std::is_pointer_v<Destination>) {
    if (isFree && bytesToBoundary(dst, kRegisterBytes) == 0) return {partsOf(dst)};
  }
  return {work};
}

template <Direction dir, class T, class Sink>
QELS_INLINE void lastPassOfRadix(int radix, Blocks<T> data, Sink dst, Count span,
                                 const Planar<T>* twiddles) {
  if (radix == 8) return lastPass<8, dir>(data, dst, span, twiddles);
  lastPass<4, dir>(data, dst, span, twiddles);
}

// Every pass after the first, and the plan's scale.
template <Direction dir, class T, class Sink>
QELS_INLINE void laterPasses(const FftPlan<T>& plan, int order, Blocks<T> data, Sink dst) {
  const Count len = lengthOf(order);
  const Planar<T>* twiddles = plan.twiddles;
  Count span = firstRadix<T>(order);
  int radix = passRadix<T>(order, span);
  while (radix * span < len) {
    twiddles = twiddlePassOfRadix<dir>(radix, data, len, span, twiddles, kInCacheSqrtHalf<T>);
    span *= radix;
    radix = passRadix<T>(order, span);
  }
  if (plan.template isScaled<dir>()) {
    lastPassOfRadix<dir>(radix, data, ScaledInto<Sink, T>{dst, plan.scale}, span, twiddles);
  } else {
    lastPassOfRadix<dir>(radix, data, dst, span, twiddles);
  }
}

// From natural order. The arrays are the same or do not overlap.
template <Direction dir, class Data, class T>
void ownsFFTInCache(const FftPlan<T>& plan, int order, In<Data> src, Out<Data> dst, T* work) {
  Blocks<T> data{work};
  if constexpr (!SplitData<Data>) data = workArea(dst, src != dst, work);
  if (firstRadix<T>(order) == 4) {
    reorderingFirstPass<4, dir, Data>(src, data, lengthOf(order), plan.bitRev);
  } else if constexpr (!Orders<T>::kSingle) {
    reorderingFirstPass<8, dir, Data>(src, data, lengthOf(order), plan.bitRev);
  }
  laterPasses<dir>(plan, order, data, dst);
}

// From bit-reversed order, for orders from 7 on. `dst` is the memory of `points`, in their layout
// or as Blocks.
template <Direction dir, class Data, class T, class Sink>
void ownsFFTNoReorder(const FftPlan<T>& plan, int order, Out<Data> points, Sink dst, T* work) {
  const Blocks<T> data = workArea(points, true, work);
  plainFirstPass<kUsualFirstRadix<T>, dir, Data>(asInput(points), data, lengthOf(order));
  laterPasses<dir>(plan, order, data, dst);
}

}  // namespace qels::fft
