// The scale-factor rule on one value. simd/scaling.hpp has it for whole registers.
#pragma once

#include <algorithm>
#include <bit>

#include "support/element.hpp"

namespace qels {

__extension__ using Int128 = __int128;
__extension__ using Unsigned128 = unsigned __int128;

template <class T, class Wide>
constexpr T saturate(Wide x) {
  return static_cast<T>(std::clamp<Wide>(x, kLowest<T>, kHighest<T>));
}

// x * 2^-shift, rounded; 1 <= shift <= the bits of Wide less 2. Unknown modes round half away.
template <class Wide>
constexpr Wide roundedShift(Wide x, int shift, QelRounding mode = qelRoundNearestEven) {
  const Wide floor = x >> shift;
  const Wide half = Wide{1} << (shift - 1);
  const Wide rest = x & (2 * half - 1);
  if (mode == qelRoundTowardZero) return floor + (x < 0 && rest != 0);
  const bool tieGoesUp = mode == qelRoundNearestEven ? (floor & 1) != 0 : x >= 0;
  return floor + (rest + tieGoesUp > half);
}

// x * 2^-scaleFactor, rounded and saturated to T, for any scale factor. Wide is a signed type that
// is wider than T, and x leaves its three highest bits to the sign.
template <class T, class Wide>
constexpr T scaleRounded(Wide x, int scaleFactor, QelRounding mode = qelRoundNearestEven) {
  static_assert(sizeof(Wide) > sizeof(T));
  constexpr int kMaxRight = kBitsOf<Wide> - 2;
  constexpr int kMaxLeft = kBitsOf<T>;
  if (scaleFactor > 0) return saturate<T>(roundedShift(x, std::min(scaleFactor, kMaxRight), mode));
  const int shift = -std::max(scaleFactor, -kMaxLeft);
  if (x > Wide{kHighest<T>} >> shift) return kHighest<T>;
  if (x < -(-Wide{kLowest<T>} >> shift)) return kLowest<T>;
  return static_cast<T>(x * (Wide{1} << shift));
}

// 2^exponent, for an exponent in the normal range of T.
template <class T = Qel64f>
constexpr T powerOfTwo(int exponent) {
  using Limits = std::numeric_limits<T>;
  using Bits = UnsignedOfSize<sizeof(T)>;
  const auto biased = static_cast<Bits>(exponent + Limits::max_exponent - 1);
  return std::bit_cast<T>(biased << (Limits::digits - 1));
}

}  // namespace qels
