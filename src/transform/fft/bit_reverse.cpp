/*
 * Puts an array into bit-reversed order by one of three routes, picked by its order and by whether
 * source and destination coincide. Long arrays go tile by tile through `work`, shorter ones are
 * gathered straight from a source that lies apart, and the rest are reordered in place, after a
 * copy if need be. Below the tiled orders `work` is not touched.
 */
#include "transform/fft/bit_reverse.hpp"

#include <algorithm>
#include <type_traits>

#include "frame/memory/copy.hpp"
#include "transform/fft/reordering.hpp"

namespace qels::fft {
namespace {

template <class Element>
void ownsFFTBitRev(const Element* src, Element* dst, Count len, const Qel32s* table) {
  constexpr int kSide = kPatchSide<Element>;
  const Array<const Element> from{src};
  // With a side of 8, a length of 32 would fall back to patches of side 4, and 64 would be the
  // first to keep side 8.
  if (len < kSide * kSide) return Patch<Element, 4>::reverse(from, dst, len, table);
  Patch<Element, kSide>::reverse(from, dst, len, table);
}

template <class Element>
void ownsFFTBitRevInPlace(Element* data, Count len, const Qel32s* table) {
  constexpr int kSide = kPatchSide<Element>;
  if (len < kSide * kSide) return Patch<Element, 4>::reverseInPlace(data, len, table);
  Patch<Element, kSide>::reverseInPlace(data, len, table);
}

// The largest copies go in pieces of this many bytes.
constexpr Count kCopyPiece = Count{8} << 20;

template <class Element>
void copyInPieces(const Element* src, Element* dst, Count len) {
  const auto* from = reinterpret_cast<const Qel8u*>(src);
  auto* to = reinterpret_cast<Qel8u*>(dst);
  const Count bytes = bytesOf<Element>(len);
  // 2^20 points of 16 bytes go as two full pieces; the minimum matters when the whole array is
  // shorter than one piece.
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
      // From here on the tiles see a single array, so the reversal runs in place.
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
