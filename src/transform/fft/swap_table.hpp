// Bit reversal of a short array by a table of exchanges.
//
// An index is a top bit, middle bits and a low bit, so for an even i < n/2 the elements i, i + 1,
// i + n/2 and i + n/2 + 1 trade places with those of its reversal j, as a transposed square. The
// table holds doubled indices: the pairs (2i, 2j), each once; a 0, which also stands for i = 0;
// every other i that is its own reversal; and a final 0.
#pragma once

#include "support/element.hpp"

namespace qels {

// For elements of 4, 8 or 16 bytes, at any address. The arrays are the same or do not overlap.
template <class Element>
void bitReverseByTable(const Element* src, Element* dst, Count len, const Qel32s* table);

namespace fft {

template <class Element>
void ownsFFTBitRevTile(Element* tile, Count len, const Qel32s* table) {
  bitReverseByTable(tile, tile, len, table);
}

}  // namespace fft

// The same for integers, which no export needs.
void ownsBitRevPairs_32s(const Qel32s* pSrc, Qel32s* pDst, int len, const Qel32s* pPairs);
void ownsBitRevPairs_64s(const Qel64s* pSrc, Qel64s* pDst, int len, const Qel32s* pPairs);
void ownsBitRevPairsInPlace_32s(Qel32s* pSrcDst, int len, const Qel32s* pPairs);
void ownsBitRevPairsInPlace_64s(Qel64s* pSrcDst, int len, const Qel32s* pPairs);

}  // namespace qels
