// Unchecked copies, for the library's own buffers and records. A count may be 0.
#pragma once

#include <cstring>

#include "support/element.hpp"

namespace qels {

// From this many bytes a copy asks for the cache size, and may stream.
inline constexpr Count kLargeCopy = 512 * 1024;

Qel64u copyStreamingThreshold();
void copyLarge(const void* src, void* dst, Count bytes, Qel64u streamFrom);

// The ranges may overlap in any way.
inline void ownsMove_8u(const void* src, void* dst, Count bytes) {
  if (src != dst && bytes != 0) std::memmove(dst, src, bytes);
}

// The ranges do not overlap, or they are the same: then nothing is probed, read or written.
inline void ownsCopy_8u(const void* src, void* dst, Count bytes) {
  if (bytes < kLargeCopy || src == dst) return ownsMove_8u(src, dst, bytes);
  copyLarge(src, dst, bytes, copyStreamingThreshold());
}

template <class T>
void moveElements(const T* src, T* dst, Count len) {
  ownsMove_8u(src, dst, bytesOf<T>(len));
}

template <class T>
void copyElements(const T* src, T* dst, Count len) {
  ownsCopy_8u(src, dst, bytesOf<T>(len));
}

}  // namespace qels
