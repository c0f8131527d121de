// The first evaluation of the sine, cosine and tangent: a reduction by steps of pi/256 in three
// parts and a short series about the nearest step, run in whatever modes the caller runs, so that
// its bracket is settled without a write of the control word.
//
// Every operation here is exact or rounds, in any of the four modes, to within a unit in the last
// place of its result, 2^-52 of it; and every value formed is 0 or a normal number (the least are
// above 2^-400), so that flush-to-zero and denormals-are-zero change nothing. The bounds below
// count each rounding so. beta = pi/512 (1 + 2^-28) = 2^-7.35 bounds |b|, and R is the result.
//
// Reduction, |x| < 2^14: |x| = n pi/256 + b, n < 2^21, n = 128 k + i, so that |x| = k pi/2 + t,
// t = i pi/256 + b. n is |x| 256/pi plus a half, truncated: the product and the sum round, so n is
// the nearest whole number but within 2^-30 of a half. With pi/256 = P1 + P2 + P3 + P4 + P5
// (`kStepParts`), n P1, n P2 and n P3 are exact; |x| - n P1 is exact by Sterbenz's lemma (P1 lies
// more than 2^-48 of itself below pi/256), and y = |x| - n P1 - n P2 too, a multiple of 2^-60 below
// 2^-7. Where |y| >= 2^-36, bh = y - n P3 and its error are those of the exact sum of y and -n P3,
// |y| > |n P3|: the error within 2^-104 |bh|; bl = that - n P4 within 2^-104 |bh| + 2^-123 of its
// value, and |n P5| < 2^-124. So |b - bh - bl| < 2^-103 |bh| + 2^-121.4 < 2^-85 |b|, which moves
// the results by no more than 2^-85 of themselves. Where |y| < 2^-36 (the steps of the tables'
// angles 2 pi j / N, for a power of two N from 512 up, come within a few units of x), y and n P3
// are multiples of 2^-89 below 2^-35.9, bh lies within 2^-88 of their difference, and bh - y, a
// multiple of 2^-89 below 2^-39.8, and the error -n P3 - (bh - y) that follows are exact: bl lies
// within 2^-122.6 of its value and |b - bh - bl| < 2^-122. Where i is not 0, R >= sin(pi/256) -
// |b| > 2^-6.36, and this moves the results by less than 2^-115 of themselves. Where i is 0, sin t
// is as small as b and takes its error whole: the evaluation leaves such an x, next to a multiple
// of pi/2, to the later stages.
//
// p cos b + q sin b = p + q b + p (cos b - 1) + q (sin b - b) gives sin t for p, q = S, C and
// cos t for p, q = C, S and -b, S and C the sine and cosine of i pi/256, each within 2^-78 of
// itself as its first 26 bits and the rest, and within 2^-53 as a whole. Where p is not 0, |p| <= 2
// R and R >= sin(pi/512) = 2^-7.35; where it is, p and q are 0 and 1 and R >= |b| (1 - 2^-16). The
// unit below is u = 2^-66.7 R = 2^-52 2^-14.7 R. cos b - 1 to b^6: A = -z/2, z = bh^2 rounded, plus
// the rest: the rounding of z and of the sum each below 2^-52 2^-15.7, its truncation 2^-74.1, the
// rest below 2^-80; by p, below 2.04 u. sin b - b = b^3 P(b^2) to b^7: bh z P(z) and bl A, the term
// of bl in b^3 P(0); P within 1.5 units of 2^-52, two products and a sum of terms below b^3 / 6,
// the terms of bl left out below 2^-52 b^3 / 16: within 1.1 2^-52 b^3 in all, by q below 1.1 u; the
// truncation below 2^-84.6. q bh is formed within 2^-76 of itself (the first bits of q by the
// halves of bh exactly), and p plus its head exactly. Where p is not 0: the products p (cos b - 1)
// and q (sin b - b) round by 1 u and 2^-69.3 R, their sum by 1.17 u and the last sum, below 1.2
// 2^-14.7 R, by 1.2 u; the terms left out (the tails of p and q by cos b - 1 and sin b - b) are
// below 0.5 u and 2^-70.3 R, the rest below 2^-75 R: in all below 7.3 u. Where p is 0: the error of
// sin b - b is below 1.1 u and the rest below 0.2 u. So the head and the rest of the last sum lie
// within 2^-63.8 R of the result: kFirstBound is 2^-63.
#pragma once

#include <bit>
#include <cmath>

#include "scalar/double_double.hpp"
#include "scalar/tables.hpp"
#include "support/inlining.hpp"

