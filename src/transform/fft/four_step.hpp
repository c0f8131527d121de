// Transforms too large for the cache. In bit-reversed order the points form a matrix: the first
// stages act within its rows, which fit the cache, and the last ones down its columns, a tile at a
// time in the work buffer.
#pragma once

#include "transform/fft/bit_reverse.hpp"
#include "transform/fft/in_cache.hpp"
#include "transform/fft/tiles.hpp"

namespace qels::fft {

// Between the rows and the columns, interleaved points stay in blocks. Split ones cannot.

template <FloatComplex Z>
QELS_INLINE Blocks<PartOf<Z>> betweenSteps(Z* points) {
  return {partsOf(points)};
}

template <class T>
QELS_INLINE Split<T*> betweenSteps(Split<T*> points) {
  return points;
}

// Returns the twiddles of the next tile.
template <Direction dir, class T>
const Planar<T>* columnPasses(Blocks<T> tile, Matrix matrix, const Planar<T>* twiddles) {
  const Count len = matrix.tileLength();
  Count span = matrix.width;
  while (4 * span < len) {
    const int radix = matrix.passRadix(span);
    twiddles = twiddlePassOfRadix<dir>(radix, tile, len, span, twiddles, kSqrtHalf<T>);
    span *= radix;
  }
  lastColumnPass<dir>(tile, span, twiddles);
  return twiddles + span / kLanes<T>;
}

// `points` are in bit-reversed order, and `dst` is their memory. Only the leaf rows are scaled, so
// every point is scaled once.
template <Direction dir, class Data, class T, class Sink>
void ownsFFTRows(const FftPlan<T>& plan, int order, int level, Out<Data> points, Sink dst,
                 T* work) {
  if (order <= Orders<T>::lastInCache) {
    return ownsFFTNoReorder<dir, Data>(plan, order, points, dst, work);
  }
  const Matrix matrix = matrixOf<T>(order);
  for (Count r = 0; r < matrix.rows; ++r) {
    const Out<Data> row = points + r * matrix.rowLength();
    ownsFFTRows<dir, Data>(plan, matrix.rowOrder, level + 1, row, betweenSteps(row), work);
  }
  const Blocks<T> tile{work};
  const Rectangle shape{matrix.rows, matrix.width, matrix.rowLength()};
  const Planar<T>* twiddles = plan.levelTwiddles[level];
  for (Count column = 0; column < matrix.rowLength(); column += matrix.width) {
    ownsFFTGatherTile<Planar<T>>(asInput(betweenSteps(points + column)), tile, shape);
    twiddles = columnPasses<dir>(tile, matrix, twiddles);
    ownsFFTScatterTile<Planar<T>>(dst + column, tile, shape);
  }
}

// From natural order. Order 16 in single precision comes here too, as a matrix of one row.
template <Direction dir, class Data, class T>
void ownsFFTLarge(const FftPlan<T>& plan, int order, In<Data> src, Out<Data> dst, T* work) {
  bitReverse(src, dst, order, plan.bitRev, work);
  ownsFFTRows<dir, Data>(plan, order, 0, dst, dst, work);
}

}  // namespace qels::fft
