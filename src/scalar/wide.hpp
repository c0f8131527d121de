// The scalar functions' last evaluation, for the rare arguments whose double-double results lie too
// close to a rounding boundary to decide: numbers of 256 significant bits, and e^t, ln x, sin r
// and cos r to within 2^-240 of their results in them. It is slow, and exact where that matters:
// a sum, product or quotient is truncated once, to 256 bits.
#pragma once

#include "scalar/double_double.hpp"
#include "scalar/one_rounding.hpp"

namespace qels::scalar {

// (-1)^negative * m * 2^(exponent - 255), with m the integer of the limbs (the least significant
// first) and its leading bit set; 0 where every limb is.
struct Wide {
  static constexpr int kLimbs = 4;
  Qel64u limb[kLimbs]{};
  int exponent = 0;
  bool negative = false;
  bool isZero() const { return limb[kLimbs - 1] == 0; }
};

Wide wideOf(double x);  // exactly
Wide operator+(const Wide& a, const Wide& b);
Wide operator-(const Wide& a);
Wide operator-(const Wide& a, const Wide& b);
Wide operator*(const Wide& a, const Wide& b);
Wide operator/(const Wide& a, const Wide& b);
Wide times(const Wide& a, Qel64u k);      // exactly, unless 256 bits do not hold the product
Wide dividedBy(const Wide& a, Qel64u k);  // k > 0
Wide scaled(const Wide& a, int n);        // a * 2^n, exactly

// The number whose limbs are `limbs`, times 2^exponent, exactly.
Wide wideFrom(const Qel64u (&limbs)[Wide::kLimbs], int exponent);

// e^t - 1 for |t| <= 1.
Wide wideExpMinusOne(const Wide& t);
// e^t for |t| < 1100.
Wide wideExp(const Wide& t);
// ln x for a finite x > 0.
Wide wideLog(double x);
// sin r and cos r for |r| <= 1.
Wide wideSin(const Wide& r);
Wide wideCos(const Wide& r);
// ln 2 and pi/2, to 256 bits.
Wide wideLn2();
Wide wideHalfPi();

// The last evaluations of the functions, for the arguments that reach them: their results and the
// bounds of their relative errors.
struct WideBound {
  Wide value;
  double share;
};

WideBound wideSine(double x);  // for a finite x
WideBound wideCosine(double x);
WideBound wideTangent(double x);
Wide wideExpm1(double x);          // within 2^-230, as are the rest of these
Wide widePow(double x, double y);  // for a result that is not exact

// The rounding of a result `v` that lies within `share` of itself of the exact value, as
// `ownsRoundOnce` gives it. Where the ends of that bracket round apart, the result is that of `v`
// itself: the bound is then the functions' last word.
Pending ownsRoundWide(const Wide& v, double share, Qel32u modes);

}  // namespace qels::scalar
