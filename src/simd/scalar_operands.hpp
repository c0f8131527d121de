// A vector and a number in one expression, as in x * 0.5 + 1: the number stands in every lane.
#pragma once

#include "simd/vec.hpp"

namespace qels {

namespace detail {

// A number known when the library is compiled, and no NaN, cannot show which operand comes first,
// so the compiler may fold it into the instruction and order the operands as it likes.
template <std::floating_point T>
QELS_INLINE bool isPlainConstant(T b) {
  return __builtin_constant_p(b) && b == b;
}

}  // namespace detail

template <class T, int N>
QELS_INLINE Vec<T, N> operator+(Vec<T, N> a, std::type_identity_t<T> b) {
  if constexpr (std::floating_point<T>) {
    if (detail::isPlainConstant(b)) {
      return detail::lanewise<T>([](auto x, auto y) { return x + y; }, a, splat<N>(b));
    }
  }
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
  if constexpr (std::floating_point<T>) {
    if (detail::isPlainConstant(b)) {
      return detail::lanewise<T>([](auto x, auto y) { return x * y; }, a, splat<N>(b));
    }
  }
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

// A vector whose sums and products take their operands in any order (addAnyOrder, mulAnyOrder), so
// that generic formulas such as a polynomial may run on lanes that hold no NaN.
template <std::floating_point T, int N = kLanes<T>>
struct AnyOrder {
  Vec<T, N> v;

  QELS_INLINE friend AnyOrder operator+(AnyOrder a, AnyOrder b) { return {addAnyOrder(a.v, b.v)}; }
  QELS_INLINE friend AnyOrder operator-(AnyOrder a, AnyOrder b) { return {a.v - b.v}; }
  QELS_INLINE friend AnyOrder operator*(AnyOrder a, AnyOrder b) { return {mulAnyOrder(a.v, b.v)}; }
  QELS_INLINE friend AnyOrder operator+(AnyOrder a, T b) { return a + AnyOrder{splat<N>(b)}; }
  QELS_INLINE friend AnyOrder operator*(AnyOrder a, T b) { return a * AnyOrder{splat<N>(b)}; }
};

template <class T, int N>
AnyOrder(Vec<T, N>) -> AnyOrder<T, N>;

}  // namespace qels
