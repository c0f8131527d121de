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

// Lane l of `results` becomes the points from place(l) on. Each lane's stores stay together, so that
// the processor can merge them.
template <class V, int N, class T, class Place>
QELS_INLINE void storeByLane(const Values<V, N>& results, Blocks<T> dst, Place place) {
  const auto blocks = gathered<N / kLanes<T>>([&](int block) {
    return blocksByLane(gathered<kLanes<T>>([&](int k) { return results[block * kLanes<T> + k]; }));
  });
  QELS_UNROLL
  for (int l = 0; l < kValuesIn<V>; ++l) {
    QELS_UNROLL
    for (int block = 0; block < N / kLanes<T>; ++block) {
      storePoints(dst + place(l), block * kLanes<T>, blocks[block][l]);
    }
  }
}

// From natural order: the butterfly of the points n + j len / Radix goes to the reversal of n. Once
// the arrays outgrow the first cache, both sides had better move whole lines. So the source is read
// in runs, and a step takes as many butterflies as fill a line of the destination.
template <int Radix, Direction dir, class Data, class T>
[[gnu::flatten, gnu::noinline]] void reorderingFirstPass(In<Data> src, Blocks<T> dst, Count len,
                                                         const Qel32s* bitRev) {
  using V = NativeForm<Data>;
  constexpr Eighth kEighth = SplitData<Data> ? Eighth::kProductFirst : Eighth::kSumFirst;
  constexpr int kWidth = kValuesIn<V>;
  constexpr int kPerLine = std::max<int>(1, kLineBytes / bytesOf<ComplexOf<T>>(Radix));
  constexpr Count kLongestRun = 16;
  const Count stride = len / Radix;
  const Count run = std::min(stride / kPerLine, kLongestRun);
  const auto lanePlace = [&](int l) { return (kWidth == 4 ? reversedTwoBits(l) : l) * (len / kWidth); };

  for (Count line = 0; line * run < stride; line += kPerLine) {
    const Count first = bitRev[line] / (Radix / 2);
    for (Count n = first; n < first + run; n += kWidth) {
      Values<V, kPerLine * Radix> results;
      QELS_UNROLL
      for (int b = 0; b < kPerLine; ++b) {
        const In<Data> points = src + (n + b * (stride / kPerLine));
        butterfly<Radix, dir, kEighth>(
            [&](int j) { return inRegisters(loadPoints<V>(points, j * stride)); },
            [&](int k, V z) { results[b * Radix + k] = z; }, kInCacheSqrtHalf<T>);
      }
      storeByLane(results, dst + 2 * Count{bitRev[n]}, lanePlace);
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
      return transposed<V>(gathered<kWidth>([&](int l) {
        return inRegisters(loadPoints<V>(src, i + l * Radix + square * kWidth));
      }));
    });
    Values<V, Radix> results;
    butterfly<Radix, dir, Eighth::kSumFirst>(
        [&](int j) { return squares[slotOf<Radix>(j) / kWidth][slotOf<Radix>(j) % kWidth]; },
        [&](int k, V z) { results[k] = z; }, kInCacheSqrtHalf<T>);
    storeByLane(results, dst + i, [](int l) { return l * Radix; });
  }
}

}  // namespace qels::fft
