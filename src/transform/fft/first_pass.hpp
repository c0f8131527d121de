// The first pass of an in-cache transform: butterflies without twiddles, from the caller's layout
// into blocks. Each lane of a register runs a butterfly of its own, and a transposition then turns
// each lane's results into whole blocks.
#pragma once

#include "transform/fft/passes.hpp"

namespace qels::fft {

// One block of results from each lane of the form V.
template <class V>
using LaneBlocks = Values<Planar<ScalarOf<V>>, kValuesIn<V>>;

// Two interleaved radix-4 butterflies: the halves of `radix4Halves`, then the transposition wrapped
// around their last sums, whose first half does the quarter turn on the way. This fusion saves the
// separate transposition; a test holds its results to those of `radix4`.
template <Direction dir>
QELS_INLINE LaneBlocks<Vec<Qel32fc>> twoButterflies(const Values<Vec<Qel32fc>, 4>& x) {
  const auto h = radix4Halves([&](int j) { return x[j]; });
  const Vec<Qel32f> evenSum = asParts(h.evenSum);
  const Vec<Qel32f> evenDifference = asParts(h.evenDifference);
  const Vec<Qel32f> oddSum = asParts(h.oddSum);
  const Vec<Qel32f> oddDifference = asParts(h.oddDifference);
  const Planar<Qel32f> even{shuffle<0, 2, 0, 2>(evenSum, evenDifference),
                            shuffle<1, 3, 1, 3>(evenSum, evenDifference)};
  Planar<Qel32f> odd{shuffle<0, 2, 1, 3>(oddSum, oddDifference),
                     shuffle<1, 3, 0, 2>(oddSum, oddDifference)};
  Vec<Qel32f>& negated = dir == Direction::kForward ? odd.im : odd.re;
  negated = negated ^ Vec<Qel32f>{_mm_setr_ps(0.0F, 0.0F, -0.0F, -0.0F)};
  const Planar<Qel32f> low = even + odd;
  const Planar<Qel32f> high = even - odd;
  return {{{shuffle<0, 2, 0, 2>(low.re, high.re), shuffle<0, 2, 0, 2>(low.im, high.im)},
           {shuffle<1, 3, 1, 3>(low.re, high.re), shuffle<1, 3, 1, 3>(low.im, high.im)}}};
}

// Two values of one butterfly as a block, a or b turned by a quarter on the way. The turn's
// exchange of parts rides on the shuffles that pair them, and only its sign is left to set.
template <Direction dir, bool turnFirst>
QELS_INLINE Planar<Qel64f> pairedTurning(Vec<Qel64fc> a, Vec<Qel64fc> b) {
  // Bit 0 of the selector picks the lane of a, bit 1 that of b.
  constexpr int kReal = turnFirst ? 1 : 2;
  Planar<Qel64f> block{_mm_shuffle_pd(a, b, kReal), _mm_shuffle_pd(a, b, 3 - kReal)};
  Vec<Qel64f>& negated = dir == Direction::kForward ? block.im : block.re;
  negated = negated ^ Vec<Qel64f>{turnFirst ? _mm_setr_pd(-0.0, 0.0) : _mm_setr_pd(0.0, -0.0)};
  return block;
}

QELS_INLINE Planar<Qel64f> paired(Vec<Qel64fc> a, Vec<Qel64fc> b) {
  return {_mm_unpacklo_pd(a, b), _mm_unpackhi_pd(a, b)};
}

// The blocks (y0, y1) and (y2, y3) of the four-point core. A block of sums is the sum of blocks,
// so the pairing moves back to the core's halves and takes the quarter turn with it.
template <Direction dir, class Input>
QELS_INLINE Values<Planar<Qel64f>, 2> radix4Blocks(Input x) {
  const auto h = radix4Halves(x);
  const Planar<Qel64f> even = paired(h.evenSum, h.evenDifference);
  const Planar<Qel64f> odd = pairedTurning<dir, false>(h.oddSum, h.oddDifference);
  return {{even + odd, even - odd}};
}

// One interleaved butterfly of 64-bit values, block after block.
template <int Radix, Direction dir, Eighth eighth, class Input>
QELS_INLINE Values<LaneBlocks<Vec<Qel64fc>>, Radix / 2> butterfliesAsBlocks64(Input x) {
  if constexpr (Radix == 4) {
    const auto blocks = radix4Blocks<dir>(x);
    return {{{blocks[0]}, {blocks[1]}}};
  } else {
    const auto odd = oddHalf<dir, eighth>(x, kInCacheSqrtHalf<Qel64f>);
    const auto even = radix4Blocks<dir>([&](int j) { return x(2 * j); });
    const Planar<Qel64f> odd01 = paired(odd[0], odd[1]);
    const Planar<Qel64f> odd23 = pairedTurning<dir, true>(odd[2], odd[3]);
    return {{{even[0] + odd01}, {even[1] + odd23}, {even[0] - odd01}, {even[1] - odd23}}};
  }
}

// The butterflies of x(0) ... x(Radix - 1), block after block.
template <int Radix, Direction dir, Eighth eighth, class V, class Input, class T = ScalarOf<V>>
QELS_INLINE Values<LaneBlocks<V>, Radix / kLanes<T>> butterfliesAsBlocks(Input x) {
  if constexpr (std::same_as<V, Vec<Qel32fc>>) {
    return {twoButterflies<dir>(gathered<Radix>(x))};
  } else if constexpr (std::same_as<V, Vec<Qel64fc>>) {
    return butterfliesAsBlocks64<Radix, dir, eighth>(x);
  } else {
    Values<Values<V, kLanes<T>>, Radix / kLanes<T>> y;
    butterfly<Radix, dir, eighth>(
        x, [&](int k, V z) { y[k / kLanes<T>][k % kLanes<T>] = z; }, kInCacheSqrtHalf<T>);
    return gathered<Radix / kLanes<T>>([&](int block) -> LaneBlocks<V> {
      if constexpr (std::same_as<V, Vec<Qel64fc>>) {
        return {deinterleave<Qel64fc>({y[block][0], y[block][1]})};
      } else {
        return transposed<V>(y[block]);
      }
    });
  }
}

// The blocks of all the butterflies follow one another, those of lane l from place(l) on. Each
// lane's stores stay together, so that the processor can merge them.
template <class V, int PerButterfly, int Butterflies, class T, class Place>
QELS_INLINE void storeByLane(const Values<Values<LaneBlocks<V>, PerButterfly>, Butterflies>& blocks,
                             Blocks<T> dst, Place place) {
  QELS_UNROLL
  for (int l = 0; l < kValuesIn<V>; ++l) {
    QELS_UNROLL
    for (int n = 0; n < Butterflies * PerButterfly; ++n) {
      storePoints(dst + place(l), n * kLanes<T>, blocks[n / PerButterfly][n % PerButterfly][l]);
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
  const auto lanePlace = [&](int l) {
    return (kWidth == 4 ? reversedTwoBits(l) : l) * (len / kWidth);
  };

  // Entry k of the table is half of what k becomes when all the bits of an index are reversed.
  for (Count line = 0; line * run < stride; line += kPerLine) {
    const Count first = bitRev[line] / (Radix / 2);
    for (Count n = first; n < first + run; n += kWidth) {
      const auto results = gathered<kPerLine>([&](int b) {
        const In<Data> points = src + (n + b * (stride / kPerLine));
        return butterfliesAsBlocks<Radix, dir, kEighth, V>(
            [&](int j) { return inRegisters(loadPoints<V>(points, j * stride)); });
      });
      storeByLane<V>(results, dst + 2 * Count{bitRev[n]}, lanePlace);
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
          [&](int l) { return inRegisters(loadPoints<V>(src, i + l * Radix + square * kWidth)); }));
    });
    const auto results = gathered<1>([&](int) {
      return butterfliesAsBlocks<Radix, dir, Eighth::kSumFirst, V>(
          [&](int j) { return squares[slotOf<Radix>(j) / kWidth][slotOf<Radix>(j) % kWidth]; });
    });
    storeByLane<V>(results, dst + i, [](int l) { return l * Radix; });
  }
}

}  // namespace qels::fft
