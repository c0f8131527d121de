// Going through an array in blocks, for work that passes through a buffer on the stack.
#pragma once

#include <algorithm>

#include "support/element.hpp"

namespace qels {

// Calls body(start, count) for each block in turn; only the last may be shorter than Block.
template <int Block, class Body>
QELS_INLINE void forEachBlock(Count len, Body body) {
  for (Count start = 0; start < len; start += Block) {
    body(start, static_cast<int>(std::min<Count>(Block, len - start)));
  }
}

}  // namespace qels
