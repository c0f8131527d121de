// The scalar functions that the library's tables and designs are built with: the standard library's
// functions as a standard library at its best gives them, correctly rounded in the caller's
// rounding mode and the same bits from every build. Each evaluates its result to within a stated
// relative error (`scalar/one_rounding.hpp` says how it then rounds once); an argument whose result
// lies closer than that to a rounding boundary is one that it cannot decide. Special values are as
// the C standard's annex on IEEE arithmetic gives them; under the caller's flush-to-zero a
// subnormal result becomes a zero of its sign.
#pragma once

#include <bit>

#include "qels/types.h"
#include "support/scaling.hpp"

namespace qels::scalar {

double cos(double x);            // evaluated to within 2^-100
double sin(double x);            // 2^-100
double tan(double x);            // 2^-99
double exp(double x);            // 2^-100
double expm1(double x);          // 2^-98
double log(double x);            // 2^-100
double pow(double x, double y);  // 2^-92; exact wherever the result is exact
float atan2(float y, float x);   // 2^-100 before its rounding to single precision

double ownsLdexpOutOfRange(double x, int n);

// x * 2^n, exact unless the result is subnormal or overflows, where it rounds as the caller's mode
// says.
inline double ldexp(double x, int n) {
  const auto bits = std::bit_cast<Qel64u>(x);
  const int field = static_cast<int>(bits >> 52 & 0x7FF);
  if (field == 0x7FF || (bits << 1) == 0) return x + x;  // infinities, NaNs and zeros
  if (field != 0 && n > -field && n < 0x7FF - field) {
    return std::bit_cast<double>(bits + (static_cast<Qel64u>(static_cast<Qel64s>(n)) << 52));
  }
  return ownsLdexpOutOfRange(x, n);
}

// x = m * 2^*exponent with 1/2 <= |m| < 1, exactly; 0, infinities and NaNs are returned with an
// exponent of 0.
inline double frexp(double x, int* exponent) {
  auto bits = std::bit_cast<Qel64u>(x);
  const Qel64u magnitude = bits & ~(Qel64u{1} << 63);
  int field = static_cast<int>(magnitude >> 52);
  *exponent = 0;
  if (field == 0x7FF || magnitude == 0) return x;
  if (field == 0) {  // subnormal: bring the leading bit to the place of the hidden one
    const int shift = std::countl_zero(magnitude) - 11;
    bits = (bits & (Qel64u{1} << 63)) | magnitude << shift;
    field = 1 - shift;
  }
  *exponent = field - 1022;
  return std::bit_cast<double>((bits & ~(Qel64u{0x7FF} << 52)) | Qel64u{1022} << 52);
}

}  // namespace qels::scalar
