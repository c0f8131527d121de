// Norms of 16-bit arrays and of their differences, from exact integer totals.
#include <array>
#include <cmath>
#include <utility>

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

// The signed subtraction may wrap, but its bits are right when read as unsigned: 32767 - (-32768)
// leaves 0xFFFF, which is 65535.
QELS_INLINE Vec<Qel16u> magnitudes(Vec<Qel16s> a, Vec<Qel16s> b) {
  return bitCast<Qel16u>(max(a, b) - min(a, b));
}

// Two squares of -32768 add up to 2^31, one more than a signed 32-bit lane holds.
QELS_INLINE WideSum<Qel32u> squares(Vec<Qel16s> x) { return widePairSquares(x); }

// A distance may need all 16 bits, so it is multiplied as unsigned. One square, at most 65535^2,
// fits 32 unsigned bits but a sum of two may not, so both halves are widened before they are
// added.
QELS_INLINE WideSum<Qel32u> squares(Vec<Qel16s> a, Vec<Qel16s> b) {
  const Vec<Qel16u> distance = magnitudes(a, b);
  const Vec<Qel32u, 8> squared = wideProduct(distance, distance);
  return wide(squared.lo) + wide(squared.hi);
}

// One or two arrays: the number of operands picks the overload of magnitudes. Starting from zero
// is harmless, as no magnitude is below it.
template <class... T>
Qel64s ownsNormInf_16s(Count len, const T*... src) {
  const Terms terms([](auto... x) { return magnitudes(x...); }, len, src...);
  return foldLanes<KeepingLargest>(reduce<8, KeepingLargest>(terms, Vec<Qel16u>{}));
}

template <class... T>
Qel64s ownsNormL1_16s(Count len, const T*... src) {
  // Adds neighbours within each 32-bit lane, the low half by mask and the high half by shift. A
  // pair is at most 2 * 65535 = 131070, far from overflowing the lane.
  const auto pairs = [](auto... x) {
    const auto both = bitCast<Qel32u>(magnitudes(x...));
    return (both & splat(0xFFFFU)) + (both >> 16);
  };
  return exactTotal<8>(pairs, len, src...);
}

// The squares of Len values, with no loop: Len / 8 registers and a partial one.
template <int Len>
QELS_INLINE Qel64s unrolledSquares(const Qel16s* src) {
  // 40 and 80 are whole numbers of registers; 60 is 7 registers, which cover 56 values, and a
  // partial one of 4 starting at 56.
  constexpr int kStep = kLanes<Qel16s>;
  const auto array = asOperand(src);
  // The index pack expands into one load and one addition per register, at compile time.
  WideSum<Qel32u> sum = [&]<int... k>(std::integer_sequence<int, k...>) {
    return (WideSum<Qel32u>{} + ... + squares(array.template load<kStep>(k * kStep)));
  }
  (std::make_integer_sequence<int, Len / kStep>{});
  if constexpr (Len % kStep != 0) {
    sum = sum + squares(array.template loadPartial<kStep>(Len / kStep * kStep, Len % kStep));
  }
  return totalOf(sum);
}

template <class... T>
Qel64s ownsNormL2Sqr_16s(Count len, const T*... src) {
  // Differences always take the general path. Both paths total exactly, so the choice affects
  // speed and not the result.
  if constexpr (sizeof...(T) == 1) {
    // Frames of these lengths are common enough to have a path of their own.
    switch (len) {
      case 40:
        return unrolledSquares<40>(src...);
      case 60:
        return unrolledSquares<60>(src...);
      case 80:
        return unrolledSquares<80>(src...);
      default:
        break;
    }
  }
  return exactTotal<8>([](auto... x) { return squares(x...); }, len, src...);
}

// An exact integer, except for the root.
template <Norm kind, class... T>
auto normOf(Count len, const T*... src) {
  // The exact kinds return Qel64s and kL2 returns Qel64f, which later picks the overload of
  // truncated. The largest total, (2^31 - 1) * 65535^2, stays below 2^63.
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

// Entry b is the bit length of b: 0 for 0, 8 from 128 on.
constexpr auto kByteBitLengths = [] {
  std::array<Qel8u, 256> lengths{};
  // Halving drops one bit, and entry b / 2 is already filled: 5 goes to 2 and then 1, giving 3.
  for (int b = 1; b < 256; ++b) lengths[b] = lengths[b / 2] + 1;
  return lengths;
}();

// The position of the highest set bit plus one, 0 for 0: the highest non-zero byte, found in steps
// of 32, 16 and 8 bits, and looked up.
constexpr int bitLength(Qel64u v) {
  int length = 0;
  // The steps must go from large to small so that v ends below 256, the size of the table. For
  // 0x12345, the step of 16 leaves 1, the step of 8 does nothing, and the result is 16 + 1 = 17.
  for (const int step : {32, 16, 8}) {
    if (v >> step != 0) {
      v >>= step;
      length += step;
    }
  }
  return length + kByteBitLengths[v];
}

// Scaled norms drop their fraction. A 64-bit one saturates where its bits would pass bit 62.

template <class Result>
QELS_INLINE Result truncated(Qel64s norm, int scaleFactor) {
  if constexpr (std::same_as<Result, Qel64s>) {
    // Shifting by the full width or more is undefined in C++, so those factors give 0 directly.
    // Norms are not negative, so the shift rounds toward zero: 7 >> 1 is 3.
    if (scaleFactor >= 0) return scaleFactor >= kBitsOf<Qel64s> ? 0 : norm >> scaleFactor;
    // The clamp keeps the shift at 63 or less, and keeps the negation from overflowing at the
    // lowest int.
    const int shift = -std::max(scaleFactor, 1 - kBitsOf<Qel64s>);
    // A norm of 5 has 3 bits: a shift of 60 makes 63 and fits, a shift of 61 makes 64 and
    // saturates. Zero has length 0 and so stays 0 at any factor.
    return bitLength(norm) + shift < kBitsOf<Qel64s> ? norm << shift : kHighest<Qel64s>;
  } else {
    return scaleRounded<Result>(Int128{norm}, scaleFactor, qelRoundTowardZero);
  }
}

// Taken for kL2. The root is scaled before it becomes an integer, so a negative factor can still
// bring up its fraction bits.
template <class Result>
Result truncated(Qel64f norm, int scaleFactor) {
  return saturate<Result>(norm * factorOf(scaleFactor));
}

template <Norm kind, class... T>
QelStatusCode norm(Qel32f* pNorm, int len, const T*... src) {
  if (const auto status = checkArrays(len, pNorm, src...)) return status;
  // The total is an exact integer, or its root in double precision, until this single conversion
  // to float.
  storeOne(pNorm, static_cast<Qel32f>(normOf<kind>(len, src...)));
  return qelStatusOk;
}

// The sources come last so that one or two of them can be passed as a pack.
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

// The 64-bit result goes through the shifting branch of truncated, not through scaleRounded.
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

// A second source turns each kernel into its difference form; length, checks and scaling are
// handled as for one array.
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
