// Norms of 16-bit arrays and of their differences, from exact integer totals.
#include <cmath>

#include "qels/statistics.h"
#include "simd/convert.hpp"
#include "simd/exact_sum.hpp"
#include "stats/norm.hpp"
#include "stats/rounding.hpp"
#include "support/checks.hpp"

namespace qels {
namespace {

// Up to 32768 and 65535, which only unsigned lanes hold.

QELS_INLINE Vec<Qel16u> magnitudes(Vec<Qel16s> x) { return bitCast<Qel16u>(max(x, -x)); }

QELS_INLINE Vec<Qel16u> magnitudes(Vec<Qel16s> a, Vec<Qel16s> b) {
  return bitCast<Qel16u>(max(a, b) - min(a, b));
}

QELS_INLINE WideSum<Qel32u> squares(Vec<Qel16s> x) { return widePairSquares(x); }

QELS_INLINE WideSum<Qel32u> squares(Vec<Qel16s> a, Vec<Qel16s> b) {
  const Vec<Qel16u> distance = magnitudes(a, b);
  const Vec<Qel32u, 8> squared = wideProduct(distance, distance);
  return wide(squared.lo) + wide(squared.hi);
}

template <class... T>
Qel64s ownsNormInf_16s(Count len, const T*... src) {
  const Terms terms([](auto... x) { return magnitudes(x...); }, len, src...);
  return foldLanes<KeepingLargest>(reduce<8, KeepingLargest>(terms, Vec<Qel16u>{}));
}

template <class... T>
Qel64s ownsNormL1_16s(Count len, const T*... src) {
  const auto pairs = [](auto... x) {
    const auto both = bitCast<Qel32u>(magnitudes(x...));
    return (both & splat(0xFFFFU)) + (both >> 16);
  };
  return exactTotal<8>(pairs, len, src...);
}

template <class... T>
Qel64s ownsNormL2Sqr_16s(Count len, const T*... src) {
  return exactTotal<8>([](auto... x) { return squares(x...); }, len, src...);
}

// An exact integer, except for the root.
template <Norm kind, class... T>
auto normOf(Count len, const T*... src) {
  if constexpr (kind == Norm::kInf) {
    return ownsNormInf_16s(len, src...);
  } else if constexpr (kind == Norm::kL1) {
    return ownsNormL1_16s(len, src...);
  } else if constexpr (kind == Norm::kL2Sqr) {
    return ownsNormL2Sqr_16s(len, src...);
  } else {
    return std::sqrt(static_cast<Qel64f>(ownsNormL2Sqr_16s(len, src...)));
  }
}

// Scaled norms drop their fraction.

template <class Result>
Result truncated(Qel64s norm, int scaleFactor) {
  return scaleRounded<Result>(Int128{norm}, scaleFactor, qelRoundTowardZero);
}

template <class Result>
Result truncated(Qel64f norm, int scaleFactor) {
  return saturate<Result>(norm * factorOf(scaleFactor));
}

template <Norm kind, class... T>
QelStatusCode norm(Qel32f* pNorm, int len, const T*... src) {
  if (const auto status = checkArrays(len, pNorm, src...)) return status;
  storeOne(pNorm, static_cast<Qel32f>(normOf<kind>(len, src...)));
  return qelStatusOk;
}

template <Norm kind, class Result, class... T>
QelStatusCode scaledNorm(Result* pNorm, int scaleFactor, int len, const T*... src) {
  if (const auto status = checkArrays(len, pNorm, src...)) return status;
  storeOne(pNorm, truncated<Result>(normOf<kind>(len, src...), scaleFactor));
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsNorm_Inf_16s32f(const Qel16s* pSrc, int len, Qel32f* pNorm) {
  return norm<Norm::kInf>(pNorm, len, pSrc);
}

QelStatusCode qelsNorm_Inf_16s32s_Sfs(const Qel16s* pSrc, int len, Qel32s* pNorm, int scaleFactor) {
  return scaledNorm<Norm::kInf>(pNorm, scaleFactor, len, pSrc);
}

QelStatusCode qelsNorm_L1_16s32f(const Qel16s* pSrc, int len, Qel32f* pNorm) {
  return norm<Norm::kL1>(pNorm, len, pSrc);
}

QelStatusCode qelsNorm_L1_16s32s_Sfs(const Qel16s* pSrc, int len, Qel32s* pNorm, int scaleFactor) {
  return scaledNorm<Norm::kL1>(pNorm, scaleFactor, len, pSrc);
}

QelStatusCode qelsNorm_L1_16s64s_Sfs(const Qel16s* pSrc, int len, Qel64s* pNorm, int scaleFactor) {
  return scaledNorm<Norm::kL1>(pNorm, scaleFactor, len, pSrc);
}

QelStatusCode qelsNorm_L2_16s32f(const Qel16s* pSrc, int len, Qel32f* pNorm) {
  return norm<Norm::kL2>(pNorm, len, pSrc);
}

QelStatusCode qelsNorm_L2_16s32s_Sfs(const Qel16s* pSrc, int len, Qel32s* pNorm, int scaleFactor) {
  return scaledNorm<Norm::kL2>(pNorm, scaleFactor, len, pSrc);
}

QelStatusCode qelsNorm_L2Sqr_16s64s_Sfs(const Qel16s* pSrc, int len, Qel64s* pNorm,
                                        int scaleFactor) {
  return scaledNorm<Norm::kL2Sqr>(pNorm, scaleFactor, len, pSrc);
}

QelStatusCode qelsNormDiff_Inf_16s32f(const Qel16s* pSrc1, const Qel16s* pSrc2, int len,
                                      Qel32f* pNorm) {
  return norm<Norm::kInf>(pNorm, len, pSrc1, pSrc2);
}

QelStatusCode qelsNormDiff_Inf_16s32s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, int len,
                                          Qel32s* pNorm, int scaleFactor) {
  return scaledNorm<Norm::kInf>(pNorm, scaleFactor, len, pSrc1, pSrc2);
}

QelStatusCode qelsNormDiff_L1_16s32f(const Qel16s* pSrc1, const Qel16s* pSrc2, int len,
                                     Qel32f* pNorm) {
  return norm<Norm::kL1>(pNorm, len, pSrc1, pSrc2);
}

QelStatusCode qelsNormDiff_L1_16s32s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, int len,
                                         Qel32s* pNorm, int scaleFactor) {
  return scaledNorm<Norm::kL1>(pNorm, scaleFactor, len, pSrc1, pSrc2);
}

QelStatusCode qelsNormDiff_L1_16s64s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, int len,
                                         Qel64s* pNorm, int scaleFactor) {
  return scaledNorm<Norm::kL1>(pNorm, scaleFactor, len, pSrc1, pSrc2);
}

QelStatusCode qelsNormDiff_L2_16s32f(const Qel16s* pSrc1, const Qel16s* pSrc2, int len,
                                     Qel32f* pNorm) {
  return norm<Norm::kL2>(pNorm, len, pSrc1, pSrc2);
}

QelStatusCode qelsNormDiff_L2_16s32s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, int len,
                                         Qel32s* pNorm, int scaleFactor) {
  return scaledNorm<Norm::kL2>(pNorm, scaleFactor, len, pSrc1, pSrc2);
}

QelStatusCode qelsNormDiff_L2Sqr_16s64s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, int len,
                                            Qel64s* pNorm, int scaleFactor) {
  return scaledNorm<Norm::kL2Sqr>(pNorm, scaleFactor, len, pSrc1, pSrc2);
}
