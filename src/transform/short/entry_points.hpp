// The kernels as functions, and the rows that list them. Only the sources that hold a table include
// this: the kernels are slow to compile.
#pragma once

#include "transform/short/complex_kernels.hpp"
#include "transform/short/kernel_rows.hpp"
#include "transform/short/real_kernels.hpp"

namespace qels {

template <int N, Direction dir, class Data, class Scale>
QELS_INLINE void shortKernel(In<Data> src, Out<Data> dst, Scale scale) {
  if constexpr (RealData<Data>) {
    realKernel<N, dir>(src, dst, scale);
  } else {
    complexKernel<N, dir, Data>(src, dst, scale);
  }
}

template <int N, Direction dir, class Data>
[[gnu::flatten]] void ownsDFTSmall(In<Data> src, Out<Data> dst) {
  shortKernel<N, dir, Data>(src, dst, Unscaled{});
}

template <int N, Direction dir, class Data>
[[gnu::flatten]] void ownsDFTSmallScale(In<Data> src, Out<Data> dst, PartOf<Data> scale) {
  shortKernel<N, dir, Data>(src, dst, ScaledBy<PartOf<Data>>{scale});
}

// Lengths 1 and 2 are the same in both directions, and share their kernels.
template <Direction dir, class Data, int... N>
constexpr KernelRows<Data, sizeof...(N)> kernelRows() {
  return {{ownsDFTSmallScale<N, (N <= 2 ? Direction::kForward : dir), Data>...},
          {ownsDFTSmall<N, (N <= 2 ? Direction::kForward : dir), Data>...}};
}

template <Direction dir, class Data>
constexpr KernelRows<Data, kLongestShortKernel> rowsByLength() {
  return kernelRows<dir, Data, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16>();
}

template <class Data>
constinit const KernelRows<Data, kLongestShortKernel> ShortKernels<Data>::ownsDFTSmallFwdTab =
    rowsByLength<Direction::kForward, Data>();

template <class Data>
constinit const KernelRows<Data, kLongestShortKernel> ShortKernels<Data>::ownsDFTSmallInvTab =
    rowsByLength<Direction::kInverse, Data>();

}  // namespace qels
