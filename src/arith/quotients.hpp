// What the divisions share. In an array of divisors a zero is no error: its element gets a fixed
// value, all others are computed as usual, and the call ends with a warning.
#pragma once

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

// Whether every lane of the products lies within 2^1021 of 1, where a reciprocal shared among them
// and its products with them neither overflow nor underflow.
template <class V, class... More>
QELS_INLINE bool withinSharingRange(V first, More... more) {
  auto least = abs(first);
  auto most = abs(first);
  ((least = min(least, abs(more)), most = max(most, abs(more))), ...);
  return all((least >= splat(0x1p-1021)) & (most <= splat(0x1p1021)));
}

// 1 / a and 1 / b for a = w x and b = y z, from one division: (b Q, a Q) for Q = 1 / (a b). Tells
// whether the products stay in the sharing range, where that holds.
struct SharedReciprocals {
  bool shared;
  Vec<Qel64f> ofFirst, ofSecond;
};

QELS_INLINE SharedReciprocals sharedReciprocals(Vec<Qel64f> w, Vec<Qel64f> x, Vec<Qel64f> y,
                                                Vec<Qel64f> z) {
  const auto a = w * x;
  const auto b = y * z;
  const auto p = a * b;
  if (!withinSharingRange(a, b, p)) [[unlikely]] {
    return {false, {}, {}};
  }
  const auto q = splat(1.0) / p;
  return {true, b * q, a * q};
}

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
