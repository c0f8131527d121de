// x^(-1/2) = y (1 - d)^(-1/2), where y is an estimate of it and d = 1 - x y^2.
#include <cmath>

#include "simd/polynomial.hpp"
#include "vecmath/frame.hpp"
#include "vecmath/routines.hpp"
#include "vecmath/square_root.hpp"
#include "vecmath/tables.hpp"

namespace qels::vecmath {
namespace {

// For a normal x: 0.501 ulp. The seed is so short that its square times a head is exact.
Qel64f scalarInverseRoot(Qel64f x) {
  // ((1 - d)^(-1/2) - 1 - d/2) / d^2.
  constexpr Qel64f kSeries[] = {0.37500000000000006, 0.3125000000002777, 0.273437499993323,
                                0.24609374072343038, 0.2255860271293048, 0.20955021595391707,
                                0.19612130511003417};
  constexpr Qel64f kSplitter = 0x1p27;
  constexpr int kRowBits = 5;
  // The parity stays with the significand, so that what is left of the exponent is even and halves
  // exactly. For x = 2^-3 the parity is 1 and the shift in the last line gives -2: 2 * -2 + 1 =
  // -3, and the result is scaled by 2^2.
  const int parity = exponentOf(x) & 1;
  const Qel64f y = ownsInvSqrtSeedTable65_64f[(parity << kRowBits) + nearestPart(x, kRowBits)];
  const auto [high, low] = splitOf(significand(x, powerOfTwo(parity)), kSplitter);
  const Qel64f coarse = 1 - high * (y * y);
  const Qel64f fine = low * (y * y);
  const Qel64f d = coarse - fine;

  // Only the head of d goes into the linear term, so that 0.5 * y * coarseHigh is exact. What is
  // left of d / 2 comes back in `rest`, as -0.5 * (fine - coarseLow).
  const auto [coarseHigh, coarseLow] = splitOf(coarse, kSplitter);
  const Qel64f linear = 0.5 * y * coarseHigh;
  const Qel64f sum = y + linear;
  const Qel64f rest = horner(d, kSeries) * d * d - 0.5 * (fine - coarseLow);
  // The terms go in from small to large; linear + (y - sum) is what the rounding of `sum` dropped.
  return ((y * rest + (linear + (y - sum))) + sum) * powerOfTwo(-(exponentOf(x) >> 1));
}

QelStatusCode ownsVecPowInvSqrtSpecial_64f(const Qel64f* pX, Qel64f* pY) {
  constexpr int kLift = 60;
  const Qel64f x = *pX;
  if (x < 0) return deliver(pY, kDefaultNaN<Qel64f>, qelStatusDomainSeen);
  if (x == 0) return deliver(pY, 1 / x, qelStatusSingularitySeen);
  if (!std::isfinite(x)) return deliver(pY, 1 / x);
  // The lift must be even, since its root is undone by lift / 2: (2^60 x)^(-1/2) is 2^-30
  // x^(-1/2). The smallest subnormal, 2^-1074, becomes 2^-1014, which is normal as
  // scalarInverseRoot requires.
  const int lift = x < kSmallestNormal<Qel64f> ? kLift : 0;
  return deliver(pY, scalarInverseRoot(x * powerOfTwo(lift)) * powerOfTwo(lift / 2));
}

template <int LowestExponent>
struct InverseRootKernel : Kernel<Qel64f, 16> {
  static Doubles isOrdinary(Doubles x) { return isWithin(x, powerOfTwo(LowestExponent), 0x1p1022); }
  static constexpr auto special = ownsVecPowInvSqrtSpecial_64f;
};

// 1.72 ulp.
struct Default : InverseRootKernel<-1020> {
  static Doubles compute(Doubles x) {
    const Doubles y = inverseRootSeed(x);
    const Doubles d = 1 - y * y * x;
    return y * (d * horner(d, kInverseRootSeries) + 1);
  }
};

// 0.53 ulp.
struct High : InverseRootKernel<-970> {
  static Doubles compute(Doubles x) {
    const Doubles y = inverseRootSeed(x);
    const Doubles d = finerDefect(x, y);
    // y is added last, so the rounding errors of the small correction hardly count.
    return y + d * horner(d, kInverseRootSeries) * y;
  }
};

}  // namespace

QelStatusCode ownsVecPowInvSqrtVariant0_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return run<Default>(pSrc, pDst, len);
}

QelStatusCode ownsVecPowInvSqrtVariant1_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return run<High>(pSrc, pDst, len);
}

}  // namespace qels::vecmath
