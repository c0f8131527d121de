// The straight-line transforms of lengths 1 to 16, through their tables of entry points.
//
// Data is one of the six kinds of transform/signal.hpp; a real spectrum is in Perm order. A kernel
// checks nothing, takes arrays at any address, and may write over its source.
#pragma once

#include "transform/direction.hpp"
#include "transform/signal.hpp"

namespace qels {

inline constexpr int kLongestShortKernel = 16;

// A row of kernels that multiply their result by a factor, and a row of those that do not.
template <class Data, int Entries>
struct KernelRows {
  void (*scaled[Entries])(In<Data> src, Out<Data> dst, PartOf<Data> scale);
  void (*unscaled[Entries])(In<Data> src, Out<Data> dst);

  QELS_INLINE void run(Count entry, In<Data> src, Out<Data> dst, bool isScaled,
                       PartOf<Data> scale) const {
    return isScaled ? scaled[entry](src, dst, scale) : unscaled[entry](src, dst);
  }
};

// Entry N - 1 is the kernel of length N. The real rows serve CCS, Pack and Perm alike.
template <class Data>
struct ShortKernels {
  static const KernelRows<Data, kLongestShortKernel> ownsDFTSmallFwdTab;
  static const KernelRows<Data, kLongestShortKernel> ownsDFTSmallInvTab;
};

extern template struct ShortKernels<Qel32fc>;
extern template struct ShortKernels<Qel64fc>;
extern template struct ShortKernels<Split<Qel32f>>;
extern template struct ShortKernels<Split<Qel64f>>;
extern template struct ShortKernels<Qel32f>;
extern template struct ShortKernels<Qel64f>;

// The transform of `len` points, times `scale` if `isScaled`.
template <Direction dir, class Data>
QELS_INLINE void shortDft(Count len, In<Data> src, Out<Data> dst, bool isScaled = false,
                          PartOf<Data> scale = 1) {
  const auto& rows = dir == Direction::kForward ? ShortKernels<Data>::ownsDFTSmallFwdTab
                                                : ShortKernels<Data>::ownsDFTSmallInvTab;
  rows.run(len - 1, src, dst, isScaled, scale);
}

}  // namespace qels
