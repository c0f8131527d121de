// atan2 in single precision. With a = min(|x|, |y|) / max(|x|, |y|) and c = j/16 the nearest
// sixteenth, atan a = atan c + atan u, u = (a - c)/(1 + a c), |u| <= 1/32, by the series of atan u
// / u to the 22nd power of u; then pi/2 - atan a where |y| > |x|, pi less that where x < 0, and the
// sign of y. The double-double is rounded to odd in double precision, which rounds to single
// precision in the caller's mode as the exact value would.
#include <bit>
#include <cmath>

#include "scalar/correctly_rounded.hpp"
#include "scalar/first_angle.hpp"
#include "scalar/one_rounding.hpp"
#include "scalar/tables.hpp"

namespace qels::scalar {
namespace {

// hi + lo rounded to 53 bits with its last bit set where the sum is not exact.
double roundedToOdd(DoubleDouble v) {
  const DoubleDouble s = twoSum(v.hi, v.lo);
  auto bits = std::bit_cast<Qel64u>(s.hi);
  if (s.lo == 0 || (bits & 1) != 0) return s.hi;
  // The odd neighbour on the side of the rest: away from 0 where the rest has the head's sign.
  bits += (s.lo > 0) == (s.hi > 0) ? 1 : -1;
  return std::bit_cast<double>(bits);
}

DoubleDouble arctangent(DoubleDouble a) {
  const double j = (a.hi * 16 + 0x1.8p52) - 0x1.8p52;
  const double c = j / 16;
  const DoubleDouble u = (a - DoubleDouble{c, 0}) / (a * c + DoubleDouble{1.0, 0});
  return kAtanOfSixteenths[static_cast<int>(j)] + u * polynomial(kAtanSeries, 5, 12, u * u);
}

// The angle of (x, y), neither a NaN, rounded to odd.
double angle(float y, float x) {
  const double ay = std::abs(y), ax = std::abs(x);
  DoubleDouble a;
  if (y == 0) {
    if (!std::signbit(x)) return y;
    a = kPi;
  } else if (std::isinf(y)) {
    const DoubleDouble quarter{kPi.hi * 0.25, kPi.lo * 0.25};
    a = !std::isinf(x) ? kHalfPi : x > 0 ? quarter : kPi - quarter;
  } else if (x == 0) {
    a = kHalfPi;
  } else if (std::isinf(x)) {
    if (x > 0) return std::copysign(0.0, y);
    a = kPi;
  } else {
    const bool steep = ay > ax;
    const double num = steep ? ax : ay, den = steep ? ay : ax;
    // num/den in double-double: the product of the quotient's head is exact, and so is its
    // difference from num.
    const double q = num / den;
    const DoubleDouble p = twoProduct(q, den);
    a = arctangent(fastTwoSum(q, ((num - p.hi) - p.lo) / den));
    if (steep) a = kHalfPi - a;
    if (x < 0) a = kPi - a;
  }
  return roundedToOdd(std::signbit(y) ? -a : a);
}

}  // namespace

// Where y and x are both normal, the first evaluation's bracket, rounded to single precision in
// the caller's mode at both ends, decides the result wherever the ends agree; the margin covers
// the bound and the rounding of its sums with the angle. Elsewhere the angle rounded to odd.
float atan2(float y, float x) {
  const auto normal = [](float v) {
    const Qel32u field = std::bit_cast<Qel32u>(v) >> 23 & 0xFF;
    return field != 0 && field != 0xFF;
  };
  if (normal(y) && normal(x)) {
    const double angle = ownsFirstAngle(y, x), margin = angle * (2 * kFirstAngleBound);
    const double sign = std::signbit(y) ? -1.0 : 1.0;
    const float low = static_cast<float>(sign * (angle - margin));
    const float high = static_cast<float>(sign * (angle + margin));
    if (std::bit_cast<Qel32u>(low) == std::bit_cast<Qel32u>(high)) return low;
  }
  if (std::isnan(y) || std::isnan(x)) return y + x;
  double rounded = withModes(kEvaluation, [=] { return angle(y, x); });
  asm volatile("" : "+x"(rounded));
  return static_cast<float>(rounded);
}

}  // namespace qels::scalar
