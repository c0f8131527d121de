#include "scalar/quarter_turns.hpp"

#include <bit>
#include <cmath>

#include "scalar/exact_bits.hpp"
#include "scalar/tables.hpp"
#include "support/scalar_scaling.hpp"

namespace qels::scalar {
namespace {

// A fixed-point number of six 64-bit limbs, the least significant first.
struct Limbs {
  Qel64u limb[6]{};

  void add(Unsigned128 value, int at) {
    for (int i = at; i < 6 && value != 0; ++i) {
      const Unsigned128 sum = Unsigned128{limb[i]} + static_cast<Qel64u>(value);
      limb[i] = static_cast<Qel64u>(sum);
      value = (value >> 64) + (sum >> 64);
    }
  }

  // The 64 bits from bit `place` up.
  Qel64u bitsFrom(int place) const { return scalar::bitsFrom(limb, 6, place); }
};

// 64 bits of a fraction, whose first is worth 2^-1-offset, as a double-double: exact in two halves
// of 32 bits.
DoubleDouble fractionWord(Qel64u word, int offset) {
  const double high = static_cast<double>(word >> 32) * powerOfTwo(-32 - offset);
  const double low = static_cast<double>(word & 0xFFFFFFFF) * powerOfTwo(-64 - offset);
  return fastTwoSum(high, low);
}

}  // namespace

QuarterTurnFraction ownsQuarterTurnFraction(double x) {
  // |x| = m 2^e, m an integer of 53 bits.
  const Binary binary = binaryOf(x);
  const Qel64u m = binary.whole;
  const int e = binary.exponent;
  // Word j of the digits is worth 2^(-64 (j + 1)) a unit; its product with m is 0 modulo 4 while
  // e - 64 (j + 1) >= 2. Five words from the first that is not.
  const int first = e < 66 ? 0 : (e - 66) / 64 + 1;
  Limbs product;
  for (int j = 0; j < 5; ++j) {
    product.add(Unsigned128{m} * kTwoOverPiBits[first + j], 4 - j);
  }
  // Bit 0 of the limbs is worth 2^(e - 64 (first + 5)); so many of them lie behind the point.
  const int point = 64 * (first + 5) - e;
  QuarterTurnFraction turns{static_cast<int>(product.bitsFrom(point) & 3), false, {}};
  Qel64u* f = turns.fraction;
  for (int i = 0; i < 4; ++i) f[i] = product.bitsFrom(point - 64 * (i + 1));
  if ((f[0] >> 63) != 0) {  // beyond a half: take 1 - f, the 256-bit two's complement
    ++turns.k;
    turns.negative = true;
    f[0] = ~f[0], f[1] = ~f[1], f[2] = ~f[2], f[3] = ~f[3];
    if (++f[3] == 0 && ++f[2] == 0 && ++f[1] == 0) ++f[0];
  }
  if (x < 0) turns.k = -turns.k, turns.negative = !turns.negative;
  turns.k &= 3;
  return turns;
}

QuarterTurns ownsQuarterTurns(double x) {
  if (std::abs(x) <= 0x1.921fb54442d18p-1) return {0, {x, 0}};
  const QuarterTurnFraction turns = ownsQuarterTurnFraction(x);
  const Qel64u* f = turns.fraction;
  DoubleDouble sum = fractionWord(f[3], 192);
  sum = sum + fractionWord(f[2], 128);
  sum = sum + fractionWord(f[1], 64);
  sum = sum + fractionWord(f[0], 0);
  const DoubleDouble r = sum * kHalfPi;
  return {turns.k, turns.negative ? -r : r};
}

}  // namespace qels::scalar
