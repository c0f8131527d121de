// What the divisions share. In an array of divisors a zero is no error: its element gets a fixed
// value, all others are computed as usual, and the call ends with a warning.
#pragma once

#include <limits>

#include "arith/mul_float.hpp"
#include "qels/status.h"
#include "simd/transform.hpp"

namespace qels {

// The idle lanes of a tail must not look like zero divisors.
template <class T>
Padded<T> asDivisors(const T* array) {
  if constexpr (Complex<T>) {
    return {array, {1, 0}};
  } else {
    return {array, 1};
  }
}

// dst[n] = quotient(divisors[n], dividends[n], zeroSeen), where `quotient` sets the flag.
template <Walk walk, class Quotient, class Divisors, class Dividends, class Dst>
QelStatusCode divideElements(Quotient quotient, Divisors divisors, Dividends dividends, Dst* dst,
                             Count len) {
  bool zeroSeen = false;
  transform<walk>([quotient, &zeroSeen](auto d, auto y) { return quotient(d, y, zeroSeen); }, dst,
                  len, divisors, dividends);
  return zeroSeen ? qelStatusZeroDivisorSeen : qelStatusOk;
}

// Whether every lane lies within [least, greatest] in magnitude. A NaN is sure to show only in the
// last register.
template <class T, class... More>
QELS_INLINE bool allWithin(T least, T greatest, Vec<T> first, More... more) {
  auto lowest = abs(first);
  auto highest = abs(first);
  ((lowest = min(lowest, abs(more)), highest = max(highest, abs(more))), ...);
  return all((lowest >= splat(least)) & (highest <= splat(greatest)));
}

// Whether every lane of every register is a normal number: not zero, subnormal, infinite or NaN.
template <class T, class... More>
QELS_INLINE bool allNormal(Vec<T> first, More... more) {
  const auto normal = [](Vec<T> x) {
    return (abs(x) >= splat(std::numeric_limits<T>::min())) &
           (abs(x) <= splat(std::numeric_limits<T>::max()));
  };
  return all((normal(first) & ... & normal(more)));
}

// 1 / a and 1 / b from one division: (b Q, a Q) for Q = 1 / p, where p = a b.
struct SharedReciprocals {
  Vec<Qel64f> ofFirst, ofSecond;
};

QELS_INLINE SharedReciprocals sharedReciprocals(Vec<Qel64f> a, Vec<Qel64f> b, Vec<Qel64f> p) {
  const auto q = splat(1.0) / p;
  return {b * q, a * q};
}

// Whether every step of that, a, b, p, Q and both results, is a normal number. It divides only
// where the products are. While a, b and p lie within 2^1021 of 1, they are.
QELS_COLD inline bool sharesNormally(Vec<Qel64f> a, Vec<Qel64f> b, Vec<Qel64f> p) {
  if (!allNormal(a, b, p)) return false;
  const auto [ofFirst, ofSecond] = sharedReciprocals(a, b, p);
  return allNormal(splat(1.0) / p, ofFirst, ofSecond);
}

inline constexpr Qel64f kLeastSharedProduct = 0x1p-1021;
inline constexpr Qel64f kGreatestSharedProduct = 0x1p1021;

// A step of two registers, which share one test for zeros.
template <class T>
inline constexpr Walk kDivisionWalk{.blockBytes = kRegisterBytes, .minLanes = 2 * kLanes<T>};

// A floating-point division by a constant. In place it takes the walk that is made for that.
template <class T>
void multiplyByReciprocal(const T* src, T reciprocal, T* dst, Count len) {
  if (src == dst) return ownsMulC_I(reciprocal, dst, len);
  ownsMulC(src, reciprocal, dst, len);
}

}  // namespace qels
