// The sliding-window sum. The running sum is an exact integer, and each output is rounded once.
#include "qels/sliding.h"
#include "simd/convert.hpp"
#include "simd/exact_sum.hpp"
#include "simd/transform.hpp"
#include "support/checks.hpp"

namespace qels {
namespace {

// Up to this mask every sum fits a 32-bit lane.
template <class T>
constexpr Count kLongestMaskInLanes = kHighest<Qel32s> >> kBitsOf<T>;

// Window sums pass the caches up to this mask, if they fill aligned registers. The walk's fence
// after the streaming stores serves both sample types.
constexpr Count kLongestStreamedMask = 257;

Qel64s sumOf(const Qel8u* src, Count len) {
  return exactTotal<16>([](Vec<Qel8u> x) { return octetSums(x); }, len, src);
}

Qel64s sumOf(const Qel16s* src, Count len) {
  return exactTotal<8>([](Vec<Qel16s> x) { return pairSums(x); }, len, src);
}

// Each lane plus all that are below it.
QELS_INLINE Vec<Qel32s> prefixSums(Vec<Qel32s> x) {
  x += Vec<Qel32s>(_mm_slli_si128(x, 4));
  return x + Vec<Qel32s>(_mm_slli_si128(x, 8));
}

// dst[n] = `sum` plus all of src[k + mask] - src[k] for k <= n. The idle lanes of a partial step
// add nothing, so the top lane always holds the sum so far.
template <Walk walk, class T>
void ownsSumWindow(const T* src, Qel32f* dst, Count len, Count mask, Qel64s sum) {
  Vec<Qel32s> carried = splat(static_cast<Qel32s>(sum));
  const auto carryOn = [&](Vec<Qel32s> changes) {
    const Vec<Qel32s> sums = carried + prefixSums(changes);
    carried = shuffle<3, 3, 3, 3>(sums);
    return convert<Qel32f>(sums);
  };
  const auto slideOn = [&](Vec<T> entering, Vec<T> leaving) {
    return perRegister(carryOn, convert<Qel32s>(entering) - convert<Qel32s>(leaving));
  };
  transform<walk>(slideOn, dst, len, src + mask, src);
}

template <class T>
QelStatusCode sumWindow(const T* pSrc, Qel32f* pDst, int len, int maskSize) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  if (maskSize < 1) return qelStatusBadMaskSize;

  Qel64s sum = sumOf(pSrc, maskSize);
  storeOne(pDst, static_cast<Qel32f>(sum));
  if (maskSize > kLongestMaskInLanes<T>) {
    for (Count n = 1; n < len; ++n) {
      sum += loadOne(pSrc + n - 1 + maskSize) - loadOne(pSrc + n - 1);
      storeOne(pDst + n, static_cast<Qel32f>(sum));
    }
  } else if (maskSize <= kLongestStreamedMask && len % kLanes<Qel32f> == 0 &&
             asOperand(pDst).isAligned(0)) {
    constexpr Walk kStreaming{.blockBytes = kRegisterBytes, .streamFrom = 0};
    ownsSumWindow<kStreaming>(pSrc, pDst + 1, len - 1, maskSize, sum);
  } else {
    ownsSumWindow<kOneRegister>(pSrc, pDst + 1, len - 1, maskSize, sum);
  }
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsSumWindow_8u32f(const Qel8u* pSrc, Qel32f* pDst, int len, int maskSize) {
  return sumWindow(pSrc, pDst, len, maskSize);
}
QelStatusCode qelsSumWindow_16s32f(const Qel16s* pSrc, Qel32f* pDst, int len, int maskSize) {
  return sumWindow(pSrc, pDst, len, maskSize);
}
