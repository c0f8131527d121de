// Scaled 32-bit results that are formed in double precision. They follow the scale-factor rule
// exactly up to 2^53, and beyond that can be off by one next to a tie.
#pragma once

#include "arith/scale.hpp"
#include "simd/float_to_int.hpp"
#include "support/control_word.hpp"
#include "support/scalar_scaling.hpp"

namespace qels {

// dst[n] = scaledValue(2^-scaleFactor, src[n]...), saturated and rounded to nearest in any mode of
// the caller's. The value is that of a product of two elements, so at most 2^62.
template <class ScaledValue, class... Src>
QelStatusCode elementwiseInDoubles(ScaledValue scaledValue, int scaleFactor, Qel32s* dst, Count len,
                                   Src... src) {
  constexpr int kMaxScale = 62;
  if (const auto status = checkArrays(len, dst, src...)) return status;
  if (scaleFactor > kMaxScale) {
    zeroElements(dst, len);
    return qelStatusOk;
  }
  const auto factor = powerOfTwo<Qel64f>(-std::max(scaleFactor, kSaturatingScale<Qel32s>));
  const auto op = [=](auto... x) {
    return roundClamped<Qel32s>(scaledValue(splat<4>(factor), convert<Qel64f>(x)...));
  };
  withRounding(mxcsr::kNearest, [=] { transform<kOneRegister>(op, dst, len, src...); });
  return qelStatusOk;
}

}  // namespace qels
