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

// Asks for the sources' cache lines ahead of the loads, in the blocks and the streaming loop.
struct Prefetch {
  int bytesAhead = 0;  // 0: no hints
  // The elements left behind the lead-in from which they are given.
  Count from = 0;
  int sources = 1;             // how many of the sources, counted from the first
  bool nonTemporal = false;    // for data that is read once and should not displace other lines
  bool alignedArrays = false;  // only where the destination and every source are aligned too
};

struct Walk {
  int blockBytes = kLineBytes;  // of the narrowest operand, in one block of the main loop
  // The elements left behind the lead-in from which stores pass the caches.
  Count streamFrom = kNeverStream;
  int minLanes = 1;                      // a longer step, for an operation that narrows on its way
  int alignedSources = 0;                // how many source arrays must be aligned too, to stream
  int sourceAlignment = kRegisterBytes;  // in bytes, for those sources
  Prefetch prefetch = {};
  // Bytes in one turn of the main loop, a whole block when 0: some blocks run faster a register a
  // turn than unrolled.
  int turnBytes = 0;
  // Whether a turn loads all it needs before it stores, for a destination that is a source too:
  // a load that follows a store to the same array waits longer to start.
  bool loadsFirst = false;
};

// A streaming threshold of more than `blocks` blocks of `elements` each.
constexpr Count moreThanBlocks(Count blocks, Count elements) { return (blocks + 1) * elements; }

// Blocks shorter than a cache line, for operations that have enough to do with fewer registers.
inline constexpr Walk kTwoRegisters{.blockBytes = 2 * kRegisterBytes};
inline constexpr Walk kOneRegister{.blockBytes = kRegisterBytes};

namespace detail {

// Shorter arrays are done before an aligned destination has paid for its lead-in.
inline constexpr int kStepsWorthAligning = 16;

template <class Src>
QELS_INLINE bool isAlignedArray(Src src, Count i, int bytes = kRegisterBytes) {
  if constexpr (requires { src.isAligned(i, bytes); }) return src.isAligned(i, bytes);
  return false;
}

template <Walk walk, int Position = 0, class Src, class... More>
QELS_INLINE void prefetchAhead(Count i, Src src, More... more) {
  src.template prefetch<walk.prefetch.bytesAhead, walk.prefetch.nonTemporal ? 0 : 3>(i);
  if constexpr (Position + 1 < walk.prefetch.sources) prefetchAhead<walk, Position + 1>(i, more...);
}

template <int Block, int Step, bool LoadsFirst = false, class Op, class Dst, class... Src>
QELS_INLINE void transformBlock(Op& op, Dst dst, Count i, Src... src) {
  if constexpr (LoadsFirst) {
    decltype(op(src.template load<Step>(i)...)) results[Block / Step];
#pragma GCC unroll 16
    for (int k = 0; k < Block; k += Step) results[k / Step] = op(src.template load<Step>(i + k)...);
#pragma GCC unroll 16
    for (int k = 0; k < Block; k += Step) dst.store(i + k, results[k / Step]);
  } else {
#pragma GCC unroll 16
    for (int k = 0; k < Block; k += Step) dst.store(i + k, op(src.template load<Step>(i + k)...));
  }
}

template <Walk walk, class Op, class Dst, class... Src>
QELS_INLINE void transformOperands(Op& op, Dst dst, Count len, Src... src) {
  constexpr int kStep = std::max({walk.minLanes, Dst::lanes, Src::lanes...});
  constexpr int kUnroll =
      std::max(1, (walk.turnBytes != 0 ? walk.turnBytes : walk.blockBytes) / kRegisterBytes);
  constexpr int kBlock = kUnroll * kStep;
  constexpr bool kPrefetches = walk.prefetch.bytesAhead != 0;
  // Copies of the walk's fields: clang 14 fails to compile some of them read in place.
  constexpr int kSourceAlignment = walk.sourceAlignment;
  constexpr bool kAlignedArrays = walk.prefetch.alignedArrays;
  constexpr Count kPrefetchFrom = walk.prefetch.from;

  Count i = 0;
  if (len >= kStepsWorthAligning * kStep && (i = dst.leadIn()) != 0) [[unlikely]] {
    dst.storePartial(0, op(src.template loadPartial<kStep>(0, i)...), i);
  }
  if constexpr (walk.streamFrom != kNeverStream) {
    if (len - i >= walk.streamFrom && dst.isAligned(i) &&
        (0 + ... + isAlignedArray(src, i, kSourceAlignment)) >= walk.alignedSources) {
      for (; i <= len - kStep; i += kStep) {
        if constexpr (kPrefetches) prefetchAhead<walk>(i, src...);
        dst.storeStreaming(i, op(src.template load<kStep>(i)...));
      }
      _mm_sfence();
    }
  }
  if constexpr (kPrefetches && walk.prefetch.from < walk.streamFrom) {
    if (len - i >= kPrefetchFrom &&
        (!kAlignedArrays || (dst.isAligned(i) && (... && isAlignedArray(src, i))))) {
      for (; i <= len - kBlock; i += kBlock) {
        prefetchAhead<walk>(i, src...);
        transformBlock<kBlock, kStep>(op, dst, i, src...);
      }
    }
  }
  if constexpr (kUnroll > 1) {
    for (; i <= len - kBlock; i += kBlock) {
      transformBlock<kBlock, kStep, walk.loadsFirst>(op, dst, i, src...);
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
