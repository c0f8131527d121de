#include "frame/memory/fill.hpp"

#include "frame/cache_probe.hpp"
#include "qels/memory.h"
#include "simd/transform.hpp"
#include "support/checks.hpp"

namespace qels {
namespace {

// Fills up to the destination's boundary, then goes on with the pattern turned by as many bytes, so
// that the stores are aligned even where the elements are not.
template <Walk walk>
QELS_INLINE void fillAligned(Vec<Qel8u> pattern, void* dst, Count bytes) {
  auto* const start = static_cast<Qel8u*>(dst);
  const Count head = bytes < walk.blockBytes ? 0 : bytesToBoundary(dst, kRegisterBytes);
  if (head != 0) {
    const Vec<Qel8u> twice[] = {pattern, pattern};
    store(start, pattern);
    pattern = load(reinterpret_cast<const Qel8u*>(twice) + head);
  }
  transform<walk>([pattern] { return pattern; }, start + head, bytes - head);
}

// An element split at an odd place is stored one at a time, and never streams: a 2-byte one at an
// odd address, a wider one off a multiple of its half.
bool splitsElements(const void* dst, Count elementBytes) {
  return elementBytes > 1 && bytesToBoundary(dst, std::max<Count>(elementBytes / 2, 2)) != 0;
}

// A wider element that starts half way into its own size is counted from the next half, where the
// pattern turned by that half goes on.
Count halfShift(const void* dst, Count elementBytes) {
  return elementBytes > 2 && bytesToBoundary(dst, elementBytes) != 0 ? elementBytes / 2 : 0;
}

template <class T>
QelStatusCode zero(T* pDst, int len) {
  if (const auto status = checkArrays(len, pDst)) return status;
  zeroElements(pDst, len);
  return qelStatusOk;
}

template <class T>
QelStatusCode set(T val, T* pDst, int len) {
  if (const auto status = checkArrays(len, pDst)) return status;
  fillElements(val, pDst, len);
  return qelStatusOk;
}

}  // namespace

void fillCached(Vec<Qel8u> pattern, void* dst, Count bytes) {
  fillAligned<Walk{.blockBytes = 128}>(pattern, dst, bytes);
}

bool fillStreaming(Vec<Qel8u> pattern, void* dst, Count bytes, Qel64u streamFrom) {
  if (static_cast<Qel64u>(bytes) < streamFrom) return false;
  fillAligned<Walk{.streamFrom = 0}>(pattern, dst, bytes);
  return true;
}

// What is left behind the head that aligns the destination decides: a byte fill streams from the
// cache size on, a wider pattern beyond it.
Qel64u fillStreamsFrom(const void* dst, Count elementBytes, Qel64u cacheBytes) {
  if (cacheBytes == kNoCacheSize || splitsElements(dst, elementBytes)) return kNoCacheSize;
  const Count head = bytesToBoundary(dst, kRegisterBytes) + halfShift(dst, elementBytes);
  return cacheBytes + static_cast<Qel64u>(head) + (elementBytes > 1);
}

// A byte fill is large by what follows its head, a wider one by its whole elements from the first
// that the turned pattern takes.
bool fillStreams(const void* dst, Count bytes, Count elementBytes, CpuidReader cpuid) {
  if (splitsElements(dst, elementBytes)) return false;
  const bool large = elementBytes == 1
                         ? bytes - bytesToBoundary(dst, kRegisterBytes) > kLargeByteFill
                         : bytes - 2 * halfShift(dst, elementBytes) > kLargePatternFill;
  if (!large) return false;
  const Qel64u from =
      fillStreamsFrom(dst, elementBytes, ownsProbeCacheSize(CacheShare::kWhole, cpuid));
  return static_cast<Qel64u>(bytes) >= from;
}

void ownsSet_8u(Qel8u value, void* dst, Count bytes) {
  if (fillStreams(dst, bytes, 1)) {
    fillStreaming(splat(value), dst, bytes, 0);
  } else {
    std::memset(dst, value, bytes);
  }
}

void ownsSet(Vec<Qel8u> pattern, void* dst, Count bytes, Count elementBytes) {
  if (fillStreams(dst, bytes, elementBytes)) {
    fillStreaming(pattern, dst, bytes, 0);
  } else {
    fillCached(pattern, dst, bytes);
  }
}

}  // namespace qels

using namespace qels;

QelStatusCode qelsZero_8u(Qel8u* pDst, int len) { return zero(pDst, len); }
QelStatusCode qelsZero_16s(Qel16s* pDst, int len) { return zero(pDst, len); }
QelStatusCode qelsZero_16sc(Qel16sc* pDst, int len) { return zero(pDst, len); }
QelStatusCode qelsZero_32s(Qel32s* pDst, int len) { return zero(pDst, len); }
QelStatusCode qelsZero_32sc(Qel32sc* pDst, int len) { return zero(pDst, len); }
QelStatusCode qelsZero_32f(Qel32f* pDst, int len) { return zero(pDst, len); }
QelStatusCode qelsZero_32fc(Qel32fc* pDst, int len) { return zero(pDst, len); }
QelStatusCode qelsZero_64s(Qel64s* pDst, int len) { return zero(pDst, len); }
QelStatusCode qelsZero_64sc(Qel64sc* pDst, int len) { return zero(pDst, len); }
QelStatusCode qelsZero_64f(Qel64f* pDst, int len) { return zero(pDst, len); }
QelStatusCode qelsZero_64fc(Qel64fc* pDst, int len) { return zero(pDst, len); }

QelStatusCode qelsSet_8u(Qel8u val, Qel8u* pDst, int len) { return set(val, pDst, len); }
QelStatusCode qelsSet_16s(Qel16s val, Qel16s* pDst, int len) { return set(val, pDst, len); }
QelStatusCode qelsSet_16sc(Qel16sc val, Qel16sc* pDst, int len) { return set(val, pDst, len); }
QelStatusCode qelsSet_32s(Qel32s val, Qel32s* pDst, int len) { return set(val, pDst, len); }
QelStatusCode qelsSet_32sc(Qel32sc val, Qel32sc* pDst, int len) { return set(val, pDst, len); }
QelStatusCode qelsSet_32f(Qel32f val, Qel32f* pDst, int len) { return set(val, pDst, len); }
QelStatusCode qelsSet_32fc(Qel32fc val, Qel32fc* pDst, int len) { return set(val, pDst, len); }
QelStatusCode qelsSet_64s(Qel64s val, Qel64s* pDst, int len) { return set(val, pDst, len); }
QelStatusCode qelsSet_64sc(Qel64sc val, Qel64sc* pDst, int len) { return set(val, pDst, len); }
QelStatusCode qelsSet_64f(Qel64f val, Qel64f* pDst, int len) { return set(val, pDst, len); }
QelStatusCode qelsSet_64fc(Qel64fc val, Qel64fc* pDst, int len) { return set(val, pDst, len); }
