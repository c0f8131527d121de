// Changing the element type of a vector. The number of elements stays, so the number of registers
// follows the element size.
#pragma once

#include "simd/shuffle.hpp"

namespace qels {

// The integer type of twice the size and the same signedness.
template <std::integral T>
using Wider = std::conditional_t<std::is_signed_v<T>, SignedOfSize<2 * sizeof(T)>,
                                 UnsignedOfSize<2 * sizeof(T)>>;

template <std::integral T, int N>
QELS_INLINE Vec<Wider<T>, N> widen(Vec<T, N> x) {
  if constexpr (N > kLanes<T>) {
    return {widen(x.lo), widen(x.hi)};
  } else {
    return bitCast<Wider<T>>(zip(x, std::is_signed_v<T> ? x < Vec<T>{} : Vec<T>{}));
  }
}

// The exact products of 16-bit lanes.
template <std::integral T>
QELS_INLINE Vec<Wider<T>, 8> wideProduct(Vec<T> a, Vec<T> b) {
  static_assert(sizeof(T) == 2);
  const Vec<T> high = std::is_signed_v<T> ? _mm_mulhi_epi16(a, b) : _mm_mulhi_epu16(a, b);
  return bitCast<Wider<T>>(zip(a * b, high));
}

// Signed 16- or 32-bit lanes, saturated to a narrower integer type.
template <std::integral To, std::signed_integral T, int N>
QELS_INLINE Vec<To, N> narrow(Vec<T, N> x) {
  if constexpr (std::same_as<To, T>) {
    return x;
  } else if constexpr (sizeof(T) == 4 && sizeof(To) == 1) {
    return narrow<To>(narrow<Qel16s>(x));
  } else if constexpr (N > kLanes<To>) {
    return {narrow<To>(x.lo), narrow<To>(x.hi)};
  } else if constexpr (std::same_as<To, Qel8s>) {
    return _mm_packs_epi16(x.lo, x.hi);
  } else if constexpr (std::same_as<To, Qel8u>) {
    return _mm_packus_epi16(x.lo, x.hi);
  } else if constexpr (std::same_as<To, Qel16s>) {
    return _mm_packs_epi32(x.lo, x.hi);
  } else {
    // SSE3 has no unsigned pack: go through the signed range and back.
    static_assert(std::same_as<To, Qel16u>);
    const auto centred = without(x, x >> 31) - splat<N>(0x8000);
    return bitCast<To>(narrow<Qel16s>(centred)) ^ splat<To>(0x8000);
  }
}

// To a wider integer or to floating point. Exact where the value fits; 32s to 32f and 64f to 32f
// round in the current mode.
template <class To, class T, int N>
QELS_INLINE Vec<To, N> convert(Vec<T, N> x) {
  if constexpr (std::same_as<To, T>) {
    return x;
  } else if constexpr (std::integral<To> && sizeof(To) == sizeof(T)) {
    static_assert(std::integral<T>);
    return bitCast<To>(x);
  } else if constexpr (std::integral<To>) {
    return convert<To>(widen(x));
  } else if constexpr (sizeof(T) < 4) {
    return convert<To>(convert<Qel32s>(x));
  } else if constexpr (N > 4) {
    return {convert<To>(x.lo), convert<To>(x.hi)};
  } else if constexpr (std::same_as<T, Qel64f>) {
    return _mm_movelh_ps(_mm_cvtpd_ps(x.lo), _mm_cvtpd_ps(x.hi));
  } else if constexpr (std::same_as<T, Qel32f>) {
    return {_mm_cvtps_pd(x), _mm_cvtps_pd(shuffle<2, 3, 2, 3>(x))};
  } else if constexpr (std::same_as<To, Qel32f>) {
    static_assert(std::same_as<T, Qel32s>);
    return _mm_cvtepi32_ps(x);
  } else {
    static_assert(std::same_as<T, Qel32s>);
    return {_mm_cvtepi32_pd(x), _mm_cvtepi32_pd(shuffle<2, 3, 2, 3>(x))};
  }
}

// To 32s in the current rounding mode. A NaN or a value out of range gives -2^31: clamp first.
template <std::floating_point T, int N>
QELS_INLINE Vec<Qel32s, N> roundToInt(Vec<T, N> x) {
  if constexpr (N > 4) {
    return {roundToInt(x.lo), roundToInt(x.hi)};
  } else if constexpr (sizeof(T) == 4) {
    return _mm_cvtps_epi32(x);
  } else {
    return _mm_unpacklo_epi64(_mm_cvtpd_epi32(x.lo), _mm_cvtpd_epi32(x.hi));
  }
}

// The same, toward zero.
template <std::floating_point T, int N>
QELS_INLINE Vec<Qel32s, N> truncateToInt(Vec<T, N> x) {
  if constexpr (N > 4) {
    return {truncateToInt(x.lo), truncateToInt(x.hi)};
  } else if constexpr (sizeof(T) == 4) {
    return _mm_cvttps_epi32(x);
  } else {
    return _mm_unpacklo_epi64(_mm_cvttpd_epi32(x.lo), _mm_cvttpd_epi32(x.hi));
  }
}

}  // namespace qels
