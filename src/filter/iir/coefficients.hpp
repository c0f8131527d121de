// The forms in which the tables hold coefficients, so that no product has to shuffle one.
// Throughout this folder T is the type of the taps and the state, and D that of the caller's data.
#pragma once

#include "simd/complex.hpp"
#include "simd/memory.hpp"

namespace qels::iir {

// (-im, re) of each element.
QELS_INLINE Vec<Qel32fc> timesI(Vec<Qel32fc> z) { return swapParts(conj(z)); }

// One sample in every lane; a complex one takes a register for each part.
template <class T>
struct Spread {
  Vec<T> all;
};

template <FloatComplex T>
struct Spread<T> {
  Vec<T> re, im;
};

template <int I, class T, int N>
QELS_INLINE Spread<T> spread(Vec<T, N> x) {
  if constexpr (Complex<T>) {
    return {splatLane<2 * I>(asParts(x)).raw, splatLane<2 * I + 1>(asParts(x)).raw};
  } else {
    return {splatLane<I>(x)};
  }
}

// A register of coefficients that all multiply one sample.
template <class T>
struct Weights {
  Vec<T> values;

  static Weights of(Vec<T> coefficients) { return {coefficients}; }
  QELS_INLINE Vec<T> operator*(Spread<T> x) const { return values * x.all; }
};

template <>
struct Weights<Qel32fc> {
  Vec<Qel32fc> values, rotated;

  static Weights of(Vec<Qel32fc> coefficients) { return {coefficients, timesI(coefficients)}; }
  QELS_INLINE Vec<Qel32fc> operator*(Spread<Qel32fc> x) const {
    return mulParts(values, x.re) + mulParts(rotated, x.im);
  }
};

template <>
struct Weights<Qel64fc> {
  Vec<Qel64fc> values, swapped;

  static Weights of(Vec<Qel64fc> coefficient) { return {coefficient, swapParts(coefficient)}; }
  QELS_INLINE Vec<Qel64fc> operator*(Spread<Qel64fc> x) const {
    return subAdd(mulParts(values, x.re), mulParts(swapped, x.im));
  }
};

// A register of coefficients that multiplies a register of samples, lane by lane.
template <class T>
struct Factor {
  Vec<T> values;

  static Factor of(Vec<T> coefficients) { return {coefficients}; }
  QELS_INLINE Vec<T> operator*(Vec<T> x) const { return values * x; }
};

template <>
struct Factor<Qel32fc> {
  Vec<Qel32fc> re, signedIm;  // (re, re) and (-im, im)

  static Factor of(Vec<Qel32fc> coefficients) {
    return {realTwice(coefficients), timesI(imagTwice(coefficients))};
  }
  QELS_INLINE Vec<Qel32fc> operator*(Vec<Qel32fc> x) const {
    return mulParts(re, x) + mulParts(signedIm, swapParts(x));
  }
};

template <>
struct Factor<Qel64fc> {
  Weights<Qel64fc> weight;

  static Factor of(Vec<Qel64fc> coefficient) { return {Weights<Qel64fc>::of(coefficient)}; }
  QELS_INLINE Vec<Qel64fc> operator*(Vec<Qel64fc> x) const { return weight * spread<0>(x); }
};

// A row of the look-ahead table: the weights of one value in four consecutive outputs.
template <class T>
struct Row {
  static constexpr int kOutputs = 4;

  Weights<T> weights[kOutputs / kLanes<T>];

  static Row of(T first, T second, T third, T fourth) {
    const T values[] = {first, second, third, fourth};
    Row row;
    const T* next = values;
    for (Weights<T>& w : row.weights) {
      w = Weights<T>::of(load(next));
      next += kLanes<T>;
    }
    return row;
  }

  QELS_INLINE T operator[](int output) const {
    const Vec<T>& values = weights[output / kLanes<T>].values;
    return loadOne(reinterpret_cast<const T*>(&values) + output % kLanes<T>);
  }
};

}  // namespace qels::iir
