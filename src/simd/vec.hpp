// Vec<T>: one SSE register of elements T, and the operations that act lane by lane.
//
// Vec<T, N> holds N elements in several registers, as a low and a high half, and has the same
// operations: that is what a widened vector is. One register converts to and from its intrinsic
// type, so whatever lacks a name here is written with the intrinsic itself.
#pragma once

#include <pmmintrin.h>

#include <bit>
#include <concepts>

#include "support/element.hpp"

namespace qels {

inline constexpr int kRegisterBytes = 16;
inline constexpr int kLineBytes = 64;  // of the caches

template <class T>
inline constexpr int kLanes = kRegisterBytes / sizeof(T);

namespace detail {

template <class Part>
struct Register {
  using Type = __m128i;
};
template <>
struct Register<Qel32f> {
  using Type = __m128;
};
template <>
struct Register<Qel64f> {
  using Type = __m128d;
};

// The compiler's own vector of T, whose operators choose the instruction for the type.
template <class T>
struct Native {
  typedef T Type __attribute__((vector_size(kRegisterBytes)));
};

}  // namespace detail

template <class T, int N = kLanes<T>>
struct Vec {
  static_assert(N >= kLanes<T> && std::has_single_bit<unsigned>(N));
  using Element = T;
  static constexpr int lanes = N;

  Vec<T, N / 2> lo, hi;
};

// clang-format off
template <class T, int N>
  requires(N == kLanes<T>)
struct Vec<T, N> {
  // clang-format on
  using Element = T;
  using Raw = typename detail::Register<PartOf<T>>::Type;
  static constexpr int lanes = N;

  Raw raw;

