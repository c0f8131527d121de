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
#include "scalar/wide.hpp"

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

// Two doubles, side by side in a register.
using Lanes = double __attribute__((vector_size(16)));
using LaneBits = Qel64u __attribute__((vector_size(16)));

constexpr Qel64u kLast27Bits = (Qel64u{1} << 27) - 1;

using scalar::head26;

Lanes head26(Lanes x) { return std::bit_cast<Lanes>(std::bit_cast<LaneBits>(x) & ~kLast27Bits); }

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
//
// Here is the part after the reduction, from m, e as a double and the step's entries, of one x or
// of two in the lanes of a register: the lanes' operations are the scalar ones.
template <class T, bool kOrdered = false>
[[gnu::always_inline]] inline HeadAndTail<T> logarithmOnStep(T m, T count, T reciprocal, T lnHead,
                                                             T lnTail) {
  const T mHigh = head26(m);
  const T near1 = reciprocal * mHigh - 1, rest = reciprocal * (m - mHigh);  // both exact
  const HeadAndTail<T> z = kOrdered ? fastTwoSum(near1, rest) : twoSum(near1, rest);
  const T zHigh = head26(z.hi);
  const T zLow = z.hi - zHigh;
  const T z2 = z.hi * z.hi;
  const double* c = kLog1pSeries;
  const T q =
      (c[0] + z.hi * c[1]) + z2 * ((c[2] + z.hi * c[3]) + z2 * ((c[4] + z.hi * c[5]) + z2 * c[6]));
  const HeadAndTail<T> head = fastTwoSum(count * kLn2[0] + lnHead, z.hi);
  const HeadAndTail<T> sum = fastTwoSum(head.hi, -(zHigh * zHigh * 0.5));
  const T lo = (head.lo + sum.lo) + (lnTail + count * kLn2[1]) +
               ((z.lo - z.hi * z.lo) - zLow * (z.hi + zHigh) * 0.5) + z.hi * z2 * q;
  return fastTwoSum(sum.hi, lo);
}

constexpr Qel64u kWithoutExponent = (Qel64u{1} << 52) - 1;

[[gnu::always_inline]] inline DoubleDouble firstLogarithm(Qel64u bits) {
  int e = 0;
  if (bits <= kWithoutExponent) {  // subnormal
    bits = std::bit_cast<Qel64u>(std::bit_cast<double>(bits) * 0x1p54), e = -54;
  }
  const Qel64u offset = bits - kLogStepsStart;
  e += static_cast<int>(static_cast<Qel64s>(offset) >> 52);
  const LogStep& step = kLogSteps[(offset >> 45) & 127];
  const double m = std::bit_cast<double>(bits - (offset & ~kWithoutExponent));
  return logarithmOnStep<double>(m, e, step.reciprocal, step.lnHead, step.lnTail);
}

// Positive normal numbers other than 1 are left to the first evaluation, which runs in whatever
// modes the caller's are. Each rounding then errs by less than a unit of 2^-52, not half of one,
// which at most doubles the parts of the bound above that roundings make: 2^-66.6 from the
// polynomial and 2^-67.4 from the small parts. A Fast2Sum still gives the sum rounded and an
// error that is exact but for its own rounding: within 2^-104 of the result, three times. z is
// made by Fast2Sum, exact to nearest, where r mHigh - 1 is 0 or outweighs r (m - mHigh), as 2Sum
// would make it; elsewhere, where r mHigh is within 2^-24 of 1, the argument is left to the closer
// stages. The whole stays below 2^-65.5 of the result, and every operand and result
// is a normal number or 0, so that neither flush-to-zero nor denormals-are-zero touches it.
[[gnu::always_inline]] inline bool firstLogValue(double x, DoubleDouble& value) {
  const Qel64u bits = std::bit_cast<Qel64u>(x);
  if (bits - (kWithoutExponent + 1) >= 0x7FE0000000000000 || bits == std::bit_cast<Qel64u>(1.0)) {
    return false;
  }
  const Qel64u offset = bits - kLogStepsStart;
  const LogStep& step = kLogSteps[(offset >> 45) & 127];
  const double m = std::bit_cast<double>(bits - (offset & ~kWithoutExponent));
  const double mHigh = head26(m);
  const double near1 = step.reciprocal * mHigh - 1, rest = step.reciprocal * (m - mHigh);
  if (near1 != 0 && std::bit_cast<Qel64u>(near1) << 1 < std::bit_cast<Qel64u>(rest) << 1) {
    return false;
  }
  const double count = static_cast<int>(static_cast<Qel64s>(offset) >> 52);
  value = logarithmOnStep<double, true>(m, count, step.reciprocal, step.lnHead, step.lnTail);
  return true;
}

