// 1/x. A zero gives an infinity and qelStatusSingularitySeen.
#include "simd/estimates.hpp"
#include "vecmath/frame.hpp"
#include "vecmath/routines.hpp"

namespace qels::vecmath {
namespace {

QelStatusCode ownsVecPowRecipSpecial_64f(const Qel64f* pX, Qel64f* pY) {
  return deliver(pY, 1 / *pX, *pX == 0 ? qelStatusSingularitySeen : qelStatusOk);
}

// The processor's estimate for the top of the significand, moved to the exponent and sign of 1/x.
// All of it happens in the upper 32 bits.
QELS_INLINE Doubles reciprocalSeed(Doubles x) {
  constexpr int kWiderExponent = 3;
  constexpr Qel32u kSignAndExponent = 0xFFF00000;
  constexpr Qel32u kRebias = (2 * kBias<Qel64f> - kBias<Qel32f>) << 20;
  const auto words = bitCast<Qel32u>(x);
  const Floats estimate = reciprocalEstimate(significand(fromBits(words << kWiderExponent)));
  const auto moved = (bitsOf(estimate) >> kWiderExponent) + kRebias - (words & kSignAndExponent);
  return fromBits(bitCast<Qel64u>(moved) & 0xFFFFFFFF00000000);
}

// 1/x = y (1 + e + e^2 + ...) with e = 1 - x y. Four terms: 1.72 ulp; two: 3.2e-11 relative.
template <int Terms>
struct BySeries : Kernel<Qel64f, 16> {
  static Doubles isOrdinary(Doubles x) { return isWithin(abs(x), 0x1p-1021, 0x1p1022); }
  static Doubles compute(Doubles x) {
    const Doubles y = reciprocalSeed(x);
    const Doubles e = 1 - x * y;
    Doubles series = e * e + e;
    if constexpr (Terms == 4) series = (series * e + e) * e + e;
    return y + series * y;
  }
  static constexpr auto special = ownsVecPowRecipSpecial_64f;
};

// Correctly rounded, 0.5 ulp. Division needs no callout, so this walk reports the zeros itself,
// under the routine's name.
QelStatusCode divide(const Qel64f* src, Qel64f* dst, Count len) {
  QelStatusCode status = qelStatusOk;
  for (Count i = 0; i < len; i += kLanes<Qel64f>) {
    const Count n = std::min<Count>(kLanes<Qel64f>, len - i);
    const Doubles x = Sources<Qel64f, 1>{{src}}.load(i, n)[0];
    Destinations<Qel64f, 1>{{dst}}.store(i, n, {1 / x});
    for (unsigned zeros = signBits(x == Doubles{}); zeros != 0; zeros &= zeros - 1) {
      status = qelStatusSingularitySeen;
      ownsVecMathErrorHook(status, static_cast<Qel32u>(i + std::countr_zero(zeros)), src, src, dst,
                           dst, "ownsVecPowRecipVariant1_64f");
    }
  }
  return status;
}

}  // namespace

QelStatusCode ownsVecPowRecipVariant1_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return checkAndRun(len, anyNull(pSrc, pDst), [=] { return divide(pSrc, pDst, len); });
}

QelStatusCode ownsVecPowRecipVariant0_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return run<BySeries<4>>(pSrc, pDst, len);
}

QelStatusCode ownsVecPowRecipVariant2_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return run<BySeries<2>>(pSrc, pDst, len);
}

}  // namespace qels::vecmath
