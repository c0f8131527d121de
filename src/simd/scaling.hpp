// The scale-factor rule on 16- and 32-bit lanes. Callers clamp the count to the stated range.
#pragma once

#include "simd/vec.hpp"

namespace qels {

// x * 2^-count to nearest, ties to even; 1 <= count < the lane's width. This short form needs
// headroom: x + 2^(count-1) must fit the lane.
template <std::integral T, int N>
QELS_INLINE Vec<T, N> roundedShiftWithHeadroom(Vec<T, N> x, int count) {
  // Adding the quotient's low bit before the shift sends ties to the even side.
  const auto almostHalf = splat<N>(static_cast<T>((1U << (count - 1)) - 1));
  return (x + almostHalf + (x >> count & splat<N>(T{1}))) >> count;
}

// The same for every x: only the remainder is rounded, in unsigned lanes, and its carry added.
template <std::integral T, int N>
QELS_INLINE Vec<T, N> roundedShift(Vec<T, N> x, int count) {
  using Unsigned = std::make_unsigned_t<T>;
  const Vec<T, N> floor = x >> count;
  const Vec<T, N> rest = x & splat<N>(static_cast<T>((1U << count) - 1));
  const auto almostHalf = splat<N>(static_cast<T>((1U << (count - 1)) - 1));
  return floor +
         bitCast<T>(bitCast<Unsigned>(rest + almostHalf + (floor & splat<N>(T{1}))) >> count);
}

// x * 2^count, saturated; 0 <= count <= the lane's width.
template <std::integral T, int N>
QELS_INLINE Vec<T, N> saturatedShift(Vec<T, N> x, int count) {
  const Vec<T, N> shifted = x << count;
  const Vec<T, N> fits = shifted >> count == x;
  if constexpr (std::is_signed_v<T>) {
    return select(fits, shifted, (x >> (8 * sizeof(T) - 1)) ^ splat<N>(kHighest<T>));
  } else {
    return shifted | ~fits;
  }
}

}  // namespace qels
