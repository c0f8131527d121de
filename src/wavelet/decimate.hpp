// The forward transform's block path: filtering and decimating by two, straight from an array.
#pragma once

#include "support/layout.hpp"

namespace qels::wavelet {

struct QelsWTFwdFilter {
  int len;
  const Qel32f* taps;
  const Qel32f* pairs;  // a register for each two taps, last first: (a, b, a, b); an odd b is 0
};

// Null if the layout only measures.
const QelsWTFwdFilter* ownsWTFilterInit_32f(Layout& layout, const Qel32f* taps, Count len);

inline bool ownsWTFwdFilterIsValid(const QelsWTFwdFilter* filter) {
  return filter != nullptr && filter->taps != nullptr && filter->pairs != nullptr &&
         filter->len > 0;
}

// dst[i] = the sum of taps[k] * src[2i - k], for i < count; count >= 1. Reads from src[1 - len] to
// src[2 * count - 2].
void ownsWTFwdDecimate_32f(const QelsWTFwdFilter& filter, const Qel32f* src, Qel32f* dst,
                           Count count);

}  // namespace qels::wavelet
