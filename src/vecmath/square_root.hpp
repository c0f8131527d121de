// What the square root shares with the hypotenuse and the powers -1/2 and 3/2.
#pragma once

#include "vecmath/floats.hpp"

namespace qels::vecmath {

// ((1 - d)^(-1/2) - 1) / d, for the defect d = 1 - x y^2 of an estimate y.
inline constexpr Qel64f kInverseRootSeries[] = {0x1.ffffffffffe71p-2, 0x1.80000000000f6p-2,
                                                0x1.40000b13001d9p-2, 0x1.1800032338cbbp-2};

// 1 / sqrt(x) to 12 bits for any positive normal x: the processor's estimate for x / 4^k in [1, 4),
// times 2^-k.
QELS_INLINE Doubles inverseRootSeed(Doubles x) {
  constexpr Qel64u kUnit = kHiddenBit<Qel64f>;
  constexpr int kExtraBits = kFractionBits<Qel64f> - kFractionBits<Qel32f>;
  // Adding one to the exponent field leaves k + 512 above its lowest bit.
  const Vec<Qel64u> raised = bitsOf(x) + kUnit;
  const Vec<Qel64u> single = ((raised & (2 * kUnit - 1)) >> kExtraBits) + bitsOf(1.0F);
  const Doubles estimate = _mm_cvtps_pd(_mm_rsqrt_ps(shuffle<0, 2, 0, 2>(bitCast<Qel32f>(single))));
  const Vec<Qel64u> halved = raised >> (kFractionBits<Qel64f> + 1) << kFractionBits<Qel64f>;
  return estimate * fromBits(bitsOf(0x1p512) - halved);
}

// The defect 1 - x y^2 with x in two parts, whose products with y^2 lose less.
QELS_INLINE Doubles finerDefect(Doubles x, Doubles y) {
  const Doubles square = y * y;
  return (1 - headOf(x) * square) - (x - headOf(x)) * square;
}

// The callouts' square root of a sum that is positive and normal.
Qel64f rootOfSum(Sum<Qel64f> x);

}  // namespace qels::vecmath
