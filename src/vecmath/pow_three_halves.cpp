// x^(3/2). Overflow and underflow pass without a warning.
#include <cmath>

#include "simd/polynomial.hpp"
#include "vecmath/centres.hpp"
#include "vecmath/frame.hpp"
#include "vecmath/routines.hpp"
#include "vecmath/square_root.hpp"

namespace qels::vecmath {
namespace {

// x = 4^k 2^p c (1 + u), so x^(3/2) = scale * power * (1 + u)^(3/2) with scale = 8^k.
struct Reduced {
  Doubles u, scale;
  Sum<Doubles> power;
};

// Takes a positive x whose 8^k is a normal number, that is, k from -340 to 341 or x from 2^-680 up
// to 2^684. Both callers keep x inside that by their own limits.
QELS_INLINE Reduced reduce(Doubles x) {
  constexpr Qel64u kRaisedBias = kBias<Qel64f> + 1;
  // The bias 1023 is odd; one more makes it even, so that the lowest bit is the parity p of the
  // exponent and the shift gives k + 512.
  const Vec<Qel64u> raised = exponentField(x) + 1;
  const Vec<Qel64u> half = raised >> 1;
  // 3 (k + 512) - 513 = 3 k + 1023, the exponent field of 8^k. For x = 2^5 the raised field is
  // 1029, half is 514 and p is 1; the result is 1029, or 2^6 = 8^2, and 8^2 * 2^(3/2) is 2^(15/2).
  const Vec<Qel64u> field = half + half + half - (kRaisedBias / 2 * 3 - kBias<Qel64f>);
  const auto [row, u] = centred(x, raised & 1);
  const auto [head, tail] = lookupRow(ownsThreeHalvesTable64_64f, row);
  return {u, fromBits(field << kFractionBits<Qel64f>), {head, tail}};
}

// 0.76 ulp, since a subnormal result is rounded twice. Below the first x that gives 2^-1074 the
// result is +0, up to 0.997 ulp short.
QelStatusCode ownsVecPowThreeHalvesSpecial_64f(const Qel64f* pX, Qel64f* pY) {
  constexpr Qel64f kSeries[] = {1.5,
                                0.375,
                                -0.06250000000000819,
                                0.02343750000002038,
                                -0.011718749827519557,
                                0.006835937229531017,
                                -0.004395630177111848,
                                0.003022413452684821};
  constexpr Qel64f kFirstNonZero = 0x1.ffp-717;
  constexpr Qel64f kFirstInfinite = 0x1.965fea53d6e3dp682;
  constexpr int kLift = 60;
  const Qel64f x = *pX;
  if (std::isnan(x)) return deliver(pY, x);  // a signalling one stays so
  if (x < 0) return deliver(pY, kDefaultNaN<Qel64f>, qelStatusDomainSeen);
  // Squaring serves both ends: below the first limit x * x underflows to +0, also for -0, and
  // above the second it overflows to infinity, which an infinite x gives as well.
  if (x < kFirstNonZero || x >= kFirstInfinite) return deliver(pY, x * x);
  // Below 2^-680 the field of 8^k would drop under 1. The lift must be even: (2^60 x)^(3/2) is
  // 2^90 x^(3/2), and the last line takes the 90 off.
  const int lift = x < 0x1p-680 ? kLift : 0;
  const auto [u, scale, power] = reduce(splat(x * powerOfTwo(lift)));
  const Doubles y = (power.head + (u * horner(u, kSeries) * power.head + power.tail)) * scale;
  return deliver(pY, lane<0>(y) * powerOfTwo(-lift / 2 * 3));
}

// Here x^(3/2) is 2^-969, so that even terms 2^-53 times as large are still normal numbers.
constexpr Qel64f kLowestOrdinary = 0x1p-646;

// By the table: 0.56 ulp.
struct High : Kernel<Qel64f, 8> {
  static constexpr Qel64f kSeries[] = {1.5,
                                       0.375000000000011,
                                       -0.06250000000001715,
                                       0.023437499774878603,
                                       -0.011718749722604078,
                                       0.006837412895505742,
                                       -0.004395916664249654};

  static Doubles isOrdinary(Doubles x) { return isWithin(x, kLowestOrdinary, 0x1p682); }
  static Doubles compute(Doubles x) {
    const auto [u, scale, power] = reduce(x);
    const Doubles lead = power.head * scale;
    // The series and the table's tail are summed before the much larger lead, so that the last
    // addition makes nearly all of the error.
    return (horner(u, kSeries) * (u * lead) + scale * power.tail) + lead;
  }
  static constexpr auto special = ownsVecPowThreeHalvesSpecial_64f;
};

// x sqrt(x), from the estimate and one correction of second order: 4.4e-11 relative. A step of
// Newton's after it gives 2.57 ulp.
template <bool WithNewtonStep>
struct ByEstimate : Kernel<Qel64f, 16> {
  static Doubles isOrdinary(Doubles x) { return isWithin(x, kLowestOrdinary, 0x1.00001p681); }
  static Doubles compute(Doubles x) {
    const Doubles y = inverseRootSeed(x);
    const Doubles halfInverse = y * 0.5;
    const Doubles rough = x * y;
    // d is half of 1 - x y^2, so (1 - 2 d)^(-1/2) = 1 + d + 1.5 d^2 + ..., and the correction is
    // the two terms after the 1.
    const Doubles d = 0.5 - rough * halfInverse;
    const Doubles correction = d * (d * 1.5 + 1);
    Doubles root = rough + rough * correction;
    if constexpr (WithNewtonStep) {
      // The half inverse gets the same correction as the root, so the bracket is about half the
      // root's remaining relative error.
      root += (0.5 - (halfInverse + correction * halfInverse) * root) * root;
    }
    return root * x;
  }
  static constexpr auto special = ownsVecPowThreeHalvesSpecial_64f;
};

}  // namespace

QelStatusCode ownsVecPowThreeHalvesVariant0_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return run<ByEstimate<true>>(pSrc, pDst, len);
}

QelStatusCode ownsVecPowThreeHalvesVariant1_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return run<High>(pSrc, pDst, len);
}

QelStatusCode ownsVecPowThreeHalvesVariant2_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return run<ByEstimate<false>>(pSrc, pDst, len);
}

}  // namespace qels::vecmath
