/*
 * Decides when a large copy bypasses the cache, carries out such a copy, and exports the checked
 * copies and moves. An exported copy goes through copyElements, which asks copyStreams for large
 * sizes and on a yes calls copyStreaming. In all other cases it ends in memmove, as an exported
 * move does at any size.
 */
#include "frame/memory/copy.hpp"

#include "frame/cache_probe.hpp"
#include "qels/memory.h"
#include "simd/transform.hpp"
#include "support/blocks.hpp"
#include "support/checks.hpp"

namespace qels {
namespace {

// A full block takes 2048 reads at the stride below before it is streamed.
constexpr Count kStreamingBlock = 256 * 1024;
constexpr Count kTouchStride = 128;

// Reading a block before streaming it keeps the memory bus from turning round at every line.
void touch(const Qel8u* src, Count bytes) {
  for (Count i = 0; i < bytes; i += kTouchStride) {
    // The value is not used; the volatile access is what keeps the compiler from dropping the read
    // and with it the whole loop.
    [[maybe_unused]] const Qel8u byte = *static_cast<const volatile Qel8u*>(src + i);
  }
}

// Within each block the reads must come before the stores. The block size is a multiple of the
// register size, so a destination that starts on a register boundary is on one again at every
// block.
void streamingCopy(const Qel8u* src, Qel8u* dst, Count bytes) {
  forEachBlock<kStreamingBlock>(bytes, [&](Count done, Count block) {
    touch(src + done, block);
    transform<Walk{.streamFrom = 0}>([](Vec<Qel8u> x) { return x; }, dst + done, block, src + done);
  });
}

// The ranges must be disjoint or identical, because a large copy may stream.
template <class T>
QelStatusCode copy(const T* pSrc, T* pDst, int len) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  copyElements(pSrc, pDst, len);
  return qelStatusOk;
}

// Partly overlapping ranges are allowed here, for instance pDst equal to pSrc + 1.
template <class T>
QelStatusCode move(const T* pSrc, T* pDst, int len) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  moveElements(pSrc, pDst, len);
  return qelStatusOk;
}

}  // namespace

// The cheap tests on addresses and size come first, so that the cache is probed only for a copy
// that could stream.
bool copyStreams(const void* src, const void* dst, Count bytes, CpuidReader cpuid) {
  const Count head = bytesToBoundary(dst, kRegisterBytes);
  // This is negative when the copy ends before the boundary; such a copy then fails the size test,
  // so the unsigned cast further down sees only positive values.
  const Count rest = bytes - head;
  // A head that aligns the source too leaves the aligned loop, which is quick enough at any size.
  if ((head != 0 && head == bytesToBoundary(src, kRegisterBytes)) || rest < kLargeCopy) {
    return false;
  }
  // Half the cache size is the limit: if the probe gave 2 MiB, a rest of 1 MiB would stream and
  // one of 768 KiB would not.
  return static_cast<Qel64u>(rest) >= ownsProbeCacheSize(CacheShare::kPerCore, cpuid) / 2;
}

// The head is not cut down to bytes, so a caller must pass at least as many bytes as lie before
// the destination's next register boundary.
void copyStreaming(const void* src, void* dst, Count bytes) {
  const Count head = bytesToBoundary(dst, kRegisterBytes);
  ownsMove_8u(src, dst, head);
  streamingCopy(static_cast<const Qel8u*>(src) + head, static_cast<Qel8u*>(dst) + head,
                bytes - head);
}

}  // namespace qels

using namespace qels;

// Each type is copied as plain bytes, so floating-point elements keep their exact bits, negative
// zero and NaN included.
QelStatusCode qelsCopy_8u(const Qel8u* pSrc, Qel8u* pDst, int len) { return copy(pSrc, pDst, len); }
QelStatusCode qelsCopy_16s(const Qel16s* pSrc, Qel16s* pDst, int len) {
  return copy(pSrc, pDst, len);
}
QelStatusCode qelsCopy_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len) {
  return copy(pSrc, pDst, len);
}
QelStatusCode qelsCopy_32s(const Qel32s* pSrc, Qel32s* pDst, int len) {
  return copy(pSrc, pDst, len);
}
QelStatusCode qelsCopy_32sc(const Qel32sc* pSrc, Qel32sc* pDst, int len) {
  return copy(pSrc, pDst, len);
}
QelStatusCode qelsCopy_32f(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return copy(pSrc, pDst, len);
}
QelStatusCode qelsCopy_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len) {
  return copy(pSrc, pDst, len);
}
QelStatusCode qelsCopy_64s(const Qel64s* pSrc, Qel64s* pDst, int len) {
  return copy(pSrc, pDst, len);
}
QelStatusCode qelsCopy_64sc(const Qel64sc* pSrc, Qel64sc* pDst, int len) {
  return copy(pSrc, pDst, len);
}
QelStatusCode qelsCopy_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return copy(pSrc, pDst, len);
}
QelStatusCode qelsCopy_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len) {
  return copy(pSrc, pDst, len);
}

// The moves take the same arguments as the copies and differ only in allowing overlap and never
// streaming.
QelStatusCode qelsMove_8u(const Qel8u* pSrc, Qel8u* pDst, int len) { return move(pSrc, pDst, len); }
QelStatusCode qelsMove_16s(const Qel16s* pSrc, Qel16s* pDst, int len) {
  return move(pSrc, pDst, len);
}
QelStatusCode qelsMove_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len) {
  return move(pSrc, pDst, len);
}
QelStatusCode qelsMove_32s(const Qel32s* pSrc, Qel32s* pDst, int len) {
  return move(pSrc, pDst, len);
}
QelStatusCode qelsMove_32sc(const Qel32sc* pSrc, Qel32sc* pDst, int len) {
  return move(pSrc, pDst, len);
}
QelStatusCode qelsMove_32f(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return move(pSrc, pDst, len);
}
QelStatusCode qelsMove_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len) {
  return move(pSrc, pDst, len);
}
QelStatusCode qelsMove_64s(const Qel64s* pSrc, Qel64s* pDst, int len) {
  return move(pSrc, pDst, len);
}
QelStatusCode qelsMove_64sc(const Qel64sc* pSrc, Qel64sc* pDst, int len) {
  return move(pSrc, pDst, len);
}
QelStatusCode qelsMove_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return move(pSrc, pDst, len);
}
QelStatusCode qelsMove_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len) {
  return move(pSrc, pDst, len);
}
