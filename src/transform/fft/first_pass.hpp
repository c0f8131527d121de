// The first pass of an in-cache transform: butterflies without twiddles, from the caller's layout
// into blocks. Each lane of a register runs a butterfly of its own, and a transposition then turns
// each lane's results into whole blocks.
#pragma once

#include "transform/fft/passes.hpp"

namespace qels::fft {

// The next kLanes<T> results of each lane's butterfly, as one block a lane.

template <class T>
QELS_INLINE auto blocksByLane(const Values<Planar<T>, kLanes<T>>& results) {
  return transposed<Planar<T>>(results);
}

QELS_INLINE Values<Planar<Qel32f>, 2> blocksByLane(const Values<Vec<Qel32fc>, 4>& results) {
  auto rows = gathered<4>([&](int k) { return asParts(results[k]); });
  transpose(rows[0], rows[1], rows[2], rows[3]);
  return {{{rows[0], rows[1]}, {rows[2], rows[3]}}};
}

QELS_INLINE Values<Planar<Qel64f>, 1> blocksByLane(const Values<Vec<Qel64fc>, 2>& results) {
  return {deinterleave<Qel64fc>({results[0], results[1]})};
}

// The butterfly of x(0) ... x(Radix - 1). The results of lane l start at point place(l).
template <int Radix, Direction dir, Eighth eighth, class T, class Input, class Place>
QELS_INLINE void butterfliesIntoBlocks(Input x, Blocks<T> dst, Place place) {
  using V = decltype(x(0));
  Values<V, Radix> y;
  butterfly<Radix, dir, eighth>(
      x, [&](int k, V z) { y[k] = z; }, kInCacheSqrtHalf<T>);
  QELS_UNROLL
  for (int k = 0; k < Radix; k += kLanes<T>) {
    const auto blocks = blocksByLane(gathered<kLanes<T>>([&](int l) { return y[k + l]; }));
    QELS_UNROLL
    for (int l = 0; l < kValuesIn<V>; ++l) storePoints(dst, place(l) + k, blocks[l]);
  }
}

// From natural order: butterfly b takes the points reversed(b) + j len / Radix. Neighbouring points
// of the source thus belong to butterflies that lie far apart; a step takes a run of kRun of them.
template <int Radix, Direction dir, class Data, class T>
[[gnu::flatten, gnu::noinline]] void reorderingFirstPass(In<Data> src, Blocks<T> dst, Count len,
                                                         const Qel32s* bitRev) {
  using V = NativeForm<Data>;
  constexpr Eighth kEighth = SplitData<Data> ? Eighth::kProductFirst : Eighth::kSumFirst;
  constexpr int kRun = 4;
  constexpr int kSpread[kRun] = {0, 2, 1, 3};
  const Count stride = len / Radix;
  const Count runStride = len / kRun;
  for (Count i = 0; i < runStride; i += Radix) {
    const In<Data> run = src + static_cast<Qel32u>(*bitRev++) / (Radix / 2);
    QELS_UNROLL
    for (int first = 0; first < kRun; first += kValuesIn<V>) {
      butterfliesIntoBlocks<Radix, dir, kEighth>(
          [&](int j) { return loadPoints<V>(run, first + j * stride); }, dst + i,
          [&](int l) { return kSpread[first + l] * runStride; });
    }
  }
}

// From bit-reversed order, where a butterfly's points are neighbours. `dst` may be their memory.
template <int Radix, Direction dir, class Data, class T>
[[gnu::flatten, gnu::noinline]] void plainFirstPass(In<Data> src, Blocks<T> dst, Count len) {
  using V = NativeForm<Data>;
  constexpr int kWidth = kValuesIn<V>;
  for (Count i = 0; i < len; i += Radix * kWidth) {
    const auto squares = gathered<Radix / kWidth>([&](int square) {
      return transposed<V>(gathered<kWidth>(
          [&](int l) { return loadPoints<V>(src, i + l * Radix + square * kWidth); }));
    });
    butterfliesIntoBlocks<Radix, dir, Eighth::kSumFirst>(
        [&](int j) { return squares[slotOf<Radix>(j) / kWidth][slotOf<Radix>(j) % kWidth]; },
        dst + i, [](int l) { return l * Radix; });
  }
}

}  // namespace qels::fft
