// e^x and e^x - 1. With n the integer nearest to t 64/ln 2, e^t = 2^(n div 64) 2^((n mod 64)/64)
// e^r, r = t - n ln2/64, |r| <= 0.0055, and e^r by its Taylor series to the 11th power.
#include <cmath>

#include "scalar/correctly_rounded.hpp"
#include "scalar/exp_log.hpp"
#include "scalar/one_rounding.hpp"
#include "scalar/tables.hpp"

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
constexpr double kTiny = 0x1p-500;      // x^2 is lost to the range here

}  // namespace

double exp(double x) {
  return roundedOnce([=](Qel32u rounding) {
    if (std::isnan(x)) return exactly(x + x);
    if (x == 0) return exactly(1.0);
    if (x == -kInfinity || x == kInfinity) return exactly(x == kInfinity ? x : 0.0);
    if (x > kOverflows) return ownsRoundOnce({1.0, 0}, 1100, rounding);
    if (x < kUnderflows) return ownsRoundOnce({1.0, 0}, -1100, rounding);
    const Scaled e = ownsExponential({x, 0});
    return ownsRoundOnce(e.value, e.exponent, rounding);
  });
}

// Near 0, the Taylor series of (e^x - 1)/x; elsewhere e^x less 1, which loses no more than a factor
// 3.4 of its relative error where |x| >= 0.35. Below -40, e^x is under half an ulp of -1.
double expm1(double x) {
  return roundedOnce([=](Qel32u rounding) {
    if (std::isnan(x) || x == 0) return exactly(x + x);
    if (x == -kInfinity || x == kInfinity) return exactly(x == kInfinity ? x : -1.0);
    if (x > kOverflows) return ownsRoundOnce({1.0, 0}, 1100, rounding);
    if (x < -40) return ownsRoundOnce({-1.0, 0x1p-200}, 0, rounding);
    if (std::abs(x) < kTiny) {
      const double scaled = x * 0x1p600;
      return ownsRoundOnce({scaled, std::abs(scaled) * 0x1p-200}, -600, rounding);
    }
    if (std::abs(x) < 0.35) {
      const DoubleDouble series = polynomial(kInverseFactorials + 1, 13, 23, {x, 0});
      return ownsRoundOnce(series * x, 0, rounding);
    }
    const Scaled e = ownsExponential({x, 0});
    if (e.exponent > 1000) return ownsRoundOnce(e.value, e.exponent, rounding);
    const DoubleDouble whole{timesPowerOfTwo(e.value.hi, e.exponent),
                             timesPowerOfTwo(e.value.lo, e.exponent)};
    return ownsRoundOnce(whole - DoubleDouble{1.0, 0}, 0, rounding);
  });
}

}  // namespace qels::scalar
