#include "transform/fft/bit_reverse.hpp"

#include "frame/memory/copy.hpp"
#include "transform/fft/schedule.hpp"
#include "transform/fft/swap_table.hpp"
#include "transform/fft/tiles.hpp"

namespace qels::fft {
namespace {

// An index is two top bits, middle bits and two low bits. The sixteen elements that share their
// middle bits, four neighbours in each quarter of the array, move together: to the reversed middle
// bits, and transposed with rows and columns both in the order 0, 2, 1, 3.
template <class Element>
class Square {
 public:
  QELS_INLINE Square(const Element* p, Count quarter)
      : rows_(gathered<4>([&](int r) { return load<4>(p + kOrder[r] * quarter); })) {}

  QELS_INLINE void storeTransposed(Element* p, Count quarter) const {
    const auto columns = transposedRows();
    QELS_UNROLL
    for (int c = 0; c < 4; ++c) store(p + kOrder[c] * quarter, columns[c]);
  }

 private:
  using Rows = Values<Vec<Element, 4>, 4>;
  static constexpr int kOrder[4] = {0, 2, 1, 3};

  QELS_INLINE Rows transposedRows() const {
    Rows r = rows_;
    if constexpr (sizeof(Element) == 4) {
      transpose(r[0], r[1], r[2], r[3]);
    } else {
      // Transpose each quadrant of two by two, then exchange the two off the diagonal.
      for (const int top : {0, 2}) {
        transposeQuadrant(r[top].lo, r[top + 1].lo);
        transposeQuadrant(r[top].hi, r[top + 1].hi);
      }
      std::swap(r[0].hi, r[2].lo);
      std::swap(r[1].hi, r[3].lo);
    }
    return r;
  }

  template <class Pair>
  QELS_INLINE static void transposeQuadrant(Pair& upper, Pair& lower) {
    if constexpr (sizeof(Element) == 8) {
      transpose(upper, lower);
    } else {
      std::swap(upper.hi, lower.lo);
    }
  }

  Rows rows_;
};

// For squares j < len / 16, the table's entry is twice the start of the partner.
QELS_INLINE Count partnerOf(Count start, const Qel32s* table) { return table[start / 4] >> 1; }

template <class Element>
[[gnu::flatten]] void ownsFFTBitRevInPlace(Element* data, Count len, const Qel32s* table) {
  const Count quarter = len / 4;
  for (Count own = quarter - 4; own >= 0; own -= 4) {
    const Count partner = partnerOf(own, table);
    if (partner < own) continue;
    const Square<Element> first(data + own, quarter);
    const Square<Element> second(data + partner, quarter);
    first.storeTransposed(data + partner, quarter);
    second.storeTransposed(data + own, quarter);
  }
}

template <class Element>
[[gnu::flatten]] void ownsFFTBitRev(const Element* src, Element* dst, Count len,
                                    const Qel32s* table) {
  constexpr Count kLongestScattered = 65536;
  const Count quarter = len / 4;
  const auto move = [&](Count from, Count to) {
    Square<Element>(src + from, quarter).storeTransposed(dst + to, quarter);
  };
  if (std::same_as<Element, Qel32fc> && len > kLongestScattered) {
    for (Count own = 0; own < quarter; own += 4) move(partnerOf(own, table), own);
  } else {
    for (Count own = quarter - 4; own >= 0; own -= 4) move(own, partnerOf(own, table));
  }
}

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

 private:
  // Tiles only move bits, so real elements go two at a time.
  using Unit = ComplexOf<PartOf<Element>>;
  static constexpr Count kPerUnit = sizeof(Unit) / sizeof(Element);

  Rectangle shape() const { return {kTileSide, kTileSide / kPerUnit, pitch_ / kPerUnit}; }

  void fetch(const Element* from, Element* tile) const {
    ownsFFTGatherTile<Vec<Unit>>(reinterpret_cast<const Unit*>(from), reinterpret_cast<Unit*>(tile),
                                 shape());
    ownsFFTBitRevTile(tile, kTileLength, table_ + pitch_ / kTileSide);
  }

  void put(Element* to, const Element* tile) const {
    ownsFFTScatterTile<Vec<Unit>>(reinterpret_cast<Unit*>(to), reinterpret_cast<const Unit*>(tile),
                                  shape());
  }

  Count pitch_;
  const Qel32s* table_;
  Element* work_;
};

}  // namespace

template <class Element>
void bitReverse(const Element* src, Element* dst, int order, const Qel32s* table, void* work) {
  using Limits = Orders<PartOf<Element>>;
  const Count len = lengthOf(order);
  if (order >= Limits::firstTiled) return TiledReversal<Element>(order, table, work).run(src, dst);
  if (src != dst && order <= Limits::lastGathered) return ownsFFTBitRev(src, dst, len, table);
  if (src != dst) copyElements(src, dst, len);
  ownsFFTBitRevInPlace(dst, len, table);
}

template void bitReverse(const Qel32f*, Qel32f*, int, const Qel32s*, void*);
template void bitReverse(const Qel32fc*, Qel32fc*, int, const Qel32s*, void*);
template void bitReverse(const Qel64f*, Qel64f*, int, const Qel32s*, void*);
template void bitReverse(const Qel64fc*, Qel64fc*, int, const Qel32s*, void*);

}  // namespace qels::fft
