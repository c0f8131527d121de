// The three stored forms of a real signal's spectrum, for any length. include/qels/spectrum.h has
// their pictures.
#pragma once

#include "frame/memory/copy.hpp"

namespace qels {

enum class SpectrumFormat { kCcs, kPack, kPerm };

// Bin 0 is real and comes first. Positions count real values.
struct BinPositions {
  Count firstPair;  // of the complex bins 1 ... pairs
  Count pairs;
  Count last;  // of the real bin len / 2, which only an even length has
};

constexpr BinPositions binPositions(SpectrumFormat format, Count len) {
  const Count pairs = (len - 1) / 2;
  if (format == SpectrumFormat::kCcs) return {2, pairs, len};
  if (format == SpectrumFormat::kPerm && len % 2 == 0) return {2, pairs, 1};
  return {1, pairs, len - 1};
}

// Moves every bin to its place in another format. The arrays are the same or do not overlap.
// CCS has room for imaginary parts of the real bins: they are written as 0, and never read.
template <SpectrumFormat from, SpectrumFormat to, class T>
QELS_INLINE void moveBins(const T* src, T* dst, Count len) {
  const BinPositions source = binPositions(from, len);
  const BinPositions target = binPositions(to, len);
  const bool hasLast = len % 2 == 0;
  const T last = hasLast ? loadOne(src + source.last) : T{};
  storeOne(dst, loadOne(src));
  moveElements(src + source.firstPair, dst + target.firstPair, 2 * source.pairs);
  if (hasLast) storeOne(dst + target.last, last);
  if constexpr (to == SpectrumFormat::kCcs) {
    storeOne(dst + 1, 0);
    if (hasLast) storeOne(dst + len + 1, 0);
  }
}

}  // namespace qels