  Vec() = default;  // Vec<T>{} is zero
  QELS_INLINE Vec(Raw bits) : raw(bits) {}
  QELS_INLINE operator Raw() const { return raw; }
};

// Applies an operation on single registers to each register of its arguments.
template <class Op, class T, int N, class... More>
QELS_INLINE auto perRegister(Op op, Vec<T, N> first, More... more) {
  if constexpr (N == kLanes<T>) {
    return op(first, more...);
  } else {
    const auto lo = perRegister(op, first.lo, more.lo...);
    const auto hi = perRegister(op, first.hi, more.hi...);
    return Vec<typename decltype(lo)::Element, 2 * decltype(lo)::lanes>{lo, hi};
  }
}

// The same bits as elements of another type.
template <class To, class T, int N>
QELS_INLINE Vec<To, N * sizeof(T) / sizeof(To)> bitCast(Vec<T, N> x) {
  if constexpr (N == kLanes<T>) {
    return reinterpret_cast<typename Vec<To>::Raw>(x.raw);
  } else {
    return {bitCast<To>(x.lo), bitCast<To>(x.hi)};
  }
}

// N copies of a value, bit for bit.
template <int N, class T>
QELS_INLINE Vec<T, N> splat(T value) {
  if constexpr (N > kLanes<T>) {
    const auto half = splat<N / 2>(value);
    return {half, half};
  } else if constexpr (std::same_as<T, Qel32f>) {
    return _mm_set1_ps(value);
  } else if constexpr (std::same_as<T, Qel64f>) {
    return _mm_set1_pd(value);
  } else if constexpr (std::same_as<T, Qel64fc>) {
    return _mm_setr_pd(value.re, value.im);
  } else if constexpr (std::same_as<T, Qel64sc>) {
    return _mm_set_epi64x(value.im, value.re);
  } else {
    using Bits = SignedOfSize<sizeof(T)>;
    const auto copies = typename detail::Native<Bits>::Type{} + std::bit_cast<Bits>(value);
    return reinterpret_cast<typename Vec<T>::Raw>(copies);
  }
}

template <class T>
QELS_INLINE Vec<T> splat(T value) {
  return splat<kLanes<T>>(value);
}

namespace detail {

// Applies one of the compiler's vector operators to the lanes, taken as type Lane.
template <class Lane, class Op, class T, int N>
QELS_INLINE Vec<T, N> lanewise(Op op, Vec<T, N> a, Vec<T, N> b) {
  if constexpr (N == kLanes<T>) {
    using Lanes = typename Native<Lane>::Type;
    return reinterpret_cast<typename Vec<T>::Raw>(
        op(reinterpret_cast<Lanes>(a.raw), reinterpret_cast<Lanes>(b.raw)));
  } else {
    return {lanewise<Lane>(op, a.lo, b.lo), lanewise<Lane>(op, a.hi, b.hi)};
  }
}

template <class T>
using BitsOf = UnsignedOfSize<sizeof(PartOf<T>)>;

// Integer lanes wrap around, which only unsigned ones may.
template <class T>
using Wrapping = std::conditional_t<std::floating_point<PartOf<T>>, PartOf<T>, BitsOf<T>>;

}  // namespace detail

// Arithmetic. Integers wrap; complex elements add and subtract by parts (simd/complex.hpp has their
// product). SSE3 multiplies 16-bit integers in one instruction and 32-bit ones in six.

// The compilers take a floating-point + or * as commutative, and exchange its operands wherever
// that saves a move. The value is the same, but which NaN comes out of two is not: SSE gives back
// the first operand's payload. Written as the instruction itself, a sum or product keeps its
// operands where the formula puts them. The second of a vector may come from memory only where SSE
// can read it there, aligned: GCC's "Bm" asks for that, and clang, which lacks it, gets a register.
// A scalar may come from anywhere.
#if defined(__clang__)
#define QELS_SSE_SOURCE "x"
#else
#define QELS_SSE_SOURCE "xBm"
#endif

QELS_INLINE __m128 addInOrder(__m128 a, __m128 b) {
  asm("addps %1, %0" : "+x"(a) : QELS_SSE_SOURCE(b));
  return a;
}
QELS_INLINE __m128d addInOrder(__m128d a, __m128d b) {
  asm("addpd %1, %0" : "+x"(a) : QELS_SSE_SOURCE(b));
  return a;
}
QELS_INLINE Qel32f addInOrder(Qel32f a, Qel32f b) {
  asm("addss %1, %0" : "+x"(a) : "xm"(b));
  return a;
}
QELS_INLINE Qel64f addInOrder(Qel64f a, Qel64f b) {
  asm("addsd %1, %0" : "+x"(a) : "xm"(b));
  return a;
}

QELS_INLINE __m128 mulInOrder(__m128 a, __m128 b) {
  asm("mulps %1, %0" : "+x"(a) : QELS_SSE_SOURCE(b));
  return a;
}
QELS_INLINE __m128d mulInOrder(__m128d a, __m128d b) {
  asm("mulpd %1, %0" : "+x"(a) : QELS_SSE_SOURCE(b));
  return a;
}
QELS_INLINE Qel32f mulInOrder(Qel32f a, Qel32f b) {
  asm("mulss %1, %0" : "+x"(a) : "xm"(b));
  return a;
}
QELS_INLINE Qel64f mulInOrder(Qel64f a, Qel64f b) {
  asm("mulsd %1, %0" : "+x"(a) : "xm"(b));
  return a;
}

// The floating-point sum and product split a wide vector by hand: passed through perRegister, their
// lambdas made GCC keep kernels of several registers out of line, at the cost of a call per step.
template <class T, int N>
QELS_INLINE Vec<T, N> operator+(Vec<T, N> a, Vec<T, N> b) {
  if constexpr (std::floating_point<PartOf<T>>) {
    if constexpr (N == kLanes<T>) {
      return addInOrder(a.raw, b.raw);
    } else {
      return {a.lo + b.lo, a.hi + b.hi};
    }
  } else {
    return detail::lanewise<detail::Wrapping<T>>([](auto x, auto y) { return x + y; }, a, b);
  }
}

template <class T, int N>
QELS_INLINE Vec<T, N> operator-(Vec<T, N> a, Vec<T, N> b) {
  return detail::lanewise<detail::Wrapping<T>>([](auto x, auto y) { return x - y; }, a, b);
}

template <class T, int N>
QELS_INLINE Vec<T, N> operator-(Vec<T, N> a) {
  return detail::lanewise<detail::Wrapping<T>>([](auto x, auto) { return -x; }, a, a);
}

template <RealElement T, int N>
QELS_INLINE Vec<T, N> operator*(Vec<T, N> a, Vec<T, N> b) {
  if constexpr (std::floating_point<T>) {
    if constexpr (N == kLanes<T>) {
      return mulInOrder(a.raw, b.raw);
    } else {
      return {a.lo * b.lo, a.hi * b.hi};
    }
  } else {
    return detail::lanewise<detail::Wrapping<T>>([](auto x, auto y) { return x * y; }, a, b);
  }
}

// A floating-point scalar whose + and * keep their operands, for straight-line code that is
// written as its formula.
template <std::floating_point T>
struct Ordered {
  T value;

