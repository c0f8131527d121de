// Unchecked reversal. A count may be 0.
#pragma once

#include "support/element.hpp"

namespace qels {

// dst[k] = src[len - 1 - k] for 8u, 16u, 32f, 32fc, 64f and 64fc, in arrays that are the same or do
// not overlap.
template <class T>
void ownsFlip(const T* src, T* dst, Count len);

}  // namespace qels
