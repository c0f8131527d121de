// sqrt(n) * 2^-scaleFactor of whole numbers up to 2^31, rounded exactly whatever the caller's mode.
//
// An estimate that is off by less than 1/2 truncates to some q, and the result is q or q + 1. One
// integer comparison of n with the square of q + 1/2 tells which. Its terms may wrap, but their
// difference is small.
#pragma once

#include "arith/scale.hpp"
#include "math/complex_parts.hpp"
#include "math/root_estimate.hpp"
#include "support/scaling.hpp"

namespace qels {

// q * (q + 1), which is (q + 1/2)^2 less 1/4, for lanes that hold a value of To.
template <class To>
QELS_INLINE Vec<Qel32s> midpointSquare(Vec<Qel32s> q) {
  if constexpr (std::is_signed_v<To>) {
    return Vec<Qel32s>{_mm_madd_epi16(q, q)} + q;
  } else {
    return (Vec<Qel32s>{_mm_mulhi_epu16(q, q)} << 16 | Vec<Qel32s>{_mm_mullo_epi16(q, q)}) + q;
  }
}

// Positive where the scaled root of n rounds to more than q.
template <class To>
QELS_INLINE Vec<Qel32s> excessOverMidpoint(NoScale /*scale*/, Vec<Qel32s> n, Vec<Qel32s> q) {
  return n - midpointSquare<To>(q);
}

template <class To>
QELS_INLINE Vec<Qel32s> excessOverMidpoint(ShiftLeft scale, Vec<Qel32s> n, Vec<Qel32s> q) {
  return (n << 2 * scale.count) - midpointSquare<To>(q);
}

// Only here can there be a tie. Adding the low bit of q sends it to the even side.
template <class To>
QELS_INLINE Vec<Qel32s> excessOverMidpoint(ShiftRight scale, Vec<Qel32s> n, Vec<Qel32s> q) {
  const Qel32s scaledQuarter = 1 << (2 * scale.count - 2);
  return n - scaledQuarter + (q & 1) - (midpointSquare<To>(q) << 2 * scale.count);
}

constexpr Qel32f factorOf(NoScale /*scale*/) { return 1; }
constexpr Qel32f factorOf(ShiftLeft scale) { return powerOfTwo<Qel32f>(scale.count); }
constexpr Qel32f factorOf(ShiftRight scale) { return powerOfTwo<Qel32f>(-scale.count); }

// The roots of numbers of Bits bits, 16 or 32. One that is beyond To, a 16-bit type, comes out as
// its highest value or as one more.
template <class To, int Bits, class Scale>
QELS_INLINE Vec<Qel32s> roundedRoots(Vec<Qel32u> n, Scale scale) {
  const auto x = convertNorm<Qel32f>(n);
  const auto y = inverseRootEstimateOfWhole(x);
  // For roots up to 256 the bare estimate is near enough.
  constexpr bool kSmall = Bits == 16 && !std::same_as<Scale, ShiftLeft>;
  const auto q =
      truncateToInt(kSmall ? x * y * factorOf(scale)
                           : min(refinedRoot(x, y, factorOf(scale)), splat<Qel32f>(kHighest<To>)));
  return q - (excessOverMidpoint<To>(scale, bitCast<Qel32s>(n), q) > Vec<Qel32s>{});
}

// dst[i] = the scaled root of radicands(src[i]), saturated. `radicands` sees every element, even
// where the scale factor leaves nothing of its root.
template <int Bits, class Radicands, class To, class Src>
QELS_INLINE void transformRoots(Radicands radicands, int scaleFactor, To* dst, Count len, Src src) {
  const auto inCase = [&](auto scale) {
    const auto roots = [scale](Vec<Qel32u> n) { return roundedRoots<To, Bits>(n, scale); };
    transform<kOneRegister>([=](auto x) { return narrow<To>(perRegister(roots, radicands(x))); },
                            dst, len, src);
  };
  const auto vanishing = [radicands](auto x) {
    radicands(x);
    return Vec<To>{};
  };
  withScale<Bits / 2, kSaturatingScale<To>>(scaleFactor, inCase,
                                            [&] { transform(vanishing, dst, len, src); });
}

}  // namespace qels
