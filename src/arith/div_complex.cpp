// Quotients of complex floating-point arrays: y / d = y * conj(d) * (1 / m), with m = |d|^2. Of two
// sources, the first holds the divisors. A divisor counts as zero if its m does, underflow
// included. 1 / m comes from the processor's estimate in single precision, and from an exact
// division in double precision, or for a norm beyond the range where the estimate holds; rescaled
// where the norm is not a normal number.
#include "arith/complex_range.hpp"
#include "arith/quotients.hpp"
#include "qels/divide.h"
#include "simd/estimates.hpp"
#include "simd/scalar_operands.hpp"
#include "simd/shuffle.hpp"
#include "support/checks.hpp"

namespace qels {
namespace {

// (dr yr + yi di, dr yi - di yr) * factor, the operands in this order. This serves elements and
// Splits of vectors alike.
template <class Z, class Real>
QELS_INLINE Z conjugateProduct(Z d, Z y, Real factor) {
  return {(d.re * y.re + y.im * d.im) * factor, (d.re * y.im - d.im * y.re) * factor};
}

// Whether the divisor, which is not zero, is finite and yet too large or too small for its m.
template <class T>
bool needsScaling(T d) {
  using Part = PartOf<T>;
  const Part m = norm(d);
  return isFinite(d) && (m < kLeastNorm<Part> || m > kGreatestNorm<Part>);
}

// Divides operands brought to about 1, so that only the result can overflow or underflow.
template <class T>
QELS_COLD T scaledQuotient(T d, T y) {
  const int divisorExponent = exponentOf(d);
  const int dividendExponent = exponentOf(y);
  d = timesPowerOfTwo(d, -divisorExponent);
  y = timesPowerOfTwo(y, -dividendExponent);
  return timesPowerOfTwo(conjugateProduct(d, y, 1 / norm(d)), dividendExponent - divisorExponent);
}

// The quotient by a zero: each part of the numerator times the quiet NaN. Where the numerator is
// a NaN already, it comes out: a dividend's NaN, or the default one of a zero times an infinity,
// the first operand's of two, as the instructions give it.
template <class T>
QELS_COLD T overZero(T d, T y) {
  using Part = PartOf<T>;
  const auto lanes = [](T z) { return Split{splat(z.re), splat(z.im)}; };
  const auto parts = conjugateProduct(lanes(d), lanes(y), splat(kQuietNaN<Part>));
  return {lane<0>(parts.re), lane<0>(parts.im)};
}

// 1 / m from one Newton step on the processor's estimate r, (2 - m·r)·r, for single-precision norms
// from the least estimated to the greatest. Double precision divides exactly: one division for
// each pair, with two products to share it, takes longer here than two divisions.
template <class Part>
inline constexpr Part kLeastEstimatedNorm = sizeof(Part) == 4 ? 0x1p-126F : kLeastNorm<Part>;
template <class Part>
inline constexpr Part kGreatestEstimatedNorm = sizeof(Part) == 4 ? 0x1p125F : kGreatestNorm<Part>;

template <int N>
QELS_INLINE Vec<Qel32f, N> reciprocalsOf(Vec<Qel32f, N> m) {
  const auto r = inverseEstimates(m);
  return (2 - m * r) * r;
}

template <int N>
QELS_INLINE Vec<Qel64f, N> reciprocalsOf(Vec<Qel64f, N> m) {
  return splat<N>(1.0) / m;
}

template <class Part>
QELS_INLINE bool isEstimated(Part m) {
  return m >= kLeastEstimatedNorm<Part> && m <= kGreatestEstimatedNorm<Part>;
}

// Single-precision elements of that range take the estimate here too, so that no element depends
// on its neighbours.
template <class T>
T carefulQuotient(T d, T y, bool& zeroSeen) {
  using Part = PartOf<T>;
  const Part m = norm(d);
  if (m == 0) {
    zeroSeen = true;
    return overZero(d, y);
  }
  if (needsScaling(d)) return scaledQuotient(d, y);
  if constexpr (sizeof(Part) == 4) {
    if (isEstimated(m)) return conjugateProduct(d, y, lane<0>(reciprocalsOf(splat(m))));
  }
  return conjugateProduct(d, y, 1 / m);
}

// A step with an unusual divisor goes element by element; the usual ones get the same bits here.
template <class T, int N>
QELS_COLD Vec<T, N> carefulQuotients(Vec<T, N> d, Vec<T, N> y, bool& zeroSeen) {
  T divisors[N];
  T results[N];
  store(divisors, d);
  store(results, y);
  for (int k = 0; k < N; ++k) results[k] = carefulQuotient(divisors[k], results[k], zeroSeen);
  return load<N>(results);
}

// Steps of four single-precision or two double-precision elements. Only a step whose norms all lie
// in the estimated range takes the step's reciprocals; the others go element by element.
template <class T, int N>
QELS_INLINE Vec<T, N> quotients(Vec<T, N> d, Vec<T, N> y, bool& zeroSeen) {
  using Part = PartOf<T>;
  const auto divisors = deinterleave<T>(d);
  const auto m = norm(divisors);
  constexpr int kN = decltype(m)::lanes;
  const auto estimated =
      (m >= splat<kN>(kLeastEstimatedNorm<Part>)) & (m <= splat<kN>(kGreatestEstimatedNorm<Part>));
  if (signBits(estimated) != (1U << kN) - 1) [[unlikely]] {
    return carefulQuotients(d, y, zeroSeen);
  }
  return interleave(conjugateProduct(divisors, deinterleave<T>(y), reciprocalsOf(m)));
}

template <class T>
QelStatusCode divide(const T* pSrc1, const T* pSrc2, T* pDst, int len) {
  if (const auto status = checkArrays(len, pSrc1, pSrc2, pDst)) return status;
  const auto op = [](auto d, auto y, bool& zeroSeen) { return quotients(d, y, zeroSeen); };
  return divideElements<kDivisionWalk<T>>(op, asDivisors(pSrc1), pSrc2, pDst, len);
}

// The product rounded, then negated. A compiler that sees -(a * b) may form a * -b instead, which a
// caller who rounds up or down tells apart.
template <class Part>
QELS_INLINE Part negatedAfterRounding(Part product) {
  asm("" : "+x"(product));
  return -product;
}

template <class T>
T reciprocalOf(T val) {
  if (needsScaling(val)) return scaledQuotient(val, T{1, 0});
  const auto factor = 1 / norm(val);
  return {val.re * factor, negatedAfterRounding(factor * val.im)};
}

template <class T>
QelStatusCode divideByConstant(const T* pSrc, T val, T* pDst, int len) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  if (norm(val) == 0) return qelStatusZeroDivisor;
  multiplyByReciprocal(pSrc, reciprocalOf(val), pDst, len);
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsDiv_32fc(const Qel32fc* pSrc1, const Qel32fc* pSrc2, Qel32fc* pDst, int len) {
  return divide(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsDiv_32fc_I(const Qel32fc* pSrc, Qel32fc* pSrcDst, int len) {
  return divide(pSrc, pSrcDst, pSrcDst, len);
}
QelStatusCode qelsDiv_64fc(const Qel64fc* pSrc1, const Qel64fc* pSrc2, Qel64fc* pDst, int len) {
  return divide(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsDiv_64fc_I(const Qel64fc* pSrc, Qel64fc* pSrcDst, int len) {
  return divide(pSrc, pSrcDst, pSrcDst, len);
}

QelStatusCode qelsDivC_32fc(const Qel32fc* pSrc, Qel32fc val, Qel32fc* pDst, int len) {
  return divideByConstant(pSrc, val, pDst, len);
}
QelStatusCode qelsDivC_32fc_I(Qel32fc val, Qel32fc* pSrcDst, int len) {
  return divideByConstant(pSrcDst, val, pSrcDst, len);
}
QelStatusCode qelsDivC_64fc(const Qel64fc* pSrc, Qel64fc val, Qel64fc* pDst, int len) {
  return divideByConstant(pSrc, val, pDst, len);
}
QelStatusCode qelsDivC_64fc_I(Qel64fc val, Qel64fc* pSrcDst, int len) {
  return divideByConstant(pSrcDst, val, pSrcDst, len);
}
