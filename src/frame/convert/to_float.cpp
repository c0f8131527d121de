#include "frame/convert/to_float.hpp"

#include "frame/convert/float_scaling.hpp"
#include "qels/convert.h"
#include "simd/convert.hpp"
#include "simd/transform.hpp"
#include "support/checks.hpp"
#include "support/control_word.hpp"
#include "support/overlap.hpp"

namespace qels {
namespace {

// A little below the largest single, to which it rounds.
constexpr Qel64f kSingleBound = 3.402823466e38;

// Two conversions to doubles stream, once they read and write more than 2 MiB.
template <class From, class To>
constexpr Walk kWalk = kTwoRegisters;
template <>
constexpr Walk kWalk<Qel32f, Qel64f>{.blockBytes = 2 * kRegisterBytes, .streamFrom = 174'771};
template <>
constexpr Walk kWalk<Qel16s, Qel64f>{.blockBytes = kRegisterBytes, .streamFrom = 209'724};

// Doubles narrowed bare run a quarter faster four registers a turn than two.
constexpr Walk kBareNarrowing{.blockBytes = 4 * kRegisterBytes};

// Within these limits the product of any integer but 0 is a normal number, and so exact.
template <class From, class To>
constexpr ScaleLimits kExactScales{kNormalScales<To>.lowest + std::numeric_limits<From>::digits,
                                   kNormalScales<To>.highest};

template <class To, class From, int N>
QELS_INLINE Vec<To, N> toFloat(Vec<From, N> x) {
  if constexpr (std::same_as<From, Qel64f>) {
    // The upper bound comes first, and takes the NaNs.
    return convert<To>(max(min(x, splat<N>(kSingleBound)), splat<N>(-kSingleBound)));
  } else {
    return convert<To>(x);
  }
}

// Doubles to singles, bare: where no double lies beyond the bound the clamp changes nothing, and
// the conversion raises what the clamped one does. Truncating each single to an integer then raises
// the invalid flag for every NaN, infinity and magnitude from 2^31 up, among them all that the
// clamp would have changed, and otherwise at most the precision flag: so a caller whose precision
// flag is set can have the conversion run bare with the invalid flag clear, and run again clamped
// if that flag comes back set.
QELS_INLINE Vec<Qel32f> toSinglesBare(Vec<Qel64f, 4> x) {
  const auto y = convert<Qel32f>(x);
  const __m128i truncated = truncateToInt(y);
  asm volatile("" : : "x"(truncated));
  return y;
}

template <bool clamped>
[[gnu::noinline]] void toSinglesOutOfLine(const Qel64f* src, Qel32f* dst, Count len) {
  asm volatile("" ::: "memory");
  if constexpr (clamped) {
    transform<kWalk<Qel64f, Qel32f>>([](auto x) { return toFloat<Qel32f>(x); }, dst, len, src);
  } else {
    transform<kBareNarrowing>([](auto x) { return toSinglesBare(x); }, dst, len, src);
  }
}

// A caller's invalid flag is cleared for the bare run and raised again after it. The bare run
// raises flags that the clamped one does not, so it waits for a caller who masks every exception;
// and a destination over the source leaves nothing to convert again.
void toSingles(const Qel64f* src, Qel32f* dst, Count len) {
  const Qel32u callers = ownsGetMxcsr();
  constexpr Qel32u kBareRuns = mxcsr::kPrecisionFlag | mxcsr::kAllMasks;
  if ((callers & kBareRuns) == kBareRuns && !overlap(src, len, dst, len)) {
    const Qel32u callersInvalid = callers & mxcsr::kInvalidFlag;
    if (callersInvalid != 0) ownsRestoreMxcsr(callers & ~mxcsr::kInvalidFlag);
    toSinglesOutOfLine<false>(src, dst, len);
    const Qel32u now = ownsGetMxcsr();
    if ((now & mxcsr::kInvalidFlag) == 0) [[likely]] {
      if (callersInvalid != 0) raiseInvalidFlag();
      return;
    }
    ownsRestoreMxcsr(callers);
  }
  toSinglesOutOfLine<true>(src, dst, len);
}

template <class From, class To>
QelStatusCode convertPlain(const From* pSrc, To* pDst, int len) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  ownsCvt(pSrc, pDst, len);
  return qelStatusOk;
}

template <class From, class To>
QelStatusCode convertScaled(const From* pSrc, To* pDst, int len, int scaleFactor) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  ownsCvtScale(pSrc, pDst, len, scaleFactor);
  return qelStatusOk;
}

// SSE3 converts 64-bit integers only one at a time.
QelStatusCode convertSingly(const Qel64s* pSrc, Qel64f* pDst, Count len) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
#pragma GCC unroll 8
  for (Count i = 0; i < len; ++i) storeOne(pDst + i, static_cast<Qel64f>(loadOne(pSrc + i)));
  return qelStatusOk;
}

}  // namespace

