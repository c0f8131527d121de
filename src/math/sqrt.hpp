// The square-root kernels. The magnitude of split single-precision arrays also takes one.
#pragma once

#include "support/element.hpp"

namespace qels {

// dst[i] = sqrt(src[i]), dst may be src. Tells whether an element was below zero. The roots come
// from the estimate in blocks of 16 positive normal numbers, and exactly everywhere else: in a
// block that holds another value, before dst reaches a 16-byte boundary and behind the last block.
bool ownsSqrt(const Qel32f* src, Qel32f* dst, Count len);

// The same with the exact root throughout.
bool ownsSqrt(const Qel64f* src, Qel64f* dst, Count len);

}  // namespace qels
