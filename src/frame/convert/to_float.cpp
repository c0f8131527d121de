#include "frame/convert/to_float.hpp"

#include "frame/convert/float_scaling.hpp"
#include "qels/convert.h"
#include "simd/convert.hpp"
#include "simd/transform.hpp"
#include "support/checks.hpp"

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
  transform<kWalk<From, To>>([](auto x) { return toFloat<To>(x); }, dst, len, src);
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
