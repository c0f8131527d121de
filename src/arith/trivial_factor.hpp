// Constant factors that need no product. Complex constants are always multiplied out.
#pragma once

#include "frame/memory/copy.hpp"
#include "frame/memory/fill.hpp"

namespace qels {

// Clears dst for a real 0, or copies src for a real 1 that is not scaled, and says whether it did.
template <class T>
QELS_INLINE bool settleTrivialFactor(const T* src, T val, T* dst, Count len, int scaleFactor = 0) {
  if constexpr (!Complex<T>) {
    if (val == 1 && scaleFactor == 0) [[unlikely]] {
      copyElements(src, dst, len);
      return true;
    }
    if (val == 0) [[unlikely]] {
      zeroElements(dst, len);
      return true;
    }
  }
  return false;
}

}  // namespace qels
