// Quotients of real floating-point arrays. Of two sources, the first holds the divisors.
#include <cmath>
#include <functional>

#include "arith/quotients.hpp"
#include "qels/divide.h"
#include "simd/elementwise.hpp"

namespace qels {
namespace {

// The divisors whose quotient is a fixed value: zeros, and in single precision NaNs too.
template <int N>
QELS_INLINE Vec<Qel32f, N> isSpecial(Vec<Qel32f, N> d) {
  const auto notAboveZero = [](Vec<Qel32f> x) -> Vec<Qel32f> {
    return _mm_cmpnlt_ps(Vec<Qel32f>{}, x);
  };
  return perRegister(notAboveZero, abs(d));
}

template <int N>
QELS_INLINE Vec<Qel64f, N> isSpecial(Vec<Qel64f, N> d) {
  return d == Vec<Qel64f, N>{};
}

// A zero divisor of either sign gives an infinity of the dividend's sign, or a NaN if it has none.
// Nothing is divided by zero on the way, so that exception is never raised.
template <class T, int N>
QELS_INLINE Vec<T, N> quotient(Vec<T, N> d, Vec<T, N> y, bool& zeroSeen) {
  const auto special = isSpecial(d);
  if (!any(special)) [[likely]] {
    return y / d;
  }
  const auto zero = d == Vec<T, N>{};
  zeroSeen |= any(zero);
  const auto fixed = select(zero & (abs(y) > Vec<T, N>{}), signOf(y) | splat<N>(kInfinity<T>),
                            splat<N>(kQuietNaN<T>));
  return select(special, fixed, y / select(special, splat<N>(T{1}), d));
}

template <class T, class Dividends>
QelStatusCode divideChecked(const T* divisors, Dividends dividends, T* dst, Count len) {
  if (const auto status = checkOperands(len, divisors, dividends, dst)) return status;
  const auto op = [](auto d, auto y, bool& zeroSeen) { return quotient(d, y, zeroSeen); };
  return divideElements<kDivisionWalk<T>>(op, asDivisors(divisors), dividends, dst, len);
}

template <class T>
QelStatusCode divide(const T* pSrc1, const T* pSrc2, T* pDst, int len) {
  return divideChecked(pSrc1, pSrc2, pDst, len);
}

QelStatusCode divideConstant(const Qel32f* pSrc, Qel32f val, Qel32f* pDst, int len) {
  return divideChecked(pSrc, Broadcast{val}, pDst, len);
}

template <class T>
QelStatusCode divideByConstant(const T* pSrc, T val, T* pDst, int len) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  if (val == 0) return qelStatusZeroDivisor;
  const T reciprocal = 1 / val;
  // Not a test for infinity: rounding toward zero overflows to the largest number.
  if (std::abs(reciprocal) >= kHighest<T>) {
    transform<kOneRegister>(std::divides<>{}, pDst, len, pSrc, Broadcast{val});
  } else {
    multiplyByReciprocal(pSrc, reciprocal, pDst, len);
  }
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsDiv_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, Qel32f* pDst, int len) {
  return divide(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsDiv_32f_I(const Qel32f* pSrc, Qel32f* pSrcDst, int len) {
  return divide(pSrc, pSrcDst, pSrcDst, len);
}
QelStatusCode qelsDiv_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, Qel64f* pDst, int len) {
  return divide(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsDiv_64f_I(const Qel64f* pSrc, Qel64f* pSrcDst, int len) {
  return divide(pSrc, pSrcDst, pSrcDst, len);
}

QelStatusCode qelsDivC_32f(const Qel32f* pSrc, Qel32f val, Qel32f* pDst, int len) {
  return divideByConstant(pSrc, val, pDst, len);
}
QelStatusCode qelsDivC_32f_I(Qel32f val, Qel32f* pSrcDst, int len) {
  return divideByConstant(pSrcDst, val, pSrcDst, len);
}
QelStatusCode qelsDivC_64f(const Qel64f* pSrc, Qel64f val, Qel64f* pDst, int len) {
  return divideByConstant(pSrc, val, pDst, len);
}
QelStatusCode qelsDivC_64f_I(Qel64f val, Qel64f* pSrcDst, int len) {
  return divideByConstant(pSrcDst, val, pSrcDst, len);
}

QelStatusCode qelsDivCRev_32f(const Qel32f* pSrc, Qel32f val, Qel32f* pDst, int len) {
  return divideConstant(pSrc, val, pDst, len);
}
QelStatusCode qelsDivCRev_32f_I(Qel32f val, Qel32f* pSrcDst, int len) {
  return divideConstant(pSrcDst, val, pSrcDst, len);
}
