// One stage of the complex engine. In each of its groups of r rows and m columns,
//   y[q][k] = the sum over j of x[j][k] w^(j k) exp(-2 pi i j q / r),   w = exp(-2 pi i / (r m)),
// with both roots conjugated in the inverse. A step reads its columns before it writes them, so the
// destination may be the work data; the last stage gives it the caller's array or arrays instead.
#pragma once

#include "transform/dft/access.hpp"
#include "transform/dft/mixed/any_radix.hpp"
#include "transform/dft/mixed/twiddle_layout.hpp"

namespace qels {

template <Direction dir, class Radix, FloatComplex C, class Sink>
QELS_INLINE void joinBlocks(Radix radix, Count columns, const C* twiddles, const C* work,
                            Sink dst) {
  using T = PartOf<C>;
  const T* factors = partsOf(twiddles);
  for (const C* const end = work + columns; work != end; work += kLanes<T>) {
    butterfly<dir>(
        radix,
        [&](Count row) {
          const Planar<T> z = loadBlock(work, row * columns);
          if (row == 0) return z;
          const T* factor = factors + (row - 1) * 2 * kLanes<T>;
          return twiddled<dir>(z, Split{loadAligned(factor), loadAligned(factor + kLanes<T>)});
        },
        [&](Count row, Planar<T> z) { storePoints(dst, row * columns, z); });
    factors += (radix.size() - 1) * 2 * kLanes<T>;
    dst = dst + kLanes<T>;
  }
}

// Radix 2, which no plan of today holds a stage of, comes among the large radices, so that the
// dispatch of the others stays as short as it was.
template <class Radix>
QELS_INLINE bool isTwo(Radix radix) {
  if constexpr (requires { radix.prime; }) {
    return radix.prime == 2;
  } else {
    return false;
  }
}

// An inner stage on blocks. It knows that it works in place, which spares a set of pointers.
template <Direction dir, class Radix, class T>
[[gnu::noinline, gnu::flatten]] void blockedPass(Radix radix, const QelsDFTStageRec<T>& stage,
                                                 ComplexOf<T>* work) {
  if (isTwo(radix)) return blockedPass<dir>(FixedRadix<2>{}, stage, work);
  const Count columns = stage.remLen;
  const ComplexOf<T>* twiddles = stage.twiddles;
  for (Count left = stage.count; left > 0; --left, work += radix.size() * columns) {
    joinBlocks<dir>(radix, columns, twiddles, work, asBlocks(work));
  }
}

template <Direction dir, class Radix, class T, class Sink>
[[gnu::noinline, gnu::flatten]] void lastBlockedPass(Radix radix, const QelsDFTStageRec<T>& stage,
                                                     const ComplexOf<T>* work, Sink dst) {
  if (isTwo(radix)) return lastBlockedPass<dir>(FixedRadix<2>{}, stage, work, dst);
  joinBlocks<dir>(radix, stage.remLen, stage.twiddles, work, dst);
}

// Width columns of interleaved data; `factors` is a table's step, or nullptr for none.
template <Direction dir, int Width, class Radix, FloatComplex C, class Factors, class Sink>
QELS_INLINE void joinColumns(Radix radix, Count columns, Factors factors, const C* work, Sink dst) {
  butterfly<dir>(
      radix,
      [&](Count row) {
        const Vec<C> z = loadColumns<Width>(work + row * columns);
        if constexpr (std::is_pointer_v<Factors>) {
          if (row != 0) return twiddled<dir>(z, loadAligned(factors + (row - 1) * kLanes<C>));
        }
        return z;
      },
      [&](Count row, Vec<C> z) { storeColumns<Width>(dst + row * columns, z); });
}

// One interleaved column of single precision under a large radix: rows t and r - t share a
// register, and each folded pair takes one, so the pairs of the column fit the room that the work
// buffer lends. `factors` is the column's first factor, or nullptr for none.
template <Direction dir, class Factors, class Sink>
QELS_INLINE void joinColumn(TabledRadix<Qel32f> radix, Count columns, Factors factors,
                            const Qel32fc* work, Sink dst) {
  const Count r = radix.prime;
  auto* const pairs = static_cast<FoldedPoint*>(radix.scratch);
  const Vec<Qel32fc> centre = loadPoint(work, 0);
  Vec<Qel32fc> total = centre;
  for (Count t = 1; t <= r / 2; ++t) {
    Vec<Qel32fc> rows = gather(work, t * columns, (r - t) * columns);
    if constexpr (std::is_pointer_v<Factors>) {
      rows = twiddled<dir>(rows, gather(factors, (t - 1) * 2, (r - t - 1) * 2));
    }
    const auto pair = folded(rows, reversed(rows));
    pairs[t - 1] = packed(pair);
    total = total + pair.sum;
  }
  storeColumns<1>(dst, total);
  const FoldedPoint start = packed(Folded<Vec<Qel32fc>>{centre, {}});
  for (Count q = 1; q <= r / 2; ++q) {
    const auto sums =
        unpacked(symmetricSums<Summation::kAlternating>(start, pairs, r, radix.table, q));
    storeColumns<1>(dst + q * columns, sums.sum - rotated<dir>(sums.difference));
    storeColumns<1>(dst + (r - q) * columns, sums.sum + rotated<dir>(sums.difference));
  }
}

// A column that goes alone: under a large radix in single precision, as the column it is.
template <Direction dir, class Radix, class Factors, FloatComplex C, class Sink>
QELS_INLINE void joinLoneColumn(Radix radix, Count columns, Factors factors, const C* work,
                                Sink dst) {
  if constexpr (std::same_as<Radix, TabledRadix<Qel32f>>) {
    joinColumn<dir>(radix, columns, factors, work, dst);
  } else {
    joinColumns<dir, 1>(radix, columns, factors, work, dst);
  }
}

template <Direction dir, class Radix, class T, class Sink>
[[gnu::noinline, gnu::flatten]] void interleavedPass(Radix radix, const QelsDFTStageRec<T>& stage,
                                                     const ComplexOf<T>* work, Sink dst) {
  constexpr int kWidth = kLanes<ComplexOf<T>>;
  const Count columns = stage.remLen;
  const Count first = firstTwiddledColumn(radix.size(), columns);
  const ComplexOf<T>* twiddles = stage.twiddles;
  for (Count left = stage.count; left > 0; --left) {
    if (first == 1) joinLoneColumn<dir>(radix, columns, nullptr, work, dst);
    const ComplexOf<T>* factors = twiddles;
    Count k = first;
    for (; k <= columns - kWidth; k += kWidth, factors += (radix.size() - 1) * kWidth) {
      joinColumns<dir, kWidth>(radix, columns, factors, work + k, dst + k);
    }
    if constexpr (std::same_as<Radix, TabledRadix<Qel32f>>) {
      if (k < columns) joinLoneColumn<dir>(radix, columns, factors, work + k, dst + k);
    }
    work += radix.size() * columns;
    dst = dst + radix.size() * columns;
  }
}

// Every column of a large radix on interleaved single precision alone, which needs no more room
// for its pairs than the work buffer lends. The pass above takes two columns a step where it can,
// which is faster, and keeps their pairs on the stack; both give the same bits.
template <Direction dir, class Sink>
[[gnu::noinline, gnu::flatten]] void columnByColumnPass(TabledRadix<Qel32f> radix,
                                                        const QelsDFTStageRec<Qel32f>& stage,
                                                        const Qel32fc* work, Sink dst) {
  constexpr int kWidth = kLanes<Qel32fc>;
  const Count columns = stage.remLen;
  const Count stepFactors = (radix.size() - 1) * kWidth;
  for (Count left = stage.count; left > 0; --left) {
    joinColumn<dir>(radix, columns, nullptr, work, dst);
    for (Count k = 1; k < columns; ++k) {
      const Qel32fc* factors = stage.twiddles + (k - 1) / kWidth * stepFactors + (k - 1) % kWidth;
      joinColumn<dir>(radix, columns, factors, work + k, dst + k);
    }
    work += radix.size() * columns;
    dst = dst + radix.size() * columns;
  }
}

}  // namespace qels
