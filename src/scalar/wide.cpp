#include "scalar/wide.hpp"

#include <bit>
#include <cmath>
#include <utility>

#include "scalar/correctly_rounded.hpp"
#include "scalar/exact_bits.hpp"
#include "scalar/tables.hpp"

namespace qels::scalar {
namespace {

constexpr int kLimbs = Wide::kLimbs;

// The place of the leading bit, or -1 where there is none.
int leadingBit(const Qel64u* limbs, int count) {
  for (int i = count - 1; i >= 0; --i) {
    if (limbs[i] != 0) return 64 * i + 63 - std::countl_zero(limbs[i]);
  }
  return -1;
}

// The integer of `count` limbs times 2^base, truncated to 256 bits.
Wide normalized(const Qel64u* limbs, int count, int base, bool negative) {
  const int top = leadingBit(limbs, count);
  Wide w;
  if (top < 0) return w;
  w.negative = negative;
  w.exponent = base + top;
  for (int i = 0; i < kLimbs; ++i) w.limb[i] = bitsFrom(limbs, count, top - 255 + 64 * i);
  return w;
}

// |a| beside |b|: negative, zero or positive.
int compareMagnitudes(const Wide& a, const Wide& b) {
  if (a.isZero() || b.isZero())
    return static_cast<int>(!a.isZero()) - static_cast<int>(!b.isZero());
  if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
  for (int i = kLimbs - 1; i >= 0; --i) {
    if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
  }
  return 0;
}

// |a| + |b| or |a| - |b|, for |a| >= |b| and neither 0, with a guard limb below a's last.
Wide sumOfMagnitudes(const Wide& a, const Wide& b, bool subtract, bool negative) {
  constexpr int kWorking = kLimbs + 1;
  Qel64u x[kWorking + 1]{}, y[kWorking]{}, shifted[kWorking]{};
  for (int i = 0; i < kLimbs; ++i) x[i + 1] = a.limb[i], shifted[i + 1] = b.limb[i];
  const int distance = a.exponent - b.exponent;
  for (int i = 0; i < kWorking; ++i) y[i] = bitsFrom(shifted, kWorking, 64 * i + distance);
  Qel64u carry = 0;
  for (int i = 0; i < kWorking; ++i) {
    if (subtract) {
      const Unsigned128 difference = Unsigned128{x[i]} - y[i] - carry;
      x[i] = static_cast<Qel64u>(difference);
      carry = static_cast<Qel64u>(difference >> 64) & 1;
    } else {
      const Unsigned128 sum = Unsigned128{x[i]} + y[i] + carry;
      x[i] = static_cast<Qel64u>(sum);
      carry = static_cast<Qel64u>(sum >> 64);
    }
  }
  if (!subtract) x[kWorking] = carry;
  return normalized(x, kWorking + 1, a.exponent - 255 - 64, negative);
}

Wide one() { return wideOf(1.0); }

// A double near a, for a starting guess: its leading 53 bits, truncated.
double near(const Wide& a) {
  if (a.isZero()) return 0;
  const double m = static_cast<double>(a.limb[kLimbs - 1] >> 11);
  const double x = timesPowerOfTwo(m, a.exponent - 52);
  return a.negative ? -x : x;
}

}  // namespace

Wide wideOf(double x) {
  const Binary b = binaryOf(x);
  const Qel64u m[1] = {b.whole};
  return normalized(m, 1, b.exponent, b.negative);
}

Wide wideFrom(const Qel64u (&limbs)[Wide::kLimbs], int exponent) {
  return normalized(limbs, kLimbs, exponent, false);
}

Wide operator-(const Wide& a) {
  Wide negated = a;
  negated.negative = !a.isZero() && !a.negative;
  return negated;
}

Wide operator+(const Wide& a, const Wide& b) {
  if (b.isZero()) return a;
  if (a.isZero()) return b;
  const int order = compareMagnitudes(a, b);
  const bool subtract = a.negative != b.negative;
  if (subtract && order == 0) return Wide{};
  const Wide& larger = order >= 0 ? a : b;
  const Wide& smaller = order >= 0 ? b : a;
  return sumOfMagnitudes(larger, smaller, subtract, larger.negative);
}

Wide operator-(const Wide& a, const Wide& b) { return a + -b; }

Wide operator*(const Wide& a, const Wide& b) {
  if (a.isZero() || b.isZero()) return Wide{};
  Qel64u product[2 * kLimbs]{};
  for (int i = 0; i < kLimbs; ++i) {
    Qel64u carry = 0;
    for (int j = 0; j < kLimbs; ++j) {
      const Unsigned128 sum = Unsigned128{a.limb[i]} * b.limb[j] + product[i + j] + carry;
      product[i + j] = static_cast<Qel64u>(sum);
      carry = static_cast<Qel64u>(sum >> 64);
    }
    product[i + kLimbs] = carry;
  }
  return normalized(product, 2 * kLimbs, a.exponent + b.exponent - 510, a.negative != b.negative);
}

Wide times(const Wide& a, Qel64u k) {
  Qel64u product[kLimbs + 1]{};
  Qel64u carry = 0;
  for (int i = 0; i < kLimbs; ++i) {
    const Unsigned128 sum = Unsigned128{a.limb[i]} * k + carry;
    product[i] = static_cast<Qel64u>(sum);
    carry = static_cast<Qel64u>(sum >> 64);
  }
  product[kLimbs] = carry;
  return normalized(product, kLimbs + 1, a.exponent - 255, a.negative);
}

Wide dividedBy(const Wide& a, Qel64u k) {
  constexpr int kWorking = kLimbs + 2;  // two guard limbs
  Qel64u quotient[kWorking]{};
  Qel64u rest = 0;
  for (int i = kWorking - 1; i >= 0; --i) {
    const Qel64u digit = i >= 2 ? a.limb[i - 2] : 0;
    const Unsigned128 current = (Unsigned128{rest} << 64) | digit;
    quotient[i] = static_cast<Qel64u>(current / k);
    rest = static_cast<Qel64u>(current % k);
  }
  return normalized(quotient, kWorking, a.exponent - 255 - 128, a.negative);
}

Wide scaled(const Wide& a, int n) {
  Wide s = a;
  if (!a.isZero()) s.exponent += n;
  return s;
}

// A reciprocal by Newton's steps from a double's, each doubling its digits, and a last step that
// corrects the quotient.
Wide operator/(const Wide& a, const Wide& b) {
  const Wide unit = one();
  Wide y = scaled(wideOf(1 / near(scaled(b, -b.exponent))), -b.exponent);
  for (int i = 0; i < 3; ++i) y = y + y * (unit - b * y);
  const Wide q = a * y;
  return q + y * (a - b * q);
}

Wide wideLn2() { return wideFrom(kLn2Limbs, -256); }
Wide wideHalfPi() { return wideFrom(kHalfPiLimbs, -255); }

// e^u - 1 by its series to the 18th power of u = t/2^12, then e^(2u) - 1 = (e^u - 1)(e^u + 1)
// twelve times, which cancels nowhere.
Wide wideExpMinusOne(const Wide& t) {
  if (t.isZero()) return t;
  const Wide unit = one(), two = wideOf(2.0);
  const Wide u = scaled(t, -12);
  Wide sum = unit;
  for (Qel64u k = 18; k >= 2; --k) sum = unit + dividedBy(sum * u, k);
  Wide q = u * sum;
  for (int i = 0; i < 12; ++i) q = q * (q + two);
  return q;
}

// With n an integer near t/ln 2, e^t = 2^n e^(t - n ln 2); |t - n ln 2| stays below 1 whichever
// integer next to t/ln 2 the rounding of the addition makes n.
Wide wideExp(const Wide& t) {
  const double n = (near(t) * (1 / 0.6931471805599453) + 0x1.8p52) - 0x1.8p52;
  const Wide nLn2 = times(wideLn2(), static_cast<Qel64u>(std::abs(n)));
  const Wide r = t - (n < 0 ? -nLn2 : nLn2);
  return scaled(one() + wideExpMinusOne(r), static_cast<int>(n));
}

// ln x = e ln 2 + 2 atanh s, x = m 2^e with sqrt(1/2) <= m < sqrt(2) and s = (m - 1)/(m + 1),
// |s| <= 0.1716, by the series of atanh s / s to the 104th power of s.
Wide wideLog(double x) {
  int e = 0;
  double m = frexp(x, &e) * 2;
  --e;
  if (m > 0x1.6a09e667f3bcdp0) m *= 0.5, ++e;
  const Wide unit = one(), wideM = wideOf(m);
  const Wide s = (wideM - unit) / (wideM + unit);
  const Wide z = s * s;
  Wide sum = dividedBy(unit, 105);
  for (Qel64u k = 51; k-- > 0;) sum = dividedBy(unit, 2 * k + 1) + z * sum;
  const Wide lnM = scaled(s * sum, 1);
  const Wide eLn2 = times(wideLn2(), static_cast<Qel64u>(std::abs(e)));
  return (e < 0 ? -eLn2 : eLn2) + lnM;
}

// By their series to the 60th power of r.
Wide wideSin(const Wide& r) {
  const Wide unit = one(), z = r * r;
  Wide sum = unit;
  for (Qel64u k = 30; k >= 1; --k) sum = unit - dividedBy(z * sum, (2 * k) * (2 * k + 1));
  return r * sum;
}

Wide wideCos(const Wide& r) {
  const Wide unit = one(), z = r * r;
  Wide sum = unit;
  for (Qel64u k = 30; k >= 1; --k) sum = unit - dividedBy(z * sum, (2 * k - 1) * (2 * k));
  return sum;
}

namespace {

// v as hi + lo times 2^exponent, hi in [1, 2] its 53 bits rounded to nearest and lo the rest
// rounded to odd: the last of its 53 bits set wherever it is not exact. hi + lo lies on the same
// side as v of every rounding boundary, and on one only where v does, so it rounds as v does in
// every mode. Two values with the same parts, and all those between them, round alike.
struct Parts {
  DoubleDouble value;
  int exponent;
  bool operator==(const Parts& other) const {
    return std::bit_cast<Qel64u>(value.hi) == std::bit_cast<Qel64u>(other.value.hi) &&
           std::bit_cast<Qel64u>(value.lo) == std::bit_cast<Qel64u>(other.value.lo) &&
           exponent == other.exponent;
  }
};

constexpr int kRestBits = 256 - 53;

Parts partsOf(const Wide& v) {
  Qel64u head = v.limb[kLimbs - 1] >> (kRestBits - 192);
  Qel64u rest[kLimbs];
  for (int i = 0; i < kLimbs; ++i) rest[i] = v.limb[i];
  rest[kLimbs - 1] &= (Qel64u{1} << (kRestBits - 192)) - 1;
  // Above half a unit, or at half with an odd head, the head rounds up and the rest is negative.
  const Qel64u halfBit = Qel64u{1} << (kRestBits - 1 - 192);
  const bool aboveHalf = rest[kLimbs - 1] > halfBit ||
                         (rest[kLimbs - 1] == halfBit && (rest[0] | rest[1] | rest[2]) != 0);
  const bool atHalf = rest[kLimbs - 1] == halfBit && (rest[0] | rest[1] | rest[2]) == 0;
  const bool up = aboveHalf || (atHalf && (head & 1) != 0);
  if (up) {
    ++head;
    // 2^203 - rest, by the two's complement within 203 bits.
    Qel64u carry = 1;
    for (Qel64u& limb : rest) {
      limb = ~limb + carry;
      carry = carry != 0 && limb == 0 ? 1 : 0;
    }
    rest[kLimbs - 1] &= (Qel64u{1} << (kRestBits - 192)) - 1;
  }
  const double sign = v.negative ? -1.0 : 1.0;
  Parts parts{{sign * static_cast<double>(head) * 0x1p-52, 0.0}, v.exponent};
  const int top = leadingBit(rest, kLimbs);
  if (top >= 0) {
    Qel64u tail = bitsFrom(rest, kLimbs, top - 52) & ((Qel64u{1} << 53) - 1);
    bool sticky = false;
    for (int place = 0; place < top - 52; ++place) {
      if ((rest[place / 64] >> (place % 64) & 1) != 0) {
        sticky = true;
        break;
      }
    }
    if (sticky) tail |= 1;
    const double magnitude = timesPowerOfTwo(static_cast<double>(tail), top - 52 - 255);
    parts.value.lo = (up ? -sign : sign) * magnitude;
  }
  return parts;
}

}  // namespace

Pending ownsRoundWide(const Wide& v, double share, Qel32u modes) {
  const Wide margin = scaled(v, binaryExponent(share));
  const Parts low = partsOf(v - margin), high = partsOf(v + margin);
  const Parts parts = low == high ? low : partsOf(v);
  return ownsRoundOnce(parts.value, parts.exponent, modes);
}

}  // namespace qels::scalar
