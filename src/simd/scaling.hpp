// The scale-factor rule on integer lanes. Callers clamp the count to the stated range.
#pragma once

#include "simd/convert.hpp"
#include "simd/saturation.hpp"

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

// A mask of the lanes in which e * 2^-count rounds up, to nearest with ties to even, given its
// floor and the low bits of e. So e may be wider than a lane; 1 <= count <= the lane's width.
template <std::integral T, int N>
QELS_INLINE Vec<T, N> roundsUp(Vec<T, N> floor, Vec<T, N> lowBits, int count) {
  using Signed = std::make_signed_t<T>;
  // With the fraction at the top of the lane, an odd floor lifts an exact half above one half.
  const auto fraction = (lowBits << (kBitsOf<T> - count)) | (floor & splat<N>(T{1}));
  const auto beyondHalf = bitCast<Signed>(fraction) ^ splat<N>(kLowest<Signed>);
  return bitCast<T>(beyondHalf > Vec<Signed, N>{});
}

// roundedShift for a count up to the whole width of unsigned lanes. The result fits a signed lane,
// unless x is the largest value and the count 1.
template <std::unsigned_integral T, int N>
QELS_INLINE Vec<T, N> roundedShiftUnsigned(Vec<T, N> x, int count) {
  const auto floor = x >> count;
  return floor - roundsUp(floor, x, count);
}

// x * 2^count, saturated; 0 <= count <= the lane's width.
template <std::integral T, int N>
QELS_INLINE Vec<T, N> saturatedShift(Vec<T, N> x, int count) {
  if constexpr (N > kLanes<T>) {
    return {saturatedShift(x.lo, count), saturatedShift(x.hi, count)};
  } else if constexpr (std::same_as<T, Qel8u>) {
    // Bytes shift in pairs, once they have no bits left to spill into the neighbour.
    const auto fitting = min(x, splat(static_cast<T>(kHighest<T> >> count)));
    return bitCast<T>(bitCast<Qel16u>(fitting) << count) | (fitting != x);
  } else if constexpr (std::same_as<T, Qel16s>) {
    return narrow<T>(bitCast<Qel32s>(zip(Vec<T>{}, x)) >> (kBitsOf<T> - count));
  } else {
    const Vec<T> shifted = x << count;
    const Vec<T> fits = shifted >> count == x;
    if constexpr (std::is_signed_v<T>) {
      return select(fits, shifted, boundBySign(x));
    } else {
      return shifted | ~fits;
    }
  }
}

}  // namespace qels
