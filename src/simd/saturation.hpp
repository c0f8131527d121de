// Sums, differences and magnitudes of integer lanes that stop at the bounds of their type.
#pragma once

#include "simd/sign_mask.hpp"

namespace qels {

// The bound of T on the side of x's sign; 0 counts as positive.
template <std::signed_integral T, int N>
QELS_INLINE Vec<T, N> boundBySign(Vec<T, N> x) {
  return negativeLanes(x) ^ splat<N>(kHighest<T>);
}

// The lanes whose sums and differences SSE3 saturates by itself.
template <class T>
concept ShortInteger = std::integral<T> && sizeof(T) <= 2;

template <ShortInteger T>
QELS_INLINE Vec<T> addSaturated(Vec<T> a, Vec<T> b) {
  if constexpr (sizeof(T) == 1) {
    return std::is_signed_v<T> ? _mm_adds_epi8(a, b) : _mm_adds_epu8(a, b);
  } else {
    return std::is_signed_v<T> ? _mm_adds_epi16(a, b) : _mm_adds_epu16(a, b);
  }
}

template <ShortInteger T>
QELS_INLINE Vec<T> subSaturated(Vec<T> a, Vec<T> b) {
  if constexpr (sizeof(T) == 1) {
    return std::is_signed_v<T> ? _mm_subs_epi8(a, b) : _mm_subs_epu8(a, b);
  } else {
    return std::is_signed_v<T> ? _mm_subs_epi16(a, b) : _mm_subs_epu16(a, b);
  }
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

// A carry out of the top bit: from both terms, or from either where the sum lost it.
template <int N>
QELS_INLINE Vec<Qel64u, N> addSaturated(Vec<Qel64u, N> a, Vec<Qel64u, N> b) {
  const auto sum = a + b;
  const auto carry = (a & b) | without(a | b, sum);
  return sum | bitCast<Qel64u>(negativeLanes(bitCast<Qel64s>(carry)));
}

template <int N>
QELS_INLINE Vec<Qel64s, N> addSaturated(Vec<Qel64s, N> a, Vec<Qel64s, N> b) {
  const auto sum = a + b;
  return select(negativeLanes((a ^ sum) & (b ^ sum)), boundBySign(b), sum);
}

// -x, with the most negative value going to the most positive: only it is its own negation.
template <std::signed_integral T, int N>
QELS_INLINE Vec<T, N> negatedSaturated(Vec<T, N> x) {
  const auto wrapped = Vec<T, N>{} - x;
  return wrapped + negativeLanes(x & wrapped);
}

// |x|, with the most negative value going to the most positive.
template <std::signed_integral T>
QELS_INLINE Vec<T> absSaturated(Vec<T> x) {
  if constexpr (sizeof(T) == 2) {
    return max(x, subSaturated(Vec<T>{}, x));
  } else {
    const Vec<T> wrapped = negatedWhere(negativeLanes(x), x);
    return wrapped + negativeLanes(wrapped);
  }
}

}  // namespace qels
