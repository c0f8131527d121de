// The complex root, threshold and inverse all go by way of re^2 + im^2. The rare elements for which
// that overflows or underflows are done again, one at a time, from their direction and length.
#pragma once

#include <cmath>

#include "arith/complex_range.hpp"
#include "math/complex_parts.hpp"
#include "scalar/correctly_rounded.hpp"

namespace qels {

// The lanes of a norm that have all their digits and a normal reciprocal. A NaN is not among them.
template <std::floating_point T>
QELS_INLINE Vec<T> isInRange(Vec<T> m) {
  return (m >= splat(kLeastNorm<T>)) & (m <= splat(kGreatestNorm<T>));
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

// `results`, with redo(z) in the lanes of the mask. Singles pass through double precision.
template <class T, class Redo>
QELS_COLD Split<Vec<T>> redoLanes(Vec<T> mask, Split<Vec<T>> z, Split<Vec<T>> results, Redo redo) {
  ComplexOf<T> inputs[kLanes<T>];
  ComplexOf<T> outputs[kLanes<T>];
  store(inputs, interleave(z));
  store(outputs, interleave(results));
  for (unsigned pending = signBits(mask); pending != 0; pending &= pending - 1) {
    const int k = std::countr_zero(pending);
    const Qel64fc result = redo(Qel64fc{inputs[k].re, inputs[k].im});
    outputs[k] = {static_cast<T>(result.re), static_cast<T>(result.im)};
  }
  return deinterleave<ComplexOf<T>>(load<kLanes<T>>(outputs));
}

}  // namespace qels
