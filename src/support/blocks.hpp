// Going through an array in blocks, for work that passes through a buffer or must stay in a cache.
#pragma once

#include <algorithm>

#include "support/element.hpp"

namespace qels {

// Calls body(start, count) for each block in turn; only the last may be shorter than Block. The
// count has the type of Block.
template <std::integral auto Block, class Body>
QELS_INLINE void forEachBlock(Count len, Body body) {
  for (Count start = 0; start < len; start += Block) {
    body(start, static_cast<decltype(Block)>(std::min<Count>(Block, len - start)));
  }
}

}  // namespace qels
