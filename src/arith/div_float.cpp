// Quotients of real floating-point arrays. Of two sources, the first holds the divisors.
#include <cmath>
#include <functional>

#include "arith/quotients.hpp"
#include "qels/divide.h"
#include "simd/elementwise.hpp"
#include "support/inlining.hpp"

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

// Blocks of eight doubles share one division. In each of two lanes, holding elements L, L + 2,
// L + 4 and L + 6, A = d[L] d[L+4], B = d[L+2] d[L+6] and R = 1 / (A B); then
// q[L] = (d[L+4] (B R)) y[L], q[L+4] = (d[L] (B R)) y[L+4], q[L+2] = (d[L+6] (A R)) y[L+2] and
// q[L+6] = (d[L+2] (A R)) y[L+6]. Each quotient is then rounded to a multiple of four units in the
// last place, halves away from zero, a NaN only truncated. That holds while A, B and A B lie within
// 2^1021 of 1, so that the shared reciprocal and its products neither overflow nor underflow; a
// block that fails it divides exactly, and the largest two magnitudes, which the rounding would
// make infinite, keep their products. Tells whether the block could share.
QELS_INLINE bool shareQuotients(const Qel64f* divisors, const Qel64f* dividends, Qel64f* dst) {
  const auto d = load<8>(divisors);
  const auto [shared, br, ar] = sharedReciprocals(d.lo.lo, d.hi.lo, d.lo.hi, d.hi.hi);
  if (!shared) [[unlikely]] {
    return false;
  }
  const auto y = load<8>(dividends);
  const Vec<Qel64f, 8> q{{(d.hi.lo * br) * y.lo.lo, (d.hi.hi * ar) * y.lo.hi},
                         {(d.lo.lo * br) * y.hi.lo, (d.lo.hi * ar) * y.hi.hi}};
  const auto bits = bitCast<Qel64s>(q);
  const auto rounded = bitCast<Qel64f>((bits + splat<8>(Qel64s{2})) & splat<8>(~Qel64s{3}));
  // Only a NaN or an infinity has every exponent bit set, in the upper half of its lane.
  const auto exponents = bitCast<Qel32s>(rounded) & splat<16>(Qel32s{0x7FF00000});
  if (signBits(bitCast<Qel32f>(exponents == splat<16>(Qel32s{0x7FF00000}))) != 0) [[unlikely]] {
    const auto nan = bitCast<Qel64s>(q != q);
    const auto truncated = bitCast<Qel64f>(bits & splat<8>(~Qel64s{3}));
    const auto infinite = abs(rounded) == splat<8>(kInfinity<Qel64f>);
    store(dst, select(bitCast<Qel64f>(nan), truncated, select(infinite, q, rounded)));
    return true;
  }
  store(dst, rounded);
  return true;
}

// The first element alone while dst is 8 modulo 16, then the blocks, then the rest one by one.
QelStatusCode divide(const Qel64f* pSrc1, const Qel64f* pSrc2, Qel64f* pDst, int len) {
  if (const auto status = checkOperands(len, pSrc1, pSrc2, pDst)) return status;
  bool zeroSeen = false;
  const auto exactly = [&](Count at, Count n) {
    const auto op = [](auto d, auto y, bool& seen) { return quotient(d, y, seen); };
    if (n != 0 && divideElements<kDivisionWalk<Qel64f>>(op, asDivisors(pSrc1 + at), pSrc2 + at,
                                                        pDst + at, n) != qelStatusOk) {
      zeroSeen = true;
    }
  };
  Count at = std::min<Count>(len, (reinterpret_cast<std::uintptr_t>(pDst) & 8) != 0);
  exactly(0, at);
  for (; len - at >= 8; at += 8) {
    if (!shareQuotients(pSrc1 + at, pSrc2 + at, pDst + at)) [[unlikely]] {
      exactly(at, 8);
    }
  }
  exactly(at, len - at);
  return zeroSeen ? qelStatusZeroDivisorSeen : qelStatusOk;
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
