// The reduction that the double-precision logarithm shares with the fastest power:
//   ln x = (field - 1023) ln 2 - ln(c/1024) + ln(1 + r),   r = m c - 1,
// where m is the significand over 1024 and c the integer nearest to its estimated reciprocal.
#pragma once

#include "simd/estimates.hpp"
#include "vecmath/floats.hpp"

namespace qels::vecmath {

// (ln(1 + r) - r) / r^2.
inline constexpr Qel64f kLnSeries[] = {-0x1.ffffffffff81fp-2, 0x1.55555555543c5p-2,
                                       -0x1.0000148058ee1p-2, 0x1.9999cacdb4d0ap-3};

struct LnReduction {
  Doubles field, m;
  Doubles c;        // from 512 to 1024, whatever x is
  Vec<Qel64u> row;  // c - 512
};

QELS_INLINE LnReduction reduceForLn(Doubles x) {
  constexpr Qel64u kFirstReciprocal = 512;
  const Doubles m = significand(x, 0x1p-10);
  const auto c = roundToSteps(reciprocalEstimate(m));
  return {toDoubles(bitsOf(x) >> kFractionBits<Qel64f>), m, c.value, c.steps - kFirstReciprocal};
}

}  // namespace qels::vecmath
