// Bit reversal in square patches or tiles, from an array or from any source of points: something
// with load<N>(i), which gives the N points from point i on. A source that computes its points
// lets a transform take them in its own order without an array in natural order first.
#pragma once

#include <algorithm>

#include "simd/operands.hpp"
#include "transform/fft/schedule.hpp"
#include "transform/fft/swap_table.hpp"
#include "transform/fft/tiles.hpp"

namespace qels::fft {

template <class Element>
using Square = Values<Vec<Element, 4>, 4>;

template <class Element>
QELS_INLINE Square<Element> transposedSquare(Square<Element> r) {
  if constexpr (sizeof(Element) == 4) {
    transpose(r[0], r[1], r[2], r[3]);
    return r;
  } else {
    // Column 0 or 1 of the two by two elements in `upper` and `lower`.
    const auto column = [](Vec<Element, 2> upper, Vec<Element, 2> lower, int c) -> Vec<Element, 2> {
      if constexpr (sizeof(Element) == 8) {
        return c == 0 ? zip(upper, lower).lo : zip(upper, lower).hi;
      } else {
        return {c == 0 ? upper.lo : upper.hi, c == 0 ? lower.lo : lower.hi};
      }
    };
    return gathered<4>([&](int c) {
      const auto half = [&](int row) { return c < 2 ? r[row].lo : r[row].hi; };
      return Vec<Element, 4>{column(half(0), half(1), c % 2), column(half(2), half(3), c % 2)};
    });
  }
}

// Seen as kSide long rows, an array is a line of square patches. Reversal moves a patch to its
// partner and transposes it, with rows and columns both in bit-reversed order. Patches are wide
// enough for whole cache lines to be read and written, and are themselves moved in squares of four
// by four; an array too short for such rows is moved in single squares.
template <class Element, int kSide>
struct Patch {
  static constexpr int kSquares = kSide / 4;  // along a side
  static constexpr int kPerLine = std::min<int>(kSquares, kLineBytes / sizeof(Vec<Element, 4>));

  // The plain table holds twice the start of each square's partner.
  static Count partnerOf(Count start, const Qel32s* table) { return table[start / 4] >> 1; }

  // The patch whose first point is point `first` of the source.
  template <class Source>
  [[gnu::flatten]] static void move(Source src, Count first, Count srcPitch, Element* dst,
                                    Count dstPitch) {
    // The rows of a square lie a quarter of the patch apart.
    const auto reversedSquare = [](int i) { return kSquares == 4 ? reversedTwoBits(i) : i; };
    const auto row = [](int start, int r) { return start + kSquares * reversedTwoBits(r); };
    for (int across = 0; across < kSquares; across += kPerLine) {
      for (int down = 0; down < kSquares; ++down) {
        const auto squares = gathered<kPerLine>([&](int n) {
          return transposedSquare(gathered<4>([&](int r) {
            return src.template load<4>(first + row(reversedSquare(across + n), r) * srcPitch +
                                        4 * reversedSquare(down));
          }));
        });
        QELS_UNROLL
        for (int i = 0; i < 4 * kPerLine; ++i) {
          const int r = i / kPerLine;
          const int n = i % kPerLine;
          store(dst + row(down, r) * dstPitch + 4 * (across + n), squares[n][r]);
        }
      }
    }
  }

  static void move(const Element* src, Count srcPitch, Element* dst, Count dstPitch) {
    move(Array<const Element>{src}, 0, srcPitch, dst, dstPitch);
  }

  // A patch kept aside, row after row, goes back to an array.
  static void put(const Element* spare, Element* dst, Count pitch) {
    if constexpr (kSide >= kLineBytes / sizeof(Element)) {
      ownsFFTScatterTile<Vec<Element>>(dst, spare, {kSide, kSide, pitch});
    } else {
      for (int r = 0; r < kSide; ++r) store(dst + r * pitch, load<kSide>(spare + r * kSide));
    }
  }

  template <class Source>
  static void reverse(Source src, Element* dst, Count len, const Qel32s* table) {
    const Count pitch = len / kSide;
    for (Count own = 0; own < pitch; own += kSide) {
      move(src, partnerOf(own, table), pitch, dst + own, pitch);
    }
  }

  static void reverseInPlace(Element* data, Count len, const Qel32s* table) {
    const Count pitch = len / kSide;
    alignas(kLineBytes) Element spare[kSide * kSide];
    for (Count own = 0; own < pitch; own += kSide) {
      const Count partner = partnerOf(own, table);
      if (partner < own) continue;
      move(data + partner, pitch, spare, kSide);
      if (partner != own) move(data + own, pitch, data + partner, pitch);
      put(spare, data + own, pitch);
    }
  }
};

// Patches of kSide rows need rows of at least kSide elements.
template <class Element>
constexpr int kPatchSide = sizeof(Element) == 16 ? 8 : 16;

// The array is kTileSide long rows. Reversal maps each square tile of it onto a partner tile, and
// within the tiles it is the reversal of the tile's own index.
template <class Element>
class TiledReversal {
 public:
  TiledReversal(int order, const Qel32s* table, void* work)
      : pitch_(lengthOf(order) / kTileSide), table_(table), work_(static_cast<Element*>(work)) {}

  void run(const Element* src, Element* dst) const {
    Element* const second = work_ + kTileLength;
    for (Count own = 0; own < pitch_; own += kTileSide) {
      const Count partner = table_[own / kTileSide];
      const bool exchanges = src == dst && partner != own;
      if (exchanges && partner < own) continue;
      fetch(src + partner, work_);
      if (exchanges) fetch(src + own, second);
      put(dst + own, work_);
      if (exchanges) put(dst + partner, second);
    }
  }

  template <class Source>
  void runFrom(Source src, Element* dst) const {
    for (Count own = 0; own < pitch_; own += kTileSide) {
      fetch(src, table_[own / kTileSide], work_);
      put(dst + own, work_);
    }
  }

 private:
  Rectangle shape() const { return {kTileSide, kTileSide, pitch_}; }

  void fetch(const Element* from, Element* tile) const {
    ownsFFTGatherTile<Vec<Element>>(from, tile, shape());
    ownsFFTBitRevTile(tile, kTileLength, table_ + pitch_ / kTileSide);
  }

  // A line at a time.
  template <class Source>
  void fetch(Source src, Count first, Element* tile) const {
    constexpr int kPerLine = kLineBytes / sizeof(Element);
    for (Count row = 0; row < kTileSide; ++row) {
      for (Count i = 0; i < kTileSide; i += kPerLine) {
        store(tile + row * kTileSide + i, src.template load<kPerLine>(first + row * pitch_ + i));
      }
    }
    ownsFFTBitRevTile(tile, kTileLength, table_ + pitch_ / kTileSide);
  }

  void put(Element* to, const Element* tile) const {
    ownsFFTScatterTile<Vec<Element>>(to, tile, shape());
  }

  Count pitch_;
  const Qel32s* table_;
  Element* work_;
};

// dst[i] = point reversed(i) of the source, for an order that reorders in a pass of its own, with
// its plan's table and work buffer. The source and dst do not overlap.
template <class Element, class Source>
void bitReverseFrom(Source src, Element* dst, int order, const Qel32s* table, void* work) {
  if (order >= Orders<PartOf<Element>>::firstTiled) {
    return TiledReversal<Element>(order, table, work).runFrom(src, dst);
  }
  Patch<Element, kPatchSide<Element>>::reverse(src, dst, lengthOf(order), table);
}

}  // namespace qels::fft
