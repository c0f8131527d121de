// The double-double exponential and logarithm that exp, expm1, log and pow share.
#pragma once

#include <emmintrin.h>

#include <bit>

#include "scalar/double_double.hpp"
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

// The first evaluation of e^t, t = x + tail (the tail 0 unless `kTail`), which runs in whatever
// modes the caller's are: it leaves e^t = 2^k (head + middle + rest) within 2^-71.3 of itself,
// head = 2^(j/64) rounded, j = n mod 64, |middle| <= 2^-6.4 head exactly and |rest| <= 2^-22.1
// head, or returns false where it leaves the argument to the closer stages. It takes |x| <= 707.5
// with |x| >= 2^-54 or x = 0, |tail| <= 2^-43, and every operand and result in it is a normal
// number or 0, so that neither flush-to-zero nor denormals-are-zero touches them. Each rounding
// errs by less than a unit of 2^-52 of its result, u, in any mode.
//
// n is x 64/ln 2 rounded to an integer by the addition of 1.5 2^52, in the caller's mode, or 0
// where |x| < 2^-7: |t 64/ln 2 - n| < 1 + 2^-35, and t = n ln2/64 + r, |r| <= R = 0.010831 <
// 2^-6.52; then e^t = 2^(n div 64) 2^((n mod 64)/64) e^r. ln2/64 is in three parts L1 + L2 + L3,
// the first two of 32 bits, |L3| < 2^-69, their sum within 2^-122 of it; n has 16 bits, so n L1
// and n L2 are exact. a = x - n L1 is exact: a multiple of 2^-59 (for n not 0, |x| >= 2^-7) below
// 2^-6.5, or x itself. Where |a| >= |n L2|, rh = a - n L2 and its error are made by Fast2Sum: in
// any mode its first difference is exact, and the second is the error rounded, below u ulp(rh) <=
// 2^-111. To the error are added -n L3, |n L3| < 2^-53, and the tail, which makes rl at most
// 2^-52.9, rounded twice (2^-42.9 with a tail). So r = rh + rl within 2^-103.5, or 2^-94.4 with
// a tail.
//
// e^r - 1 = r + r^2/2 + r^3 q(r), q the Taylor series to its fifth power: cut short, 2^-77.2. With
// rH the first 26 bits of rh and rL the rest, rh^2/2 = rH^2/2 + rL (rh + rH)/2, and rH^2/2 is
// exact; ph = rh + rH^2/2 and its error are made by Fast2Sum; the small rest of e^r - 1 is that
// error, rL (rh + rH)/2 and rl (1 + rh + rh^2/2), below 2^-37.9, and then comes the cube's term
// rh^3 q(rh), below 2^-22.16. Left out: rl's part of the cube, 2^-75.1, and rl^2/2, 2^-106; the
// coefficients of q are rounded to nearest, 2^-75.6. With a tail, rl (1 + rh + rh^2/2 + rh^3/6 +
// rh^4/24) instead, rl's rounded slope: what it leaves out, rl rh^5/120 and rl^2/2, stays below
// 2^-82, and rl needs no second Fast2Sum into rh, whose wait would fall on the cube's chain.
//
// e^t = 2^k (Th + Tl)(1 + ph + the rest of e^r - 1), Th + Tl within 2^-106 of 2^(j/64); Th is
// split as rh is, and ph too, so that the middle term ThH phH is exact and so is ThH phL. The
// rest, below 2^-22.1 Th: the cube's term Th rh^3 q, within 6.01 u of itself (four products, and
// q's sums, 2.01 u: q's terms past its second power are summed apart, below 2^-13 of it, and
// added last), 2^-71.57 Th; its last sum, 2^-74.1 Th; the others, each of terms below 2^-31
// Th, and the rounded products ThL ph and Th times the small rest, 2^-80 Th; Tl times the rest
// left out, 2^-75.1 Th. With the series' cut, the parts left out and the coefficients, 2^-71.38 Th,
// and as e^t >= 0.9892 Th, 2^-71.37 of e^t.
struct FirstExponential {
  double head, middle, rest;  // e^t = 2^k (head + middle + rest)
  int k;
};

