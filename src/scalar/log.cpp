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
#include "scalar/first_log.hpp"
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

// The head and the tail unsummed: each end of the bracket is the tail plus or minus 2^-75 (2^-63
// of the head on the step of 1), rounded within 2^-79, and then added to the head, its one
// rounding.
[[gnu::always_inline]] inline Bracket firstLog(double x) {
  DoubleDouble value;
  bool nextToOne;
  if (!firstLogValue(x, value, nullptr, &nextToOne)) return kUndecided;
  if (nextToOne) [[unlikely]] {
    return bracketOf(value, 0x1p-63);
  }
  return {value.hi, value.lo - 0x1p-75, value.lo + 0x1p-75};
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

bool ownsFirstLog(double x, DoubleDouble& value, bool& nextToOne) {
  return firstLogValue(x, value, nullptr, &nextToOne);
}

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
