// The magnitudes, the complex root, threshold and inverse all go by way of re^2 + im^2. The rare
// elements for which that overflows or underflows are done again, one at a time, from their
// direction and length.
#pragma once

#include <bit>
#include <cmath>
#include <optional>

#include "arith/complex_range.hpp"
#include "math/complex_parts.hpp"
#include "scalar/correctly_rounded.hpp"
#include "support/control_word.hpp"

namespace qels {

// The lanes of a norm that have all their digits and a normal reciprocal. A NaN is not among them.
template <std::floating_point T>
QELS_INLINE Vec<T> isInRange(Vec<T> m) {
  return (m >= splat(kLeastNorm<T>)) & (m <= splat(kGreatestNorm<T>));
}

// The bits that order |x| among numbers of its kind, in 32-bit lanes: all those of a single, the
// upper word of a double in both halves of its lane. Comparing them raises no flag for a NaN, as an
// ordered comparison of the numbers would.
template <std::floating_point T, int N>
QELS_INLINE auto orderBits(Vec<T, N> x) {
  const auto bits = bitCast<Qel32s>(abs(x));
  if constexpr (sizeof(T) == 4) {
    return bits;
  } else {
    return perRegister([](Vec<Qel32s> w) { return Vec<Qel32s>{_mm_shuffle_epi32(w, 0xF5)}; }, bits);
  }
}

// Those bits of the least normal number, of the largest number and of infinity.
template <std::floating_point T>
inline constexpr Qel32s kLeastNormalOrder = sizeof(T) == 4 ? 0x00800000 : 0x00100000;
template <std::floating_point T>
inline constexpr Qel32s kLargestOrder = sizeof(T) == 4 ? 0x7F7FFFFF : 0x7FEFFFFF;
template <std::floating_point T>
inline constexpr Qel32s kInfinityOrder = sizeof(T) == 4 ? 0x7F800000 : 0x7FF00000;

// The single-precision sums above the number whose bits are kLowestBits, and below that whose bits
// are kHighestBits: those whose bits less kLowestBits + 1 are below kHighestBits - kLowestBits - 1
// unsigned. One addition and one signed comparison, which raise no flag for a NaN.
template <Qel32u kLowestBits, Qel32u kHighestBits, int N>
QELS_INLINE Vec<Qel32s, N> isOrdinarySum(Vec<Qel32f, N> sums) {
  constexpr auto kBias = static_cast<Qel32s>(0x80000000U - (kLowestBits + 1));
  constexpr auto kBound = static_cast<Qel32s>(0x80000000U + (kHighestBits - kLowestBits - 1));
  return bitCast<Qel32s>(sums) + splat<N>(kBias) < splat<N>(kBound);
}

namespace singles {
inline constexpr Qel32u kSmallestNormal = 0x00800000;
inline constexpr Qel32u kLargest = 0x7F7FFFFF;
inline constexpr Qel32u kInfinite = 0x7F800000;
}  // namespace singles

// The rule of the magnitudes and the complex root. An element whose parts are finite and not both
// zero, but whose sum of squares s is below the smallest normal number or beyond the largest, has
// lost its result to the squares, and is done again without them. Rounding down or toward zero
// holds an overflow at the largest number, so s counts as beyond it there too (for a double, from
// where its upper word is the largest's). Every other element keeps the formula's bits, and so do
// its neighbours: the test comes after the formula's own. It raises no flag.
template <std::floating_point T, int N>
QELS_INLINE Vec<T, N> isLostToSquares(Split<Vec<T, N>> z, Vec<T, N> s) {
  constexpr int kWords = N * sizeof(T) / 4;
  const auto infinity = splat<kWords>(kInfinityOrder<T>);
  const auto finite = (orderBits(z.re) < infinity) & (orderBits(z.im) < infinity);
  const auto normal = (orderBits(s) > splat<kWords>(kLeastNormalOrder<T> - 1)) &
                      (orderBits(s) < splat<kWords>(kLargestOrder<T>));
  return bitCast<T>(without(finite, normal | bitCast<Qel32s>(isZero(z))));
}

// |z| of finite parts, without their squares, in double precision.
Qel64f magnitudeOf(Qel64fc z);

// x as the caller's arithmetic reads an operand: where denormals are zeros, a subnormal is a zero
// of its sign. The elements done again read their parts so too, as the squares did; a single has
// been read so on its way to double precision already. Told by the bits, since a comparison would
// read x the same way.
QELS_INLINE Qel64f asRead(Qel64f x, bool denormalsAreZero) {
  constexpr Qel64u kSignBit = Qel64u{1} << 63;
  constexpr Qel64u kExponentBits = Qel64u{0x7FF} << 52;
  const auto bits = std::bit_cast<Qel64u>(x);
  const bool subnormal = (bits & kExponentBits) == 0 && (bits & ~kSignBit) != 0;
  return denormalsAreZero && subnormal ? std::bit_cast<Qel64f>(bits & kSignBit) : x;
}

QELS_INLINE Qel64fc asRead(Qel64fc z, bool denormalsAreZero) {
  return {asRead(z.re, denormalsAreZero), asRead(z.im, denormalsAreZero)};
}

// `results`, with |z| in the lanes of the mask. Nothing traps meanwhile.
template <class T, int N>
QELS_COLD Vec<T, N> redoMagnitudes(Vec<T, N> mask, Split<Vec<T, N>> z, Vec<T, N> results) {
  alignas(kRegisterBytes) T re[N], im[N], outputs[N];
  store(re, z.re);
  store(im, z.im);
  store(outputs, results);
  const bool zeros = denormalsAreZero();
  withoutTraps([&] {
    for (unsigned pending = signBits(mask); pending != 0; pending &= pending - 1) {
      const int k = std::countr_zero(pending);
      outputs[k] = static_cast<T>(magnitudeOf(asRead({re[k], im[k]}, zeros)));
    }
  });
  return load<N>(outputs);
}

// z = direction * length * 2^exponent, where |direction| = 1 and the length is near 1. An infinite
// z has an infinite length, and the direction of its infinite parts.
struct Bearing {
  Qel64fc direction;
  Qel64f length;
  int exponent;