//
// n may come instead from a guide g, a double close to x that is at hand sooner: n is then g
// 64/ln 2 rounded, or 0 where |g| < 2^-7. Where |x - g| <= 2^-24.8 |x|, 2^-15.3 at most, |x 64/ln 2
// - n| < 1.0024, |r| < 0.010857 < 2^-6.52; a = x - n L1 is still exact, for where n is not 0 and
// |x| < 2^-7, x is a multiple of 2^-60 and |a| < 2^-8; and the terms that grow with |r|, the cube
// and the series' cut, grow by less than 2%, which leaves e^t within 2^-71.3 of itself.
template <bool kTail = false>
[[gnu::always_inline]] inline bool firstExponential(double x, double tail, double guide,
                                                    FirstExponential& e) {
  const bool reduced = std::bit_cast<Qel64u>(guide) << 1 >= std::bit_cast<Qel64u>(0x1p-7) << 1;
  const double shifted = std::bit_cast<double>(std::bit_cast<Qel64u>(guide * kSixtyFourOverLn2) &
                                               (reduced ? ~Qel64u{0} : Qel64u{0})) +
                         0x1.8p52;
  const double count = shifted - 0x1.8p52;
  const int n = static_cast<int>(std::bit_cast<Qel64u>(shifted));
  const double a = x - count * kLn2Over64[0];
  const double b = count * kLn2Over64[1];
  if (!(std::bit_cast<Qel64u>(a) << 1 >= std::bit_cast<Qel64u>(b) << 1)) [[unlikely]] {
    return false;  // |a| < |b|
  }
  const double rh = a - b;
  const double third = count * kLn2Over64[2];
  const double rl = ((a - rh) - b) + (kTail ? tail - third : -third);
  const double rH = head26(rh), rL = rh - rH;
  const double square = rH * rH * 0.5;
  const double ph = rh + square;
  const double r2 = rh * rh;
  const DoubleDouble* c = kInverseFactorials + 3;
  const double q = (c[0].hi + rh * c[1].hi) +
                   (r2 * (c[2].hi + rh * c[3].hi) + (r2 * r2) * (c[4].hi + rh * c[5].hi));
  const DoubleDouble& table = kExp2Of64ths[n & 63];
  const double cube = table.hi * (rh * r2) * q;
  const double slope =
      kTail ? (1 + rh) + r2 * ((0.5 + rh * c[0].hi) + r2 * c[1].hi) : 1 + (rh + r2 * 0.5);
  const double small = (square - (ph - rh)) + (rL * (rh + rH) * 0.5 + rl * slope);
  const double thH = head26(table.hi), thL = table.hi - thH;
  const double phH = head26(ph), phL = ph - phH;
  e.head = table.hi;
  e.middle = thH * phH;
  e.rest = (((thL * ph + table.lo * (1 + ph)) + table.hi * small) + thH * phL) + cube;
  e.k = n >> 6;
  return true;
}

template <bool kTail = false>
[[gnu::always_inline]] inline bool firstExponential(double x, double tail, FirstExponential& e) {
  return firstExponential<kTail>(x, tail, x, e);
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

// e^x for 2^-54 <= |x| <= 707.5, whose results run from 2^-1021 (1 - 2^-6.5) to 2^1022, normal
// numbers, as the ends of their brackets are: the sum of head and middle and its error by
// Fast2Sum, whose error is rounded once, within 2^-103 of the result, and the rest added to it,
// 2^-74.1. Within 2^-71.2 of e^x, bracketed by 2^-69 of it.
[[gnu::always_inline]] inline bool firstExp(double x, FirstResult& result) {
  FirstExponential e;
  if (!within(x, 707.5) || !firstExponential(x, 0, e)) return false;
  const double hi = e.head + e.middle;
  result = {{hi, (e.middle - (hi - e.head)) + e.rest}, 0x1p-71, 0x1p-69, powerOfTwo(e.k)};
  return true;
}

// e^x - 1 for 2^-54 <= |x| <= 707.5 and x > -40, from e^x = 2^k (head + middle + rest):
// - for |x| < 0.35, k is -1 or 0 and 2^k head - 1 is exact (2^k head lies in [1/2, 2]); it and
//   2^k middle, the greater in magnitude first, and the error of their sum by Fast2Sum, with 2^k
//   rest added. Where n is not 0, |x| >= 2^-7, and e^x's error of 2^-71.37 is at most 182.4
//   times the result's (e^x <= 1.4191 and |e^x - 1| >= 0.00778): 2^-63.86, and the last sum's
//   rounding, of a tail up to 2^-14.59 of the result, 2^-66.59. Where n is 0, r is x, |x| <
//   0.01084, and 1 + ph + the rest is e^x; with the terms taken relative to |x| instead, the
//   cube's roundings come to 2^-65.05, the two last sums' to 2^-67.6 each, the cut of the series
//   to 2^-70.7 and the coefficients to 2^-69.06: 2^-64.45 in all. Within 2^-63.6, bracketed by
//   2^-62.
// - above 0.35 and from -40 to -0.35, the scaled sum of head and middle, rounded once, less 1,
//   the greater by magnitude first, by Fast2Sum, and the rest scaled added to its error. e^x is at
//   most 3.4 times e^x - 1 there (at x = 0.35), which takes its 2^-71.2 to 2^-69.43; the last sum
//   adds 2^-72.2. Within 2^-69.2, bracketed by 2^-68.
[[gnu::always_inline]] inline bool firstExpm1(double x, FirstResult& result) {
  FirstExponential e;
  if (!within(x, 707.5) || !(x > -40) || !firstExponential(x, 0, e)) return false;
  const double scale = powerOfTwo(e.k);
  if (std::bit_cast<Qel64u>(x) << 1 < std::bit_cast<Qel64u>(0.35) << 1) {
    const double whole = e.head * scale - 1, middle = e.middle * scale;
    const bool wholeFirst = std::bit_cast<Qel64u>(whole) << 1 >= std::bit_cast<Qel64u>(middle) << 1;
    const double big = wholeFirst ? whole : middle, small = wholeFirst ? middle : whole;
    const double hi = big + small;
    result = {{hi, (small - (hi - big)) + e.rest * scale}, 0x1p-63, 0x1p-62};
  } else {
    const double sum = e.head + e.middle;
    const double sumTail = (e.middle - (sum - e.head)) + e.rest;
    const double big = x > 0 ? sum * scale : -1.0, small = x > 0 ? -1.0 : sum * scale;
    const double hi = big + small;
    result = {{hi, (small - (hi - big)) + sumTail * scale}, 0x1p-69, 0x1p-68};
  }
  return true;
}

// x^y's first evaluation, in the caller's modes, where it takes the arguments (`scalar/pow.cpp`).
bool ownsFirstPow(double x, double y, FirstResult& result);

}  // namespace qels::scalar
