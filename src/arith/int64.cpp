// Arithmetic on 64-bit integers. SSE3 can neither compare nor multiply such lanes, so an exact
// product, and a sum that a shift of 2 to 62 bits rounds, is formed in a scalar of 128 bits. What
// carries, sign bits and the top bits of a sum decide goes two lanes at a time.
#include <cmath>

#include "arith/scale.hpp"
#include "arith/trivial_constants.hpp"
#include "frame/convert/rounding_mode.hpp"
#include "qels/add.h"
#include "qels/divide.h"
#include "qels/multiply.h"
#include "simd/saturation.hpp"
#include "support/overlap.hpp"
#include "support/scalar_scaling.hpp"

namespace qels {
namespace {

// A sum has 65 bits, and half of the lowest one rounds away from zero.
constexpr int kMaxSumScale = 65;
constexpr int kMaxProductScale = 126;
// From here down a product that is not 0 saturates.
constexpr int kSaturatingProductScale = -63;

// A fill of the operations' own, which keeps to the caches: a cache line a turn.
template <class T>
void fillLanes(T value, T* dst, Count len) {
  transform<Walk{.blockBytes = kLineBytes}>([value] { return splat(value); }, dst, len);
}

template <class T>
T rescale(Int128 exact, NoScale /*scale*/, QelRounding /*mode*/) {
  return saturate<T>(exact);
}

template <class T>
T rescale(Int128 exact, ShiftRight scale, QelRounding mode) {
  return saturate<T>(roundedShift(exact, scale.count, mode));
}

template <class T>
T rescale(Int128 exact, ShiftLeft scale, QelRounding /*mode*/) {
  return scaleRounded<T>(exact, -scale.count);
}

// dst[n] = exactAt(n) * 2^-scaleFactor, rounded and saturated.
template <int MaxScale, class T, class ExactAt>
void storeScaled(ExactAt exactAt, T* dst, Count len, int scaleFactor,
                 QelRounding mode = qelRoundNearestEven) {
  const auto kernel = [=](auto scale) {
    for (Count n = 0; n < len; ++n) storeOne(dst + n, rescale<T>(exactAt(n), scale, mode));
  };
  withScale<MaxScale, kSaturatingScale<T>>(scaleFactor, kernel, [=] { zeroElements(dst, len); });
}

QelStatusCode add(const Qel64s* pSrc1, const Qel64s* pSrc2, Qel64s* pDst, int len,
                  int scaleFactor) {
  if (const auto status = checkArrays(len, pSrc1, pSrc2, pDst)) return status;
  const auto sumAt = [=](Count n) { return Int128{loadOne(pSrc1 + n)} + loadOne(pSrc2 + n); };
  storeScaled<kMaxSumScale>(sumAt, pDst, len, scaleFactor);
  return qelStatusOk;
}

// Where a value rounds up from its floor, by the mode, given masks of the bit just below the floor
// (`half`) and of whether any bit below that one is set (`rest`).
template <QelRounding mode, class T>
QELS_INLINE Vec<T> roundsUp(Mode<mode> /*mode*/, Vec<T> floor, Vec<T> half, Vec<T> rest) {
  Vec<T> negative{};
  if constexpr (std::is_signed_v<T>) negative = negativeLanes(floor);
  if constexpr (mode == qelRoundTowardZero) {
    return negative & (half | rest);
  } else if constexpr (mode == qelRoundNearestEven) {
    return half & (rest | (Vec<T>{} - (floor & splat(T{1}))));
  } else {
    return half & (rest | ~negative);
  }
}

// x + val, a 65-bit sum, as 2 * half + low: half = floor(x / 2) + floor(val / 2) + the carry of the
// two low bits, and `low` a mask of the lanes where the sum is odd.
template <class T>
struct HalvedSum {
  Vec<T> half, low;
};

template <class T>
QELS_INLINE HalvedSum<T> halvedSum(Vec<T> x, T val) {
  const auto lowBit = splat(static_cast<T>(val & 1));
  return {(x >> 1) + splat(static_cast<T>(val >> 1)) + (x & lowBit),
          Vec<T>{} - ((x & splat(T{1})) ^ lowBit)};
}

template <class T, class Mode>
QELS_INLINE Vec<T> halvedSumRounded(Vec<T> x, T val, Mode mode) {
  const auto [half, low] = halvedSum(x, val);
  return half - roundsUp(mode, half, low, Vec<T>{});
}

// (x + val) * 2^-(count + 1) for a count of 62 to 64, where the floor is the top bits of the half.
template <class T, class Mode>
QELS_INLINE Vec<T> halvedSumShifted(Vec<T> x, T val, int count, Mode mode) {
  const auto [half, low] = halvedSum(x, val);
  const Vec<T> floor = half >> count;
  const auto below = bitCast<Qel64s>(half << (kBitsOf<T> - count));
  const auto halfBit = bitCast<T>(negativeLanes(below));
  const auto rest = bitCast<T>(~(below << 1 == Vec<Qel64s>{})) | low;
  return floor - roundsUp(mode, floor, halfBit, rest);
}

// Whether every result is the largest value, whatever the element: val * 2^-scaleFactor alone
// reaches it, unscaled or in a left shift.
template <class T>
bool constantSaturates(T val, int scaleFactor) {
  if constexpr (std::is_signed_v<T>) {
    return false;
  } else {
    return scaleFactor <= 0 && scaleFactor > kSaturatingScale<T> &&
           (Int128{val} << -scaleFactor) >= kHighest<T>;
  }
}

// The unscaled sum, the halving and the shifts of 63 bits and more, two lanes at a time; false for
// the cases that a scalar does.
template <class T>
bool addInLanes(const T* src, T val, T* dst, Count len, int scaleFactor, QelRounding rndMode) {
  constexpr Walk kWalk{.blockBytes = kLineBytes};
  const bool served = scaleFactor == 0 || scaleFactor == 1 || scaleFactor >= 63;
  // Arrays that share bytes go element by element, in order, each element read just before its
  // result is stored, the same array included.
  if (!served || overlap(src, len, dst, len)) return false;
  if (scaleFactor == 0) {
    transform<kWalk>([val](Vec<T> x) { return addSaturated(x, splat(val)); }, dst, len, src);
  } else if (scaleFactor == 1) {
    forMode(rndMode, [=](auto mode) {
      transform<kWalk>([=](Vec<T> x) { return halvedSumRounded(x, val, mode); }, dst, len, src);
    });
  } else {
    forMode(rndMode, [=](auto mode) {
      const int count = scaleFactor - 1;
      transform<kWalk>([=](Vec<T> x) { return halvedSumShifted(x, val, count, mode); }, dst, len,
                       src);
    });
  }
  return true;
}

template <class T>
QelStatusCode addConstant(const T* pSrc, T val, T* pDst, Count len, int scaleFactor,
                          QelRounding rndMode) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  // A copy between arrays that share bytes would move them whole; these go in order instead.
  if (val == 0 && scaleFactor == 0 && (pSrc == pDst || !overlap(pSrc, len, pDst, len))) {
    copyElements(pSrc, pDst, len);
  } else if (scaleFactor > kMaxSumScale) {
    fillLanes(T{0}, pDst, len);
  } else if (constantSaturates(val, scaleFactor)) {
    fillLanes(kHighest<T>, pDst, len);
  } else if (!addInLanes(pSrc, val, pDst, len, scaleFactor, rndMode)) {
    const auto sumAt = [=](Count n) { return Int128{loadOne(pSrc + n)} + val; };
    storeScaled<kMaxSumScale>(sumAt, pDst, len, scaleFactor, rndMode);
  }
  return qelStatusOk;
}

// The constant mantissa * 2^exponent.
struct Factor {
  Qel64s mantissa;
  int exponent = 0;
};

// The bound by the sign of x * val, or 0 for x = 0; val is not 0. A walk of `Block` bytes a turn.
template <int Block>
void saturateProducts(Qel64s val, Qel64s* srcDst, Count len) {
  // With val negative, ~x has the opposite sign of every x but 0.
  const auto flip = splat(val < 0 ? Qel64s{-1} : 0);
  const auto saturated = [flip](Vec<Qel64s> x) {
    return without(boundBySign(x ^ flip), x == Vec<Qel64s>{});
  };
  transform<Walk{.blockBytes = Block}>(saturated, srcDst, len, srcDst);
}

QelStatusCode multiply(Factor factor, Qel64s* pSrcDst, Count len, int scaleFactor) {
  if (const auto status = checkArrays(len, pSrcDst)) return status;
  const int shift = saturate<int>(Qel64s{scaleFactor} - factor.exponent);
  const bool unchanged = shift == 0 && factor.mantissa == 1;
  if (factor.mantissa == 0 || shift > kMaxProductScale) {
    fillLanes(Qel64s{0}, pSrcDst, len);
  } else if (shift <= kSaturatingProductScale) {
    saturateProducts<kRegisterBytes>(factor.mantissa, pSrcDst, len);
  } else if (shift == 0 && factor.mantissa == -1) {
    const auto negated = [](Vec<Qel64s> x) { return negatedSaturated(x); };
    transform<Walk{.blockBytes = kLineBytes}>(negated, pSrcDst, len, pSrcDst);
  } else if (!unchanged) {
    const auto productAt = [=](Count n) { return Int128{loadOne(pSrcDst + n)} * factor.mantissa; };
    storeScaled<kMaxProductScale>(productAt, pSrcDst, len, shift);
  }
  return qelStatusOk;
}

// Exact. An infinity counts as 2^1024, and a NaN as a negative number beyond that.
Factor factorOf(Qel64f val) {
  constexpr int kFractionBits = std::numeric_limits<Qel64f>::digits - 1;
  constexpr int kBias = std::numeric_limits<Qel64f>::max_exponent - 1;
  constexpr Qel64s kImplicitOne = Qel64s{1} << kFractionBits;
  const auto bits = std::bit_cast<Qel64s>(std::abs(val));
  const int biased = static_cast<int>(bits >> kFractionBits);
  const Qel64s mantissa = (bits & (kImplicitOne - 1)) + (biased != 0 ? kImplicitOne : 0);
  return {std::signbit(val) || std::isnan(val) ? -mantissa : mantissa,
          std::max(biased, 1) - kBias - kFractionBits};
}

// 1 / val to 63 bits, and exact for a power of two; val is not 0.
Factor reciprocalOf(Qel64s val) {
  constexpr int kQuotientBits = 64;
  if (val == 1 || val == -1) return {val};
  const Qel64u divisor = val < 0 ? -static_cast<Qel64u>(val) : static_cast<Qel64u>(val);
  const int width = static_cast<int>(std::bit_width(divisor - 1));
  // Long division of 2^(63 + width), whose first step gives a 1.
  Qel64u quotient = 1;
  Qel64u remainder = (Qel64u{1} << width) - divisor;
  for (int bit = 1; bit < kQuotientBits; ++bit) {
    remainder *= 2;
    const bool goes = remainder >= divisor;
    quotient = 2 * quotient + goes;
    remainder -= goes ? divisor : 0;
  }
  const auto mantissa = static_cast<Qel64s>(quotient / 2 + quotient % 2);
  return {val < 0 ? -mantissa : mantissa, 2 - kQuotientBits - width};
}

QelStatusCode divide(Qel64s val, Qel64s* pSrcDst, Count len, int scaleFactor) {
  if (val != 0) return multiply(reciprocalOf(val), pSrcDst, len, scaleFactor);
  if (const auto status = checkArrays(len, pSrcDst)) return status;
  saturateProducts<kTwoRegisters.blockBytes>(1, pSrcDst, len);
  return qelStatusZeroDivisorSeen;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsAdd_64s_Sfs(const Qel64s* pSrc1, const Qel64s* pSrc2, Qel64s* pDst, int len,
                              int scaleFactor) {
  return add(pSrc1, pSrc2, pDst, len, scaleFactor);
}
QelStatusCode qelsAddC_64u_Sfs(const Qel64u* pSrc, Qel64u val, Qel64u* pDst, Qel32u len,
                               int scaleFactor, QelRounding rndMode) {
  return addConstant(pSrc, val, pDst, len, scaleFactor, rndMode);
}
QelStatusCode qelsAddC_64s_Sfs(const Qel64s* pSrc, Qel64s val, Qel64s* pDst, Qel32u len,
                               int scaleFactor, QelRounding rndMode) {
  return addConstant(pSrc, val, pDst, len, scaleFactor, rndMode);
}

QelStatusCode qelsMulC_64s_ISfs(Qel64s val, Qel64s* pSrcDst, Qel32u len, int scaleFactor) {
  return multiply(Factor{val}, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsMulC_64f64s_ISfs(Qel64f val, Qel64s* pSrcDst, Qel32u len, int scaleFactor) {
  return multiply(factorOf(val), pSrcDst, len, scaleFactor);
}

QelStatusCode qelsDivC_64s_ISfs(Qel64s val, Qel64s* pSrcDst, Qel32u len, int scaleFactor) {
  return divide(val, pSrcDst, len, scaleFactor);
}
