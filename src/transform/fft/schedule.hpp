// Which method an order takes, the radices of its passes, and the geometry of the four-step method.
// The table builders and the kernels both follow these, so they cannot fall out of step.
#pragma once

#include <algorithm>

#include "simd/vec.hpp"

namespace qels::fft {

constexpr Count lengthOf(int order) { return Count{1} << order; }

constexpr int orderOf(Count len) { return std::countr_zero(static_cast<Qel64u>(len)); }

// The low `bits` bits of k, in reverse order.
constexpr int reversedBits(int k, int bits) {
  int result = 0;
  for (int bit = 0; bit < bits; ++bit) result |= (k >> bit & 1) << (bits - 1 - bit);
  return result;
}

constexpr int reversedTwoBits(int k) { return (k & 1) << 1 | k >> 1; }

// The orders at which the method changes.
template <class T>
struct Orders {
  static constexpr bool kSingle = sizeof(T) == 4;

  static constexpr int lastStraight = 5;                  // one straight-line kernel
  static constexpr int lastFused = kSingle ? 15 : 14;     // the first pass also reorders
  static constexpr int lastInCache = kSingle ? 16 : 14;   // above this, four steps
  static constexpr int lastGathered = kSingle ? 17 : 16;  // then: copy, and reorder in place
  static constexpr int firstTiled = kSingle ? 20 : 19;    // reordered tile by tile
  static constexpr int highest = kSingle ? 28 : 27;       // 2^31 bytes

  // Orders of the real length.
  static constexpr int lastStraightReal = kSingle ? 4 : 5;
  static constexpr int firstTwoLevel = kSingle ? 19 : 18;  // each factor is a product of two
};

// The fine part of a two-level table of real factors has this many.
template <class T>
inline constexpr Count kFineFactors = 256 * kLanes<T>;

// The radix of the pass that starts an in-cache transform. It needs no twiddles.
template <class T>
constexpr int firstRadix(int order) {
  return Orders<T>::kSingle || order == 6 ? 4 : 8;
}

// The first radix of every order from 7 on.
template <class T>
inline constexpr int kUsualFirstRadix = firstRadix<T>(Orders<T>::lastInCache);

// The radix of the in-cache pass that joins transforms of `span` points. Radix 8 takes three bits
// a pass and radix 4 two, so a plan of more radix-8 passes makes fewer trips through the data. In
// single precision the pass after the 4-point first pass is radix 8 only at orders 7, 10, 11, 13
// and 14; the other orders take radix 4 there. This plan is fixed, not tuned: the radices set the
// order of operations, so every single-precision result's last bits depend on it, and the twiddle
// tables are laid out pass by pass to match.
template <class T>
constexpr int passRadix(int order, Count span) {
  const int left = order - orderOf(span);
  if (Orders<T>::kSingle && span == 4) {
    return order == 7 || order == 10 || order == 11 || order == 13 || order == 14 ? 8 : 4;
  }
  return left == 2 || left == 4 ? 4 : 8;
}

// A large transform is a matrix. Each row is transformed by itself; the remaining stages run down
// the columns, on a tile of all rows by `width` columns at a time.
struct Matrix {
  int rowOrder;
  Count rows, width;

  constexpr Count rowLength() const { return lengthOf(rowOrder); }
  constexpr Count tileLength() const { return rows * width; }

  // The radix of the column pass whose inputs lie `span` apart in the tile. The last one is 4.
  constexpr int passRadix(Count span) const {
    const int left = orderOf(tileLength()) - orderOf(span);
    return left == 2 || left == 4 || left == 6 ? 4 : 8;
  }
};

template <class T>
constexpr Matrix matrixOf(int order) {
  // From the first large order on; the last entry serves all that follow.
  struct Shape {
    int columnOrder, tileOrder;
  };
  constexpr int kEntries = 7;
  constexpr Shape kSingle[kEntries] = {{4, 9},  {4, 10}, {4, 10}, {4, 10},
                                       {6, 13}, {8, 15}, {8, 15}};
  constexpr Shape kDouble[kEntries] = {{4, 8},  {4, 10}, {4, 10}, {4, 10},
                                       {6, 13}, {6, 13}, {8, 14}};
  const int entry = std::min(order - Orders<T>::lastInCache - 1, kEntries - 1);
  const Shape shape = Orders<T>::kSingle ? kSingle[entry] : kDouble[entry];
  return {order - shape.columnOrder, lengthOf(shape.columnOrder),
          lengthOf(shape.tileOrder - shape.columnOrder)};
}

// Rows that are large themselves make a second level. No accepted order needs a third.
inline constexpr int kMaxLevels = 2;

// The order of the rows that the in-cache passes transform.
template <class T>
constexpr int leafOrder(int order) {
  return order <= Orders<T>::lastInCache ? order : leafOrder<T>(matrixOf<T>(order).rowOrder);
}

// The largest arrays are reordered in square tiles of this side.
inline constexpr int kTileSideOrder = 6;
inline constexpr Count kTileSide = lengthOf(kTileSideOrder);
inline constexpr Count kTileLength = kTileSide * kTileSide;

}  // namespace qels::fft
