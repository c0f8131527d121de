// A vector and a number in one expression, as in x * 0.5 + 1: the number stands in every lane.
#pragma once

#include "simd/vec.hpp"

namespace qels {

template <class T, int N>
QELS_INLINE Vec<T, N> operator+(Vec<T, N> a, std::type_identity_t<T> b) {
  return a + splat<N>(b);
}

template <class T, int N>
QELS_INLINE Vec<T, N> operator-(Vec<T, N> a, std::type_identity_t<T> b) {
  return a - splat<N>(b);
}

template <class T, int N>
QELS_INLINE Vec<T, N> operator-(std::type_identity_t<T> a, Vec<T, N> b) {
  return splat<N>(a) - b;
}

template <class T, int N>
QELS_INLINE Vec<T, N> operator*(Vec<T, N> a, std::type_identity_t<T> b) {
  return a * splat<N>(b);
}

template <class T, int N>
QELS_INLINE Vec<T, N> operator/(std::type_identity_t<T> a, Vec<T, N> b) {
  return splat<N>(a) / b;
}

template <std::integral T, int N>
QELS_INLINE Vec<T, N> operator&(Vec<T, N> a, std::type_identity_t<T> b) {
  return a & splat<N>(b);
}

template <std::integral T, int N>
QELS_INLINE Vec<T, N> operator|(Vec<T, N> a, std::type_identity_t<T> b) {
  return a | splat<N>(b);
}

}  // namespace qels
