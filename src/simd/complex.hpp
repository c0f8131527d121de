// Complex arithmetic: on single values, and on lanes interleaved (Vec<Qel32fc>) or split
// (Split<Vec<Qel32f>>).
#pragma once

#include "simd/shuffle.hpp"

namespace qels {

template <class T>
concept FloatComplex = Complex<T> && std::floating_point<PartOf<T>>;

// Single values. Every product in this file is the plain four-product formula: infinities are not
// recovered.

template <FloatComplex T>
QELS_INLINE T operator+(T p, T q) {
  return {p.re + q.re, p.im + q.im};
}

template <FloatComplex T>
QELS_INLINE T operator-(T p, T q) {
  return {p.re - q.re, p.im - q.im};
}

template <FloatComplex T>
QELS_INLINE T operator-(T p) {
  return {-p.re, -p.im};
}

template <FloatComplex T>
QELS_INLINE T operator*(T p, T q) {
  return {p.re * q.re - p.im * q.im, p.im * q.re + p.re * q.im};
}

// Real and imaginary parts kept apart: two registers, two scalars or two arrays.
template <class V>
struct Split {
  V re, im;
};

template <class V>
Split(V, V) -> Split<V>;

template <class V>
QELS_INLINE Split<V> operator+(Split<V> a, Split<V> b) {
  return {a.re + b.re, a.im + b.im};
}

template <class V>
QELS_INLINE Split<V> operator-(Split<V> a, Split<V> b) {
  return {a.re - b.re, a.im - b.im};
}

template <class V>
QELS_INLINE Split<V> operator*(Split<V> a, Split<V> b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

template <class V>
QELS_INLINE Split<V> conj(Split<V> z) {
  return {z.re, -z.im};
}

template <class V>
QELS_INLINE Split<V> select(V mask, Split<V> ifSet, Split<V> ifClear) {
  return {select(mask, ifSet.re, ifClear.re), select(mask, ifSet.im, ifClear.im)};
}

// re^2 + im^2, of an element or of a Split of vectors.
template <class Z>
QELS_INLINE auto norm(Z z) {
  return z.re * z.re + z.im * z.im;
}

template <class T, int N>
QELS_INLINE auto asParts(Vec<T, N> z) {
  return bitCast<PartOf<T>>(z);
}

// A register of real parts and one of imaginary parts from two registers of pairs, and back.
template <Complex T>
QELS_INLINE Split<Vec<PartOf<T>>> deinterleave(Vec<T, 2 * kLanes<T>> z) {
  return {everySecond<0, PartOf<T>>(asParts(z)), everySecond<1, PartOf<T>>(asParts(z))};
}

template <class Part>
QELS_INLINE auto interleave(Split<Vec<Part>> z) {
  return bitCast<ComplexOf<Part>>(zip(z.re, z.im));
}

// (im, re), (re, re) and (im, im) of each element.
QELS_INLINE Vec<Qel32fc> swapParts(Vec<Qel32fc> z) { return shuffle<1, 0, 3, 2>(asParts(z)).raw; }
QELS_INLINE Vec<Qel64fc> swapParts(Vec<Qel64fc> z) { return reversed(asParts(z)).raw; }
QELS_INLINE Vec<Qel32fc> realTwice(Vec<Qel32fc> z) { return _mm_moveldup_ps(z); }
QELS_INLINE Vec<Qel64fc> realTwice(Vec<Qel64fc> z) { return _mm_movedup_pd(z); }
QELS_INLINE Vec<Qel32fc> imagTwice(Vec<Qel32fc> z) { return _mm_movehdup_ps(z); }
QELS_INLINE Vec<Qel64fc> imagTwice(Vec<Qel64fc> z) { return _mm_unpackhi_pd(z, z); }

QELS_INLINE Vec<Qel16sc> swapParts(Vec<Qel16sc> z) {
  constexpr int kNeighbours = _MM_SHUFFLE(2, 3, 0, 1);
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(z, kNeighbours), kNeighbours);
}

// (a.re - b.re, a.im + b.im)
QELS_INLINE Vec<Qel32fc> subAdd(Vec<Qel32fc> a, Vec<Qel32fc> b) { return _mm_addsub_ps(a, b); }
QELS_INLINE Vec<Qel64fc> subAdd(Vec<Qel64fc> a, Vec<Qel64fc> b) { return _mm_addsub_pd(a, b); }

// (a.re * b.re, a.im * b.im)
template <FloatComplex T, int N>
QELS_INLINE Vec<T, N> mulParts(Vec<T, N> a, Vec<T, N> b) {
  return bitCast<T>(asParts(a) * asParts(b));
}

// Flips the sign bit, so +0 becomes -0 and a NaN keeps its payload.
template <FloatComplex T, int N>
QELS_INLINE Vec<T, N> conj(Vec<T, N> z) {
  return z ^ splat<N>(T{0.0, -0.0});
}

// swapParts for a product. Where a comes straight from memory, the integer shuffle makes the
// compiler load it twice, once for each domain; the float shuffle shares the one load.
QELS_INLINE Vec<Qel32fc> swappedForProduct(Vec<Qel32fc> a) {
  return shuffle<1, 0, 3, 2>(asParts(a), asParts(a)).raw;
}
QELS_INLINE Vec<Qel64fc> swappedForProduct(Vec<Qel64fc> a) { return _mm_shuffle_pd(a, a, 1); }

// Let b be the constant, if there is one: its two shuffles then leave the loop.
template <FloatComplex T, int N>
QELS_INLINE Vec<T, N> operator*(Vec<T, N> a, Vec<T, N> b) {
  if constexpr (N > kLanes<T>) {
    return {a.lo * b.lo, a.hi * b.hi};
  } else {
    return subAdd(mulParts(a, realTwice(b)), mulParts(swappedForProduct(a), imagTwice(b)));
  }
}

// a * conj(b) as it is written: (a.re b.re + a.im b.im, a.im b.re - a.re b.im). The rounded
// products are negated, which is exact; negating b.im before them, as a * conj(b) would, rounds
// them the other way when the caller rounds up or down.
template <FloatComplex T, int N>
QELS_INLINE Vec<T, N> timesConj(Vec<T, N> a, Vec<T, N> b) {
  if constexpr (N > kLanes<T>) {
    return {timesConj(a.lo, b.lo), timesConj(a.hi, b.hi)};
  } else {
    const Vec<T, N> across = mulParts(swappedForProduct(a), imagTwice(b));
    return subAdd(mulParts(a, realTwice(b)), across ^ splat<N>(T{-0.0, -0.0}));
  }
}

// sum + a * b, with the sum joining after the first products:
// (a.re b.re + sum.re) - a.im b.im and (a.im b.re + sum.im) + a.re b.im. The integer shuffle swaps
// a without a copy, where a is held in the register that it was loaded to (keptInPlace).
template <FloatComplex T>
QELS_INLINE Vec<T> addProductMidway(Vec<T> a, Vec<T> b, Vec<T> sum) {
  return subAdd(mulParts(a, realTwice(b)) + sum, mulParts(swapParts(a), imagTwice(b)));
}

}  // namespace qels
