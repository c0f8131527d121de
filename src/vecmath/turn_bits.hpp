// The binary digits of 1/(2 pi), from which the tables for large angles are cut at compile time.
#pragma once

#include "qels/types.h"

namespace qels::vecmath {

// The first 1,280 behind the point, as `tools/vecmath_tables.py --turn-bits` prints them.
inline constexpr Qel64u kTurnBits[] = {
    0x28BE60DB9391054A, 0x7F09D5F47D4D3770, 0x36D8A5664F10E410, 0x7F9458EAF7AEF158,
    0x6DC91B8E909374B8, 0x01924BBA82746487, 0x3F877AC72C4A69CF, 0xBA208D7D4BAED121,
    0x3A671C09AD17DF90, 0x4E64758E60D4CE7D, 0x272117E2EF7E4A0E, 0xC7FE25FFF7816603,
    0xFBCBC462D6829B47, 0xDB4D9FB3C9F2C26D, 0xD3D18FD9A797FA8B, 0x5D49EEB1FAF97C5E,
    0xCF41CE7DE294A4BA, 0x9AFED7EC47E35742, 0x1580CC11BF1EDAEA, 0xFC33EF0826BD0D87};

// floor(2^place / (2 pi)) mod 2^64.
constexpr Qel64u turnBitsUpTo(int place) {
  if (place <= 0) return 0;
  const int word = place / 64;
  const int extra = place % 64;
  const Qel64u before = word == 0 ? 0 : kTurnBits[word - 1];
  return extra == 0 ? before : before << extra | kTurnBits[word] >> (64 - extra);
}

}  // namespace qels::vecmath
