// Records in caller memory. A size query and its Init run the same function over a Layout, the
// query without memory, so the two cannot disagree.
#pragma once

#include <string_view>

#include "support/element.hpp"

namespace qels {

// The word at the start of a record, by which operations know their own.
using QelRecordId = Qel32u;

// A kind word that reads as `text` in memory.
constexpr QelRecordId recordId(std::string_view text) {
  QelRecordId id = 0;
  for (std::size_t i = 0; i < text.size(); ++i) id |= static_cast<QelRecordId>(text[i]) << 8 * i;
  return id;
}

constexpr Count roundUp(Count n, Count multiple) {
  return (n + multiple - 1) / multiple * multiple;
}

// The first address at or above p that is a multiple of `alignment`, as a pointer to T.
template <class T>
T* alignUp(void* p, Count alignment) {
  return reinterpret_cast<T*>(static_cast<Qel8u*>(p) + bytesToBoundary(p, alignment));
}

template <class T>
const T* alignUp(const void* p, Count alignment) {
  return alignUp<T>(const_cast<void*>(p), alignment);
}

// Zeros where a record whose layout depends on a type would have a hole, so that every byte of it
// is a field's and none is left as the stack held it: as many as take `kUsed` bytes to a multiple
// of `kAlignment`. A member marked [[no_unique_address]] takes no room where there is no hole. Two
// in one record differ in `kUsed`, or they would need distinct addresses.
template <Count kUsed, Count kAlignment,
          Count kBytes = (kAlignment - kUsed % kAlignment) % kAlignment>
struct HoleFiller {
  Qel8u zeros[kBytes] = {};
};

template <Count kUsed, Count kAlignment>
struct HoleFiller<kUsed, kAlignment, 0> {};

// Hands out consecutive parts of a block. Offsets count from the block's start, which the caller
// has aligned at least as strictly as any part.
class Layout {
 public:
  constexpr Layout() = default;  // only measures: every part is null
  explicit Layout(void* start) : start_(static_cast<Qel8u*>(start)) {}

  template <class T>
  constexpr T* take(Count len, Count alignment = alignof(T)) {
    const Count offset = roundUp(size_, alignment);
    size_ = offset + bytesOf<T>(len);
    return start_ != nullptr ? reinterpret_cast<T*>(start_ + offset) : nullptr;
  }

  constexpr Count size() const { return size_; }

 private:
  Qel8u* start_ = nullptr;
  Count size_ = 0;
};

}  // namespace qels
