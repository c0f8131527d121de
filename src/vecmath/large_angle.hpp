// Reducing angles of any size to a point of the circle table. The significand times the right
// window of the bits of 1/(2 pi) is the angle's fraction of a turn: the bits before the window give
// whole turns, those behind it too little to matter.
#pragma once

#include "vecmath/circle.hpp"

namespace qels::vecmath {

// Row e: floor(2^(e - 54) / (2 pi)) mod 2^96 for singles, floor(2^(e - 883) / (2 pi)) mod 2^192 for
// doubles, the most significant word first.
template <class T>
struct TurnWindows {
  Bits<T> rows[2 * kBias<T> + 2][3];
};

extern const TurnWindows<Qel32f> ownsInvTwoPiTable_32f;
extern const TurnWindows<Qel64f> ownsInvTwoPiTable_64f;

// The products of the low 32 bits of the lanes.
template <int N>
QELS_INLINE Vec<Qel64u, N> lowProduct(Vec<Qel64u, N> a, Vec<Qel64u, N> b) {
  return perRegister([](Vec<Qel64u> x, Vec<Qel64u> y) { return Vec<Qel64u>{_mm_mul_epu32(x, y)}; },
                     a, b);
}

// The first two words of the fraction of |x| / (2 pi). The lowest partial products are left out, or
// enter without their carries, so it may fall two units short.
QELS_INLINE Registers<Qel32u, 2> fractionOfTurn(Floats x) {
  const auto [w0, w1, w2] = lookupRow(ownsInvTwoPiTable_32f.rows, exponentField(x));
  const auto m = widen((bitsOf(x) & kFractionMask<Qel32f>) | kHiddenBit<Qel32f>);
  const auto fraction = bitCast<Qel32u>(
      (lowProduct(m, widen(w0)) << 32) + lowProduct(m, widen(w1)) +
      (lowProduct(m, widen(w2 >> 16)) >> 16) + (lowProduct(m >> 16, widen(w2 & 0xFFFF)) >> 16));
  return {everySecond<1>(fraction), everySecond<0>(fraction)};
}

QELS_INLINE Registers<Qel64u, 2> fractionOfTurn(Doubles x) {
  using Words = Vec<Qel64u>;
  constexpr Qel64u kLowHalf = 0xFFFFFFFF;
  const auto [w0, w1, w2] = lookupRow(ownsInvTwoPiTable_64f.rows, exponentField(x));
  const Words mLow = bitsOf(x);
  const Words mHigh = ((mLow & kFractionMask<Qel64f>) | kHiddenBit<Qel64f>) >> 32;
  // One column of the long multiplication, from two neighbouring 32-bit digits of the window.
  const auto column = [=](Words digit, Words next, Words carry) {
    return (lowProduct(mLow, digit) & kLowHalf) + lowProduct(mHigh, next) +
           (lowProduct(mLow, next) >> 32) + (carry >> 32);
  };
  const Words c64 = column(w1, w2 >> 32, lowProduct(mHigh, w2));
  const Words c96 = column(w1 >> 32, w1, c64);
  const Words c128 = column(w0, w1 >> 32, c96);
  const Words c160 = column(w0 >> 32, w0, c128);
  return {c160 << 32 | (c128 & kLowHalf), c96 << 32 | (c64 & kLowHalf)};
}

template <class T>
struct TwoPi;

template <>
struct TwoPi<Qel32f> {
  static constexpr int kHeadDigits = 12;
  static constexpr Qel32f kHead = 0x1.922p2F, kTail = -0x1.2aeef4p-16F, kWhole = 0x1.921fb6p2F;
};

template <>
struct TwoPi<Qel64f> {
  static constexpr int kHeadDigits = 26;
  static constexpr Qel64f kHead = 0x1.921fb54p2, kTail = 0x1.10b4611a62633p-28;
  static constexpr Qel64f kWhole = 0x1.921fb54442d18p2;
};

template <class T>
QELS_INLINE Sum<Vec<T>> turnsToRadians(Sum<Vec<T>> turns) {
  using C = TwoPi<T>;
  const Vec<T> high = headOf(turns.head, C::kHeadDigits);
  const Vec<T> low = turns.head - high;
  const Vec<T> exact = high * C::kHead;
  const Vec<T> rest =
      (low * C::kHead + high * C::kTail) + (turns.tail * C::kWhole + low * C::kTail);
  const Vec<T> head = rest + exact;
  return {head, rest + (exact - head)};
}

// The angle |x|.
template <class T>
QELS_INLINE Angle<Vec<T>> reduceLargeAngle(Vec<T> x) {
  constexpr int kKept = kFractionBits<T>;
  constexpr int kLeft = kBitsOf<T> - kKept;
  constexpr T kUnit = powerOfTwo<T>(-kKept);
  // Three runs of the fraction's bits become numbers by being placed under a power of two.
  const auto [upper, lower] = fractionOfTurn(x);
  const Vec<T> first = significand(fromBits(upper >> kLeft));
  const Vec<T> second =
      significand(fromBits(upper << (kKept - kLeft) | lower >> 2 * kLeft), kUnit) - kUnit;
  const Vec<T> third =
      significand(fromBits(lower << (kKept - 2 * kLeft)), kUnit * kUnit) - kUnit * kUnit;

  const auto point = roundToSteps(first, Circle<T>::kIndexBits);
  const Vec<T> offset = first - point.value;
  const Vec<T> turns = offset + second;
  return {point.steps, turnsToRadians<T>({turns, third + (second + (offset - turns))})};
}

}  // namespace qels::vecmath
