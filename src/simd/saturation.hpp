// Saturation and rounding for the lanes and counts that SSE3 has no instruction for.
#pragma once

#include "simd/convert.hpp"
#include "simd/scaling.hpp"

namespace qels {

template <class T>
inline constexpr int kBitsOf = 8 * sizeof(T);

// The bound of T on the side of x's sign; 0 counts as positive.
template <std::signed_integral T, int N>
QELS_INLINE Vec<T, N> boundBySign(Vec<T, N> x) {
  return (x >> (kBitsOf<T> - 1)) ^ splat<N>(kHighest<T>);
}

// A wrapped sum has the sign of neither term.
template <int N>
QELS_INLINE Vec<Qel32s, N> addSaturated(Vec<Qel32s, N> a, Vec<Qel32s, N> b) {
  const auto sum = a + b;
  return select(((a ^ sum) & (b ^ sum)) >> 31, boundBySign(b), sum);
}

template <int N>
QELS_INLINE Vec<Qel32s, N> subSaturated(Vec<Qel32s, N> a, Vec<Qel32s, N> b) {
  const auto difference = a - b;
  return select(((a ^ b) & (a ^ difference)) >> 31, boundBySign(a), difference);
}

template <int N>
QELS_INLINE Vec<Qel32u, N> addSaturated(Vec<Qel32u, N> a, Vec<Qel32u, N> b) {
  const auto sum = a + b;
  return sum | (sum < a);
}

// saturatedShift for 8-, 16- and 32-bit lanes, each by its shortest way; 0 <= count <= their width.
template <std::integral T, int N>
QELS_INLINE Vec<T, N> shiftUp(Vec<T, N> x, int count) {
  if constexpr (N > kLanes<T>) {
    return {shiftUp(x.lo, count), shiftUp(x.hi, count)};
  } else if constexpr (std::same_as<T, Qel8u>) {
    // Bytes shift in pairs, once they have no bits left to spill into the neighbour.
    const auto fitting = min(x, splat(static_cast<T>(kHighest<T> >> count)));
    return bitCast<T>(bitCast<Qel16u>(fitting) << count) | (fitting != x);
  } else if constexpr (std::same_as<T, Qel16s>) {
    return narrow<T>(bitCast<Qel32s>(zip(Vec<T>{}, x)) >> (kBitsOf<T> - count));
  } else {
    return saturatedShift(x, count);
  }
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
QELS_INLINE Vec<T, N> shiftDown(Vec<T, N> x, int count) {
  const auto floor = x >> count;
  return floor - roundsUp(floor, x, count);
}

}  // namespace qels
