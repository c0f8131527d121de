// e^x and e^x - 1. With n the integer nearest to t 64/ln 2, e^t = 2^(n div 64) 2^((n mod 64)/64)
// e^r, r = t - n ln2/64, |r| <= 0.0055, and e^r by its Taylor series to the 11th power.
#include <bit>
#include <cmath>

#include "scalar/correctly_rounded.hpp"
#include "scalar/exp_log.hpp"
#include "scalar/one_rounding.hpp"
#include "scalar/tables.hpp"
#include "scalar/wide.hpp"

namespace qels::scalar {

Scaled ownsExponential(DoubleDouble t) {
  const double n = (t.hi * kSixtyFourOverLn2 + 0x1.8p52) - 0x1.8p52;
  // n ln2/64 in three parts: the first two products are exact, and so is the first difference.
  DoubleDouble r = twoSum(t.hi - n * kLn2Over64[0], -n * kLn2Over64[1]);
  r = r + DoubleDouble{t.lo, 0} - twoProduct(n, kLn2Over64[2]);
  const DoubleDouble expR = polynomial(kInverseFactorials, 6, 12, r);
  const int whole = static_cast<int>(n);
  return {kExp2Of64ths[whole & 63] * expR, whole >> 6};
}

namespace {

constexpr double kOverflows = 709.79;   // e^x is beyond the largest double above
constexpr double kUnderflows = -745.2;  // and below half the least subnormal beneath
// Below this e^x - 1 - x, under x^2, is less than half a unit of x and of 1 - x: e^x lies on the
// side of 1 that x does, within half a unit of 1 either way, and e^x - 1 above x, within half a
// unit of it.
constexpr double kTiny = 0x1p-54;

}  // namespace

double exp(double x) {
  FirstResult first;
  Bracket bracket;
  // The ends are normal numbers, so comparing them as doubles is comparing their bits.
  if (firstExp(x, first, bracket)) {
    const double low = bracket.hi + bracket.below, high = bracket.hi + bracket.above;
    if (low == high) return low * first.scale;
  }
  return ownsLaterStages([=] {
    return roundedInStages(
        [=](Qel32u modes) {
          if (std::isnan(x)) return surely(exactly(x + x));
          if (x == 0) return surely(exactly(1.0));
          if (x == -kInfinity || x == kInfinity) return surely(exactly(x == kInfinity ? x : 0.0));
          if (x > kOverflows) return surely(ownsRoundOnce({1.0, 0}, 1100, modes));
          if (x < kUnderflows) return surely(ownsRoundOnce({1.0, 0}, -1100, modes));
          if (std::abs(x) < kTiny) {
            return surely(ownsRoundOnce({1.0, std::copysign(0x1p-200, x)}, 0, modes));
          }
          const Scaled e = ownsExponential({x, 0});
          return ownsRoundBetween(e.value, e.exponent, 0x1p-100, modes);
        },
        [=](Qel32u modes) { return ownsRoundWide(wideExp(wideOf(x)), 0x1p-230, modes); });
  });
}

// Near 0, the Taylor series of (e^x - 1)/x; elsewhere e^x less 1, which loses no more than a factor
// 3.4 of its relative error where |x| >= 0.35. Below -40, e^x is under half an ulp of -1.

double expm1(double x) {
  FirstResult first;
  double result;
  if (firstExpm1(x, first) && settled(bracketOf(first.value, first.share), result)) {
    return result;
  }
  return ownsLaterStages([=] {
    return roundedInStages(
        [=](Qel32u modes) {
          if (std::isnan(x) || x == 0) return surely(exactly(x + x));
          if (x == -kInfinity || x == kInfinity) return surely(exactly(x == kInfinity ? x : -1.0));
          if (x > kOverflows) return surely(ownsRoundOnce({1.0, 0}, 1100, modes));
          if (x < -40) return surely(ownsRoundOnce({-1.0, 0x1p-200}, 0, modes));
          if (std::abs(x) < kTiny) {
            const double scaled = x * 0x1p600;
            return surely(ownsRoundOnce({scaled, std::abs(scaled) * 0x1p-200}, -600, modes));
          }
          if (std::abs(x) < 0.35) {
            const DoubleDouble series = polynomial(kInverseFactorials + 1, 13, 23, {x, 0});
            return ownsRoundBetween(series * x, 0, 0x1p-98, modes);
          }
          const Scaled e = ownsExponential({x, 0});
          if (e.exponent > 1000) return ownsRoundBetween(e.value, e.exponent, 0x1p-98, modes);
          const DoubleDouble whole{timesPowerOfTwo(e.value.hi, e.exponent),
                                   timesPowerOfTwo(e.value.lo, e.exponent)};
          return ownsRoundBetween(whole - DoubleDouble{1.0, 0}, 0, 0x1p-98, modes);
        },
        [=](Qel32u modes) { return ownsRoundWide(wideExpm1(x), 0x1p-230, modes); });
  });
}

Wide wideExpm1(double x) {
  const Wide wide = wideOf(x);
  return std::abs(x) <= 1 ? wideExpMinusOne(wide) : wideExp(wide) - wideOf(1.0);
}

}  // namespace qels::scalar
