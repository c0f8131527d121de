// The complex FFT of any order, unchecked.
#pragma once

#include "transform/fft/plan.hpp"
#include "transform/short/kernel_rows.hpp"

namespace qels::fft {

// Entry n is the straight-line kernel of order n.
template <class Data>
struct StraightKernels {
  static constexpr int kEntries = 1 + (RealData<Data> ? Orders<PartOf<Data>>::lastStraightReal
                                                      : Orders<PartOf<Data>>::lastStraight);
  static const KernelRows<Data, kEntries> forward, inverse;
};

extern template struct StraightKernels<Qel32fc>;
extern template struct StraightKernels<Qel64fc>;
extern template struct StraightKernels<Split<Qel32f>>;
extern template struct StraightKernels<Split<Qel64f>>;
extern template struct StraightKernels<Qel32f>;
extern template struct StraightKernels<Qel64f>;

template <Direction dir, class Data, class T>
QELS_INLINE void transformStraight(const FftPlan<T>& plan, int order, In<Data> src, Out<Data> dst) {
  const auto& rows =
      dir == Direction::kForward ? StraightKernels<Data>::forward : StraightKernels<Data>::inverse;
  rows.run(order, src, dst, plan.template isScaled<dir>(), plan.scale);
}

template <Direction dir, class Data>
void transformInPasses(const FftPlan<PartOf<Data>>& plan, int order, In<Data> src, Out<Data> dst,
                       Qel8u* buffer);

// Whether an order puts its points in bit-reversed order in a pass of its own, before the first
// butterflies, rather than in its first pass.
template <class T>
constexpr bool reordersApart(int order) {
  return order > Orders<T>::lastFused;
}

// For such an order: the transform of the plan's order on points that are in bit-reversed order
// already, in place, with the plan's scale.
template <Direction dir, FloatComplex C>
void transformReordered(const FftPlan<PartOf<C>>& plan, C* points, Qel8u* buffer);

// With the plan's scale. `order` is that of the plan's complex tables.
template <Direction dir, class Data, class T>
QELS_INLINE void transformComplex(const FftPlan<T>& plan, int order, In<Data> src, Out<Data> dst,
                                  Qel8u* buffer) {
  if (order <= Orders<T>::lastStraight) return transformStraight<dir, Data>(plan, order, src, dst);
  transformInPasses<dir, Data>(plan, order, src, dst, buffer);
}

}  // namespace qels::fft
