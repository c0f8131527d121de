// The first evaluation of the sine, cosine and tangent: a reduction by quarter turns in three
// parts and a short series about the nearest 64th, run in whatever modes the caller runs, so that
// its bracket is settled without a write of the control word.
//
// Every operation here is exact or rounds, in any of the four modes, to within a unit in the last
// place of its result, 2^-52 of it; and every value formed is 0 or a normal number (the least are
// near 2^-310), so that flush-to-zero and denormals-are-zero change nothing. The bounds below
// count each rounding so. beta = 2^-7 (1 + 2^-45) bounds |b|, and R is the result.
//
// Reduction, |x| < 2^19, so k < 2^19. k is |x| 2/pi plus a half, truncated: the product and the
// sum round, so k is the nearest whole number but within 2^-30 of a half, and |r| <= pi/4 (1 +
// 2^-29). With pi/2 = P1 + P2 + P3 + P4 + P5 (`kHalfPiParts`), k P1, k P2 and k P3 are exact;
// |x| - k P1 is exact by Sterbenz's lemma, and y = |x| - k P1 - k P2 too, a multiple of 2^-53 below
// 1. Where |y| >= 2^-30, rh = y - k P3 and its error t are those of the exact sum of y and -k P3,
// |y| >= |k P3|: t within 2^-104 |rh|; rl = t - k P4 within 2^-104 |rh| + 2^-119 of its value, and
// |k P5| < 2^-122. So |r - rh - rl| < 2^-103 |rh| + 2^-117 < 2^-86 |r|, for |rh| > 2^-31; this
// moves sin r and cos r by no more than 2^-86 of themselves.
//
// |r| = j/64 + b, b = bh + bl, bh = |rh| - j/64 exact, |bh| <= beta, |bl| < 2^-52.
// cos b - 1 = A + B: A = -bh^2 / 2, exact from the head of bh^2; B the rest, with the series to
// b^8: its truncation 2^-91.8, its evaluation (the tail of bh^2 within 2^-76 of bh^2, the
// coefficients' roundings and five operations on terms below b^4 / 24 = 2^-32.6) within 2^-80.
// sin b - b = b^3 P(b^2) to b^9: bh zq P(zq), zq = bh^2 + 2 bh bl rounded, and bl bh^2 P(0); zq
// within 2^-51 of b^2, P within 1.5 units of 2^-52, two products and a sum of terms below b^3 / 6:
// within 1.1 2^-52 b^3 in all.
//
// sin |r| = S + C b + S (cos b - 1) + C (sin b - b), S and C the sine and cosine of j/64 as
// double-doubles (within 2^-106 of themselves). C bh is formed within 2^-76 of itself, and S plus
// its head exactly. Where j >= 1, S <= 2 R and R >= 2^-7: the rounding of S A is below 2^-66 R,
// that of the last sum (of S A and C (sin b - b), below (2^-14 + 2^-16.6) R) 1.16 2^-66 R, and the
// error of sin b - b 1.1 2^-66 R; the sum before the last and the product C (sin b - b) 2^-68.6 R
// each; the terms left out (the tail of C by sin b - b, the tail of S by B, the tails' product)
// below 2^-69.5 R; the rest below 2^-75 R. In all below 3.7 2^-66 R < 2^-64 R. Where j = 0, S is
// 0, C is 1, R >= b (1 - 2^-15): the error of sin b - b is below 1.1 2^-52 b^2 R = 1.1 2^-66 R and
// the rounding of the sum 2^-68.6 R. So kFirstSineBound = 2^-64.
//
// cos |r| = C - S b + C (cos b - 1) - S (sin b - b), R >= cos(pi/4 + 2^-28) > 2^-0.5: the
// rounding of C A and of the last sum each below 1.01 2^-66.5 R, the error of S (sin b - b) below
// 2^-72.8 R and the rest below 2^-74 R: below 2^-65 in all, kFirstCosineBound.
//
// The heads and tails are made again, each within 2^-104 of its value, so that the tail is within
// a unit of the head.
#pragma once

#include <bit>
#include <cmath>

#include "scalar/double_double.hpp"
#include "scalar/tables.hpp"

