// The callout of the power routines, and what they share with it.
#pragma once

#include "qels/status.h"

namespace qels::vecmath {

// log2(e) to 23 bits. The tables' reciprocals take a significand near it, not near 1, so that the
// difference is already the leading term of a logarithm to base 2.
inline constexpr Qel64f kLog2EHead = 0x1.715474p0;

inline constexpr int kExp2RowBits = 7;

// x^val for any pair of doubles, by C's rules: 0.53 ulp. Returns qelStatusDomainSeen for a zero
// under a negative exponent and for a negative finite base under a fraction.
QelStatusCode ownsPowSpecial_64f(const Qel64f* pX, const Qel64f* pVal, Qel64f* pY);

}  // namespace qels::vecmath
