#include "scalar/one_rounding.hpp"

namespace qels::scalar {
namespace {

constexpr Qel32u kDown = 0x2000, kUp = 0x4000;

// The magnitude n0 + f + b rounded to a whole number, for n0 the nearest whole number (ties to
// even), |f| <= 1/2 a multiple of ulp(n0 + f), and |b| <= that ulp / 2: f decides the side of n0
// that the magnitude lies on unless it is 0, and whether it passes a half unless it is a half.
double roundedMagnitude(double n0, double f, double b, bool negative, Qel32u rounding) {
  const double side = f != 0 ? f : b;
  switch (rounding) {
    case mxcsr::kNearest:
      if (std::abs(f) != 0.5 || b == 0 || (f > 0) != (b > 0)) return n0;
      return f > 0 ? n0 + 1 : n0 - 1;
    case kUp:
      if (!negative) return side > 0 ? n0 + 1 : n0;
      break;
    case kDown:
      if (negative) return side > 0 ? n0 + 1 : n0;
      break;
    default:
      break;
  }
  return side < 0 ? n0 - 1 : n0;  // toward 0
}

}  // namespace

Pending ownsRoundOnce(DoubleDouble value, int exponent, Qel32u rounding) {
  const Qel64s top = Qel64s{binaryExponent(value.hi)} + exponent;
  const double sign = std::copysign(1.0, value.hi);
  if (top >= 1024) return {sign * 0x1p1023, 2.0, 0.0};
  if (top >= -960) {
    const double head = timesPowerOfTwo(value.hi, exponent);
    if (value.lo == 0) return {head, 1.0, std::copysign(0.0, head)};
    const Qel64s tailTop = Qel64s{binaryExponent(value.lo)} + exponent;
    const double tail =
        tailTop < -1020 ? std::copysign(0x1p-1020, value.lo) : timesPowerOfTwo(value.lo, exponent);
    return {head, 1.0, tail};
  }
  // On the grid of the result's last place, 2^quantum.
  const int quantum = static_cast<int>(std::max<Qel64s>(-1074, top - 52));
  double a = 0.125, b = 0;  // a magnitude far below the grid's first step
  if (top >= quantum - 2) {
    a = std::abs(timesPowerOfTwo(value.hi, static_cast<int>(exponent - quantum)));
    b = sign * timesPowerOfTwo(value.lo, static_cast<int>(exponent - quantum));
  }
  const double n0 = a >= 0x1p52 ? a : (a + 0x1p52) - 0x1p52;
  const double n = roundedMagnitude(n0, a - n0, b, sign < 0, rounding);
  const double head = sign * n * powerOfTwo(quantum + 100);
  return {head, 0x1p-100, std::copysign(0.0, sign)};
}

}  // namespace qels::scalar
