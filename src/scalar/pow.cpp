// x^y = e^(y ln x), the logarithm and the product in double-double: the error of the product,
// 2^-102 of it, is up to 745 times 2^-102 of the result. So that an exact result is exact in every
// mode, those x^y that are doubles, or halfway between two, are found first and formed exactly.
#include <algorithm>
#include <bit>
#include <cmath>

#include "scalar/correctly_rounded.hpp"
#include "scalar/exact_bits.hpp"
#include "scalar/exp_log.hpp"
#include "scalar/first_log.hpp"
#include "scalar/one_rounding.hpp"
#include "scalar/wide.hpp"

namespace qels::scalar {
namespace {

// From the bits, so that no rounding mode or missing instruction enters.
bool isInteger(double y) {
  const auto bits = std::bit_cast<Qel64u>(y);
  const int field = static_cast<int>(bits >> 52 & 0x7FF);
  if (field >= 1075) return true;  // 2^52 and beyond, infinities and NaNs
  if (field < 1023) return (bits << 1) == 0;
  return (bits << (field - 1011)) == 0;  // no bit behind the point
}

bool isOddInteger(double y) { return isInteger(y) && std::abs(y) < 0x1p53 && !isInteger(y * 0.5); }

// A result x^y that is a double, or halfway between two, as whole * 2^exponent.
struct ExactPower {
  bool found = false;
  Qel64u whole = 1;
  int exponent = 0;
};

// With |x| = t 2^e, t odd, and y = n 2^-k, n odd (or k = 0), x^y is such a rational only where t
// is 1 and e y an integer, or where y > 0, t is a 2^k-th power u^(2^k), u^n fits in 54 bits and
// e y = e n 2^-k is an integer. Beyond 2^4000 either way it over- or underflows, exact or not.
ExactPower exactPower(double magnitude, double y) {
  const Binary binary = binaryOf(magnitude);
  Qel64u t = binary.whole;
  int e = binary.exponent;
  const int zeros = std::countr_zero(t);
  t >>= zeros, e += zeros;
  if (t == 1) {
    if (std::abs(e * y) > 4000) return {true, 1, e * y > 0 ? 4000 : -4000};
    const DoubleDouble ey = twoProduct(e, y);
    if (!isInteger(ey.hi) || !isInteger(ey.lo)) return {};
    return {true, 1, static_cast<int>(ey.hi) + static_cast<int>(ey.lo)};
  }
  if (y < 0 || y > 54) return {};
  double n = y;
  int k = 0;
  for (; !isInteger(n); n *= 2) {
    if (++k > 5) return {};  // an odd 64th power of 3 or more has more than 53 bits
  }
  Qel64u u = t;
  for (int i = 0; i < k; ++i) {
    const auto root = static_cast<Qel64u>(std::sqrt(static_cast<double>(u)));
    if (root * root != u) return {};
    u = root;
  }
  if (e % (1 << k) != 0) return {};
  Qel64u power = 1;
  for (int i = 0; i < static_cast<int>(n); ++i) {
    if (power > (Qel64u{1} << 54) / u) return {};
    power *= u;
  }
  return {true, power, e / (1 << k) * static_cast<int>(n)};
}

// x^y for positive normal x other than 1 and 2^-900 <= |y| <= 2^900, in the caller's modes: ln x
// by log's first evaluation, as a head s and a tail l not summed, its tail summed in the order that
// its terms come to hand (`firstLogValue<true>`); t = y ln x; e^t from the steps 2^(j/256) and a
// cubic, as `firstExp` makes it, with t's tail taken in; the bracket built in place. Each rounding
// errs by less than u = 2^-52 of its result, in any mode.
//
// t + tail = yH lnH + (yH lnL + yL s) + y l, with yH, lnH the first 26 bits of y and s and yL, lnL
// the rest, so that yH lnH and yH lnL are exact, and Fast2Sum's first difference too: yL s, below
// 2^-25 |y s|, errs by 2^-77 |y s|, the first sum, below 2^-24, by 2^-76, and the last and y l by
// 2^-76 |y s| and u |y l| each, and the Fast2Sum by 2^-104 |t|. Where x is not next to 1, the
// logarithm is within 2^-76.15 of ln x and |l| <= 2^-25.4: t + tail is within 2^-75.26 |y| +
// 2^-74.67 |t| of y ln x. Next to 1 (`nextToOne`) it is within 2^-65.5 of ln x and |l| <= 2^-16
// |s|: y l and the last sum, below 2^-15.99 |y s|, err by 2^-68 |t| each, 2^-65.06 |t| in all. The
// reduction takes its step from the guide y (s + lead), `lead` the first terms of the logarithm's
// tail, within 2^-24.8 of t.
//
// The reduction of `reducedExponent` but for rl = (a - rh) + (tail - b), the difference of the
// tail, below 2^-43 and 2^-52 |t|, and b rounded once more: r = rh + rl within 2^-75.3, |rh| <
// 0.0027328 < R = 2^-8.5 and |rl| <= 2^-61 + 2^-52 |t|. With v = 2^(j/256) rounded, hH and hL
// its halves (`kExp2Of256ths`), 2^(j/256) = v + tail = 2 hH + 2 hL within 2^-79, and rH the first
// 26 bits of rh and rL the rest, 2^(j/256) e^r is taken as, relative to v,
//   v + tail + 2 hH rH + v rL + hL (2 rH + rh^2) + hH rh^2 + v rh^3 q(rh) + v rl (1 + rh + rh^2/2),
// 2 hH rH exact, q the cubic of `kExpSeriesPastSquare` (within 2^-74.79), split for its latency
// into v rh^3 (c0 + rh c1) and v rh^3 rh^2 (c2 + rh c3). Left out: rl rh^3/6 and beyond, 2^-89 +
// 2^-80.08 |t|, rl^2/2, 2^-86.8, and the tail's part of the cube's term, 2^-81.08, of rL's and of
// rh's, 2^-86.5 and 2^-87.5. Rounded: rh^2 and the square's term hH rh^2, below 2^-18, 2^-70
// each; the cube's term, below 2^-28.08 and within 5.01 u of itself, 2^-77.76; the fifth power's
// and the slope's, below 2^-42.8, within 2^-92; hL (2 rH + rh^2) and v rL, below 2^-33.4, 2^-84.4
// and 2^-85.5; the four sums of the rest, below 2^-28, 2^-80 each; v + 2 hH rH by Fast2Sum, its
// error within 2^-103. In all, within 2^-68.95 of v and 2^-80.08 |t| more, and with t's error
// (1.003 times it, as e^t 2^-k <= 1.0028 v), e^(y ln x) 2^-k within 2^-68.95 + 2^-75.25 |y| +
// 2^-74.62 |t| of v, or 2^-68.95 + 2^-65.05 |t| next to 1.
//
// The value sums the rest, the square's term and the tail, two roundings of 2^-70: with e^t 2^-k
// >= 0.9972 v, within 2^-67.97 + 2^-75.25 |y| + 2^-74.62 |t| (2^-65.05 |t| next to 1) of x^y,
// which `bound` exceeds, the factor of 1.003 taken in. The bracket adds to the rest the square's
// term with the tail less or plus the margin v times that bound, the same two roundings: its ends
// lie beyond the exact value. The results that are exact, or halfway between two doubles, fall on
// a rounding boundary: no bracket decides them, and the closer stages find them.
[[gnu::always_inline]] inline bool firstPow(double x, double y, FirstResult& result,
                                            Bracket& bracket) {
  const Qel64u yBits = std::bit_cast<Qel64u>(y) & ~(Qel64u{1} << 63);
  const Qel64u least = std::bit_cast<Qel64u>(0x1p-900);
  DoubleDouble ln;
  double lead;
  bool nextToOne;
  if (yBits - least > std::bit_cast<Qel64u>(0x1p900) - least ||
      !firstLogValue<true>(x, ln, &lead, &nextToOne)) {
    return false;
  }
  const double yH = head26(y), yL = y - yH, lnH = head26(ln.hi), lnL = ln.hi - lnH;
  const double product = yH * lnH;
  const double rest = (yH * lnL + yL * ln.hi) + y * ln.lo;
  const double t = product + rest;
  if (!within(t, 707.5)) return false;
  const double tail = rest - (t - product);
  const auto [count, n] = stepCount(y * (ln.hi + lead));
  const double a = t - count * kLn2Over256[0];
  const double b = count * kLn2Over256[1];
  const double rh = a - b;
  const double rl = (a - rh) + (tail - b);
  const Exp2Step& step = kExp2Of256ths[n & 255];
  const double rH = head26(rh), rL = rh - rH;
  const double r2 = rh * rh;
  const double* c = kExpSeriesPastSquare;
  const double cubed = (step.value * rh) * r2;
  const double cube = cubed * (c[0] + rh * c[1]);
  const double fifth = cubed * (r2 * (c[2] + rh * c[3]));
  const double linear = step.lowHalf * ((rH + rH) + r2);
  const double slope = (step.value * rl) * ((1 + rh) + r2 * 0.5);
  const double middle = (step.highHalf + step.highHalf) * rH;
  const double hi = step.value + middle;
  const double lo =
      (((step.value * rL + cube) + linear) + (fifth + slope)) + (middle - (hi - step.value));
  const double square = step.highHalf * r2;
  const double absolute = nextToOne ? 0.0 : std::abs(y) * 0x1.bbp-76;     // 2^-75.2
  const double relative = nextToOne ? 0x1p-65 : 0x1.6ap-75;               // 2^-74.5
  const double bound = (absolute + std::abs(t) * relative) + 0x1.0bp-68;  // 2^-67.9
  const double margin = step.value * bound;
  result = {{hi, lo + (square + step.tail)}, bound, bound, powerOfTwo(n >> 8)};
  bracket = {hi, lo + (square + (step.tail - margin)), lo + (square + (step.tail + margin))};
  return true;
}

}  // namespace

bool ownsFirstPow(double x, double y, FirstResult& result, Bracket& bracket) {
  return firstPow(x, y, result, bracket);
}

bool ownsFirstPow(double x, double y, FirstResult& result) {
  Bracket bracket;
  return firstPow(x, y, result, bracket);
}

double pow(double x, double y) {
  FirstResult first;
  Bracket bracket;
  if (firstPow(x, y, first, bracket)) {
    asm volatile("" : "+x"(bracket.hi), "+x"(bracket.below), "+x"(bracket.above));
    const double low = bracket.hi + bracket.below, high = bracket.hi + bracket.above;
    if (low == high) return low * first.scale;
  }
  const auto evaluate = [=](Qel32u modes) {
    if (y == 0 || x == 1) return surely(exactly(1.0));
    if (std::isnan(x) || std::isnan(y)) return surely(exactly(x + y));
    const bool oddY = isOddInteger(y);
    const double magnitude = std::abs(x);
    if (x == 0) {
      if (y < 0) return surely(exactly(oddY ? 1 / x : kInfinity));
      return surely(exactly(oddY ? x : 0.0));
    }
    if (std::isinf(y)) {
      if (magnitude == 1) return surely(exactly(1.0));
      return surely(exactly((magnitude > 1) == (y > 0) ? kInfinity : 0.0));
    }
    if (std::isinf(x)) {
      const double sign = x < 0 && oddY ? -1.0 : 1.0;
      return surely(exactly(y < 0 ? sign * 0.0 : sign * kInfinity));
    }
    if (x < 0 && !isInteger(y)) {
      return surely(exactly(std::bit_cast<double>(0xFFF8000000000000)));  // the default NaN
    }
    const double sign = x < 0 && oddY ? -1.0 : 1.0;
    const ExactPower exact = exactPower(magnitude, y);
    if (exact.found) {
      const double head = static_cast<double>(exact.whole);
      const auto rest = static_cast<Qel64s>(exact.whole - static_cast<Qel64u>(head));
      return surely(
          ownsRoundOnce({sign * head, sign * static_cast<double>(rest)}, exact.exponent, modes));
    }
    const DoubleDouble ln = ownsLogarithm(magnitude);
    const double product = y * ln.hi;
    if (product > 746) return surely(ownsRoundOnce({sign, 0}, 1100, modes));
    if (product < -746) return surely(ownsRoundOnce({sign, 0}, -1100, modes));
    const DoubleDouble p = twoProduct(y, ln.hi);
    const DoubleDouble t = fastTwoSum(p.hi, p.lo + y * ln.lo);
    const Scaled e = ownsExponential(t);
    return ownsRoundBetween({sign * e.value.hi, sign * e.value.lo}, e.exponent, 0x1p-92, modes);
  };
  const auto again = [=](Qel32u modes) { return ownsRoundWide(widePow(x, y), 0x1p-230, modes); };
  return ownsLaterStages([=] { return roundedInStages(evaluate, again); });
}

// |y ln |x|| <= 746 takes the error of the logarithm to 2^-238 of the result.
Wide widePow(double x, double y) {
  const Wide power = wideExp(wideOf(y) * wideLog(std::abs(x)));
  return x < 0 && isOddInteger(y) ? -power : power;
}

}  // namespace qels::scalar
