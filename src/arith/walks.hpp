// How the arithmetic kernels walk memory. None of this shows in a result.
#pragma once

#include "simd/transform.hpp"

namespace qels {

inline constexpr int kBlockBytes = 2 * kRegisterBytes;

// A call is long once its arrays together pass this size. Its results would then only push each
// other out of the caches.
inline constexpr Count kLongCallBytes = 1024 * 1024;

// The elements of T in the most blocks that each of `arrays` arrays has in a call that is not long.
template <class T>
constexpr Count longCallLimit(int arrays) {
  return kLongCallBytes / arrays / kBlockBytes * kBlockBytes / sizeof(T);
}

// More blocks of `blockBytes` behind the lead-in than each of `arrays` arrays has in a call that
// is not long.
template <class T>
constexpr Count longCallFrom(int arrays, int blockBytes = kBlockBytes) {
  return moreThanBlocks(kLongCallBytes / arrays / blockBytes,
                        blockBytes / static_cast<Count>(sizeof(T)));
}

// Streams the results of a long call, if `alignedSources` of the sources are aligned as they are.
template <class T>
constexpr Walk streamingWalk(int arrays, int alignedSources = 0, int blockBytes = kBlockBytes) {
  return {.blockBytes = blockBytes,
          .streamFrom = longCallFrom<T>(arrays, blockBytes),
          .alignedSources = alignedSources};
}

// The two walks below take one cache line a turn, and so give one hint.

// In place, with a second array as the first source.
inline constexpr Walk kAccumulatingWalk{.blockBytes = kLineBytes,
                                        .prefetch = {.bytesAhead = kLineBytes}};

// In place, with a constant. A long call, counted in blocks of `blockBytes`, asks for its lines as
// ones that need not stay.
template <class T>
constexpr Walk updatingWalk(int bytesAhead = kBlockBytes, int blockBytes = kBlockBytes) {
  return {
      .blockBytes = kLineBytes,
      .prefetch = {
          .bytesAhead = bytesAhead, .from = longCallFrom<T>(1, blockBytes), .nonTemporal = true}};
}

// Two 16-bit sources and a 32-bit destination, which hint only where all three are aligned.
inline constexpr Count kLongWideningCall = longCallFrom<Qel32s>(1);
inline constexpr Prefetch kWideningPrefetch{
    .bytesAhead = kBlockBytes, .from = kLongWideningCall, .sources = 2, .alignedArrays = true};

}  // namespace qels
