// The first pass: the shortest transforms, gathered from the caller's source in digit-reversed
// order and written one behind the other as the work data. A register of floats carries two
// transforms, a register of doubles one.
#pragma once

#include "transform/dft/access.hpp"
#include "transform/dft/mixed/any_radix.hpp"
#include "transform/dft/mixed/gather_order.hpp"
#include "transform/dft/mixed/twiddle_layout.hpp"

namespace qels {

// Consecutive outputs of the transforms in a register become one block of each.
QELS_INLINE Values<Planar<Qel32f>, 2> blocksOf(const Vec<Qel32fc>* y) {
  auto rows = gathered<4>([&](int q) { return asParts(y[q]); });
  transpose(rows[0], rows[1], rows[2], rows[3]);
  return {{{rows[0], rows[1]}, {rows[2], rows[3]}}};
}

QELS_INLINE Values<Planar<Qel64f>, 1> blocksOf(const Vec<Qel64fc>* y) {
  return {deinterleave(Vec<Qel64fc, 2>{y[0], y[1]})};
}

template <class T, class Radix>
inline constexpr bool kFillsBlocks = false;
template <class T, int R>
inline constexpr bool kFillsBlocks<T, FixedRadix<R>> = isBlocked<T>(R);

// The transform that starts at src[first] goes to work[0], and the one beside it in the register,
// from src[second], to work[gap]. Their inputs lie `step` apart.
template <Direction dir, class Radix, class Source, FloatComplex C>
QELS_INLINE void transformSideBySide(Radix radix, Source src, Count first, Count second, Count step,
                                     C* work, Count gap) {
  using T = PartOf<C>;
  // From each transform's start, so that each input's address is a multiple of the step.
  const Source starts[] = {src + first, src + second};
  const auto x = [&](Count j) { return gatherFrom(starts[0] + j * step, starts[1] + j * step); };
  if constexpr (kFillsBlocks<T, Radix>) {
    constexpr int kRadix = Radix::size();
    Values<Vec<C>, kRadix> y;
    butterfly<dir>(radix, x, [&](int q, Vec<C> z) { y[q] = z; });
    QELS_UNROLL
    for (int q = 0; q < kRadix; q += kLanes<T>) {
      const auto blocks = blocksOf(&y[q]);
      QELS_UNROLL
      for (int i = 0; i < kLanes<C>; ++i) storePoints(asBlocks(work), i * gap + q, blocks[i]);
    }
  } else {
    butterfly<dir>(radix, x, [&](Count q, Vec<C> z) { scatter(work + q, 0, gap, z); });
  }
}

// Rows row and row + 1 of the transform at src, side by side: its inputs j Rows + row, j < 4.
template <int Rows, class Source>
QELS_INLINE Values<Vec<Qel32fc>, 4> rowPair(Source src, Count step, int row) {
  return gathered<4>([&](int j) { return gather(src + (j * Rows + row) * step, 0, step); });
}

// One transform of 4 Rows points that fills registers of floats by itself: four-point transforms of
// its Rows decimations, each of which makes a block, then a twiddle stage on those blocks. Its
// first two rows are given, and `between` runs once they are all read.
template <Direction dir, int Rows, class Source, class Between>
QELS_INLINE void transformByFours(Values<Vec<Qel32fc>, 4> head, Source src, Count step,
                                  Qel32fc* work, Between between) {
  Values<Planar<Qel32f>, Rows> rows;
  QELS_UNROLL
  for (int row = 0; row < Rows; row += 2) {
    const auto x = row == 0 ? head : rowPair<Rows>(src, step, row);
    if (row + 2 == Rows) between();
    const auto y = dft<4, dir>(x);
    const auto blocks = blocksOf(y.at);
    rows[row] = row == 0 ? blocks[0] : timesRoots<4 * Rows, dir>(blocks[0], 0, row);
    rows[row + 1] = timesRoots<4 * Rows, dir>(blocks[1], 0, row + 1);
  }
  const auto y = dft<Rows, dir>(rows);
  QELS_UNROLL
  for (int q = 0; q < Rows; ++q) storePoints(asBlocks(work), 4 * q, y[q]);
}

template <Direction dir, int Rows, class Source>
QELS_INLINE void transformByFours(Source src, Count step, Qel32fc* work) {
  transformByFours<dir, Rows>(rowPair<Rows>(src, step, 0), src, step, work, [] {});
}

// Each transform's first rows are read while the one before is still at work, so that its loads
// meet no wait, and the compiler interleaves the rest of the two.
template <Direction dir, int Rows, class Source>
[[gnu::noinline, gnu::flatten, QELS_SCHEDULED]] void firstPassByFours(const MixedPlan<Qel32f>& plan,
                                                                      Source src, Qel32fc* work) {
  GatherOrder order(plan);
  const Count step = order.step();
  Source start = src + order.next();
  auto head = rowPair<Rows>(start, step, 0);
  for (Count left = order.transforms(); left > 0; --left, work += 4 * Rows) {
    const Source current = start;
    transformByFours<dir, Rows>(head, current, step, work, [&] {
      if (left > 1) {
        start = src + order.next();
        head = rowPair<Rows>(start, step, 0);
      }
    });
  }
}

template <Direction dir, class Radix, class Source, FloatComplex C>
[[gnu::noinline, gnu::flatten]] void firstPassSideBySide(Radix radix,
                                                         const MixedPlan<PartOf<C>>& plan,
                                                         Source src, C* work) {
  GatherOrder order(plan);
  const Count step = order.step();
  Count left = order.transforms();
  for (; left >= kLanes<C>; left -= kLanes<C>, work += kLanes<C> * radix.size()) {
    const Count first = order.next();
    const Count second = kLanes<C> == 2 ? order.next() : first;
    transformSideBySide<dir>(radix, src, first, second, step, work, radix.size());
  }
  // An odd transform at the end fills both lanes, and is stored twice.
  if (left != 0) {
    const Count last = order.next();
    transformSideBySide<dir>(radix, src, last, last, step, work, 0);
  }
}

// The two forms of radix 8 round differently, so it matters which transform gets which: pairs never
// cross a group, and one that is left over goes by fours.
template <Direction dir>
[[gnu::noinline, gnu::flatten, QELS_SCHEDULED]] void firstPassOfEights(
    const MixedPlan<Qel32f>& plan, const Qel32fc* src, Qel32fc* work) {
  const GatherOrder order(plan);
  constexpr FixedRadix<8> kRadix;
  for (Count group = 0; group < order.groups; ++group) {
    const Qel32fc* start = src + order.perm[group];
    Count left = order.perGroup;
    for (; left > 1; left -= 2, start += 2 * order.stride, work += 2 * kRadix.size()) {
      transformSideBySide<dir>(kRadix, start, 0, order.stride, order.step(), work, kRadix.size());
    }
    if (left == 1) {
      transformByFours<dir, 2>(start, order.step(), work);
      work += kRadix.size();
    }
  }
}

template <Direction dir, class Radix, class Source, FloatComplex C>
QELS_INLINE void firstPass(Radix radix, const MixedPlan<PartOf<C>>& plan, Source src, C* work) {
  constexpr bool kIsSingle = std::same_as<C, Qel32fc>;
  constexpr bool kIsEight = std::same_as<Radix, FixedRadix<8>>;
  if constexpr (kIsSingle && kIsEight && std::is_pointer_v<Source>) {
    firstPassOfEights<dir>(plan, src, work);
  } else if constexpr (kIsSingle && (kIsEight || std::same_as<Radix, FixedRadix<16>>)) {
    firstPassByFours<dir, Radix::size() / 4>(plan, src, work);
  } else {
    firstPassSideBySide<dir>(radix, plan, src, work);
  }
}

}  // namespace qels
