// The reduction behind the cube roots and the powers 2/3 and 3/2: the significand is c (1 + u),
// where c is the centre of one of 32 equal parts of [1, 2), and tables hold the powers of 2^p c.
#pragma once

#include "vecmath/floats.hpp"
#include "vecmath/lookup.hpp"
#include "vecmath/tables.hpp"

namespace qels::vecmath {

inline constexpr int kCentreBits = 5;

template <class T>
struct Centred {
  Vec<Bits<T>> row;  // 32 p + the centre's number
  Vec<T> u;          // at most 1/65 in magnitude
};

template <class T>
QELS_INLINE Centred<T> centred(Vec<T> x, Vec<Bits<T>> p) {
  const Vec<T> m = significand(x);
  const Vec<T> c =
      fromBits(bitsOf(headOf(m, 1 + kCentreBits)) | (kHiddenBit<T> >> (kCentreBits + 1)));
  const auto j = leadingFraction(x, kCentreBits);
  if constexpr (sizeof(T) == 4) {
    return {p << kCentreBits | j, (m - c) * lookup(ownsCentreRcpTable32_32f, j)};
  } else {
    return {p << kCentreBits | j, (m - c) * lookup(ownsCentreRcpTable32_64f, j)};
  }
}

// n = 3 * quotient + remainder, for n below 2^15.
template <class U>
struct Thirds {
  Vec<U> quotient, remainder;
};

template <class U>
QELS_INLINE Thirds<U> thirdsOf(Vec<U> n) {
  const Vec<U> quotient = _mm_mulhi_epu16(n, splat<U>(0x10000 / 3 + 1));
  return {quotient, n - (quotient + quotient + quotient)};
}

}  // namespace qels::vecmath
