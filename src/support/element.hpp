// What templates need to know of an element type, and access to one element at any address.
#pragma once

#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "qels/types.h"
#include "support/inlining.hpp"

namespace qels {

// Lengths, indices and byte counts are 64-bit inside the library, whatever the caller passed.
using Count = std::int64_t;

template <class T>
constexpr Count bytesOf(Count len) {
  return len * static_cast<Count>(sizeof(T));
}

template <class T>
concept Complex = requires(T z) {
  z.re;
  z.im;
};

template <class T>
concept RealElement = std::is_arithmetic_v<T>;

namespace detail {

template <class T>
struct Part {
  using Type = T;
};
template <Complex T>
struct Part<T> {
  using Type = decltype(T::re);
};

template <int Bytes, class T1, class T2, class T4, class T8>
using BySize =
    std::conditional_t<Bytes == 1, T1,
                       std::conditional_t<Bytes == 2, T2, std::conditional_t<Bytes == 4, T4, T8>>>;

}  // namespace detail

// The type of a complex element's parts; a real type is its own part.
template <class T>
using PartOf = typename detail::Part<T>::Type;

template <class Part>
using ComplexOf =
    std::conditional_t<std::is_floating_point_v<Part>,
                       detail::BySize<sizeof(Part), void, void, Qel32fc, Qel64fc>,
                       detail::BySize<sizeof(Part), Qel8sc, Qel16sc, Qel32sc, Qel64sc>>;

template <class T>
inline constexpr int kPartsOf = Complex<T> ? 2 : 1;

template <int Bytes>
using SignedOfSize = detail::BySize<Bytes, Qel8s, Qel16s, Qel32s, Qel64s>;
template <int Bytes>
using UnsignedOfSize = detail::BySize<Bytes, Qel8u, Qel16u, Qel32u, Qel64u>;

template <class T, int Bytes>
concept OfSize = sizeof(T) == Bytes;

template <class T>
inline constexpr int kBitsOf = 8 * sizeof(T);

template <class T>
inline constexpr T kLowest = std::numeric_limits<T>::lowest();
template <class T>
inline constexpr T kHighest = std::numeric_limits<T>::max();
template <std::floating_point T>
inline constexpr T kInfinity = std::numeric_limits<T>::infinity();
template <std::floating_point T>
inline constexpr T kQuietNaN = std::numeric_limits<T>::quiet_NaN();

// An array of complex elements, seen as twice as many parts.
template <class T>
QELS_INLINE auto partsOf(T* p) {
  using Part = PartOf<std::remove_const_t<T>>;
  return reinterpret_cast<std::conditional_t<std::is_const_v<T>, const Part*, Part*>>(p);
}

// The reverse: a real array, seen as half as many complex elements.
template <class T>
QELS_INLINE auto pairsOf(T* p) {
  using Pair = ComplexOf<std::remove_const_t<T>>;
  return reinterpret_cast<std::conditional_t<std::is_const_v<T>, const Pair*, Pair*>>(p);
}

// Caller memory need not be aligned even to its element, so it is never read through a typed
// pointer. These compile to a plain move.
template <class T>
QELS_INLINE T loadAs(const void* p) {
  T value;
  std::memcpy(&value, p, sizeof value);  // NOLINT(bugprone-sizeof-expression): may be a pointer
  return value;
}

template <class T>
QELS_INLINE void storeAs(void* p, std::type_identity_t<T> value) {
  std::memcpy(p, &value, sizeof value);  // NOLINT(bugprone-sizeof-expression): may be a pointer
}

template <class T>
QELS_INLINE T loadOne(const T* p) {
  return loadAs<T>(p);
}

template <class T>
QELS_INLINE void storeOne(T* p, std::type_identity_t<T> value) {
  storeAs<T>(p, value);
}

// The distance from p up to a multiple of `alignment`, a power of two.
QELS_INLINE Count bytesToBoundary(const void* p, Count alignment) {
  return static_cast<Count>(-reinterpret_cast<std::uintptr_t>(p) & (alignment - 1));
}

}  // namespace qels
