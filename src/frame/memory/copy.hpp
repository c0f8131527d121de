// Unchecked copies, for the library's own buffers and records. A count may be 0.
#pragma once

#include <cstring>

#include "frame/cpu.hpp"
#include "support/element.hpp"

namespace qels {

// From this many bytes behind the destination's head a copy may stream.
inline constexpr Count kLargeCopy = 512 * 1024;

// Whether a copy of `bytes` from src to dst streams. Only one that may asks the processor for its
// cache.
bool copyStreams(const void* src, const void* dst, Count bytes, CpuidReader cpuid = readCpuid);

// The destination's head by ordinary stores, the rest by streaming ones, whatever the size.
void copyStreaming(const void* src, void* dst, Count bytes);

// The ranges may overlap in any way.
inline void ownsMove_8u(const void* src, void* dst, Count bytes) {
  if (src != dst && bytes != 0) std::memmove(dst, src, bytes);
}

// The ranges do not overlap, or they are the same: then nothing is probed, read or written.
inline void ownsCopy_8u(const void* src, void* dst, Count bytes) {
  if (bytes >= kLargeCopy && src != dst && copyStreams(src, dst, bytes)) {
    return copyStreaming(src, dst, bytes);
  }
  ownsMove_8u(src, dst, bytes);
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
