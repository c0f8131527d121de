// Unchecked fills, for the library's own buffers and records. A count may be 0.
#pragma once

#include "frame/cpu.hpp"
#include "simd/vec.hpp"

namespace qels {

// Above these byte counts a fill asks for the cache size, and streams what would not fit in it.
inline constexpr Count kLargeByteFill = 512 * 1024;
inline constexpr Count kLargePatternFill = 1024 * 1024;

// Repeat the 16 bytes of `pattern`. The streaming form declines fewer than `streamFrom` bytes.
void fillCached(Vec<Qel8u> pattern, void* dst, Count bytes);
bool fillStreaming(Vec<Qel8u> pattern, void* dst, Count bytes, Qel64u streamFrom);

// The byte count from which a fill of elements of `elementBytes` at `dst` streams, for a cache of
// `cacheBytes`; kNoCacheSize when it never does.
Qel64u fillStreamsFrom(const void* dst, Count elementBytes, Qel64u cacheBytes);

// Whether a fill of `bytes` at `dst` streams. Only a large one asks the processor for its cache.
bool fillStreams(const void* dst, Count bytes, Count elementBytes, CpuidReader cpuid = readCpuid);

void ownsSet_8u(Qel8u value, void* dst, Count bytes);
void ownsSet(Vec<Qel8u> pattern, void* dst, Count bytes, Count elementBytes);  // 2 to 16 bytes

inline void ownsZero_8u(void* dst, Count bytes) { ownsSet_8u(0, dst, bytes); }

template <class T>
void zeroElements(T* dst, Count len) {
  ownsZero_8u(dst, bytesOf<T>(len));
}

template <class T>
void fillElements(std::type_identity_t<T> value, T* dst, Count len) {
  if constexpr (sizeof(T) == 1) {
    ownsSet_8u(value, dst, len);
  } else {
    ownsSet(bitCast<Qel8u>(splat(value)), dst, bytesOf<T>(len), sizeof(T));
  }
}

}  // namespace qels
