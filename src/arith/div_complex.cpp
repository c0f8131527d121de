// Quotients of complex floating-point arrays: y / d = y * conj(d) * (1 / m), with m = |d|^2. Of two
// sources, the first holds the divisors. A divisor counts as zero if its m does, underflow
// included. 1 / m comes from the processor's estimate in single precision, and from an exact
// division in double precision, or where a step of the estimate leaves the normal range; rescaled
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

// The same for one element, its operands kept in their order as in the lanes, so that of two NaNs
// the same one comes out either way.
template <class T>
T orderedConjugateProduct(T d, T y, PartOf<T> factor) {
  using Part = Ordered<PartOf<T>>;
  const auto z =
      conjugateProduct(Split<Part>{{d.re}, {d.im}}, Split<Part>{{y.re}, {y.im}}, Part{factor});
  return {z.re.value, z.im.value};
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
  return timesPowerOfTwo(orderedConjugateProduct(d, y, 1 / norm(d)),
                         dividendExponent - divisorExponent);
}

// The quotient by a zero: each part of the numerator times the quiet NaN. Where the numerator is
// a NaN already, it comes out: a dividend's NaN, or the default one of a zero times an infinity,
// the first operand's of two, as the instructions give it.
template <class T>
QELS_COLD T overZero(T d, T y) {
  return orderedConjugateProduct(d, y, kQuietNaN<PartOf<T>>);
}

// 1 / m from one Newton step on the processor's estimate r, (2 - m·r)·r, in single precision.
// Double precision divides exactly: one division for each pair, with two products to share it,
// takes longer here than two divisions.
template <int N>
QELS_INLINE Vec<Qel32f, N> reciprocalsOf(Vec<Qel32f, N> m) {
  const auto r = inverseEstimates(m);
  return (2 - m * r) * r;
}

template <int N>
QELS_INLINE Vec<Qel64f, N> reciprocalsOf(Vec<Qel64f, N> m) {
  return splat<N>(1.0) / m;
}

// The norms whose reciprocals w serve: in single precision a normal m with a normal w, which the
// estimate gives up to about 2^126, where it is flushed to zero. That w alone tells: from a zero,
// subnormal, infinite or NaN m it is infinite or NaN. In double precision an m whose reciprocal is
// normal too.
template <int N>
QELS_INLINE Vec<Qel32f, N> isUsual(Vec<Qel32f, N>, Vec<Qel32f, N> w) {
  return w >= splat<N>(kLeastNorm<Qel32f>);
}

template <int N>
QELS_INLINE Vec<Qel64f, N> isUsual(Vec<Qel64f, N> m, Vec<Qel64f, N>) {
  return (m >= splat<N>(kLeastNorm<Qel64f>)) & (m <= splat<N>(kGreatestNorm<Qel64f>));
}

// An element with an unusual norm: zero, rescaled, or else divided exactly.
template <class T>
T carefulQuotient(T d, T y, bool& zeroSeen) {
  using Part = PartOf<T>;
  const Part m = norm(d);
  if (m == 0) {
    zeroSeen = true;
    return overZero(d, y);
  }
  if (needsScaling(d)) return scaledQuotient(d, y);
  return orderedConjugateProduct(d, y, 1 / m);
}

// Steps of four single-precision or two double-precision elements: the divisors' norms m, their
// reciprocals w, and which of them are usual.
template <class T, int N>
struct StepNorms {
  Split<Vec<PartOf<T>>> divisors;
  Vec<PartOf<T>> w;
  unsigned usual;
};

template <class T, int N>
QELS_INLINE StepNorms<T, N> stepNorms(Vec<T, N> d) {
  const auto divisors = deinterleave<T>(d);
  const auto m = norm(divisors);
  const auto w = reciprocalsOf(m);
  return {divisors, w, signBits(isUsual(m, w))};
}

template <class T, int N>
QELS_INLINE Vec<T, N> usualQuotients(StepNorms<T, N> norms, Vec<T, N> y) {
  return interleave(conjugateProduct(norms.divisors, deinterleave<T>(y), norms.w));
}

// A step with unusual norms redoes those elements one by one; the others keep what the step gives
// them. The step comes in registers, so that the loop keeps nothing in memory for this.
template <class T>
QELS_COLD Vec<T, 2 * kLanes<T>> carefulQuotients(Vec<T> dLow, Vec<T> dHigh, Vec<T> yLow,
                                                 Vec<T> yHigh, bool& zeroSeen) {
  constexpr int kN = 2 * kLanes<T>;
  const Vec<T, kN> d{dLow, dHigh};
  const Vec<T, kN> y{yLow, yHigh};
  const auto norms = stepNorms(d);
  T divisors[kN];
  T dividends[kN];
  T quotients[kN];
  store(divisors, d);
  store(dividends, y);
  store(quotients, usualQuotients(norms, y));
  for (int k = 0; k < kN; ++k) {
    if ((norms.usual >> k & 1) == 0) {
      quotients[k] = carefulQuotient(divisors[k], dividends[k], zeroSeen);
    }
  }
  return load<kN>(quotients);
}

template <class T, int N>
QELS_INLINE Vec<T, N> quotients(Vec<T, N> d, Vec<T, N> y, bool& zeroSeen) {
  const auto norms = stepNorms(d);
  if (norms.usual != (1U << N) - 1) [[unlikely]] {
    return carefulQuotients<T>(d.lo, d.hi, y.lo, y.hi, zeroSeen);
  }
  return usualQuotients(norms, y);
}

// The last element of an odd number of doubles has the quiet NaN in both parts when its norm is
// zero or NaN; only a zero counts as a zero divisor.
template <class T>
T loneQuotient(T d, T y, bool& zeroSeen) {
  using Part = PartOf<T>;
  const Part m = norm(d);
  if (m == 0 || m != m) {
    zeroSeen |= m == 0;
    return {kQuietNaN<Part>, kQuietNaN<Part>};
  }
  const T divisors[] = {d, {1, 0}};
  const T dividends[] = {y, {1, 0}};
  T results[2];
  store(results, quotients(load<2>(divisors), load<2>(dividends), zeroSeen));
  return results[0];
}

template <class T>
QelStatusCode divide(const T* pSrc1, const T* pSrc2, T* pDst, int len) {
  if (const auto status = checkArrays(len, pSrc1, pSrc2, pDst)) return status;
  const auto op = [](auto d, auto y, bool& zeroSeen) { return quotients(d, y, zeroSeen); };
  if constexpr (sizeof(PartOf<T>) == 8) {
    const Count paired = len & ~1;
    QelStatusCode status = qelStatusOk;
    if (paired != 0) {
      status = divideElements<kDivisionWalk<T>>(op, asDivisors(pSrc1), pSrc2, pDst, paired);
    }
    if (paired != len) {
      bool zeroSeen = false;
      pDst[paired] = loneQuotient(pSrc1[paired], pSrc2[paired], zeroSeen);
      if (zeroSeen) status = qelStatusZeroDivisorSeen;
    }
    return status;
  } else {
    return divideElements<kDivisionWalk<T>>(op, asDivisors(pSrc1), pSrc2, pDst, len);
  }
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
