// Unchecked conjugation. A count may be 0.
#pragma once

#include "support/element.hpp"

namespace qels {

// dst[k] = conj(src[k]) for 16sc, 32fc and 64fc, in arrays that are the same or do not overlap.
template <class T>
void ownsConj(const T* src, T* dst, Count len);

// dst[k] = conj(src[len - 1 - k]), in runs that do not overlap.
void ownsConjFlip_32fc(const Qel32fc* src, Qel32fc* dst, Count len);
void ownsConjFlip_64fc(const Qel64fc* src, Qel64fc* dst, Count len);

}  // namespace qels
