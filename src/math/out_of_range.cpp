#include "math/out_of_range.hpp"

#include <cmath>

#include "vecmath/vecmath.hpp"

namespace qels {
namespace {

// What a part counts for in an element that is infinite.
Qel64f besideInfinity(Qel64f part) {
  return std::isnan(part) ? part : std::copysign(std::isinf(part) ? 1.0 : 0.0, part);
}

}  // namespace

// The hypotenuse routine scales the parts to where their squares are safe.
Qel64f magnitudeOf(Qel64fc z) {
  const Qel64f parts[] = {z.re, z.im};
  Qel64f magnitude = 0;
  ownsVecHypot_64f(parts, &magnitude, 1);
  return magnitude;
}

Bearing bearingOf(Qel64fc z) {
  const int exponent = exponentOf(z);
  const Qel64fc reduced = isFinite(z) ? timesPowerOfTwo(z, -exponent)
                                      : Qel64fc{besideInfinity(z.re), besideInfinity(z.im)};
  const Qel64f length = std::sqrt(norm(reduced));
  return {.direction = {reduced.re / length, reduced.im / length},
          .length = isFinite(z) ? length : std::abs(z.re) + std::abs(z.im),
          .exponent = exponent};
}

}  // namespace qels
