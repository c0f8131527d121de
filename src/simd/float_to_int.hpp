// Floating-point lanes to saturated integers.
#pragma once

#include "simd/convert.hpp"

namespace qels {

// The integer that a NaN becomes. kLowest serves signed integers, kBySign those as wide as the
// source, kHighest the narrower ones.
enum class NaNGives { kZero, kLowest, kHighest, kBySign };

namespace detail {

template <QelRounding mode, class T, int N>
QELS_INLINE Vec<Qel32s, N> toInt32(Vec<T, N> x) {
  return mode == qelRoundNearestEven ? roundToInt(x) : truncateToInt(x);
}

// SSE3 converts to 64 bits only one lane at a time.
template <QelRounding mode>
QELS_INLINE Vec<Qel64s> toInt64(Vec<Qel64f> x) {
  const __m128d high = _mm_unpackhi_pd(x, x);
  if constexpr (mode == qelRoundNearestEven) {
    return _mm_set_epi64x(_mm_cvtsd_si64(high), _mm_cvtsd_si64(x));
  } else {
    return _mm_set_epi64x(_mm_cvttsd_si64(high), _mm_cvttsd_si64(x));
  }
}

template <class To, class T, int N>
QELS_INLINE Vec<T, N> plusSignedHalf(Vec<T, N> x) {
  const Vec<T, N> half = signOf(x) | splat<N>(T{0.5});
  // From 2^52 on a double is whole already, and the sum would round an odd one up.
  if constexpr (sizeof(To) == 8) return x + (half & (abs(x) < splat<N>(T{0x1p52})));
  return x + half;
}

// The top of the range is no floating-point number here, so nothing can be clamped to it. What is
// out of range converts to the lowest integer, and the complement of that is the highest.
template <class To, QelRounding mode, NaNGives nan, class T, int N>
QELS_INLINE Vec<To, N> toSameWidth(Vec<T, N> x) {
  static_assert(std::is_signed_v<To> && nan != NaNGives::kHighest);
  constexpr T kBeyond = -static_cast<T>(kLowest<To>);
  Vec<To, N> tooHigh;
  if constexpr (nan == NaNGives::kBySign) {
    tooHigh = bitCast<To>(x) > splat<N>(std::bit_cast<To>(kBeyond) - 1);
  } else {
    tooHigh = bitCast<To>(x >= splat<N>(kBeyond));
  }
  if constexpr (sizeof(To) == 4) {
    return toInt32<mode>(x) ^ tooHigh;
  } else {
    return perRegister([](Vec<T> y) { return toInt64<mode>(y); }, x) ^ tooHigh;
  }
}

// Only the top needs a clamp: what is too low converts to -2^31, and the packs saturate.
template <class To, QelRounding mode, NaNGives nan, class T, int N>
QELS_INLINE Vec<To, N> toNarrower(Vec<T, N> x) {
  static_assert(nan != NaNGives::kBySign && (nan != NaNGives::kLowest || std::is_signed_v<To>));
  const Vec<T, N> top = splat<N>(static_cast<T>(kHighest<To>));
  if constexpr (std::same_as<To, Qel16u> && nan == NaNGives::kZero) {
    // Here the bottom is clamped already, and the -2^31 of what is too high wraps to the top.
    return bitCast<To>(narrow<Qel16s>(toInt32<mode>(x) - splat<N>(0x8000))) ^ splat<N>(To{0x8000});
  } else if constexpr (nan == NaNGives::kLowest) {
    // The minimum gives its second operand where one is a NaN, and a NaN converts to -2^31.
    return narrow<To>(toInt32<mode>(min(top, x)));
  } else {
    return narrow<To>(toInt32<mode>(min(x, top)));
  }
}

}  // namespace detail

// x, rounded and saturated to To, of which there must be at least one register. The rounding field
// of the control word is the caller's business: nearest-even needs it at nearest, and half away on
// singles needs it toward zero, or 0.49999997 + 0.5 would become 1.
template <std::integral To, QelRounding mode = qelRoundNearestEven, NaNGives nan = NaNGives::kZero,
          std::floating_point T, int N>
QELS_INLINE Vec<To, N> roundSaturated(Vec<T, N> x) {
  if constexpr (mode == qelRoundHalfAway) x = detail::plusSignedHalf<To>(x);
  if constexpr (nan == NaNGives::kZero) {
    // Either way a NaN raises the invalid flag, as the comparisons of a scalar clamp would.
    constexpr T kInfinity = std::numeric_limits<T>::infinity();
    x = std::is_signed_v<To> ? x & (x <= splat<N>(kInfinity)) : max(x, Vec<T, N>{});
  }
  if constexpr (sizeof(To) == sizeof(T)) {
    return detail::toSameWidth<To, mode, nan>(x);
  } else {
    return detail::toNarrower<To, mode, nan>(x);
  }
}

// The same for a narrower To, with both ends clamped first: no number, however low, raises the
// invalid exception. A NaN gives the highest integer.
template <std::integral To, QelRounding mode = qelRoundNearestEven, std::floating_point T, int N>
QELS_INLINE Vec<To, N> roundClamped(Vec<T, N> x) {
  return roundSaturated<To, mode, NaNGives::kHighest>(max(splat<N>(T{kLowest<To>}), x));
}

}  // namespace qels
