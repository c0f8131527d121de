// A running list of the largest values of a stream, and the radix method of adding a chunk to it.
#pragma once

#include "stats/radix.hpp"

namespace qels {

// In descending order of value.
template <class T>
struct TopKList {
  T* values;
  Qel64s* indices;
  Count len;
};

template <class T>
struct TopKChunk {
  Strided<T> values;
  Count len;
  Qel64s firstIndex;
};

// The radix method counts in 32 bits, and so takes a longer chunk in pieces.
inline constexpr Count kTopKPiece = kHighest<Qel32s>;

// For Qel32f and Qel32s.
template <class T>
void ownsTopKRadix(TopKChunk<T> chunk, TopKList<T> list, Qel8u* buffer, Count piece = kTopKPiece);

}  // namespace qels
