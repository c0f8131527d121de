// ln x = e ln 2 + ln m, with x = m 2^e, sqrt(1/2) <= m < sqrt(2), and ln m = 2 atanh s,
// s = (m - 1)/(m + 1), |s| <= 0.1716, by the series of atanh s / s to the 40th power of s. Where e
// is not 0, |e ln 2| >= 0.69 outweighs |ln m| <= 0.35, and the sum does not cancel.
#include <emmintrin.h>

#include <algorithm>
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

// x with its last 27 bits cleared, in a register of its own type.
double head26(double x) {
  return _mm_cvtsd_f64(_mm_and_pd(_mm_set_sd(x), _mm_castsi128_pd(_mm_set1_epi64x(-(1LL << 27)))));
}

// ln x = e ln 2 + ln(1/r) + ln(1 + z), with x = m 2^e, m in [0x1.6bp-1, 0x1.6bp0), r from the
// step of m in `kLogSteps` and z = r m - 1, |z| <= 2^-8; ln(1 + z) = z - z^2/2 + z^3 q(z) to the
// ninth power of z. Exact: z as a double-double, r having 24 bits and m split into parts of 26
// and 27; e ln 2's head plus ln(1/r)'s head, both multiples of 2^-40 below 2^11, and z added to
// it, which it outweighs unless it is 0 (|e ln 2| >= 0.69 > 0.35 >= |ln(1/r)|, and on each step
// |ln(1/r)| > |z|); and the square of z's first 26 bits in z^2/2. What is rounded is the sum of the
// small parts and z^3 q(z). The error is largest next to 1, where r is 1 and the result is
// z - z^2/2 + ...: below 2^-66 of the result, from z^3 q(z), at most 2^-17.6 of it, evaluated to
// within 2^-50; the sum of the small parts, within 2^-68.4; z's tail left out of the cube, 2^-69;
// and the series cut short, 2^-75. Elsewhere the result is at least 2^-9 and each error is below
// 2^-80. The largest measured on the reference's arguments is 2^-72.4.
[[gnu::always_inline]] inline DoubleDouble firstLogarithm(Qel64u bits) {
  int e = 0;
  if (bits < Qel64u{1} << 52) {  // subnormal
    bits = std::bit_cast<Qel64u>(std::bit_cast<double>(bits) * 0x1p54), e = -54;
  }
  const Qel64u offset = bits - kLogStepsStart;
  e += static_cast<int>(static_cast<Qel64s>(offset) >> 52);
  const LogStep& step = kLogSteps[(offset >> 45) & 127];
  const double m = std::bit_cast<double>(bits - (offset & ~((Qel64u{1} << 52) - 1)));
  const double mHigh = head26(m);
  const DoubleDouble z =
      twoSum(step.reciprocal * mHigh - 1, step.reciprocal * (m - mHigh));  // r mHigh - 1 is exact
  const double zHigh = head26(z.hi);
  const double zLow = z.hi - zHigh;
  const double z2 = z.hi * z.hi;
  const double* c = kLog1pSeries;
  const double q =
      (c[0] + z.hi * c[1]) + z2 * ((c[2] + z.hi * c[3]) + z2 * ((c[4] + z.hi * c[5]) + z2 * c[6]));
  const double count = e;
  const DoubleDouble head = fastTwoSum(count * kLn2[0] + step.lnHead, z.hi);
  const DoubleDouble sum = fastTwoSum(head.hi, -(zHigh * zHigh * 0.5));
  const double lo = (head.lo + sum.lo) + (step.lnTail + count * kLn2[1]) +
                    ((z.lo - z.hi * z.lo) - zLow * (z.hi + zHigh) * 0.5) + z.hi * z2 * q;
  return fastTwoSum(sum.hi, lo);
}

// Positive finite numbers other than 1 are left to the first evaluation.
[[gnu::always_inline]] inline Bracket firstLog(double x) {
  const Qel64u bits = std::bit_cast<Qel64u>(x);
  if (bits - 1 >= 0x7FEFFFFFFFFFFFFF || bits == std::bit_cast<Qel64u>(1.0)) return kUndecided;
  return bracketOf(firstLogarithm(bits), 0x1p-63);
}

}  // namespace

DoubleDouble ownsFirstLogarithm(double x) { return firstLogarithm(std::bit_cast<Qel64u>(x)); }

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

void log(const double* x, double* ln, Count n) {
  constexpr Count kChunk = 64;
  Bracket brackets[kChunk];
  for (Count start = 0; start < n; start += kChunk) {
    const Count count = std::min(kChunk, n - start);
    withModes(kEvaluation, [&] {
      for (Count i = 0; i < count; ++i) brackets[i] = firstLog(x[start + i]);
    });
    for (Count i = 0; i < count; ++i) {
      if (!settled(brackets[i], ln[start + i])) ln[start + i] = log(x[start + i]);
    }
  }
}

}  // namespace qels::scalar
