// Scaled quotients of complex 16-bit arrays: the exact y * conj(d), times 2^-scaleFactor / |d|^2 in
// double precision. Of two sources, the first holds the divisors.
#include "arith/quotients.hpp"
#include "frame/memory/fill.hpp"
#include "qels/divide.h"
#include "simd/float_to_int.hpp"
#include "simd/pair_products.hpp"
#include "support/control_word.hpp"
#include "support/scalar_scaling.hpp"

namespace qels {
namespace {

// The smallest part that is not 0 exceeds 2^-31, so from here down all such parts saturate.
constexpr int kSaturatingQuotientScale = -46;
constexpr int kMaxScale = 32;

// With a constant divisor: the largest scale factor, and the lowest that rounds in the caller's
// mode.
constexpr int kMaxConstantScale = 15;
constexpr int kCurrentModeFrom = -16;

using Doubles = Vec<Qel64f, kLanes<Qel16sc>>;

Qel64f scaleOf(int scaleFactor) {
  return powerOfTwo<Qel64f>(-std::max(scaleFactor, kSaturatingQuotientScale));
}

// A sum of products may be 2^31, which has wrapped; its negation fits.
QELS_INLINE Doubles unwrapped(Vec<Qel32s> sum) { return -convert<Qel64f>(-sum); }

QELS_INLINE Vec<Qel16sc> conjugateProduct(Vec<Qel16sc> d, Vec<Qel16sc> y, Doubles factor) {
  const auto re = unwrapped(sumOfProducts(d, y)) * factor;
  const auto im = convert<Qel64f>(differenceOfProducts(d, swapParts(y))) * factor;
  const auto parts = zip(roundClamped<Qel32s>(re), roundClamped<Qel32s>(im));
  return bitCast<Qel16sc>(narrow<Qel16s>(parts));
}

QelStatusCode divide(const Qel16sc* pSrc1, const Qel16sc* pSrc2, Qel16sc* pDst, int len,
                     int scaleFactor) {
  if (const auto status = checkArrays(len, pSrc1, pSrc2, pDst)) return status;
  // Above the range the scale is 0: zero divisors still need their warning.
  const auto scale = splat<Doubles::lanes>(scaleFactor > kMaxScale ? 0 : scaleOf(scaleFactor));
  const auto quotient = [scale](Vec<Qel16sc> d, Vec<Qel16sc> y, bool& zeroSeen) {
    const auto norm = sumOfProducts(d, d);
    const auto zero = norm == Vec<Qel32s>{};
    zeroSeen |= any(zero);
    // Taking the mask away turns each zero into a 1. Its numerators are 0, and so is its result.
    return conjugateProduct(d, y, scale / unwrapped(norm - zero));
  };
  return divideElements<kOneRegister>(quotient, asDivisors(pSrc1), pSrc2, pDst, len);
}

[[gnu::noinline]] void ownsDivC(const Qel16sc* src, Qel16sc val, Qel16sc* dst, Count len,
                                int scaleFactor) {
  const auto d = splat(val);
  const auto factor = splat<Doubles::lanes>(scaleOf(scaleFactor)) / unwrapped(sumOfProducts(d, d));
  transform<kOneRegister>([=](auto y) { return conjugateProduct(d, y, factor); }, dst, len, src);
}

QelStatusCode divideByConstant(const Qel16sc* pSrc, Qel16sc val, Qel16sc* pDst, int len,
                               int scaleFactor) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  if (val.re == 0 && val.im == 0) return qelStatusZeroDivisor;
  if (scaleFactor > kMaxConstantScale) {
    zeroElements(pDst, len);
  } else if (scaleFactor >= kCurrentModeFrom) {
    ownsDivC(pSrc, val, pDst, len, scaleFactor);
  } else {
    withRounding(mxcsr::kNearest, [=] { ownsDivC(pSrc, val, pDst, len, scaleFactor); });
  }
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsDiv_16sc_Sfs(const Qel16sc* pSrc1, const Qel16sc* pSrc2, Qel16sc* pDst, int len,
                               int scaleFactor) {
  return divide(pSrc1, pSrc2, pDst, len, scaleFactor);
}
QelStatusCode qelsDiv_16sc_ISfs(const Qel16sc* pSrc, Qel16sc* pSrcDst, int len, int scaleFactor) {
  return divide(pSrc, pSrcDst, pSrcDst, len, scaleFactor);
}

QelStatusCode qelsDivC_16sc_Sfs(const Qel16sc* pSrc, Qel16sc val, Qel16sc* pDst, int len,
                                int scaleFactor) {
  return divideByConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsDivC_16sc_ISfs(Qel16sc val, Qel16sc* pSrcDst, int len, int scaleFactor) {
  return divideByConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
