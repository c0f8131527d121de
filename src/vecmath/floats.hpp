// The fields of floating-point numbers, and exact steps on them. Whatever takes an `F` serves a
// scalar and a vector alike.
#pragma once

#include "simd/convert.hpp"
#include "simd/scalar_operands.hpp"
#include "support/scalar_scaling.hpp"

namespace qels::vecmath {

using Floats = Vec<Qel32f>;
using Doubles = Vec<Qel64f>;
using WideFloats = Vec<Qel64f, 4>;  // a register of singles in double precision

template <class T>
using Bits = UnsignedOfSize<sizeof(T)>;

template <class T>
inline constexpr int kFractionBits = std::numeric_limits<T>::digits - 1;
template <class T>
inline constexpr int kBias = std::numeric_limits<T>::max_exponent - 1;
template <class T>
inline constexpr Bits<T> kHiddenBit = Bits<T>{1} << kFractionBits<T>;
template <class T>
inline constexpr Bits<T> kFractionMask = kHiddenBit<T> - 1;
template <class T>
inline constexpr Bits<T> kExponentMask = Bits<T>{2 * kBias<T> + 1} << kFractionBits<T>;

template <class T>
inline constexpr T kSmallestNormal = std::numeric_limits<T>::min();

template <class T>
inline constexpr T kHalfPi = static_cast<T>(0x1.921fb54442d18p0);

// What the processor makes of an invalid operation. A compiler would fold 0.0 / 0.0 to the other
// sign.
template <class T>
inline constexpr T kDefaultNaN = std::bit_cast<T>(~(kFractionMask<T> >> 1));

template <std::floating_point T>
constexpr Bits<T> bitsOf(T x) {
  return std::bit_cast<Bits<T>>(x);
}

template <std::floating_point T, int N>
QELS_INLINE Vec<Bits<T>, N> bitsOf(Vec<T, N> x) {
  return bitCast<Bits<T>>(x);
}

constexpr Qel32f fromBits(Qel32u bits) { return std::bit_cast<Qel32f>(bits); }
constexpr Qel64f fromBits(Qel64u bits) { return std::bit_cast<Qel64f>(bits); }

template <std::unsigned_integral U, int N>
QELS_INLINE auto fromBits(Vec<U, N> bits) {
  return bitCast<decltype(fromBits(U{}))>(bits);
}

namespace detail {

template <class F>
struct Scalar {
  using Type = F;
};
template <class T, int N>
struct Scalar<Vec<T, N>> {
  using Type = T;
};

}  // namespace detail

template <class F>
using ScalarOf = typename detail::Scalar<F>::Type;

// The biased exponent.
template <class F>
QELS_INLINE auto exponentField(F x) {
  using T = ScalarOf<F>;
  return (bitsOf(x) & kExponentMask<T>) >> kFractionBits<T>;
}

// floor(log2 |x|) of a normal number.
inline int exponentOf(Qel64f x) { return static_cast<int>(exponentField(x)) - kBias<Qel64f>; }

// The fraction of x under the exponent of `unit`, a power of two: by default a number in [1, 2).
template <class F>
QELS_INLINE F significand(F x, ScalarOf<F> unit = 1) {
  return fromBits((bitsOf(x) & kFractionMask<ScalarOf<F>>) | bitsOf(unit));
}

// The first `count` bits of the fraction, as an integer.
template <class F>
QELS_INLINE auto leadingFraction(F x, int count) {
  using T = ScalarOf<F>;
  return (bitsOf(x) & kFractionMask<T>) >> (kFractionBits<T> - count);
}

// x cut to `digits` significant bits. Products of such heads are exact.
template <class F>
QELS_INLINE F headOf(F x, int digits = 26) {
  using T = ScalarOf<F>;
  return fromBits(bitsOf(x) & (~Bits<T>{0} << (kFractionBits<T> + 1 - digits)));
}

// A number as an unevaluated sum.
template <class F>
struct Sum {
  F head, tail;
};

// Veltkamp's split: a splitter near 2^k leaves 53 - k bits in the head.
inline Sum<Qel64f> splitOf(Qel64f x, Qel64f splitter = 0x1p27 + 1) {
  const Qel64f spread = x * splitter;
  const Qel64f head = spread - (spread - x);
  return {head, x - head};
}

// A number rounded to a multiple of 2^-k by adding 1.5 * 2^(digits - 1 - k). The sum holds the
// count of those steps in its low bits, in two's complement.
template <class F>
struct Rounded {
  F value;
  decltype(bitsOf(F{})) steps;
};

template <class F>
QELS_INLINE Rounded<F> roundToSteps(F x, int k = 0) {
  using T = ScalarOf<F>;
  const T shifter = T{1.5} * powerOfTwo<T>(kFractionBits<T> - k);
  const F sum = x + shifter;
  return {sum - shifter, bitsOf(sum)};
}

// The significand less 1, in steps of 2^-k and to the nearest: 0 to 2^k.
inline int nearestPart(Qel64f x, int k) {
  return static_cast<int>(roundToSteps(significand(x) - 1, k).steps);
}

// A small unsigned integer as a double, less `offset`.
QELS_INLINE Doubles toDoubles(Vec<Qel64u> n, Qel64f offset = 0) {
  return fromBits(n | bitsOf(0x1p52)) - (0x1p52 + offset);
}

// floor(steps / 2^k), moved to the exponent field: adding it to a number's bits scales the number.
template <class T>
QELS_INLINE Vec<Bits<T>> exponentStep(Rounded<Vec<T>> n, int k) {
  return n.steps >> k << kFractionBits<T>;
}

template <class T>
QELS_INLINE Vec<T> scaledUp(Vec<T> x, Vec<Bits<T>> step) {
  return fromBits(bitsOf(x) + step);
}

template <class T>
QELS_INLINE Vec<T> scaledDown(Vec<T> x, Vec<Bits<T>> step) {
  return fromBits(bitsOf(x) - step);
}

// low <= x < high, for positive bounds. Doubles are judged by their upper 32 bits, and only that
// half of their mask is meaningful.
template <class T>
QELS_INLINE Vec<T> isWithin(Vec<T> x, ScalarOf<Vec<T>> low, ScalarOf<Vec<T>> high) {
  constexpr int kBelowTopWord = 8 * (sizeof(T) - 4);
  // Moving `low` to the most negative integer lets one signed comparison test both bounds.
  const Qel32u offset = 0x80000000 - static_cast<Qel32u>(bitsOf(low) >> kBelowTopWord);
  const auto end = static_cast<Qel32s>((bitsOf(high) >> kBelowTopWord) + offset);
  return bitCast<T>(bitCast<Qel32s>(bitCast<Qel32u>(x) + offset) < splat(end));
}

template <class T>
QELS_INLINE Vec<T> isPositiveNormal(Vec<T> x) {
  return isWithin(x, kSmallestNormal<T>, kInfinity<T>);
}

}  // namespace qels::vecmath
