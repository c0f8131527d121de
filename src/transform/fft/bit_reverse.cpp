#include "transform/fft/bit_reverse.hpp"

#include <algorithm>
#include <type_traits>

#include "frame/memory/copy.hpp"
#include "transform/fft/schedule.hpp"
#include "transform/fft/swap_table.hpp"
#include "transform/fft/tiles.hpp"

namespace qels::fft {
namespace {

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

  [[gnu::flatten]] static void move(const Element* src, Count srcPitch, Element* dst,
                                    Count dstPitch) {
    // The rows of a square lie a quarter of the patch apart.
    const auto reversedSquare = [](int i) { return kSquares == 4 ? reversedTwoBits(i) : i; };
    const auto row = [](int first, int r) { return first + kSquares * reversedTwoBits(r); };
    for (int across = 0; across < kSquares; across += kPerLine) {
      for (int down = 0; down < kSquares; ++down) {
        const auto squares = gathered<kPerLine>([&](int n) {
          return transposedSquare(gathered<4>([&](int r) {
            return load<4>(src + row(reversedSquare(across + n), r) * srcPitch +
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

  // A patch kept aside, row after row, goes back to an array.
  static void put(const Element* spare, Element* dst, Count pitch) {
    if constexpr (kSide >= kLineBytes / sizeof(Element)) {
      ownsFFTScatterTile<Vec<Element>>(dst, spare, {kSide, kSide, pitch});
    } else {
      for (int r = 0; r < kSide; ++r) store(dst + r * pitch, load<kSide>(spare + r * kSide));
    }
  }

  static void reverse(const Element* src, Element* dst, Count len, const Qel32s* table) {
    const Count pitch = len / kSide;
    for (Count own = 0; own < pitch; own += kSide) {
      move(src + partnerOf(own, table), pitch, dst + own, pitch);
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

template <class Element>
void ownsFFTBitRev(const Element* src, Element* dst, Count len, const Qel32s* table) {
  constexpr int kSide = kPatchSide<Element>;
  if (len < kSide * kSide) return Patch<Element, 4>::reverse(src, dst, len, table);
  Patch<Element, kSide>::reverse(src, dst, len, table);
}

template <class Element>
void ownsFFTBitRevInPlace(Element* data, Count len, const Qel32s* table) {
  constexpr int kSide = kPatchSide<Element>;
  if (len < kSide * kSide) return Patch<Element, 4>::reverseInPlace(data, len, table);
  Patch<Element, kSide>::reverseInPlace(data, len, table);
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
  Rectangle shape() const { return {kTileSide, kTileSide, pitch_}; }

  void fetch(const Element* from, Element* tile) const {
    ownsFFTGatherTile<Vec<Element>>(from, tile, shape());
    ownsFFTBitRevTile(tile, kTileLength, table_ + pitch_ / kTileSide);
  }

  void put(Element* to, const Element* tile) const {
    ownsFFTScatterTile<Vec<Element>>(to, tile, shape());
  }

  Count pitch_;
  const Qel32s* table_;
  Element* work_;
};

// The largest copies go in pieces of this many bytes.
constexpr Count kCopyPiece = Count{8} << 20;

template <class Element>
void copyInPieces(const Element* src, Element* dst, Count len) {
  const auto* from = reinterpret_cast<const Qel8u*>(src);
  auto* to = reinterpret_cast<Qel8u*>(dst);
  const Count bytes = bytesOf<Element>(len);
  for (Count done = 0; done < bytes; done += kCopyPiece) {
    ownsCopy_8u(from + done, to + done, std::min(kCopyPiece, bytes - done));
  }
}

}  // namespace

// Tile by tile, an interleaved array apart from its source is first copied, and then reordered in
// place; a part of a split array is reordered straight from its source.
template <class Element>
void bitReverse(const Element* src, Element* dst, int order, const Qel32s* table, void* work) {
  using Limits = Orders<PartOf<Element>>;
  const Count len = lengthOf(order);
  if (order >= Limits::firstTiled) {
    if (!std::is_floating_point_v<Element> && src != dst) {
      copyInPieces(src, dst, len);
      src = dst;
    }
    return TiledReversal<Element>(order, table, work).run(src, dst);
  }
  if (src != dst && order <= Limits::lastGathered) return ownsFFTBitRev(src, dst, len, table);
  if (src != dst) copyElements(src, dst, len);
  ownsFFTBitRevInPlace(dst, len, table);
}

template void bitReverse(const Qel32f*, Qel32f*, int, const Qel32s*, void*);
template void bitReverse(const Qel32fc*, Qel32fc*, int, const Qel32s*, void*);
template void bitReverse(const Qel64f*, Qel64f*, int, const Qel32s*, void*);
template void bitReverse(const Qel64fc*, Qel64fc*, int, const Qel32s*, void*);

}  // namespace qels::fft
