// sqrt(n) * 2^-scaleFactor of whole numbers up to 2^31, rounded exactly whatever the caller's mode.
//
// An estimate that is off by less than 1/2 truncates to some q, and the result is q or q + 1. One
// integer comparison of n with the square of q + 1/2 tells which. Its terms may wrap, but their
// difference is small.
#pragma once

#include "arith/scale.hpp"
#include "math/complex_parts.hpp"
#include "math/root_estimate.hpp"
#include "support/scalar_scaling.hpp"

namespace qels {

// q * (q + 1), which is (q + 1/2)^2 less 1/4, for lanes that hold a value of To.
template <class To, int N>
QELS_INLINE Vec<Qel32s, N> midpointSquare(Vec<Qel32s, N> q) {
  const auto square = [](Vec<Qel32s> x) -> Vec<Qel32s> {
    if constexpr (std::is_signed_v<To>) return _mm_madd_epi16(x, x);
    return Vec<Qel32s>{_mm_mulhi_epu16(x, x)} << 16 | Vec<Qel32s>{_mm_mullo_epi16(x, x)};
  };
  return perRegister(square, q) + q;
}

// A mask of the lanes in which the scaled root of n rounds to more than q.
template <class To, class V>
QELS_INLINE V passesMidpoint(NoScale /*scale*/, V n, V q) {
  return n - midpointSquare<To>(q) > V{};
}

template <class To, class V>
QELS_INLINE V passesMidpoint(ShiftLeft scale, V n, V q) {
  return (n << 2 * scale.count) - midpointSquare<To>(q) > V{};
}

// Only here can there be a tie. Adding the low bit of q sends it to the even side.
template <class To, class V>
QELS_INLINE V passesMidpoint(ShiftRight scale, V n, V q) {
  const Qel32s scaledQuarter = 1 << (2 * scale.count - 2);
  return n - scaledQuarter + (q & 1) - (midpointSquare<To>(q) << 2 * scale.count) > V{};
}

constexpr Qel32f factorOf(NoScale /*scale*/) { return 1; }
constexpr Qel32f factorOf(ShiftLeft scale) { return powerOfTwo<Qel32f>(scale.count); }
constexpr Qel32f factorOf(ShiftRight scale) { return powerOfTwo<Qel32f>(-scale.count); }

// The roots of numbers of Bits bits, 16 or 32. One that is beyond To, a 16-bit type, comes out as
// its highest value or as one more.
template <class To, int Bits, class Scale, int N>
QELS_INLINE Vec<Qel32s, N> roundedRoots(Vec<Qel32u, N> n, Scale scale) {
  const auto x = Bits == 32 ? convertNorm<Qel32f>(n) : convert<Qel32f>(bitCast<Qel32s>(n));
  const auto y = inverseRootEstimateOfWhole(x);
  // For roots up to 256 the bare estimate is near enough.
  constexpr bool kSmall = Bits == 16 && !std::same_as<Scale, ShiftLeft>;
  const auto q = truncateToInt(
      kSmall ? x * y * factorOf(scale)
             : min(refinedRoot(x, y, factorOf(scale)), splat<N, Qel32f>(kHighest<To>)));
  return q - passesMidpoint<To>(scale, bitCast<Qel32s>(n), q);
}

// dst[i] = the scaled root of radicands(src[i]), saturated. `radicands` sees every element, even
// where the scale factor leaves nothing of its root.
template <int Bits, class Radicands, class To, class Src>
QELS_INLINE void transformRoots(Radicands radicands, int scaleFactor, To* dst, Count len, Src src) {
  const auto inCase = [&](auto scale) {
    const auto roots = [=](auto x) {
      return narrow<To>(roundedRoots<To, Bits>(radicands(x), scale));
    };
    transform<kOneRegister>(roots, dst, len, src);
  };
  const auto vanishing = [radicands](auto x) {
    radicands(x);
    return Vec<To>{};
  };
  withScale<Bits / 2, kSaturatingScale<To>>(scaleFactor, inCase,
                                            [&] { transform(vanishing, dst, len, src); });
}

}  // namespace qels