namespace qels::scalar {

// The relative errors of sin |r| and cos |r|, and of the tangent formed from them, in every
// rounding mode, with flush-to-zero and denormals-are-zero or without.
inline constexpr double kFirstSineBound = 0x1p-64;
inline constexpr double kFirstCosineBound = 0x1p-65;
inline constexpr double kFirstTangentBound = 0x1.9p-64;

// The sign bit alone, and a double with its sign bit exchanged where `sign` has it set: exact,
// and in whatever modes.
inline constexpr Qel64u kSignBit = Qel64u{1} << 63;

inline double signFlipped(double x, Qel64u sign) {
  return std::bit_cast<double>(std::bit_cast<Qel64u>(x) ^ sign);
}

inline DoubleDouble signFlipped(DoubleDouble x, Qel64u sign) {
  return {signFlipped(x.hi, sign), signFlipped(x.lo, sign)};
}

// |x| = k pi/2 + r, |r| = j/64 + bh + bl. `valid` is false where the evaluation does not reach:
// below 2^-27, from 2^19 up, and within 2^-30 of a multiple of pi/2.
struct QuarterTurnsInAnyMode {
  bool valid = false;
  int k = 0;              // modulo 4
  Qel64u signOfR = 0;     // the sign bit of r
  const DoubleDouble* row = nullptr;  // sin(j/64) and cos(j/64)
  double bh = 0, bl = 0;
};

inline QuarterTurnsInAnyMode quarterTurnsInAnyMode(double x) {
  const double ax = std::abs(x);
  if (!(ax >= 0x1p-27 && ax < 0x1p19)) return {};
  // The conversions truncate whatever the mode.
  const int k = static_cast<int>(ax * kTwoOverPi + 0.5);
  const double count = k;
  const double* const part = kHalfPiParts;
  const double y = (ax - count * part[0]) - count * part[1];
  if (!(std::abs(y) >= 0x1p-30)) return {};
  const double third = count * part[2];
  const double rh = y - third;
  const double rl = (-third - (rh - y)) - count * part[3];
  const Qel64u signOfR = std::bit_cast<Qel64u>(rh) & kSignBit;
  const double a = std::abs(rh);
  const int j = static_cast<int>(a * 64 + 0.5);
  return {true, k & 3, signOfR, kSinCosOf64ths[j], a - j * 0x1p-6, signFlipped(rl, signOfR)};
}

// cos b - 1 = A + B, and sin b - b.
struct SeriesInAnyMode {
  double halfSquare, cosRest, sinRest;
};

inline SeriesInAnyMode seriesInAnyMode(double bh, double bl) {
  const DoubleDouble square = productInAnyMode(bh, bh);
  const double cross = bh * bl;
  const double z = square.hi + 2 * cross;
  const double cosRest =
      (-0.5 * square.lo - cross) +
      z * z * (kCosineSeries[2].hi + z * (kCosineSeries[3].hi + z * kCosineSeries[4].hi));
  const double sinRest =
      bh * z *
          (kSineSeries[1].hi +
           z * (kSineSeries[2].hi + z * (kSineSeries[3].hi + z * kSineSeries[4].hi))) +
      bl * (square.hi * kSineSeries[1].hi);
  return {-0.5 * square.hi, cosRest, sinRest};
}

// p cos b + q sin b = p + q b + p (cos b - 1) + q (sin b - b): sin |r| for p, q = S, C and cos |r|
// for p, q = C, -S.
inline DoubleDouble sumInAnyMode(DoubleDouble p, DoubleDouble q, double bh, double bl,
                                 const SeriesInAnyMode& series) {
  const DoubleDouble qb = productInAnyMode(q.hi, bh);
  const DoubleDouble head = fastTwoSum(p.hi, qb.hi);
  const double rest =
      ((head.lo + qb.lo) + (p.lo + (q.lo * bh + q.hi * bl))) +
      ((q.hi * series.sinRest + (p.hi * series.cosRest + p.lo * series.halfSquare)) +
       p.hi * series.halfSquare);
  return fastTwoSum(head.hi, rest);
}

// sin |r| where `cosine` is 0, cos |r| where it is 1.
inline DoubleDouble sineOrCosineInAnyMode(const QuarterTurnsInAnyMode& turns, int cosine,
                                          const SeriesInAnyMode& series) {
  const DoubleDouble q = signFlipped(turns.row[1 - cosine], Qel64u(cosine) << 63);
  return sumInAnyMode(turns.row[cosine], q, turns.bh, turns.bl, series);
}

// sin |r| and cos |r|, each with its tail within a unit of its head.
struct FirstSineCosine {
  bool valid = false;
  int k = 0;
  Qel64u signOfR = 0;
  DoubleDouble sine, cosine;
};

inline FirstSineCosine ownsFirstSineCosine(double x) {
  const QuarterTurnsInAnyMode turns = quarterTurnsInAnyMode(x);
  if (!turns.valid) return {};
  const SeriesInAnyMode series = seriesInAnyMode(turns.bh, turns.bl);
  return {true, turns.k, turns.signOfR, sineOrCosineInAnyMode(turns, 0, series),
          sineOrCosineInAnyMode(turns, 1, series)};
}

// n / d = q + (n - q d) / d: q d is formed within 2^-76 of itself and n less its head exactly, so
// the remainder, below 2^-50 n, is within 2^-75.9 n, and the quotient of the pair within 2^-75.8 of
// itself. With the errors of n and d, 2^-64 and 2^-65 (or the other way round), below 1.51 2^-64:
// kFirstTangentBound. sin |r| / cos |r| where k is even, cos |r| / sin |r| where it is odd.
inline DoubleDouble ownsFirstTangent(const FirstSineCosine& first) {
  const bool odd = (first.k & 1) != 0;
  const DoubleDouble n = odd ? first.cosine : first.sine, d = odd ? first.sine : first.cosine;
  const double q = n.hi / d.hi;
  const DoubleDouble qd = productInAnyMode(q, d.hi);
  const double remainder = (((n.hi - qd.hi) - qd.lo) + n.lo) - q * d.lo;
  return fastTwoSum(q, remainder / (d.hi + d.lo));
}

}  // namespace qels::scalar
