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
  const DoubleDouble s = DoubleDouble{m - 1, 0} / twoSum(m, 1);
  const DoubleDouble lnM = s * polynomial(kAtanhSeries, s * s) * 2.0;
  if (e == 0) return lnM;
  const double count = e;
  const DoubleDouble whole = DoubleDouble{count * kLn2[0], 0} + twoProduct(count, kLn2[1]) +
                             DoubleDouble{count * kLn2[2], 0};
  return whole + lnM;
}

double log(double x) {
  return roundedOnce([=](Qel32u rounding) {
    if (std::isnan(x)) return exactly(x + x);
    if (x < 0) return exactly(std::bit_cast<double>(0xFFF8000000000000));  // the default NaN
    if (x == 0) return exactly(-kInfinity);
    if (x == kInfinity || x == 1) return exactly(x == 1 ? 0.0 : x);
    return ownsRoundOnce(ownsLogarithm(x), 0, rounding);
  });
}

}  // namespace qels::scalar
