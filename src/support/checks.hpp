// The argument checks that most exports begin with. Success is 0, so a check reads
//   if (const auto status = checkArrays(len, pSrc, pDst)) return status;
#pragma once

#include "qels/status.h"
#include "support/element.hpp"

namespace qels {

template <class... T>
constexpr bool anyNull(const T*... pointers) {
  return ((pointers == nullptr) || ...);
}

// Pointers first, then the length. An unsigned length converts exactly, so only its 0 is refused.
template <class... T>
constexpr QelStatusCode checkArrays(Count len, const T*... arrays) {
  if (anyNull(arrays...)) [[unlikely]] {
    return qelStatusNullPointer;
  }
  if (len < 1) [[unlikely]] {
    return qelStatusBadLength;
  }
  return qelStatusOk;
}

// Whether a size can be reported through an `int`.
constexpr bool fitsInt(Count size) { return size <= INT32_MAX; }

// Hands the caller a size, a count or an index that is known to fit.
QELS_INLINE void storeInt(int* p, Count n) { storeOne(p, static_cast<int>(n)); }

}  // namespace qels
