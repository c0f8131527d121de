// Complex elements whose squared magnitude leaves the normal range, and bringing them back into it.
#pragma once

#include <algorithm>
#include <cmath>

#include "scalar/correctly_rounded.hpp"
#include "support/element.hpp"

namespace qels {

// Between these bounds both a norm and its reciprocal are normal numbers.
template <class Part>
inline constexpr Part kLeastNorm = std::numeric_limits<Part>::min();
template <class Part>
inline constexpr Part kGreatestNorm = 1 / kLeastNorm<Part>;

template <Complex T>
bool isFinite(T z) {
  return std::isfinite(z.re) && std::isfinite(z.im);
}

// The binary exponent of the larger part; 0 if there is none.
template <Complex T>
int exponentOf(T z) {
  int exponent = 0;
  if (isFinite(z)) scalar::frexp(std::max(std::abs(z.re), std::abs(z.im)), &exponent);
  return exponent;
}

template <Complex T>
T timesPowerOfTwo(T z, int exponent) {
  return {scalar::ldexp(z.re, exponent), scalar::ldexp(z.im, exponent)};
}

}  // namespace qels
