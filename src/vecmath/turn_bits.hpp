// The binary digits of 1/(2 pi), from which the tables for large angles are cut at compile time.
#pragma once

#include <array>
#include <cstddef>

#include "qels/types.h"
#include "scalar/tables.hpp"

namespace qels::vecmath {

// The first 1,280 behind the point: 1/(2 pi) is (2/pi)/4, so they are two zeros and then the
// digits of 2/pi that the scalar functions reduce by.
inline constexpr auto kTurnBits = [] {
  constexpr auto& twoOverPi = scalar::kTwoOverPiBits;
  std::array<Qel64u, std::size(twoOverPi)> bits{};
  for (std::size_t i = 0; i < bits.size(); ++i) {
    bits[i] = twoOverPi[i] >> 2 | (i == 0 ? 0 : twoOverPi[i - 1] << 62);
  }
  return bits;
}();
static_assert(kTurnBits[0] == 0x28BE60DB9391054A && kTurnBits[19] == 0xFC33EF0826BD0D87);

// floor(2^place / (2 pi)) mod 2^64.
constexpr Qel64u turnBitsUpTo(int place) {
  if (place <= 0) return 0;
  const int word = place / 64;
  const int extra = place % 64;
  const Qel64u before = word == 0 ? 0 : kTurnBits[word - 1];
  return extra == 0 ? before : before << extra | kTurnBits[word] >> (64 - extra);
}

}  // namespace qels::vecmath
