// Double-double arithmetic: a value held as the unevaluated sum hi + lo of two doubles, with
// |lo| <= ulp(hi) / 2. Every step here is exact or loses no more than a few units of 2^-106 of the
// result, and only under rounding to nearest with neither operand nor result flushed: run it under
// the evaluation modes of `scalar/one_rounding.hpp`. There is no fused product on SSE3, so products
// are split in halves (Dekker).
#pragma once

#include <emmintrin.h>

#include "qels/types.h"

namespace qels::scalar {

// Of T, a double or a vector of them, lane by lane.
template <class T>
struct HeadAndTail {
  T hi, lo;
};

using DoubleDouble = HeadAndTail<double>;

// Two doubles, lane by lane: the type of `__m128d` less the license to alias, which a template
// argument cannot carry.
using DoublePair = double __attribute__((vector_size(16)));

// a + b exactly, for any a and b.
template <class T>
HeadAndTail<T> twoSum(T a, T b) {
  const T s = a + b;
  const T bPart = s - a;
  return {s, (a - (s - bPart)) + (b - bPart)};
}

// a + b exactly, where |a| >= |b| or a is 0.
template <class T>
HeadAndTail<T> fastTwoSum(T a, T b) {
  const T s = a + b;
  return {s, b - (s - a)};
}

// a * b exactly, for |a|, |b| below 2^995 and a product far from the subnormal range.
inline DoubleDouble twoProduct(double a, double b) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double p = a * b;
  const double aScaled = kSplitter * a;
  const double aHigh = aScaled - (aScaled - a);
  const double aLow = a - aHigh;
  const double bScaled = kSplitter * b;
  const double bHigh = bScaled - (bScaled - b);
  const double bLow = b - bHigh;
  return {p, ((aHigh * bHigh - p) + aHigh * bLow + aLow * bHigh) + aLow * bLow};
}

// x as a head of 26 significant bits and a tail of at most 27, cut by its bits: exact in any
// rounding mode, and for any x whose tail is not subnormal.
inline DoubleDouble splitByBits(double x) {
  const __m128d head = _mm_and_pd(
      _mm_set_sd(x), _mm_castsi128_pd(_mm_set1_epi64x(static_cast<long long>(~Qel64u{0} << 27))));
  const double hi = _mm_cvtsd_f64(head);
  return {hi, x - hi};
}

// The same on each lane of a pair.
inline HeadAndTail<DoublePair> splitByBits(DoublePair x) {
  const __m128d head =
      _mm_and_pd(x, _mm_castsi128_pd(_mm_set1_epi64x(static_cast<long long>(~Qel64u{0} << 27))));
  return {head, x - head};
}

// a * b as a head and a tail in whatever mode the caller rounds, for products far from both ends
// of the range: the head is the product rounded, and the tail sums the four products of the halves
// of `splitByBits`. The first three products and the first difference are exact; the two sums
// that follow lose at most a unit of 2^-52 of partial sums below 2^-24 |a b|, and the last product
// and sum a unit of theirs, so that the pair lies within 2^-76 |a b| of a b.
inline DoubleDouble productInAnyMode(double a, double b) {
  const double p = a * b;
  const DoubleDouble x = splitByBits(a), y = splitByBits(b);
  return {p, (((x.hi * y.hi - p) + x.hi * y.lo) + x.lo * y.hi) + x.lo * y.lo};
}

inline DoubleDouble operator-(DoubleDouble a) { return {-a.hi, -a.lo}; }

// Relative error below 2^-104.
inline DoubleDouble operator+(DoubleDouble a, DoubleDouble b) {
  const DoubleDouble s = twoSum(a.hi, b.hi);
  const DoubleDouble t = twoSum(a.lo, b.lo);
  const DoubleDouble u = fastTwoSum(s.hi, s.lo + t.hi);
  return fastTwoSum(u.hi, u.lo + t.lo);
}

inline DoubleDouble operator-(DoubleDouble a, DoubleDouble b) { return a + -b; }

// Relative error below 2^-103.
inline DoubleDouble operator*(DoubleDouble a, DoubleDouble b) {
  const DoubleDouble p = twoProduct(a.hi, b.hi);
  return fastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

inline DoubleDouble operator*(DoubleDouble a, double b) {
  const DoubleDouble p = twoProduct(a.hi, b);
  return fastTwoSum(p.hi, p.lo + a.lo * b);
}

// Three quotient digits; relative error below 2^-103.
inline DoubleDouble operator/(DoubleDouble a, DoubleDouble b) {
  const double q1 = a.hi / b.hi;
  const DoubleDouble r1 = a - b * q1;
  const double q2 = r1.hi / b.hi;
  const DoubleDouble r2 = r1 - b * q2;
  const double q3 = r2.hi / b.hi;
  return DoubleDouble(fastTwoSum(q1, q2)) + DoubleDouble{q3, 0};
}

// c[0] + c[1] x + ... + c[n-1] x^(n-1), by Horner's rule.
template <int n>
DoubleDouble polynomial(const DoubleDouble (&c)[n], DoubleDouble x) {
  DoubleDouble sum = c[n - 1];
  for (int i = n - 2; i >= 0; --i) sum = sum * x + c[i];
  return sum;
}

// The same with the first `terms` coefficients of a longer series, of which the first `exact` are
// summed in double-double and the rest, whose sum lies below 2^-53 of the whole, in double
// precision.
inline DoubleDouble polynomial(const DoubleDouble* c, int exact, int terms, DoubleDouble x) {
  double tail = c[terms - 1].hi;
  for (int i = terms - 2; i >= exact; --i) tail = tail * x.hi + c[i].hi;
  DoubleDouble sum{tail, 0};
  for (int i = exact - 1; i >= 0; --i) sum = sum * x + c[i];
  return sum;
}

}  // namespace qels::scalar
