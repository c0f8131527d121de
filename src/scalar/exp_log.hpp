// The double-double exponential and logarithm that exp, expm1, log and pow share.
#pragma once

#include <emmintrin.h>

#include <bit>

#include "scalar/double_double.hpp"
#include "scalar/one_rounding.hpp"
#include "scalar/tables.hpp"
#include "support/scalar_scaling.hpp"

namespace qels::scalar {

struct Scaled {
  DoubleDouble value;
  int exponent;  // the result is value * 2^exponent
};

// e^t for |t.hi| <= 746, relative error below 2^-101 (and the error of t times |t|).
Scaled ownsExponential(DoubleDouble t);

// ln x for a finite x > 0, relative error below 2^-102.
DoubleDouble ownsLogarithm(double x);

// The same for x other than 1, more cheaply: relative error below 2^-66.
DoubleDouble ownsFirstLogarithm(double x);

// That evaluation as log's first one, in the caller's modes, for the positive normal x other
// than 1 that it takes: within 2^-65.5 in any mode, and within 2^-76.5 in absolute terms where
// `nextToOne` is false on return. Returns false for the rest.
bool ownsFirstLog(double x, DoubleDouble& value, bool& nextToOne);

// x with its last 27 bits cleared: its first 26 significant bits, exactly and without a rounding,
// so that the products of two such heads, or of one with the 27 bits that the other leaves, are
// exact in any mode.
inline double head26(double x) {
  constexpr Qel64u kLast27Bits = (Qel64u{1} << 27) - 1;
  return _mm_cvtsd_f64(_mm_and_pd(_mm_set_sd(x), _mm_castsi128_pd(_mm_set1_epi64x(~kLast27Bits))));
}

// The first evaluation of e^x, which runs in whatever modes the caller's are: it leaves e^x =
// 2^k (head + middle + rest) within 2^-73.4 of itself, head = 2^(j/256) rounded, j = n mod 256,
// |middle| <= 2^-8.4 head exactly and |rest| <= 2^-27.9 head. It takes every argument of its
// range, |x| <= 707.5 with |x| >= 2^-54 or x = 0. Every operand and result in it is a normal
// number or 0, so that neither flush-to-zero nor denormals-are-zero touches them. Each rounding
// errs by less than a unit of 2^-52 of its result, u, in any mode.
//
// n is x 256/ln 2 rounded to an integer by the addition of 1.5 2^52, in the caller's mode, or 0
// where |x| < 2^-9: |x 256/ln 2 - n| < 1 + 2^-35, and x = n ln2/256 + r, |r| < 0.0027077 <
// R = 2^-8.5; then e^x = 2^(n div 256) 2^((n mod 256)/256) e^r. ln2/256 is in two parts L1 + L2,
// L1 of 35 bits, L2 rounded, their sum within 2^-97 of it; n has 18 bits, so n L1 is exact and
// n (ln2/256 - L1 - L2) below 2^-79. a = x - n L1 is exact: a multiple of 2^-61 (for n not 0,
// |x| >= 2^-9) below 2^-8, or x itself. b = n L2, below 2^-25, errs by 2^-77. rh = a - b and its
// error rl are made by Fast2Sum: where |a| >= |b|, in any mode the first difference is exact and
// the second is the error rounded, below u ulp(rh) <= 2^-112; where |a| < |b|, |rh| < 2^-24 and
// each difference errs by less than 2^-77, so that rh + rl is within 2^-76 of a - b. So r = rh +
// rl within 2^-75.3, and |rl| <= 2^-61.
//
// e^rh - 1 = rh + rh^2/2 + rh^3 q(rh), q a cubic whose coefficients are rounded: within 2^-74.79
// on |rh| <= R (`kExpSeriesPastSquare`). With rH the first 26 bits of rh and rL the rest, and
// all doubled, 2 rh + rh^2 = 2 rh + rH^2 + rL (rh + rH), rH^2 exact: ph2 = 2 rh + rH^2 and its
// error e are made by Fast2Sum, e within 2^-110. Then rl e^rh = rl (1 + rh) and rl (rh^2/2 +
// ...), which is left out, below 2^-78.9. So 2 (e^r - 1) = ph2 + small2 + 2 rh^3 q, small2 = e +
// rL (rh + rH) + rl slope, slope = 2 + 2 rh, below 2^-40.4, its five roundings within 2^-90.
//
// 2^(j/256) = head + tail (`kExp2Of256ths`, the tail within 2^-106) = 2 highHalf + 2 lowHalf,
// highHalf of 26 bits, lowHalf rounded within 2^-80. 2^(j/256) e^r = head + tail + highHalf ph2
// + lowHalf ph2 + (head/2) small2 + head rh^3 q, and ph2 is split into its first 26 bits and the
// rest, phH2 + phL2, so that the middle term highHalf phH2 is exact. The rest, all relative to
// head: the cube's term head rh^3 q, below 2^-28.08 and within 6.1 u of itself (its three
// products and rh^2, 4 u, and q's 2.1 u, whose first term is 1/6 and the others below 2^-13 of
// it), 2^-77.5; lowHalf ph2 and highHalf phL2, each below 2^-33.5 and rounded, 2^-85.5 each; the
// sums that make the rest, 2^-85.4 twice, 2^-84.4 and last 2^-80; head/2, lowHalf and the cube's
// head against what they stand for, 2^-80.9. With the reduction, the cubic and the slope, within
// 2^-73.53 of head, and as e^x >= 0.9972 head 2^k, within 2^-73.5 of e^x.
struct FirstExponential {
  double head, middle, rest;  // e^x = 2^k (head + middle + rest)
  int k;
};

// The reduction above: x = n ln2/256 + rh + rl, with the step 2^((n mod 256)/256).
struct ReducedExponent {
  double rh, rl;
  const Exp2Step* step;
  int n;
};

// n from a guide g, as a double and as an integer: the reduction's first step. The guide is x
// itself, or a double close to x that is at hand sooner: n is g 256/ln 2 rounded, or 0 where |g| <
// 2^-9. Where |x - g| <= 2^-24.8 |x|, 2^-15.3 at most, |x 256/ln 2 - n| < 1.0093, |r| < 0.0027328
// < R; a = x - n L1 is still exact, for where n is not 0 and |x| < 2^-9, n is 1 or -1, x is a
// multiple of 2^-62 and |a| < 2^-10; and the cubic's bound, for |rh| <= R, holds as it stands.
struct StepCount {
  double count;
  int n;
};

[[gnu::always_inline]] inline StepCount stepCount(double guide) {
  // The step count is made in the vector unit, where the mask that keeps it 0 costs no move.
  const __m128d g = _mm_set_sd(guide);
  const __m128d magnitude = _mm_and_pd(g, _mm_castsi128_pd(_mm_set1_epi64x(~(Qel64u{1} << 63))));
  const __m128d reduced = _mm_cmple_sd(_mm_set_sd(0x1p-9), magnitude);
  const double product = _mm_cvtsd_f64(_mm_and_pd(_mm_mul_sd(g, _mm_set_sd(k256OverLn2)), reduced));
  const double shifted = product + 0x1.8p52;
  return {shifted - 0x1.8p52, static_cast<int>(std::bit_cast<Qel64u>(shifted))};
}

[[gnu::always_inline]] inline ReducedExponent reducedExponent(double x) {
  const auto [count, n] = stepCount(x);
  const double a = x - count * kLn2Over256[0];
  const double b = count * kLn2Over256[1];
  const double rh = a - b;
  const double rl = (a - rh) - b;
  return {rh, rl, &kExp2Of256ths[n & 255], n};
}

[[gnu::always_inline]] inline bool firstExponential(double x, FirstExponential& e) {
  const ReducedExponent reduced = reducedExponent(x);
  const double rh = reduced.rh, rl = reduced.rl;
  const Exp2Step& step = *reduced.step;
  const double rh2 = rh * 2;
  const double rH = head26(rh), rL = rh - rH;
  const double square = rH * rH;
  const double ph2 = rh2 + square;
  const double r2 = rh * rh;
  const double* c = kExpSeriesPastSquare;
  const double q = (c[0] + rh * c[1]) + r2 * (c[2] + rh * c[3]);
  const double cube = (step.value * (rh * r2)) * q;
  const double slope = 2 + rh2;
  const double small2 = (square - (ph2 - rh2)) + (rL * (rh + rH) + rl * slope);
  const double phH2 = head26(ph2), phL2 = ph2 - phH2;
  e.head = step.value;
  e.middle = step.highHalf * phH2;
  e.rest = (((step.lowHalf * ph2 + step.tail) + step.half * small2) + step.highHalf * phL2) + cube;
  e.k = reduced.n >> 8;
  return true;
}

// A first evaluation's result: within `bound` of itself of the exact one (the bound derived, up
// to a power of two), it is bracketed by `share` of itself and each end rounded, then scaled by
// `scale`, exactly.
struct FirstResult {
  DoubleDouble value;
  double bound, share, scale = 1;
};

// Whether 2^-54 <= |x| <= high, from the bits, so that denormals-are-zero does not enter.
inline bool within(double x, double high) {
  const Qel64u magnitude = std::bit_cast<Qel64u>(x) & ~(Qel64u{1} << 63);
  const Qel64u low = std::bit_cast<Qel64u>(0x1p-54);
  return magnitude - low <= std::bit_cast<Qel64u>(high) - low;
}

// e^x for 2^-54 <= |x| <= 707.5, whose results run from 2^-1021 (1 - 2^-8.4) to 2^1022, normal
// numbers, as the ends of their brackets are: a shorter way than `firstExponential`'s, which
// leaves rh^2/2 to a rounded product and takes 2r from a, exact, rather than from rh. The count n
// is as there, but n is 0 by a branch on the bits of x where |x| < 2^-9, so that no mask lies
// between the product and the count; then a = x and b = 0. Each rounding errs by less than u of
// its result, in any mode, and all is relative to head, H:
// - 2r = 2a - 2b - 2n (ln2/256 - L1 - L2). With rH2 the first 26 bits of 2a and the difference
//   2a - rH2 exact, rL2 = (2a - rH2) - 2b, 2b = n (2 L2) rounded as b is: |rL2| <= 2^-24.83, so
//   2r = rH2 + rL2 within 2^-76.83 (rL2), 2^-76.85 (2b) and 2^-78.3 (the parts of ln2/256):
//   2^-75.58.
// - 2^(j/256) e^r = head + tail + highHalf rH2 + lowHalf rH2 + (head/2) rL2 + (head/2) rh^2 +
//   head rh^3 q, the middle term highHalf rH2 exact. Against what they stand for: (head/2) 2^-75.58
//   of 2r; head/2 for highHalf + lowHalf on rL2, 2^-78.8; lowHalf and the tail, 2^-87.5 and below;
//   the cubic, 2^-74.79; rh for r in the cube, |r - rh| < 2^-61 + 2^-77.5 (rh = a - b rounded,
//   below 2^-8 so that its ulp is at most 2^-61, and b), 2^-79.06; the cube's head, 2^-81.
// - The rest but the square's term, rest = ((lowHalf rH2 + tail) + (head/2) rL2) + cube, below
//   2^-25.5: the cube's term within 2^-77.5 as in `firstExponential`, lowHalf rH2 below 2^-34.5 and
//   (head/2) rL2 below 2^-25.83, rounded, 2^-86.5 and 2^-77.83; its sums, 2^-86.5, 2^-77.8,
//   2^-77.5.
// - hi = head + middle and its error by Fast2Sum, within 2^-104; lo = the error + rest, 2^-77.5.
// - The square's term (head/2) rh^2, below 2^-18.06: rh^2 rounded and the product, 2^-70.06 each,
//   and rh for r, (head/2) 2^-61 (|r| + |rh|), 2^-69.53.
// In all within 2^-68.243 of head, and as e^x >= 0.99729 head 2^k, within 2^-68.24 of e^x. The
// value is hi and s = lo + the square's term, one more rounding: within 2^-67.87 of e^x. The
// bracket adds the margin, 2^-66 head, to s and takes it from s, each sum within 2^-70.05: its ends
// lie beyond 2^-66 less 2^-68.243 and 2^-69.05, 2^-66.58 head, of e^x, on either side.
[[gnu::always_inline]] inline bool firstExp(double x, FirstResult& result, Bracket& bracket) {
  if (!within(x, 707.5)) return false;
  constexpr Qel64u kNoSign = ~(Qel64u{1} << 63);
  double count = 0;
  int n = 0;
  if ((std::bit_cast<Qel64u>(x) & kNoSign) >= std::bit_cast<Qel64u>(0x1p-9)) {
    const double shifted = x * k256OverLn2 + 0x1.8p52;
    count = shifted - 0x1.8p52;
    n = static_cast<int>(std::bit_cast<Qel64u>(shifted));
  }
  const Exp2Step& step = kExp2Of256ths[n & 255];
  const double a = x - count * kLn2Over256[0];
  const double b = count * kLn2Over256[1];
  constexpr double kTwiceLn2Over256Low = 2 * kLn2Over256[1];
  const double rh = a - b;
  const double a2 = a * 2;
  const double rH2 = head26(a2), rL2 = (a2 - rH2) - count * kTwiceLn2Over256Low;
  const double r2 = rh * rh;
  const double* c = kExpSeriesPastSquare;
  const double q = (c[0] + rh * c[1]) + r2 * (c[2] + rh * c[3]);
  const double cube = (step.value * (rh * r2)) * q;
  const double rest = ((step.lowHalf * rH2 + step.tail) + step.half * rL2) + cube;
  const double square = step.half * r2;
  const double middle = step.highHalf * rH2;
  const double hi = step.value + middle;
  const double lo = (middle - (hi - step.value)) + rest;
  const double s = lo + square;
  const double margin = step.value * 0x1p-66;
  result = {{hi, s}, 0x1.2p-68, 0x1p-66, powerOfTwo(n >> 8)};
  bracket = {hi, s - margin, s + margin};
  return true;
}

inline bool firstExp(double x, FirstResult& result) {
  Bracket bracket;
  return firstExp(x, result, bracket);
}

// e^x - 1 for 2^-54 <= |x| <= 707.5 and x > -40, from e^x = 2^k (head + middle + rest):
// - for |x| < 0.35, k is -1 or 0 and 2^k head - 1 is exact (2^k head lies in [1/2, 2]); it and
//   2^k middle, the greater in magnitude first, and the error of their sum by Fast2Sum, with 2^k
//   rest added. Where n is not 0, |x| >= 2^-9, and e^x's error of 2^-73.5 is at most 512.5 times
//   the result's (e^x <= 1.4191 and |e^x - 1| >= 2^-9.001): 2^-64.5, and the last sum's rounding,
//   of a tail up to 2^-18.4 of the result, 2^-70.4. Where n is 0, r is x, |x| < 0.0027077, and
//   1 + ph2/2 + the rest is e^x; with the terms taken relative to |x| instead, the cubic comes
//   within x^2 2^-49.29, 2^-66.29, the cube's roundings to 2^-69, the rest's last sum to 2^-71.6
//   and its others below 2^-76, and the two last sums are exact: 2^-65.9 in all. Within 2^-64.4,
//   bracketed by 2^-62.
// - above 0.35 and from -40 to -0.35, the scaled sum of head and middle, rounded once, less 1,
//   the greater by magnitude first, by Fast2Sum, and the rest scaled added to its error. e^x is at
//   most 3.39 times e^x - 1 there (at x = 0.35), which takes its 2^-73.5 to 2^-71.74; the sum of
//   the rest adds 2^-78.1 and the last sum 2^-78. Within 2^-71.6, bracketed by 2^-69.
[[gnu::always_inline]] inline bool firstExpm1(double x, FirstResult& result) {
  FirstExponential e;
  if (!within(x, 707.5) || !(x > -40) || !firstExponential(x, e)) return false;
  const double scale = powerOfTwo(e.k);
  if (std::bit_cast<Qel64u>(x) << 1 < std::bit_cast<Qel64u>(0.35) << 1) {
    const double whole = e.head * scale - 1, middle = e.middle * scale;
    const bool wholeFirst = std::bit_cast<Qel64u>(whole) << 1 >= std::bit_cast<Qel64u>(middle) << 1;
    const double big = wholeFirst ? whole : middle, small = wholeFirst ? middle : whole;
    const double hi = big + small;
    result = {{hi, (small - (hi - big)) + e.rest * scale}, 0x1p-64, 0x1p-62};
  } else {
    const double sum = e.head + e.middle;
    const double sumTail = (e.middle - (sum - e.head)) + e.rest;
    const double big = x > 0 ? sum * scale : -1.0, small = x > 0 ? -1.0 : sum * scale;
    const double hi = big + small;
    result = {{hi, (small - (hi - big)) + sumTail * scale}, 0x1p-71, 0x1p-69};
  }
  return true;
}

// x^y's first evaluation, in the caller's modes, where it takes the arguments (`scalar/pow.cpp`),
// and the bracket that pow settles.
bool ownsFirstPow(double x, double y, FirstResult& result);
bool ownsFirstPow(double x, double y, FirstResult& result, Bracket& bracket);

}  // namespace qels::scalar
