// ln x = e ln 2 + ln m, with x = m 2^e, sqrt(1/2) <= m < sqrt(2), and ln m = 2 atanh s,
// s = (m - 1)/(m + 1), |s| <= 0.1716, by the series of atanh s / s to the 40th power of s. Where e
// is not 0, |e ln 2| >= 0.69 outweighs |ln m| <= 0.35, and the sum does not cancel.
#include <bit>
#include <cmath>
#include <limits>

#include "scalar/correctly_rounded.hpp"
#include "scalar/exp_log.hpp"
#include "scalar/one_rounding.hpp"
#include "scalar/tables.hpp"

namespace qels::scalar {

DoubleDouble ownsLogarithm(double x) {
  int e = 0;
  double m = frexp(x, &e) * 2;  // exact, subnormal x too
  --e;
  if (m > 0x1.6a09e667f3bcdp0) m *= 0.5, ++e;
  const double j = (m * 64 + 0x1.8p52) - 0x1.8p52;
  const double c = j / 64;
  const DoubleDouble s = DoubleDouble{m - c, 0} / twoSum(m, c);  // the difference is exact
  const DoubleDouble lnM =
      kLnOf64ths[static_cast<int>(j) - 45] + s * polynomial(kAtanhSeries, 4, 7, s * s) * 2.0;
  if (e == 0) return lnM;
  const double count = e;
  const DoubleDouble whole = DoubleDouble{count * kLn2[0], 0} + twoProduct(count, kLn2[1]) +
                             DoubleDouble{count * kLn2[2], 0};
  return whole + lnM;
}

namespace {

// A first evaluation, within 2^-68 of ln x where it was measured: of the series of 2 atanh s only
// 2 s is formed in double-double.
Bracket firstLog(double x) {
  if (!(x > 0) || x == kInfinity || x == 1) return kUndecided;
  int e = 0;
  double m = frexp(x, &e) * 2;
  --e;
  if (m > 0x1.6a09e667f3bcdp0) m *= 0.5, ++e;
  const double j = (m * 64 + 0x1.8p52) - 0x1.8p52;
  const double c = j / 64;
  const double num = m - c;
  const DoubleDouble den = twoSum(m, c);
  const double sHi = num / den.hi;
  const DoubleDouble p = twoProduct(sHi, den.hi);
  const double sLo = (((num - p.hi) - p.lo) - sHi * den.lo) / den.hi;
  const double z = sHi * sHi;
  const double tail =
      sHi * z *
      (kAtanhSeries[1].hi * 2 +
       z * (kAtanhSeries[2].hi * 2 + z * (kAtanhSeries[3].hi * 2 + z * kAtanhSeries[4].hi * 2)));
  const DoubleDouble& lnC = kLnOf64ths[static_cast<int>(j) - 45];
  const DoubleDouble head = twoSum(lnC.hi, 2 * sHi);
  const double count = e;
  const DoubleDouble whole = twoSum(count * kLn2[0], head.hi);
  const double lo = whole.lo + (head.lo + (lnC.lo + 2 * sLo + tail) + count * kLn2[1]);
  return bracketOf(fastTwoSum(whole.hi, lo));
}

}  // namespace

double log(double x) {
  return roundedOnce(
      [x] { return firstLog(x); },
      [x](Qel32u rounding) {
        if (std::isnan(x)) return exactly(x + x);
        if (x < 0) return exactly(std::bit_cast<double>(0xFFF8000000000000));  // the default NaN
        if (x == 0) return exactly(-kInfinity);
        if (x == kInfinity || x == 1) return exactly(x == 1 ? 0.0 : x);
        return ownsRoundOnce(ownsLogarithm(x), 0, rounding);
      });
}

}  // namespace qels::scalar