  // A magnitude on the scale of `length`. It may overflow or underflow, and still compares rightly.
  Qel64f onScale(Qel64f magnitude) const { return scalar::ldexp(magnitude, -exponent); }
};

// z is not zero. A NaN in either part fills the direction and the length.
Bearing bearingOf(Qel64fc z);

// `results`, with redo(z) in the lanes of the mask. Singles pass through double precision. A redo
// that gives an optional result gives nothing for an element that keeps its bits, which its way
// through double precision may not keep where denormals are zeros.
template <class T, int N, class Redo>
QELS_COLD Split<Vec<T, N>> redoLanes(Vec<T, N> mask, Split<Vec<T, N>> z, Split<Vec<T, N>> results,
                                     Redo redo) {
  alignas(kRegisterBytes) T re[N], im[N], outRe[N], outIm[N];
  store(re, z.re);
  store(im, z.im);
  store(outRe, results.re);
  store(outIm, results.im);
  for (unsigned pending = signBits(mask); pending != 0; pending &= pending - 1) {
    const int k = std::countr_zero(pending);
    const auto redone = redo(Qel64fc{re[k], im[k]});
    Qel64fc result;
    if constexpr (std::same_as<decltype(redone), const Qel64fc>) {
      result = redone;
    } else if (redone) {
      result = *redone;
    } else {
      outRe[k] = re[k];
      outIm[k] = im[k];
      continue;
    }
    outRe[k] = static_cast<T>(result.re);
    outIm[k] = static_cast<T>(result.im);
  }
  return {load<N>(outRe), load<N>(outIm)};
}

// The same, with the parts of each element read as the caller's arithmetic reads them.
template <class T, int N, class Redo>
QELS_COLD Split<Vec<T, N>> redoLanesAsRead(Vec<T, N> mask, Split<Vec<T, N>> z,
                                           Split<Vec<T, N>> results, Redo redo) {
  const bool zeros = denormalsAreZero();
  return redoLanes(mask, z, results, [zeros, redo](Qel64fc x) { return redo(asRead(x, zeros)); });
}

}  // namespace qels
