/*
 * Puts an array in bit-reversed order by trading 2 by 2 squares of elements between places read
 * from a table. A square is transposed as it is loaded, so storing it at the reversed place
 * settles four elements at once. The integer functions run the same template, in or out of place.
 */
#include "transform/fft/swap_table.hpp"

#include "frame/memory/copy.hpp"
#include "simd/memory.hpp"
#include "simd/shuffle.hpp"

namespace qels {
namespace {

// Two neighbours in each half of the array, transposed: the first of each, then the second of each.
template <class Element>
QELS_INLINE auto loadSquare(const Element* p, Count half) {
  if constexpr (sizeof(Element) == 4) {
    return zip(loadPartial(p, 2), loadPartial(p + half, 2)).lo;
  } else if constexpr (sizeof(Element) == 8) {
    return zip(load(p), load(p + half));
  } else {
    return Vec<Element, 4>{{load(p), load(p + half)}, {load(p + 1), load(p + half + 1)}};
  }
}

template <class Element>
QELS_INLINE void storeSquare(Element* p, Count half, Vec<Element, 4> square) {
  if constexpr (sizeof(Element) == 4) {
    storePartial(p, square, 2);
    storePartial(p + half, shuffle<2, 3, 2, 3>(square), 2);
  } else {
    store(p, square.lo);
    store(p + half, square.hi);
  }
}

}  // namespace

template <class Element>
void bitReverseByTable(const Element* src, Element* dst, Count len, const Qel32s* table) {
  const Count half = len / 2;
  // Two elements are already in reversed order and four are a single square, so neither case reads
  // the table.
  if (len < 4) return copyElements(src, dst, len);
  if (len == 4) return storeSquare(dst, half, loadSquare(src, half));
  for (; table[0] > 0; table += 2) {
    const Count i = table[0] >> 1;
    const Count j = table[1] >> 1;
    const auto first = loadSquare(src + i, half);
    // Both squares are loaded before either is stored, since src and dst may be the same array.
    const auto second = loadSquare(src + j, half);
    storeSquare(dst + i, half, second);
    storeSquare(dst + j, half, first);
  }
  // The 0 that ended the pairs is also the entry for i = 0, so the test comes after the work.
  // Eight elements have the table 0, 4, 0: squares 0 and 2 are transposed where they stand, then
  // the last 0 ends the loop.
  do {
    const Count i = *table >> 1;
    storeSquare(dst + i, half, loadSquare(src + i, half));
  } while (*++table != 0);
}

template void bitReverseByTable(const Qel32f*, Qel32f*, Count, const Qel32s*);
template void bitReverseByTable(const Qel32fc*, Qel32fc*, Count, const Qel32s*);
template void bitReverseByTable(const Qel64f*, Qel64f*, Count, const Qel32s*);
template void bitReverseByTable(const Qel64fc*, Qel64fc*, Count, const Qel32s*);

void ownsBitRevPairs_32s(const Qel32s* pSrc, Qel32s* pDst, int len, const Qel32s* pPairs) {
  bitReverseByTable(pSrc, pDst, len, pPairs);
}
void ownsBitRevPairs_64s(const Qel64s* pSrc, Qel64s* pDst, int len, const Qel32s* pPairs) {
  bitReverseByTable(pSrc, pDst, len, pPairs);
}
void ownsBitRevPairsInPlace_32s(Qel32s* pSrcDst, int len, const Qel32s* pPairs) {
  bitReverseByTable(pSrcDst, pSrcDst, len, pPairs);
}
void ownsBitRevPairsInPlace_64s(Qel64s* pSrcDst, int len, const Qel32s* pPairs) {
  bitReverseByTable(pSrcDst, pSrcDst, len, pPairs);
}

}  // namespace qels
