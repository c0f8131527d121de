// Conversions between the integer types of 8, 16, 32 and 64 bits.
#include "frame/convert/rounding_mode.hpp"
#include "qels/convert.h"
#include "simd/convert.hpp"
#include "simd/elementwise.hpp"
#include "simd/saturation.hpp"
#include "simd/scaling.hpp"
#include "simd/sign_mask.hpp"

namespace qels {
namespace {

// Between 16 and 32 bits, stores stream once more than 2 MiB are read and written.
constexpr Walk kStreamingWalk{.blockBytes = 2 * kRegisterBytes, .streamFrom = 349'542};

// An unsigned lane has room for a magnitude and its half.
template <QelRounding mode, class Unsigned, int N>
QELS_INLINE Vec<Unsigned, N> shiftedMagnitude(Vec<Unsigned, N> magnitude, int count) {
  const auto one = splat<N>(Unsigned{1});
  if constexpr (mode == qelRoundTowardZero) {
    return magnitude >> count;
  } else if constexpr (mode == qelRoundHalfAway) {
    // The last bit kept here is the half, and adding 1 carries it up: 5 by 1 gives (5 + 1) >> 1 =
    // 3 for 2.5. A count of 0 would make the first shift negative.
    return ((magnitude >> (count - 1)) + one) >> 1;
  } else {
    // Just under a half is added, plus 1 where the quotient is odd, so an exact tie carries only
    // an odd quotient up. By 1 bit, 5 gives 5 >> 1 = 2 for 2.5, and 7 gives (7 + 0 + 1) >> 1 = 4
    // for 3.5.
    const auto almostHalf = (one << (count - 1)) - one;
    return (magnitude + almostHalf + (magnitude >> count & one)) >> count;
  }
}

// x * 2^-count, count >= 1. Every mode is symmetric about zero.
template <QelRounding mode, class T, int N>
QELS_INLINE Vec<T, N> shiftedRight(Vec<T, N> x, int count) {
  // Shifting -5 itself right by 1 would give -3, where truncation wants -2, hence the magnitude.
  // The lowest value negates to itself but reads correctly as unsigned, -32768 as 32768, and after
  // a shift of at least 1 it fits the signed lane again.
  const Vec<T, N> negative = negativeLanes(x);
  const auto magnitude = bitCast<std::make_unsigned_t<T>>(negatedWhere(negative, x));
  return negatedWhere(negative, bitCast<T>(shiftedMagnitude<mode>(magnitude, count)));
}

// A value fits where its upper half only repeats the sign of its lower half.
QELS_INLINE Vec<Qel32s> saturatedTo32(Vec<Qel64s, 4> x) {
  // For 2^31 the lower half is negative but the upper is 0: they disagree, and the upper half,
  // which holds the true sign, picks the bound. For -1 both are all ones, and the lower is taken.
  const Vec<Qel32s> lower = everySecond<0, Qel32s>(bitCast<Qel32s>(x));
  const Vec<Qel32s> upper = everySecond<1, Qel32s>(bitCast<Qel32s>(x));
  return select(upper == negativeLanes(lower), lower, boundBySign(upper));
}

template <Walk walk, class From, class To>
QelStatusCode widenArray(const From* pSrc, To* pDst, int len) {
  return elementwise<walk>([](Vec<From> x) { return widen(x); }, pDst, len, pSrc);
}

template <Walk walk>
QelStatusCode saturateTo16(const Qel32s* pSrc, Qel16s* pDst, int len) {
  return elementwise<walk>([](auto x) { return narrow<Qel16s>(x); }, pDst, len, pSrc);
}

// The mask is all ones only above 0, so -5 becomes 0 and 127 stays.
QelStatusCode dropNegatives(const Qel8s* pSrc, Qel8u* pDst, int len) {
  return elementwise([](Vec<Qel8s> x) { return bitCast<Qel8u>(x & (x > Vec<Qel8s>{})); }, pDst, len,
                     pSrc);
}

// Both source types fit a 16-bit lane, so op works on words and the narrowing saturates its
// result. The length is a Count because one caller passes an int, the other a Qel32u.
template <class From>
QelStatusCode scaleTo8(const From* pSrc, Qel8s* pDst, Count len, QelRounding mode,
                       int scaleFactor) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  const auto onWords = [=](auto op) {
    transform<kTwoRegisters>([op](auto x) { return narrow<Qel8s>(op(convert<Qel16s>(x))); }, pDst,
                             len, pSrc);
  };
  // Beyond these limits every element but 0 saturates, or every element gives 0.
  const int count = std::clamp(scaleFactor, -7, 17);
  if (count == 0) {
    onWords([](auto x) { return x; });
  } else if (count < 0) {
    // Clamping first keeps the shift within the word: 127 << 7 is 16256, but an unclamped 512 << 7
    // would wrap to 0.
    onWords([count](auto x) {
      return max(min(x, splat<16>(Qel16s{INT8_MAX})), splat<16>(Qel16s{INT8_MIN})) << -count;
    });
  } else {
    forMode(mode, [&](auto fixed) {
      onWords([count](auto x) { return shiftedRight<decltype(fixed)::value>(x, count); });
    });
  }
  return qelStatusOk;
}

QelStatusCode scaleTo16(const Qel32s* pSrc, Qel16s* pDst, int len, int scaleFactor) {
  const int count = std::clamp(scaleFactor, -15, 31);
  if (count == 0) return saturateTo16<kTwoRegisters>(pSrc, pDst, len);
  // Narrowing before a left shift loses nothing, as a value at a bound stays there: 40000 by -1
  // becomes 32767, then saturates to 32767 again.
  if (count < 0) {
    return elementwise<kTwoRegisters>(
        [count](auto x) { return saturatedShift(narrow<Qel16s>(x), -count); }, pDst, len, pSrc);
  }
  // A right shift must come before the narrowing: 65536 by 2 is 16384, but narrowed first it would
  // end near 8192.
  return elementwise<kTwoRegisters>(
      [count](auto x) { return narrow<Qel16s>(roundedShift(x, count)); }, pDst, len, pSrc);
}

QelStatusCode scaleTo32(const Qel64s* pSrc, Qel32s* pDst, int len, QelRounding mode,
                        int scaleFactor) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  const auto run = [=](auto op) { transform<kTwoRegisters>(op, pDst, len, pSrc); };
  const int count = std::clamp(scaleFactor, -31, 63);
  if (count == 0) {
    run([](auto x) { return saturatedTo32(x); });
  } else if (count < 0) {
    run([count](auto x) { return saturatedShift(saturatedTo32(x), -count); });
  } else {
    // The shift runs on the 64-bit lanes, before saturation: 2^32 by 2 gives 2^30, which fits,
    // while saturating first would leave about 2^29.
    forMode(mode, [&](auto fixed) {
      run([count](auto x) {
        return saturatedTo32(shiftedRight<decltype(fixed)::value>(x, count));
      });
    });
  }
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsConvert_8s8u(const Qel8s* pSrc, Qel8u* pDst, int len) {
  return dropNegatives(pSrc, pDst, len);
}
QelStatusCode qelsConvert_8s16s(const Qel8s* pSrc, Qel16s* pDst, int len) {
  return widenArray<kTwoRegisters>(pSrc, pDst, len);
}
QelStatusCode qelsConvert_16s32s(const Qel16s* pSrc, Qel32s* pDst, int len) {
  return widenArray<kStreamingWalk>(pSrc, pDst, len);
}
QelStatusCode qelsConvert_32s16s(const Qel32s* pSrc, Qel16s* pDst, int len) {
  return saturateTo16<kStreamingWalk>(pSrc, pDst, len);
}

QelStatusCode qelsConvert_8u8s_Sfs(const Qel8u* pSrc, Qel8s* pDst, int len, QelRounding rndMode,
                                   int scaleFactor) {
  return scaleTo8(pSrc, pDst, len, rndMode, scaleFactor);
}
QelStatusCode qelsConvert_16s8s_Sfs(const Qel16s* pSrc, Qel8s* pDst, Qel32u len,
                                    QelRounding rndMode, int scaleFactor) {
  return scaleTo8(pSrc, pDst, len, rndMode, scaleFactor);
}
QelStatusCode qelsConvert_32s16s_Sfs(const Qel32s* pSrc, Qel16s* pDst, int len, int scaleFactor) {
  return scaleTo16(pSrc, pDst, len, scaleFactor);
}
QelStatusCode qelsConvert_64s32s_Sfs(const Qel64s* pSrc, Qel32s* pDst, int len, QelRounding rndMode,
                                     int scaleFactor) {
  return scaleTo32(pSrc, pDst, len, rndMode, scaleFactor);
}
