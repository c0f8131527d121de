// The element-wise walk: dst[i] = op(src[i]...), a vector at a time.
//
// A kernel says what happens to one vector. The walk owns the rest: the lead-in to an aligned
// destination, the unrolled blocks, streaming stores with their fence, and the tail. Lead-in and
// tail go through the same operation by partial loads and stores, so there is no scalar twin.
//
// A step covers as many elements as one register of the narrowest operand holds; wider operands
// come and go as several registers (16s to 32f: Vec<Qel16s> in, Vec<Qel32f, 8> out). Every step
// loads before it stores, and steps ascend, so the destination may start where a source of the same
// or a wider type does.
#pragma once

#include <algorithm>

#include "simd/operands.hpp"

namespace qels {

inline constexpr Count kNeverStream = kHighest<Count>;

struct Walk {
  int blockBytes = 64;              // of the narrowest operand, in one turn of the main loop
  Count streamFrom = kNeverStream;  // the length, in elements, from which stores pass the caches
  int minLanes = 1;                 // a longer step, for an operation that narrows on its way
};

namespace detail {

// Shorter arrays are done before an aligned destination has paid for its lead-in.
inline constexpr int kStepsWorthAligning = 16;

template <Walk walk, class Op, class Dst, class... Src>
QELS_INLINE void transformOperands(Op& op, Dst dst, Count len, Src... src) {
  constexpr int kStep = std::max({walk.minLanes, Dst::lanes, Src::lanes...});
  constexpr int kUnroll = std::max(1, walk.blockBytes / kRegisterBytes);
  constexpr int kBlock = kUnroll * kStep;

  Count i = 0;
  if (len >= kStepsWorthAligning * kStep && (i = dst.leadIn()) != 0) [[unlikely]] {
    dst.storePartial(0, op(src.template loadPartial<kStep>(0, i)...), i);
  }
  if constexpr (walk.streamFrom != kNeverStream) {
    if (len >= walk.streamFrom && dst.isAligned(i)) {
      for (; i <= len - kStep; i += kStep) {
        dst.storeStreaming(i, op(src.template load<kStep>(i)...));
      }
      _mm_sfence();
    }
  }
  if constexpr (kUnroll > 1) {
    for (; i <= len - kBlock; i += kBlock) {
#pragma GCC unroll 16
      for (int k = 0; k < kBlock; k += kStep) {
        dst.store(i + k, op(src.template load<kStep>(i + k)...));
      }
    }
  }
#pragma GCC unroll 1
  for (; i <= len - kStep; i += kStep) dst.store(i, op(src.template load<kStep>(i)...));
  if (kStep > 1 && i < len) {
    dst.storePartial(i, op(src.template loadPartial<kStep>(i, len - i)...), len - i);
  }
}

}  // namespace detail

// Everything that `op` calls is inlined into the loop; mark a rare path QELS_COLD to keep it out.
template <Walk walk = Walk{}, class Op, class Dst, class... Src>
[[gnu::flatten]] inline void transform(Op op, Dst dst, Count len, Src... src) {
  detail::transformOperands<walk>(op, asOperand(dst), len, asOperand(src)...);
}

}  // namespace qels
