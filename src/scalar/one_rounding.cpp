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

// |hi + lo| * 2^(exponent - quantum), hi + lo of the sign `sign`, rounded to a whole number: the
// sum is first made again so that its tail is within half a unit of its head, which the tail of a
// head 2^k need not be in the binade below it.
double roundedOnGrid(DoubleDouble value, Qel64s exponent, int quantum, double sign,
                     Qel32u rounding) {
  const int scale = static_cast<int>(exponent - quantum);
  const DoubleDouble v =
      twoSum(std::abs(timesPowerOfTwo(value.hi, scale)), sign * timesPowerOfTwo(value.lo, scale));
  const double a = v.hi;
  const double n0 = a >= 0x1p52 ? a : (a + 0x1p52) - 0x1p52;
  return roundedMagnitude(n0, a - n0, v.lo, sign < 0, rounding);
}

}  // namespace

Pending ownsRoundOnce(DoubleDouble value, int exponent, Qel32u modes) {
  const Qel32u rounding = modes & mxcsr::kRounding;
  // The binade of hi + lo: that of hi, or the one below where hi is a power of two and lo takes
  // from it.
  const auto hiBits = std::bit_cast<Qel64u>(value.hi);
  const bool below = (hiBits & ((Qel64u{1} << 52) - 1)) == 0 && (hiBits >> 52 & 0x7FF) != 0 &&
                     value.lo != 0 && std::signbit(value.lo) != std::signbit(value.hi);
  const Qel64s top = Qel64s{binaryExponent(value.hi)} + exponent - (below ? 1 : 0);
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
  // On the grid of the result's last place, 2^quantum; a magnitude far below the grid's first step
  // stands in as 1/8.
  const int quantum = static_cast<int>(std::max<Qel64s>(-1074, top - 52));
  const double n = top >= quantum - 2 ? roundedOnGrid(value, exponent, quantum, sign, rounding)
                                      : roundedMagnitude(0, 0.125, 0, sign < 0, rounding);
  // Tininess is decided after rounding: a value below 2^-1022 that reaches it only on the grid of
  // the subnormals, and would not with 53 bits, is flushed to zero, as an instruction's result is.
  if ((modes & mxcsr::kFlushToZero) != 0 && top == -1023 && n == 0x1p52 &&
      roundedOnGrid(value, exponent, -1075, sign, rounding) < 0x1p53) {
    return exactly(std::copysign(0.0, sign));
  }
  const double head = sign * n * powerOfTwo(quantum + 100);
  return {head, 0x1p-100, std::copysign(0.0, sign)};
}

Between ownsRoundBetween(DoubleDouble value, int exponent, double share, Qel32u modes) {
  const double margin = std::abs(value.hi) * share;
  return {ownsRoundOnce(twoSum(value.hi, value.lo - margin), exponent, modes),
          ownsRoundOnce(twoSum(value.hi, value.lo + margin), exponent, modes)};
}

}  // namespace qels::scalar
