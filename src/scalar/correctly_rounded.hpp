// The scalar functions that the library's tables and designs are built with: the standard library's
// functions as a standard library at its best gives them, correctly rounded in the caller's
// rounding mode and the same bits from every build. cos, sin, tan, exp, expm1, log and pow round in
// stages (`scalar/one_rounding.hpp` says how): each brackets an evaluation by the bound given below
// and rounds both ends; where they round apart, it evaluates again in 256 bits, bracketed by 2^-230
// of the result (2^-132 for the cosine, sine and tangent of an x beyond pi/4, whose reduction
// bounds them), and where even those ends round apart, it rounds that evaluation. So a result could
// round wrongly only where it lies within that last bound of a rounding boundary and not on one; no
// such argument is known. atan2 rounds its evaluation to odd in double precision, which then rounds
// to single precision as the exact angle would; it could round wrongly only where the angle lies
// within 2^-100 of a single-precision boundary, and none is known. The bounds below leave a margin:
// on random arguments the worst errors measured were 2^-104 for cos, sin, tan and exp, and 2^-105
// for log. cos, sin and tan first try an evaluation within 2^-63 of the result (2^-62 for tan),
// for 2^-27 <= |x| < 2^14, and atan2 one within 2^-48 of the angle, for normal y and x: these run
// in the caller's modes and are settled there without a write of the control word
// (`scalar/sine_cosine.hpp`, `scalar/first_angle.hpp`). Near 0, where the first term of the series
// outweighs the rest by more than 2^53, sin, tan, cos, exp and expm1 round by the side of it that
// the rest lies on. Special values are as the C standard's annex on IEEE arithmetic gives them;
// under the caller's flush-to-zero a result that an instruction would find tiny, a subnormal or one
// below 2^-1022 that rounds up to it only on the subnormals' grid, becomes a zero of its sign. The
// exception flags that these functions raise are not defined, and no export that states what its
// flags hold calls them.
//
// exp, expm1, log and pow make their first evaluation in the caller's own modes, with no write of
// the control word, its bound derived beside it for the worst mode (`scalar/exp_log.hpp`): exp
// within 2^-68.2, expm1 2^-64.4 below 0.35 and 2^-71.6 above, log 2^-65.5 from 1 - 2^-10 to
// 1 + 2^-9 and 2^-76.5 in absolute terms elsewhere (`scalar/first_log.hpp`), and pow 2^-67.9 +
// 2^-75.2 |y| + 2^-74.5 |y ln x|, or 2^-67.9 + 2^-65 |y ln x| for x next to 1 (`scalar/pow.cpp`).
// That evaluation raises no exception but that of an inexact result, which traps there for a
// caller who unmasks it, as the C library's functions do.
#pragma once

#include <bit>
#include <limits>

#include "qels/types.h"
#include "support/element.hpp"
#include "support/scalar_scaling.hpp"

namespace qels::scalar {

double cos(double x);            // evaluated to within 2^-100
double sin(double x);            // 2^-100
double tan(double x);            // 2^-99
double exp(double x);            // 2^-100
double expm1(double x);          // 2^-98
double log(double x);            // 2^-100
double pow(double x, double y);  // 2^-92; exact wherever the result is exact
float atan2(float y, float x);   // 2^-100 before its rounding to single precision

// sin x and cos x from one reduction, each as sin and cos give it.
struct SineCosine {
  double sine, cosine;
};
SineCosine sinCos(double x);

// ln x[i] into ln[i], i < n, as log gives each, with one look at the caller's modes for the lot.
void log(const double* x, double* ln, Count n);

double ownsLdexpOutOfRange(double x, int n);
float ownsLdexpOutOfRange(float x, int n);

// The fields of a float or a double.
template <class T>
struct Fields {
  using Bits = UnsignedOfSize<sizeof(T)>;
  static constexpr int kFraction = std::numeric_limits<T>::digits - 1;
  static constexpr int kTop = 2 * std::numeric_limits<T>::max_exponent - 1;  // all ones
  static constexpr Bits kSign = Bits{1} << (kBitsOf<Bits> - 1);
  static int field(Bits bits) { return static_cast<int>((bits & ~kSign) >> kFraction); }
};

// x * 2^n, exact unless the result is subnormal or overflows, where it rounds as the caller's mode
// says.
template <class T>
T ldexp(T x, int n) {
  using F = Fields<T>;
  const auto bits = std::bit_cast<typename F::Bits>(x);
  const int field = F::field(bits);
  if (field == F::kTop || (bits & ~F::kSign) == 0) return x + x;  // infinities, NaNs and zeros
  if (field != 0 && n > -field && n < F::kTop - field) {
    return std::bit_cast<T>(static_cast<typename F::Bits>(
        bits + (static_cast<typename F::Bits>(static_cast<Qel64s>(n)) << F::kFraction)));
  }
  return ownsLdexpOutOfRange(x, n);
}

// x = m * 2^*exponent with 1/2 <= |m| < 1, exactly; 0, infinities and NaNs, quieted, are returned
// with an exponent of 0.
template <class T>
T frexp(T x, int* exponent) {
  using F = Fields<T>;
  using Bits = typename F::Bits;
  auto bits = std::bit_cast<Bits>(x);
  const Bits magnitude = bits & ~F::kSign;
  int field = F::field(bits);
  *exponent = 0;
  if (field == F::kTop) return x + x;
  if (magnitude == 0) return x;
  if (field == 0) {  // subnormal: bring the leading bit to the place of the hidden one
    const int shift = std::countl_zero(magnitude) - (kBitsOf<Bits> - 1 - F::kFraction);
    bits = (bits & F::kSign) | static_cast<Bits>(magnitude << shift);
    field = 1 - shift;
  }
  const int half = F::kTop / 2 - 1;  // the field of 1/2
  *exponent = field - half;
  const Bits fieldMask = static_cast<Bits>(Bits{static_cast<Bits>(F::kTop)} << F::kFraction);
  return std::bit_cast<T>(
      static_cast<Bits>((bits & ~fieldMask) | static_cast<Bits>(Bits(half) << F::kFraction)));
}

}  // namespace qels::scalar
