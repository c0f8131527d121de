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

// x^y for positive normal x other than 1 and 2^-900 <= |y| <= 2^900, in the caller's modes: ln x by
// log's first evaluation, within 2^-65.5 of itself, as a head s and a tail l not summed, |l| <=
// 2^-16 |s|; t = y ln x in two parts, from the first 26 bits of y and of s and the rest of each
// (exact products but for the last, whose operands have 27 bits), the cross terms and the last
// product summed, below 2^-24 of t and rounded three times, 2^-74.4 of t, and y l added, rounded
// twice, each time below 2^-52 of 2^-15.99 |t|: 2^-67 of t in all; the exact product and that
// sum by Fast2Sum, 2^-104. So t is within 2^-65.06 of itself (a tail too small to be a normal
// number is below 2^-1022, flushed or not). The exponential's reduction takes its step from the
// guide y (s + lead), `lead` the first terms of the logarithm's tail, which waits on neither the
// rest of it nor t: within 2^-26 + 2^-51 of y (s + l), and so within 2^-24.8 of t. Then e^t is
// within 2^-71.1 of itself, where |t| <= 707.5: x^y within 2^-65.06 |t| + 2^-71.1 of itself,
// bracketed by 2^-65 |t| + 2^-70. The results that are exact, or halfway between two doubles, fall
// on a rounding boundary: no bracket decides them, and the closer stages find them.
//
// The logarithm is also within 2^-73.6 of itself in absolute terms (`firstLogValue`), and |l| <=
// 2^-25.4: so y ln x is within 2^-73.6 |y|; y l's rounding adds 2^-77.4 |y|, the cross terms' two
// sums 2^-75 |t| and the last sum 2^-76 |t| + 2^-77.4 |y|: t within 2^-73.4 |y| + 2^-74.4 |t| of
// itself. Of the two bounds, the smaller holds: x^y within min(2^-65 |t|, 2^-73 |y| + 2^-74 |t|)
// + 2^-71 of itself, and bracketed by that and 2^-71 more. Far from x = 1 the second is much the
// smaller.
//
// The bracket is made as `bracketOf` makes it, but for the rest of the exponential, added to each
// end last, so that the ends wait on one sum after it, not two: each end is then within 2^-73.9
// of the result of its own, far within the margin's 2^-71 over the bound.
[[gnu::always_inline]] inline bool firstPow(double x, double y, FirstResult& result,
                                            Bracket& bracket) {
  const Qel64u yBits = std::bit_cast<Qel64u>(y) & ~(Qel64u{1} << 63);
  const Qel64u least = std::bit_cast<Qel64u>(0x1p-900);
  DoubleDouble ln;
  double lead;
  if (yBits - least > std::bit_cast<Qel64u>(0x1p900) - least || !firstLogValue(x, ln, &lead)) {
    return false;
  }
  const double yH = head26(y), yL = y - yH, lnH = head26(ln.hi), lnL = ln.hi - lnH;
  const double product = yH * lnH;
  const double rest = ((yH * lnL + yL * lnH) + yL * lnL) + y * ln.lo;
  const double t = product + rest;
  const double guide = y * (ln.hi + lead);
  FirstExponential e;
  if (!within(t, 707.5) || !firstExponential<true>(t, rest - (t - product), guide, e)) {
    return false;
  }
  const double hi = e.head + e.middle, lo = e.middle - (hi - e.head);
  const double magnitude = std::abs(t);
  const double absolute = std::abs(y) * 0x1p-73 + magnitude * 0x1p-74;
  const double bound = std::min(magnitude * 0x1p-65, absolute) + 0x1p-71;
  const double share = bound + 0x1p-71;
  const double margin = std::abs(hi) * share;
  result = {{hi, lo + e.rest}, bound, share, powerOfTwo(e.k)};
  bracket = {hi, (lo - margin) + e.rest, (lo + margin) + e.rest};
  return true;
}

}  // namespace

bool ownsFirstPow(double x, double y, FirstResult& result) {
  Bracket bracket;
  return firstPow(x, y, result, bracket);
}

double pow(double x, double y) {
  FirstResult first;
  Bracket bracket;
  double result;
  if (firstPow(x, y, first, bracket) && settledScaled(bracket, first.scale, result)) return result;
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
