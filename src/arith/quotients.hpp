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
