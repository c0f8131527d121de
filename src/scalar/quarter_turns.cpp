#include "scalar/quarter_turns.hpp"

#include <bit>
#include <cmath>

#include "scalar/tables.hpp"
#include "support/scaling.hpp"

namespace qels::scalar {
namespace {

__extension__ using Wide = unsigned __int128;

// A fixed-point number of six 64-bit limbs, the least significant first.
struct Limbs {
  Qel64u limb[6]{};

  void add(Wide value, int at) {
    for (int i = at; i < 6 && value != 0; ++i) {
      const Wide sum = Wide{limb[i]} + static_cast<Qel64u>(value);
      limb[i] = static_cast<Qel64u>(sum);
      value = (value >> 64) + (sum >> 64);
    }
  }

  // The 64 bits from bit `place` up; bits below bit 0 read as 0.
  Qel64u bitsFrom(int place) const {
    if (place <= -64) return 0;
    if (place < 0) return limb[0] << -place;
    const int word = place / 64, shift = place % 64;
    const Qel64u low = limb[word] >> shift;
    return shift == 0 || word == 5 ? low : low | limb[word + 1] << (64 - shift);
  }
};

// 64 bits of a fraction, whose first is worth 2^-1-offset, as a double-double: exact in two halves
// of 32 bits.
DoubleDouble fractionWord(Qel64u word, int offset) {
  const double high = static_cast<double>(word >> 32) * powerOfTwo(-32 - offset);
  const double low = static_cast<double>(word & 0xFFFFFFFF) * powerOfTwo(-64 - offset);
  return fastTwoSum(high, low);
}

}  // namespace

QuarterTurns ownsQuarterTurns(double x) {
  const double magnitude = std::abs(x);
  if (magnitude <= 0x1.921fb54442d18p-1) return {0, {x, 0}};
  // |x| = m 2^e, m an integer of 53 bits.
  const Qel64u bits = std::bit_cast<Qel64u>(magnitude);
  const Qel64u m = (bits & ((Qel64u{1} << 52) - 1)) | Qel64u{1} << 52;
  const int e = static_cast<int>(bits >> 52) - 1075;
  // Word j of the digits is worth 2^(-64 (j + 1)) a unit; its product with m is 0 modulo 4 while
  // e - 64 (j + 1) >= 2. Five words from the first that is not.
  const int first = e < 66 ? 0 : (e - 66) / 64 + 1;
  Limbs product;
  for (int j = 0; j < 5; ++j) {
    product.add(Wide{m} * kTwoOverPiBits[first + j], 4 - j);
  }
  // Bit 0 of the limbs is worth 2^(e - 64 (first + 5)); so many of them lie behind the point.
  const int point = 64 * (first + 5) - e;
  int k = static_cast<int>(product.bitsFrom(point) & 3);
  Qel64u f0 = product.bitsFrom(point - 64);
  Qel64u f1 = product.bitsFrom(point - 128);
  Qel64u f2 = product.bitsFrom(point - 192);
  Qel64u f3 = product.bitsFrom(point - 256);
  const bool beyondHalf = (f0 >> 63) != 0;
  if (beyondHalf) {  // r is negative: take 1 - f, the 256-bit two's complement
    ++k;
    f0 = ~f0, f1 = ~f1, f2 = ~f2, f3 = ~f3;
    if (++f3 == 0 && ++f2 == 0 && ++f1 == 0) ++f0;
  }
  DoubleDouble f = fractionWord(f3, 192);
  f = f + fractionWord(f2, 128);
  f = f + fractionWord(f1, 64);
  f = f + fractionWord(f0, 0);
  DoubleDouble r = f * kHalfPi;
  if (beyondHalf) r = -r;
  if (x < 0) return {-k & 3, -r};
  return {k & 3, r};
}

}  // namespace qels::scalar