  QELS_INLINE friend Ordered operator+(Ordered a, Ordered b) {
    return {addInOrder(a.value, b.value)};
  }
  QELS_INLINE friend Ordered operator-(Ordered a, Ordered b) { return {a.value - b.value}; }
  QELS_INLINE friend Ordered operator*(Ordered a, Ordered b) {
    return {mulInOrder(a.value, b.value)};
  }
};

// The same for code written once over scalars and registers.
template <class T, int N>
QELS_INLINE Vec<T, N> addInOrder(Vec<T, N> a, Vec<T, N> b) {
  return a + b;
}
template <class T, int N>
QELS_INLINE Vec<T, N> mulInOrder(Vec<T, N> a, Vec<T, N> b) {
  return a * b;
}

// A barrier that the compiler cannot see through. On a running sum it keeps the sum in the register
// that its ordered sum writes, where the compiler might otherwise copy the sum out and back on
// every step of a loop.
template <class T, int N>
QELS_INLINE Vec<T, N> keptInPlace(Vec<T, N> x) {
  if constexpr (N == kLanes<T>) {
    asm("" : "+x"(x.raw));
    return x;
  } else {
    return {keptInPlace(x.lo), keptInPlace(x.hi)};
  }
}

// The compiler's own sum and product, whose operands it may exchange to save a move or fold a load.
// Only a NaN from each operand could show their order, and arithmetic on operands that hold none
// gives just the one NaN that an invalid operation makes. So these serve lanes whose inputs hold no
// NaN, or whose results are thrown away.
template <std::floating_point T, int N>
QELS_INLINE Vec<T, N> addAnyOrder(Vec<T, N> a, Vec<T, N> b) {
  return detail::lanewise<T>([](auto x, auto y) { return x + y; }, a, b);
}
template <std::floating_point T, int N>
QELS_INLINE Vec<T, N> mulAnyOrder(Vec<T, N> a, Vec<T, N> b) {
  return detail::lanewise<T>([](auto x, auto y) { return x * y; }, a, b);
}

template <std::floating_point T, int N>
QELS_INLINE Vec<T, N> operator/(Vec<T, N> a, Vec<T, N> b) {
  return detail::lanewise<T>([](auto x, auto y) { return x / y; }, a, b);
}

// Bits, of any element type.

template <class T, int N>
QELS_INLINE Vec<T, N> operator&(Vec<T, N> a, Vec<T, N> b) {
  return detail::lanewise<Qel32u>([](auto x, auto y) { return x & y; }, a, b);
}

template <class T, int N>
QELS_INLINE Vec<T, N> operator|(Vec<T, N> a, Vec<T, N> b) {
  return detail::lanewise<Qel32u>([](auto x, auto y) { return x | y; }, a, b);
}

template <class T, int N>
QELS_INLINE Vec<T, N> operator^(Vec<T, N> a, Vec<T, N> b) {
  return detail::lanewise<Qel32u>([](auto x, auto y) { return x ^ y; }, a, b);
}

template <class T, int N>
QELS_INLINE Vec<T, N> operator~(Vec<T, N> a) {
  return detail::lanewise<Qel32u>([](auto x, auto) { return ~x; }, a, a);
}

// a, with the bits of the mask cleared.
template <class T, int N>
QELS_INLINE Vec<T, N> without(Vec<T, N> a, Vec<T, N> mask) {
  return detail::lanewise<Qel32u>([](auto x, auto y) { return x & ~y; }, a, mask);
}

template <class T, int N>
QELS_INLINE Vec<T, N>& operator+=(Vec<T, N>& a, Vec<T, N> b) {
  return a = a + b;
}

template <class T, int N>
QELS_INLINE Vec<T, N>& operator-=(Vec<T, N>& a, Vec<T, N> b) {
  return a = a - b;
}

template <class T, int N>
QELS_INLINE Vec<T, N>& operator|=(Vec<T, N>& a, Vec<T, N> b) {
  return a = a | b;
}

// Comparisons give a mask: a lane of ones where they hold. With a NaN only != holds.

template <class T, int N>
QELS_INLINE Vec<T, N> operator==(Vec<T, N> a, Vec<T, N> b) {
  if constexpr (std::integral<T> && sizeof(T) == 8) {
    // SSE3 compares 32-bit halves: a lane is equal where both of its halves are.
    return perRegister(
        [](Vec<T> x, Vec<T> y) -> Vec<T> {
          const __m128i halves = _mm_cmpeq_epi32(x, y);
          return _mm_and_si128(halves, _mm_shuffle_epi32(halves, _MM_SHUFFLE(2, 3, 0, 1)));
        },
        a, b);
  } else {
    return detail::lanewise<T>([](auto x, auto y) { return x == y; }, a, b);
  }
}

template <class T, int N>
QELS_INLINE Vec<T, N> operator!=(Vec<T, N> a, Vec<T, N> b) {
  return detail::lanewise<T>([](auto x, auto y) { return x != y; }, a, b);
}

template <class T, int N>
QELS_INLINE Vec<T, N> operator<(Vec<T, N> a, Vec<T, N> b) {
  return detail::lanewise<T>([](auto x, auto y) { return x < y; }, a, b);
}

template <class T, int N>
QELS_INLINE Vec<T, N> operator<=(Vec<T, N> a, Vec<T, N> b) {
  return detail::lanewise<T>([](auto x, auto y) { return x <= y; }, a, b);
}

template <class T, int N>
QELS_INLINE Vec<T, N> operator>(Vec<T, N> a, Vec<T, N> b) {
  return b < a;
}

template <class T, int N>
QELS_INLINE Vec<T, N> operator>=(Vec<T, N> a, Vec<T, N> b) {
  return b <= a;
}

template <std::floating_point T, int N>
QELS_INLINE Vec<T, N> isNaN(Vec<T, N> x) {
  return x != x;
}

template <class T, int N>
QELS_INLINE Vec<T, N> select(Vec<T, N> mask, Vec<T, N> ifSet, Vec<T, N> ifClear) {
  return (ifSet & mask) | without(ifClear, mask);
}

// The top bit of each lane, lane 0 lowest.
template <class T, int N>
QELS_INLINE unsigned signBits(Vec<T, N> x) {
  if constexpr (N > kLanes<T>) {
    return signBits(x.lo) | signBits(x.hi) << N / 2;
  } else if constexpr (sizeof(T) == 1) {
    return _mm_movemask_epi8(x);
  } else if constexpr (sizeof(T) == 2) {
    return _mm_movemask_epi8(_mm_packs_epi16(x, _mm_setzero_si128()));
  } else if constexpr (sizeof(T) == 4) {
    return _mm_movemask_ps(bitCast<Qel32f>(x));
  } else {
    return _mm_movemask_pd(bitCast<Qel64f>(x));
  }
}

template <class T, int N>
QELS_INLINE bool any(Vec<T, N> mask) {
  if constexpr (N > kLanes<T>) {
    return any(mask.lo | mask.hi);
  } else if constexpr (std::floating_point<T>) {
    return signBits(mask) != 0;
  } else {
    return signBits(bitCast<Qel8u>(mask)) != 0;
  }
}

template <class T, int N>
QELS_INLINE bool all(Vec<T, N> mask) {
  if constexpr (N > kLanes<T>) {
    return all(mask.lo & mask.hi);
  } else {
    return signBits(mask) + 1 == 1U << kLanes<T>;
  }
}

// a < b ? a : b. So with a NaN on either side, or two zeros, the result is b.
template <class T, int N>
QELS_INLINE Vec<T, N> min(Vec<T, N> a, Vec<T, N> b) {
  if constexpr (N > kLanes<T>) {
    return {min(a.lo, b.lo), min(a.hi, b.hi)};
  } else if constexpr (std::same_as<T, Qel32f>) {
    return _mm_min_ps(a, b);
  } else if constexpr (std::same_as<T, Qel64f>) {
    return _mm_min_pd(a, b);
  } else if constexpr (std::same_as<T, Qel8u>) {
    return _mm_min_epu8(a, b);
  } else if constexpr (std::same_as<T, Qel16s>) {
    return _mm_min_epi16(a, b);
  } else if constexpr (std::same_as<T, Qel16u>) {
    return _mm_sub_epi16(a, _mm_subs_epu16(a, b));
  } else {
    return select(a < b, a, b);
  }
}

// a > b ? a : b, with the same rule for NaNs and zeros.
template <class T, int N>
QELS_INLINE Vec<T, N> max(Vec<T, N> a, Vec<T, N> b) {
  if constexpr (N > kLanes<T>) {
    return {max(a.lo, b.lo), max(a.hi, b.hi)};
  } else if constexpr (std::same_as<T, Qel32f>) {
    return _mm_max_ps(a, b);
  } else if constexpr (std::same_as<T, Qel64f>) {
    return _mm_max_pd(a, b);
  } else if constexpr (std::same_as<T, Qel8u>) {
    return _mm_max_epu8(a, b);
  } else if constexpr (std::same_as<T, Qel16s>) {
    return _mm_max_epi16(a, b);
  } else if constexpr (std::same_as<T, Qel16u>) {
    return _mm_add_epi16(b, _mm_subs_epu16(a, b));
  } else {
    return select(a > b, a, b);
  }
}

// a > b ? a : b and a < b ? a : b, with the chosen operand's own bits. Where denormals are zeros,
// maxps and minps give a subnormal operand back as a zero, so floating-point lanes choose by a mask
// and a blend. The mask passes a barrier: seen through it, the compiler would make the blend one of
// those instructions again.
template <class T, int N>
QELS_INLINE Vec<T, N> largerOf(Vec<T, N> a, Vec<T, N> b) {
  if constexpr (std::floating_point<T>) {
    return select(keptInPlace(a > b), a, b);
  } else {
    return max(a, b);
  }
}

template <class T, int N>
QELS_INLINE Vec<T, N> smallerOf(Vec<T, N> a, Vec<T, N> b) {
  if constexpr (std::floating_point<T>) {
    return select(keptInPlace(a < b), a, b);
  } else {
    return min(a, b);
  }
}

// A truth that the compiler cannot trace back to its comparison, so that `first ? a : b` on it
// stays a choice of bits and does not become minss or maxss.
QELS_INLINE bool decided(bool truth) {
  asm("" : "+r"(truth));
  return truth;
}

// Floating-point signs and roots.

template <std::floating_point T, int N>
QELS_INLINE Vec<T, N> signOf(Vec<T, N> x) {
  return x & splat<N>(T{-0.0});
}

template <std::floating_point T, int N>
QELS_INLINE Vec<T, N> abs(Vec<T, N> x) {
  return without(x, splat<N>(T{-0.0}));
}

template <std::floating_point T, int N>
QELS_INLINE Vec<T, N> sqrt(Vec<T, N> x) {
  if constexpr (N > kLanes<T>) {
    return {sqrt(x.lo), sqrt(x.hi)};
  } else if constexpr (sizeof(T) == 4) {
    return _mm_sqrt_ps(x);
  } else {
    return _mm_sqrt_pd(x);
  }
}

// Shifts of 16-, 32- and 64-bit lanes by a count that is not negative; it may exceed the width.

template <std::integral T, int N>
QELS_INLINE Vec<T, N> operator<<(Vec<T, N> x, int count) {
  static_assert(sizeof(T) > 1);
  if constexpr (N > kLanes<T>) {
    return {x.lo << count, x.hi << count};
  } else if constexpr (sizeof(T) == 2) {
    return _mm_slli_epi16(x, count);
  } else if constexpr (sizeof(T) == 4) {
    return _mm_slli_epi32(x, count);
  } else {
    return _mm_slli_epi64(x, count);
  }
}

template <std::integral T, int N>
QELS_INLINE Vec<T, N> operator>>(Vec<T, N> x, int count) {
  static_assert(sizeof(T) > 1);
  if constexpr (N > kLanes<T>) {
    return {x.lo >> count, x.hi >> count};
  } else if constexpr (sizeof(T) == 2) {
    return std::is_signed_v<T> ? _mm_srai_epi16(x, count) : _mm_srli_epi16(x, count);
  } else if constexpr (sizeof(T) == 4) {
    return std::is_signed_v<T> ? _mm_srai_epi32(x, count) : _mm_srli_epi32(x, count);
  } else if constexpr (std::is_signed_v<T>) {
    // SSE3 shifts 64-bit lanes only logically. The sign comes from the upper halves and fills the
    // bits that the shift empties.
    const int n = count < 64 ? count : 64;
    const __m128i sign = _mm_srai_epi32(_mm_shuffle_epi32(x, _MM_SHUFFLE(3, 3, 1, 1)), 31);
    return _mm_or_si128(_mm_srli_epi64(x, n), _mm_slli_epi64(sign, 64 - n));
  } else {
    return _mm_srli_epi64(x, count);
  }
}

}  // namespace qels