namespace qels::scalar {

// The relative error of sin t and cos t as heads and rests, and of the tangent formed from them,
// in every rounding mode, with flush-to-zero and denormals-are-zero or without.
inline constexpr double kFirstBound = 0x1p-63;
inline constexpr double kFirstTangentBound = 0x1p-62;

// x negated where `negate` is 1 and not where it is 0, as a product with 1 or -1: exact, in
// whatever modes, for the normal numbers and zeros that it is given here.
inline double signFlipped(double x, int negate) {
  static constexpr double kSigns[] = {1.0, -1.0};
  return x * kSigns[negate];
}

// |x| = k pi/2 + i pi/256 + bh + bl. `valid` is false where the evaluation does not reach: below
// 2^-27, from 2^14 up, and within 2^-36 of a multiple of pi/2.
struct StepsInAnyMode {
  bool valid = false;
  int k = 0;                    // modulo 4
  const double* row = nullptr;  // sin(i pi/256) and cos(i pi/256), three parts each
  double bh = 0, bl = 0;
};

inline StepsInAnyMode stepsInAnyMode(double x) {
  const double ax = std::abs(x);
  if (!(ax >= 0x1p-27 && ax < 0x1p14)) return {};
  // The conversions truncate whatever the mode.
  const int n = static_cast<int>(ax * kStepsPerRadian + 0.5);
  const double count = n;
  const double* const part = kStepParts;
  const double y = (ax - count * part[0]) - count * part[1];
  if (!(std::abs(y) >= 0x1p-36) && (n & 127) == 0) return {};
  const double third = count * part[2];
  const double bh = y - third;
  const double bl = (-third - (bh - y)) - count * part[3];
  return {true, (n >> 7) & 3, kSinCosOfSteps[n & 127], bh, bl};
}

// cos b - 1 and sin b - b. Of T, a double or a pair of them, lane by lane.
template <class T>
struct SeriesOf {
  T cosRest, sinRest;
};

using SeriesInAnyMode = SeriesOf<double>;

template <class T>
QELS_INLINE SeriesOf<T> seriesOf(T bh, T bl) {
  const T z = bh * bh, halfSquare = -0.5 * z;
  const T cosRest =
      halfSquare + (z * z * (kCosineSeries[2].hi + z * kCosineSeries[3].hi) - bh * bl);
  const T sinRest = bh * z * (kSineSeries[1].hi + z * (kSineSeries[2].hi + z * kSineSeries[3].hi)) +
                    bl * halfSquare;
  return {cosRest, sinRest};
}

inline SeriesInAnyMode seriesInAnyMode(double bh, double bl) { return seriesOf(bh, bl); }

// p cos b + q sin b as a head and a rest, p and q each as its first 26 bits, the rest and the
// whole (`kSinCosOfSteps`), so that the first of q by the halves of bh is exact.
template <class T>
QELS_INLINE HeadAndTail<T> sumOfTerms(const T (&p)[3], const T (&q)[3], T bh, T bl,
                                      const SeriesOf<T>& series) {
  const HeadAndTail<T> b = splitByBits(bh);
  const HeadAndTail<T> head = fastTwoSum(p[0], q[0] * b.hi);
  const T rest = ((head.lo + q[0] * b.lo) + (p[1] + (q[1] * bh + q[2] * bl))) +
                 (q[2] * series.sinRest + p[2] * series.cosRest);
  return {head.hi, rest};
}

inline DoubleDouble sumInAnyMode(const double* p, const double* q, double bh, double bl,
                                 const SeriesInAnyMode& series) {
  return sumOfTerms({p[0], p[1], p[2]}, {q[0], q[1], q[2]}, bh, bl, series);
}

// sin t = S cos b + C sin b where `cosine` is 0, cos t = C cos b + S sin(-b) where it is 1.
inline DoubleDouble sineOrCosineInAnyMode(const StepsInAnyMode& steps, int cosine) {
  const double bh = signFlipped(steps.bh, cosine), bl = signFlipped(steps.bl, cosine);
  return sumInAnyMode(steps.row + 3 * cosine, steps.row + 3 - 3 * cosine, bh, bl,
                      seriesInAnyMode(bh, bl));
}

// sin x = (-1)^(k / 2) sin t or, for an odd k, cos t, of the sign of x; cos x =
// (-1)^((k + 1) / 2) cos t or sin t. The signs are bits, 1 to negate, so that no branch depends
// on the argument.
inline int sineNegated(const StepsInAnyMode& steps, double x) {
  return static_cast<int>(std::bit_cast<Qel64u>(x) >> 63) ^ (steps.k >> 1 & 1);
}

inline int cosineNegated(const StepsInAnyMode& steps) { return (steps.k + 1) >> 1 & 1; }

// sin x, or cos x where `cosine` is true, as a head and a rest, into `value`, or false where the
// evaluation does not reach.
template <bool cosine>
QELS_INLINE bool firstSineOrCosine(double x, DoubleDouble& value) {
  const StepsInAnyMode steps = stepsInAnyMode(x);
  if (!steps.valid) return false;
  const int odd = steps.k & 1;
  const DoubleDouble v = sineOrCosineInAnyMode(steps, cosine ? 1 - odd : odd);
  const int negate = cosine ? cosineNegated(steps) : sineNegated(steps, x);
  value = {signFlipped(v.hi, negate), signFlipped(v.lo, negate)};
  return true;
}

// sin x and cos x, each as a head and a rest, in the first and second lanes of `both`, or false
// where the evaluation does not reach. Each lane runs the operations of `firstSineOrCosine` on
// the same values: the terms of an odd and an even `cosine`, sin t and cos t where k is even and
// cos t and sin t where it is odd, their loads picked by offsets and their signs by tables, and
// the two sums run as one. An operation on a pair rounds each lane as the same operation on a
// double does, in every mode, flush-to-zero and denormals-are-zero alike, so that each lane holds
// the result of sin or cos alone to the bit, and keeps its bound.
QELS_INLINE bool firstSineCosine(double x, HeadAndTail<DoublePair>& both) {
  const StepsInAnyMode steps = stepsInAnyMode(x);
  if (!steps.valid) return false;
  const int odd = steps.k & 1;
  // b in the two lanes, negated where `cosine` is 1.
  static constexpr DoublePair kLaneSigns[] = {{1.0, -1.0}, {-1.0, 1.0}};
  const DoublePair sign = kLaneSigns[odd];
  const DoublePair bh = _mm_set1_pd(steps.bh) * sign, bl = _mm_set1_pd(steps.bl) * sign;
  const double* const p = steps.row + 3 * odd;
  const double* const q = steps.row + 3 * (1 - odd);
  const DoublePair p0 = _mm_set_pd(q[0], p[0]), p1 = _mm_set_pd(q[1], p[1]),
                   p2 = _mm_set_pd(q[2], p[2]);
  const DoublePair q0 = _mm_shuffle_pd(p0, p0, 1), q1 = _mm_shuffle_pd(p1, p1, 1),
                   q2 = _mm_shuffle_pd(p2, p2, 1);
  const HeadAndTail<DoublePair> terms =
      sumOfTerms({p0, p1, p2}, {q0, q1, q2}, bh, bl, seriesOf(bh, bl));
  static constexpr DoublePair kSigns[] = {{1.0, 1.0}, {-1.0, 1.0}, {1.0, -1.0}, {-1.0, -1.0}};
  const DoublePair signs = kSigns[sineNegated(steps, x) + 2 * cosineNegated(steps)];
  both = {terms.hi * signs, terms.lo * signs};
  return true;
}

// tan x as a head and a tail below 2^-13.4 of it. For an even k tan t = n / d, n, d = sin t,
// cos t, and for an odd one cot t = n / d, n, d = cos t, sin t; the sign of x and of tan t or
// -cot t goes to the head and to the divisor of the tail, exactly. n / d = q + (n - q d) / d, with
// q the quotient of the heads alone cut to its first 26 bits, so that the division runs beside the
// series that give the rests and only the remainder's waits for them. q lies within 2^-25 of
// n.hi / d.hi; with d.hi's halves D1 and D2 (`splitByBits`) q D1 and q D2 are exact, n.hi - q D1
// too (Sterbenz's lemma), below 2^-23.9 n, and less q D2 it rounds by 2^-76 n. n.lo and q d.lo,
// each below 1.2 2^-14.7 n, make the remainder below 2^-13.4 n; its two sums and the product
// round by less than 2^-64.4 n in all. Its quotient by d.hi + d.lo, a sum that rounds by 2^-52
// and lies within 2^-63 of d, is within 2^-51 + 2^-62 of the remainder's own, below 2^-64.4 of
// the result. With the errors of n and d, below 7.3 2^-66.7 = 2^-63.83 of each, the tangent is
// within 2^-62.83 + 2^-63.4 < 0.95 2^-62 of itself.
struct FirstTangent {
  bool valid = false;
  DoubleDouble value;  // tan x, of t's tangent or cotangent
};

// tan x into `value`, or false where the evaluation does not reach. tan takes this form: the value
// stays in registers, where the struct was stored and loaded again on the way to the bracket.
QELS_INLINE bool firstTangent(double x, DoubleDouble& value) {
  const StepsInAnyMode steps = stepsInAnyMode(x);
  if (!steps.valid) return false;
  const int odd = steps.k & 1, even = 1 - odd;
  const SeriesInAnyMode series = seriesInAnyMode(steps.bh, steps.bl);
  // sin t = S cos b + C sin b and cos t = C cos b + S sin(-b), picked by offsets and signs.
  const auto term = [&](int cosine) {
    return sumInAnyMode(steps.row + 3 * cosine, steps.row + 3 * (1 - cosine),
                        signFlipped(steps.bh, cosine), signFlipped(steps.bl, cosine),
                        {series.cosRest, signFlipped(series.sinRest, cosine)});
  };
  const DoubleDouble n = term(odd), d = term(even);
  const double q = splitByBits(n.hi / d.hi).hi;
  const DoubleDouble divisor = splitByBits(d.hi);
  const double remainder = (((n.hi - q * divisor.hi) - q * divisor.lo) + n.lo) - q * d.lo;
  const int negate = static_cast<int>(std::bit_cast<Qel64u>(x) >> 63) ^ odd;
  value = {signFlipped(q, negate), remainder / signFlipped(d.hi + d.lo, negate)};
  return true;
}

// The same as one value.
inline FirstTangent ownsFirstTangent(double x) {
  FirstTangent first;
  first.valid = firstTangent(x, first.value);
  return first;
}

}  // namespace qels::scalar
