// The exact 64-bit products of signed 32-bit lanes. SSE3 multiplies only unsigned ones.
#pragma once

#include "simd/saturation.hpp"

namespace qels {

// The products of lanes 0 and 2, and of lanes 1 and 3.
struct WideProducts {
  Vec<Qel64s> even, odd;
};

// Read as unsigned, a negative factor is 2^32 too large, and adds 2^32 times the other factor to
// the product's upper half; modulo 2^64 nothing else changes.
QELS_INLINE WideProducts wideProducts(Vec<Qel32s> a, Vec<Qel32s> b) {
  const Vec<Qel32s> excess = (negativeLanes(a) & b) + (negativeLanes(b) & a);
  const Vec<Qel64s> even = _mm_mul_epu32(a, b);
  const Vec<Qel64s> odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
  const Vec<Qel64s> upper = bitCast<Qel64s>(excess);
  return {even - (upper << 32), odd - (upper & splat(Qel64s{-1} << 32))};
}

// The bounds of 32-bit lanes by the signs of 64-bit values, and 0 for 0: what a product becomes at
// a scale factor where every other value saturates. Lanes 0 and 1 of `even` go to lanes 0 and 2,
// those of `odd` to 1 and 3. A value is read between -2^63 + 1 and 2^63, so that -2^63 stands for
// 2^63, the one sum of two products that wraps.
QELS_INLINE Vec<Qel32s> boundsBySign(Vec<Qel64s> even, Vec<Qel64s> odd) {
  // One less has the sign of every value but 0, and is -1 for 0.
  const auto one = splat(Qel64s{1});
  const auto e = bitCast<Qel32s>(even - one);
  const auto o = bitCast<Qel32s>(odd - one);
  const Vec<Qel32s> upper = shuffle<0, 2, 1, 3>(shuffle<1, 3, 1, 3>(e, o));
  const Vec<Qel32s> lower = shuffle<0, 2, 1, 3>(shuffle<0, 2, 0, 2>(e, o));
  return without(boundBySign(upper), (upper & lower) == splat(-1));
}

}  // namespace qels