template <class From, class To>
void ownsCvt(const From* src, To* dst, Count len) {
  if constexpr (std::same_as<From, Qel64f>) {
    toSingles(src, dst, len);
  } else {
    transform<kWalk<From, To>>([](auto x) { return toFloat<To>(x); }, dst, len, src);
  }
}

template <class From, class To>
void ownsCvtScale(const From* src, To* dst, Count len, int scaleFactor) {
  if (scaleFactor == 0) return ownsCvt(src, dst, len);
  const Scaling<To, 1> scale{powerOfTwo<To>(-kExactScales<From, To>.clamp(scaleFactor))};
  transform<kWalk<From, To>>([scale](auto x) { return scale(convert<To>(x)); }, dst, len, src);
}

template void ownsCvt(const Qel8s*, Qel32f*, Count);
template void ownsCvt(const Qel8u*, Qel32f*, Count);
template void ownsCvt(const Qel16s*, Qel32f*, Count);
template void ownsCvt(const Qel16u*, Qel32f*, Count);
template void ownsCvt(const Qel32s*, Qel32f*, Count);
template void ownsCvt(const Qel64f*, Qel32f*, Count);
template void ownsCvt(const Qel16s*, Qel64f*, Count);
template void ownsCvt(const Qel32s*, Qel64f*, Count);
template void ownsCvt(const Qel32f*, Qel64f*, Count);

template void ownsCvtScale(const Qel16s*, Qel32f*, Count, int);
template void ownsCvtScale(const Qel16s*, Qel64f*, Count, int);
template void ownsCvtScale(const Qel32s*, Qel32f*, Count, int);
template void ownsCvtScale(const Qel32s*, Qel64f*, Count, int);

}  // namespace qels

using namespace qels;

QelStatusCode qelsConvert_8s32f(const Qel8s* pSrc, Qel32f* pDst, int len) {
  return convertPlain(pSrc, pDst, len);
}
QelStatusCode qelsConvert_8u32f(const Qel8u* pSrc, Qel32f* pDst, int len) {
  return convertPlain(pSrc, pDst, len);
}
QelStatusCode qelsConvert_16s32f(const Qel16s* pSrc, Qel32f* pDst, int len) {
  return convertPlain(pSrc, pDst, len);
}
QelStatusCode qelsConvert_16u32f(const Qel16u* pSrc, Qel32f* pDst, int len) {
  return convertPlain(pSrc, pDst, len);
}
QelStatusCode qelsConvert_32s32f(const Qel32s* pSrc, Qel32f* pDst, int len) {
  return convertPlain(pSrc, pDst, len);
}
QelStatusCode qelsConvert_32s64f(const Qel32s* pSrc, Qel64f* pDst, int len) {
  return convertPlain(pSrc, pDst, len);
}
QelStatusCode qelsConvert_64s64f(const Qel64s* pSrc, Qel64f* pDst, Qel32u len) {
  return convertSingly(pSrc, pDst, len);
}

QelStatusCode qelsConvert_16s32f_Sfs(const Qel16s* pSrc, Qel32f* pDst, int len, int scaleFactor) {
  return convertScaled(pSrc, pDst, len, scaleFactor);
}
QelStatusCode qelsConvert_16s64f_Sfs(const Qel16s* pSrc, Qel64f* pDst, int len, int scaleFactor) {
  return convertScaled(pSrc, pDst, len, scaleFactor);
}
QelStatusCode qelsConvert_32s32f_Sfs(const Qel32s* pSrc, Qel32f* pDst, int len, int scaleFactor) {
  return convertScaled(pSrc, pDst, len, scaleFactor);
}
QelStatusCode qelsConvert_32s64f_Sfs(const Qel32s* pSrc, Qel64f* pDst, int len, int scaleFactor) {
  return convertScaled(pSrc, pDst, len, scaleFactor);
}

QelStatusCode qelsConvert_32f64f(const Qel32f* pSrc, Qel64f* pDst, int len) {
  return convertPlain(pSrc, pDst, len);
}
QelStatusCode qelsConvert_64f32f(const Qel64f* pSrc, Qel32f* pDst, int len) {
  return convertPlain(pSrc, pDst, len);
}