[[gnu::always_inline]] inline Bracket firstLog(double x) {
  DoubleDouble value;
  return firstLogValue(x, value) ? bracketOf(value, 0x1p-63) : kUndecided;
}

// The same for two normal x at once, in the lanes of a register.
[[gnu::always_inline]] inline void firstLogs(const double* x, Bracket* brackets) {
  const Qel64u bits0 = std::bit_cast<Qel64u>(x[0]), bits1 = std::bit_cast<Qel64u>(x[1]);
  const auto ordinary = [](Qel64u bits) {  // normal, positive, finite and not 1
    return bits - (kWithoutExponent + 1) < 0x7FE0000000000000 && bits != std::bit_cast<Qel64u>(1.0);
  };
  if (!ordinary(bits0) || !ordinary(bits1)) [[unlikely]] {
    brackets[0] = firstLog(x[0]), brackets[1] = firstLog(x[1]);
    return;
  }
  const LaneBits bits{bits0, bits1};
  const LaneBits offset = bits - kLogStepsStart;
  // e + 2^52 + 2048 as a double, from the field of e + 2048.
  const LaneBits biased = ((offset >> 52) ^ 0x800) | 0x4330000000000000;
  const Lanes count = std::bit_cast<Lanes>(biased) - (0x1p52 + 2048);
  const LogStep& step0 = kLogSteps[(bits0 - kLogStepsStart) >> 45 & 127];
  const LogStep& step1 = kLogSteps[(bits1 - kLogStepsStart) >> 45 & 127];
  const Lanes m = std::bit_cast<Lanes>(bits - (offset & ~kWithoutExponent));
  const HeadAndTail<Lanes> v =
      logarithmOnStep<Lanes>(m, count, Lanes{step0.reciprocal, step1.reciprocal},
                             Lanes{step0.lnHead, step1.lnHead}, Lanes{step0.lnTail, step1.lnTail});
  const Lanes margin =
      std::bit_cast<Lanes>(std::bit_cast<LaneBits>(v.hi) & ~(Qel64u{1} << 63)) * 0x1p-63;
  const Lanes below = v.lo - margin, above = v.lo + margin;
  brackets[0] = {v.hi[0], below[0], above[0]};
  brackets[1] = {v.hi[1], below[1], above[1]};
}

}  // namespace

DoubleDouble ownsFirstLogarithm(double x) { return firstLogarithm(std::bit_cast<Qel64u>(x)); }

bool ownsFirstLog(double x, DoubleDouble& value) { return firstLogValue(x, value); }

double log(double x) {
  double result;
  if (settled(firstLog(x), result)) return result;
  return ownsLaterStages([=] {
    return roundedInStages(
        [x](Qel32u modes) {
          if (std::isnan(x)) return surely(exactly(x + x));
          if (x < 0) {
            return surely(exactly(std::bit_cast<double>(0xFFF8000000000000)));  // the default NaN
          }
          if (x == 0) return surely(exactly(-kInfinity));
          if (x == kInfinity || x == 1) return surely(exactly(x == 1 ? 0.0 : x));
          return ownsRoundBetween(ownsLogarithm(x), 0, 0x1p-100, modes);
        },
        [x](Qel32u modes) { return ownsRoundWide(wideLog(x), 0x1p-230, modes); });
  });
}

void log(const double* x, double* ln, Count n) {
  constexpr Count kChunk = 64;
  Bracket brackets[kChunk];
  for (Count start = 0; start < n; start += kChunk) {
    const Count count = std::min(kChunk, n - start);
    withModes(kEvaluation, [&] {
      Count i = 0;
      for (; i + 1 < count; i += 2) firstLogs(x + start + i, brackets + i);
      if (i < count) brackets[i] = firstLog(x[start + i]);
    });
    for (Count i = 0; i < count; ++i) {
      if (!settled(brackets[i], ln[start + i])) ln[start + i] = log(x[start + i]);
    }
  }
}

}  // namespace qels::scalar
