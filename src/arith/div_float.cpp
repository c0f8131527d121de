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

// A zero divisor of either sign gives an infinity of the dividend's sign, or else the quiet NaN.
// Inside a block of eight doubles that NaN takes the sign of a zero dividend, and a NaN dividend
// comes out itself, quieted. Nothing is divided by zero on the way, so that exception is never
// raised.
enum class Place { kAlone, kInBlock };

template <Place place = Place::kAlone, class T, int N>
QELS_INLINE Vec<T, N> quotient(Vec<T, N> d, Vec<T, N> y, bool& zeroSeen) {
  const auto special = isSpecial(d);
  if (!any(special)) [[likely]] {
    return y / d;
  }
  const auto zero = d == Vec<T, N>{};
  zeroSeen |= any(zero);
  // The dividend itself where the divisor is special.
  const auto quotients = y / select(special, splat<N>(T{1}), d);
  auto nan = splat<N>(kQuietNaN<T>);
  if constexpr (place == Place::kInBlock) {
    nan = select(quotients == quotients, signOf(y) | nan, quotients);
  }
  const auto fixed = select(zero & (abs(y) > Vec<T, N>{}), signOf(y) | splat<N>(kInfinity<T>), nan);
  return select(special, fixed, quotients);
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
// last place, halves away from zero, a NaN only truncated. That holds while every step, A, B, A B,
// R, B R, A R and the reciprocals d[L+4] (B R) and so on, is a normal number; a block in which one
// is not divides exactly, and the largest two magnitudes, which the rounding would make infinite,
// keep their products.

// A block's A and B in both lanes, and A B.
struct SharedProducts {
  Vec<Qel64f> a, b, p;
};

QELS_INLINE SharedProducts sharedProducts(Vec<Qel64f, 8> d) {
  const auto a = d.lo.lo * d.hi.lo;
  const auto b = d.lo.hi * d.hi.hi;
  return {a, b, a * b};
}

QELS_INLINE Vec<Qel64f, 8> sharedReciprocals(Vec<Qel64f, 8> d, SharedProducts products) {
  const auto [br, ar] = sharedReciprocals(products.a, products.b, products.p);
  return {{d.hi.lo * br, d.hi.hi * ar}, {d.lo.lo * br, d.lo.hi * ar}};
}

QELS_INLINE Vec<Qel64s, 8> roundedToFourUnits(Vec<Qel64f, 8> q) {
  return (bitCast<Qel64s>(q) + splat<8>(Qel64s{2})) & splat<8>(~Qel64s{3});
}

// The cold steps read the block again, so that the loop keeps nothing for them.
QELS_COLD bool sharesNormally(const Qel64f* divisors) {
  const auto d = load<8>(divisors);
  const auto products = sharedProducts(d);
  if (!sharesNormally(products.a, products.b, products.p)) return false;
  const auto u = sharedReciprocals(d, products);
  return allNormal(u.lo.lo, u.lo.hi, u.hi.lo, u.hi.hi);
}

// A block with a NaN divisor divides exactly; else a NaN quotient is only truncated, and one that
// the rounding makes infinite stays as it is. Tells whether the block could share.
QELS_COLD bool shareUnusualQuotients(const Qel64f* divisors, const Qel64f* dividends, Qel64f* dst) {
  const auto d = load<8>(divisors);
  const auto products = sharedProducts(d);
  if (any(products.p != products.p)) return false;
  const auto q = sharedReciprocals(d, products) * load<8>(dividends);
  const auto rounded = bitCast<Qel64f>(roundedToFourUnits(q));
  const auto truncated = bitCast<Qel64f>(bitCast<Qel64s>(q) & splat<8>(~Qel64s{3}));
  const auto infinite = abs(rounded) == splat<8>(kInfinity<Qel64f>);
  store(dst, select(q != q, truncated, select(infinite, q, rounded)));
  return true;
}

// Divisors within 2^255 of 1 make products within 2^1020 of 1, and every step normal. A NaN
// divisor that the bounds miss makes NaN quotients, which are looked at anyway.
inline constexpr Qel64f kLeastSharedDivisor = 0x1p-255;
inline constexpr Qel64f kGreatestSharedDivisor = 0x1p255;

// Tells whether the block could share.
QELS_INLINE bool shareQuotients(const Qel64f* divisors, const Qel64f* dividends, Qel64f* dst) {
  const auto d = load<8>(divisors);
  if (!allWithin(kLeastSharedDivisor, kGreatestSharedDivisor, d.lo.lo, d.lo.hi, d.hi.lo, d.hi.hi) &&
      !sharesNormally(divisors)) [[unlikely]] {
    return false;
  }
  const auto q = sharedReciprocals(d, sharedProducts(d)) * load<8>(dividends);
  // Only a NaN, an infinity or a magnitude from 2^1023 has an exponent field above 0x7FD, and so
  // the top 16 bits of its lane, without the sign, above 0x7FDF; the rounding would carry a NaN's
  // payload into its sign, and the largest magnitudes to infinity.
  const auto tops = bitCast<Qel16s>(bitCast<Qel64s>(q) & splat<8>(Qel64s{0x7FFF000000000000}));
  const auto highest = max(max(tops.lo.lo, tops.lo.hi), max(tops.hi.lo, tops.hi.hi));
  if (any(highest > splat(Qel16s{0x7FDF}))) [[unlikely]] {
    return shareUnusualQuotients(divisors, dividends, dst);
  }
  store(dst, bitCast<Qel64f>(roundedToFourUnits(q)));
  return true;
}

// The first element alone while dst is 8 modulo 16, then the blocks, then the rest one by one.
QelStatusCode divide(const Qel64f* pSrc1, const Qel64f* pSrc2, Qel64f* pDst, int len) {
  if (const auto status = checkOperands(len, pSrc1, pSrc2, pDst)) return status;
  bool zeroSeen = false;
  const auto exactly = [&]<Place place>(Count at, Count n) {
    const auto op = [](auto d, auto y, bool& seen) { return quotient<place>(d, y, seen); };
    if (n != 0 && divideElements<kDivisionWalk<Qel64f>>(op, asDivisors(pSrc1 + at), pSrc2 + at,
                                                        pDst + at, n) != qelStatusOk) {
      zeroSeen = true;
    }
  };
  const auto alone = [&](Count at, Count n) { exactly.template operator()<Place::kAlone>(at, n); };
  Count at = std::min<Count>(len, (reinterpret_cast<std::uintptr_t>(pDst) & 8) != 0);
  alone(0, at);
  for (; len - at >= 8; at += 8) {
    if (!shareQuotients(pSrc1 + at, pSrc2 + at, pDst + at)) [[unlikely]] {
      exactly.template operator()<Place::kInBlock>(at, 8);
    }
  }
  alone(at, len - at);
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
