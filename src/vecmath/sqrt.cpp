// sqrt(x) = x y (1 - d)^(-1/2), where y estimates 1 / sqrt(x) and d = 1 - x y^2.
#include <cmath>

#include "simd/polynomial.hpp"
#include "vecmath/frame.hpp"
#include "vecmath/routines.hpp"
#include "vecmath/square_root.hpp"
#include "vecmath/tables.hpp"

namespace qels::vecmath {
namespace {

QelStatusCode ownsSqrtSpecial_64f(const Qel64f* pX, Qel64f* pY) {
  constexpr int kLift = 200;
  const Qel64f x = *pX;
  if (x < 0) return deliver(pY, kDefaultNaN<Qel64f>, qelStatusDomainSeen);
  // The sum returns a zero with its sign, so that the root of -0 is -0; +infinity and NaNs pass
  // through. -infinity has already left as a domain error.
  if (x == 0 || !std::isfinite(x)) return deliver(pY, x + x);
  // The lift is even, so its root 2^100 comes off exactly. Large elements that isOrdinary turns
  // away need none.
  const int lift = x < kSmallestNormal<Qel64f> ? kLift : 0;
  return deliver(pY, rootOfSum({x * powerOfTwo(lift), 0}) * powerOfTwo(-lift / 2));
}

struct SqrtKernel : Kernel<Qel64f, 4> {
  static Doubles isOrdinary(Doubles x) { return isWithin(x, kSmallestNormal<Qel64f>, 0x1p1022); }
  static constexpr auto special = ownsSqrtSpecial_64f;
};

// 2.2 ulp.
struct Default : SqrtKernel {
  static Doubles compute(Doubles x) {
    const Doubles y = inverseRootSeed(x);
    const Doubles d = 1 - y * y * x;
    return y * ((d * horner(d, kInverseRootSeries) + 1) * x);
  }
};

// 0.53 ulp: the leading term, the head of x times y, is exact.
struct High : SqrtKernel {
  static Doubles compute(Doubles x) {
    const Doubles y = inverseRootSeed(x);
    const Doubles d = finerDefect(x, y);
    // x y (1 + d * series) in three parts, the smallest first: the correction, the low part of x
    // times y, and the exact leading product.
    return (d * horner(d, kInverseRootSeries) * y * x + (x - headOf(x)) * y) + headOf(x) * y;
  }
};

// 3.2e-11 relative.
struct Low : SqrtKernel {
  // Unlike kInverseRootSeries, this one includes the leading 1 of (1 - d)^(-1/2) = 1 + d/2 + 3/8
  // d^2, so compute adds none.
  static constexpr Qel64f kSeries[] = {0x1.fffffffffff4fp-1, 0x1.000004379adb7p-1,
                                       0x1.80000c4cd9197p-2};

  static Doubles compute(Doubles x) {
    const Doubles y = inverseRootSeed(x);
    return y * (horner(1 - y * y * x, kSeries) * x);
  }
};

}  // namespace

// Goldschmidt's iteration on x / 4^k in [1, 4), then one correction by the exact residual.
Qel64f rootOfSum(Sum<Qel64f> x) {
  constexpr int kRowBits = 8;
  constexpr int kRounds = 3;
  const Qel64f whole = x.head + x.tail;
  // The shift rounds down, also for negative exponents, so whole / 4^k lies in [1, 4). For 12 the
  // exponent is 3, k is 1 and the parity 1: the loop finds the root of 3, and the last line
  // doubles it. The sum must be positive and normal.
  const int k = exponentOf(whole) >> 1;
  const Qel64u parity = exponentOf(whole) & 1;
  const Qel64f down = powerOfTwo(-2 * k);
  const Qel64f seed =
      ownsSqrtSeedTable512_64f[parity << kRowBits | leadingFraction(whole, kRowBits)];
  Qel64f root = seed * (whole * down);
  Qel64f halfInverse = seed / 2;
  for (int round = 0; round < kRounds; ++round) {
    // The defect is taken once, before either value changes. Both get the same factor 1 + defect,
    // so halfInverse goes on tracking 1 / (2 root) while the error is roughly squared in each
    // round.
    const Qel64f defect = 0.5 - root * halfInverse;
    root += root * defect;
    halfInverse += halfInverse * defect;
  }
  const auto [high, low] = splitOf(root);
  // This is x / 4^k - root^2. The square is taken off in pieces, the largest first, so that the
  // leading parts cancel before the small ones and the tail of x come in.
  const Qel64f residual =
      (((x.head * down - high * high) - 2 * high * low) - low * low) + x.tail * down;
  // Residual / (2 root) is Newton's correction, and halfInverse spares the division.
  return (root + residual * halfInverse) * powerOfTwo(k);
}

QelStatusCode ownsSqrt_64f_Default(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return run<Default>(pSrc, pDst, len);
}

QelStatusCode ownsSqrt_64f_High(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return run<High>(pSrc, pDst, len);
}

QelStatusCode ownsSqrt_64f_Low(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return run<Low>(pSrc, pDst, len);
}

}  // namespace qels::vecmath
