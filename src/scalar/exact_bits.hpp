// Doubles and long integers taken apart exactly, by their bits: the integer significand and
// exponent of a double, and 64 bits from anywhere in an integer of several limbs.
#pragma once

#include <bit>

#include "support/scalar_scaling.hpp"

namespace qels::scalar {

// A finite x as (-1)^negative * whole * 2^exponent: the significand with its hidden bit, and the
// exponent of its last place.
struct Binary {
  Qel64u whole;
  int exponent;
  bool negative;
};

inline Binary binaryOf(double x) {
  constexpr Qel64u kHiddenBit = Qel64u{1} << 52;
  const auto bits = std::bit_cast<Qel64u>(x);
  const auto field = static_cast<int>(bits >> 52 & 0x7FF);
  const Qel64u fraction = bits & (kHiddenBit - 1);
  const bool negative = (bits >> 63) != 0;
  if (field == 0) return {fraction, -1074, negative};
  return {fraction | kHiddenBit, field - 1075, negative};
}

// The 64 bits from bit `place` up of the integer of `count` limbs, the least significant first;
// bits beyond either end read as 0.
inline Qel64u bitsFrom(const Qel64u* limbs, int count, int place) {
  if (place <= -64 || place >= 64 * count) return 0;
  if (place < 0) return limbs[0] << -place;
  const int word = place / 64, shift = place % 64;
  const Qel64u low = limbs[word] >> shift;
  if (shift == 0 || word + 1 >= count) return low;
  return low | limbs[word + 1] << (64 - shift);
}

}  // namespace qels::scalar
