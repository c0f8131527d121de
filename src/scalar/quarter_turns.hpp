// Reduction of an angle by quarter turns: x = k pi/2 + r, |r| <= pi/4 (a little more where x is
// not reduced at all).
#pragma once

#include "scalar/double_double.hpp"

namespace qels::scalar {

struct QuarterTurns {
  int k;           // modulo 4
  DoubleDouble r;  // relative error below 2^-102
};

// For any finite x. Beyond pi/4 the product x * 2/pi is formed exactly, in integers, from five
// words of the digits of 2/pi, from the first that can reach its last two bits before the point;
// the digits left out add less than 2^-201 to its fraction. The nearest a double comes to a
// multiple of pi/2 is about 2^-61 of it, so 139 bits of r are right wherever x lies.
QuarterTurns ownsQuarterTurns(double x);

// The same reduction for |x| > pi/4 before its product with pi/2: x = (k + f) pi/2, f the 256 bits
// behind the point, the first word the most significant, of sign `negative`.
struct QuarterTurnFraction {
  int k;  // modulo 4
  bool negative;
  Qel64u fraction[4];
};

QuarterTurnFraction ownsQuarterTurnFraction(double x);

}  // namespace qels::scalar
