// Moving a rectangle between its rows in an array and a tile, where they follow without gaps.
#pragma once

#include "transform/fft/blocks.hpp"

namespace qels::fft {

// In elements. A row is a multiple of a cache line long.
struct Rectangle {
  Count rows, columns, pitch;
};

// Moves the Vs of a rectangle; the two layouts may differ.
template <class V, class Source, class Sink>
QELS_INLINE void moveRows(Source src, Count srcPitch, Sink dst, Count dstPitch, Rectangle shape) {
  constexpr int kPerLine = kLineBytes / sizeof(V);
  for (Count row = 0; row < shape.rows; ++row, src = src + srcPitch, dst = dst + dstPitch) {
    for (Count i = 0; i < shape.columns; i += kPerLine * kValuesIn<V>) {
      const auto line =
          gathered<kPerLine>([&](int n) { return loadPoints<V>(src, i + n * kValuesIn<V>); });
      QELS_UNROLL
      for (int n = 0; n < kPerLine; ++n) storePoints(dst, i + n * kValuesIn<V>, line[n]);
    }
  }
}

template <class V, class Array, class Tile>
void ownsFFTGatherTile(Array array, Tile tile, Rectangle shape) {
  moveRows<V>(array, shape.pitch, tile, shape.columns, shape);
}

template <class V, class Array, class Tile>
void ownsFFTScatterTile(Array array, Tile tile, Rectangle shape) {
  moveRows<V>(tile, shape.columns, array, shape.pitch, shape);
}

}  // namespace qels::fft
