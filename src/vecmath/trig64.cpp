// Sine and cosine in double precision.
#include "vecmath/routines.hpp"
#include "vecmath/trig.hpp"
#include "vecmath/trig_scalar.hpp"

namespace qels::vecmath {
namespace {

// By the circle table: 0.503 ulp over the whole range.

QELS_INLINE Doubles sumAlone(SineTerms<Doubles> t) {
  // The lead comes last, after the corrections have been added up among themselves. The order is
  // part of the result.
  return t.lead + ((((t.firstError + t.secondError) + t.sineExcess * t.cosine) + t.even) + t.tails);
}

QELS_INLINE Doubles sumInPair(SineTerms<Doubles> t) {
  return t.lead + (t.firstError + (((t.tails + t.sineExcess * t.cosine) + t.secondError) + t.even));
}

// Adds a quick reduction for moderate angles. It yields the same kind of Angle as the one for
// large angles, so both paths end in the same table sums.
template <class LargeAngles>
struct ByTable : LargeAngles {
  static constexpr Qel64f kLimit = 0x1.000000e4db24cp16;  // the first point above 2^16
  // 256/pi, that is 512 points to a turn.
  static constexpr Qel64f kPointsPerRadian = 0x1.45f306dc9c883p6;
  // pi/256 in three parts. The first has 31 significant bits, and its product with n is exact up
  // to the limit: at n = 5340353 it still fits in 53 bits, and 5340354 is even, which saves one.
  static constexpr Qel64f kSpacing[] = {0x1.921fb544p-7, 0x1.0b4611a6p-41, 0x1.3198a2e037073p-76};

  static Doubles isOrdinary(Doubles x) { return abs(x) <= splat(kLimit); }

  // The angle |x|.
  static Angle<Doubles> reduce(Doubles x) {
    // For x = 1 the product is 81.49, so the point is 81 and the rest 1 - 81 pi/256 = 0.00598.
    const auto [n, point] = roundToSteps(abs(x) * kPointsPerRadian);
    const Doubles exact = abs(x) - n * kSpacing[0];
    const Doubles head = exact - n * kSpacing[1];
    // The tail recovers what rounding the head lost and then takes the third part, so the rest is
    // known beyond double precision.
    return {point, {head, ((exact - head) - n * kSpacing[1]) - n * kSpacing[2]}};
  }
};

struct SineHigh : ByTable<WithLargeSines<Qel64f, sumAlone>> {
  // The reduction sees only |x|; sine() puts the sign of x back.
  static Doubles compute(Doubles x) { return sine(x, reduce(x)); }
};

struct CosineHigh : ByTable<WithLargeCosines<Qel64f, sumAlone>> {
  static Doubles compute(Doubles x) { return cosine(reduce(x)); }
};

struct SinCosHigh : ByTable<WithLargeSinCos<Qel64f, sumInPair>> {
  // One reduction serves both; the cosine is the sine a quarter turn on.
  static Registers<Qel64f, 2> compute(Doubles x) { return both(x, reduce(x)); }
};

// By multiples of pi, whose products with the leading parts are exact up to here.
constexpr Qel64f kShortLimit = 0x1p23;

// Degree 15: 3.77 ulp, for the cosine of -0x1.0b94baf88a8bep22. The error grows with the angle.
struct SinCosDefault : WithLargeSinCos<Qel64f, sumInPair> {
  struct Method {
    // Four parts, the first three of at most 23 bits. A multiple up to 2^23/pi, with its half,
    // takes 23 more, so only the last product rounds.
    static constexpr Qel64f kPi[] = {0x1.921fb4p1, 0x1.4442dp-23, 0x1.846988p-47,
                                     0x1.8cc51701b839ap-71};
    static constexpr Qel64f kSeries[] = {
        -0x1.55555555554a7p-3,  0x1.111111110a4a6p-7, -0x1.a01a019a5b86dp-13, 0x1.71de38030feap-19,
        -0x1.ae63546002231p-26, 0x1.60e6857a2f22p-33, -0x1.9f0d60811aac8p-41};

    static Doubles sine(Doubles r) { return oddSeries(r, kSeries); }
  };

  // Beyond the limit the inherited computeRare takes the circle table.
  static Doubles isOrdinary(Doubles x) { return abs(x) <= splat(kShortLimit); }
  static Registers<Qel64f, 2> compute(Doubles x) { return shortSinCos<Method>(x); }
};

// Degree 9: 6.9e-9 absolute. Large angles go to the scalar callouts.
struct Low {
  static constexpr Qel64f kPi[] = {0x1.921fb4p1, 0x1.4442dp-23, 0x1.8469898cc517p-47};
  static constexpr Qel64f kSeries[] = {-0x1.55554ad3eaf1fp-3, 0x1.110ea968a0185p-7,
                                       -0x1.9f67d9395d587p-13, 0x1.5d4567512bbd5p-19};

  static Doubles sine(Doubles r) { return oddSeries(r, kSeries); }
};

// There is no computeRare here: `special` takes large angles as well as infinities and NaNs.
struct SineLow : TrigKernel<Qel64f> {
  // Twice the limit of the pair: n is whole here and still has only 23 bits at 2^24/pi.
  static Doubles isOrdinary(Doubles x) { return abs(x) <= splat(2 * kShortLimit); }
  static Doubles compute(Doubles x) { return shortSine<Low>(x); }
  static constexpr auto special = ownsVecSinSpecial2_64f;
};

// cos x = sin(pi/2 - |x|); the half joins the multiple of pi, where it is exact.
struct CosineLow : TrigKernel<Qel64f> {
  static Doubles complement(Doubles x) { return kHalfPi<Qel64f> - abs(x); }

  // Tests the complement, since that is what the multiple of pi is counted from.
  static Doubles isOrdinary(Doubles x) { return abs(complement(x)) <= splat(kShortLimit); }
  static Doubles compute(Doubles x) {
    // The rounded complement only picks n; r is formed from |x| itself. For x = 4, n = -1, half =
    // 1.5 and r = 1.5 pi - 4 = 0.712. Its sine, 0.654, turned by the odd n, is cos 4.
    const auto [n, sign] = nearestHalfTurns(complement(x));
    const Doubles half = 0.5 - n;
    const Doubles r = ((half * Low::kPi[0] - abs(x)) + half * Low::kPi[1]) + half * Low::kPi[2];
    // Where |x| is too small to change pi/2, below about 1e-16, the cosine is 1, which the fitted
    // polynomial need not hit.
    return select(complement(x) == splat(kHalfPi<Qel64f>), splat(1.0),
                  oddSeriesByCube(r, sign, Low::kSeries));
  }
  static constexpr auto special = ownsVecCosSpecial2_64f;
};

struct SinCosLow : TrigKernel<Qel64f> {
  // Half the sine's limit, because shortSinCos also needs odd multiples of pi/2.
  static Doubles isOrdinary(Doubles x) { return abs(x) <= splat(kShortLimit); }
  static Registers<Qel64f, 2> compute(Doubles x) { return shortSinCos<Low>(x); }
  static constexpr auto special = ownsSinCosSpecial_64f_Low;
};

}  // namespace

QelStatusCode ownsVecSinVariant0_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return run<SineHigh>(pSrc, pDst, len);
}

QelStatusCode ownsVecSinVariant2_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return run<SineLow>(pSrc, pDst, len);
}

QelStatusCode ownsVecCosVariant0_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return run<CosineHigh>(pSrc, pDst, len);
}

QelStatusCode ownsVecCosVariant2_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return run<CosineLow>(pSrc, pDst, len);
}

QelStatusCode ownsSinCos_64f_Default(const Qel64f* pSrc, Qel64f* pDstSin, Qel64f* pDstCos,
                                     int len) {
  // Works by multiples of pi, not by the table, so its results can differ from those of the
  // separate sine and cosine of variant 0.
  return runToTwo<SinCosDefault>(pSrc, pDstSin, pDstCos, len);
}

QelStatusCode ownsSinCos_64f_High(const Qel64f* pSrc, Qel64f* pDstSin, Qel64f* pDstCos, int len) {
  return runToTwo<SinCosHigh>(pSrc, pDstSin, pDstCos, len);
}

QelStatusCode ownsSinCos_64f_Low(const Qel64f* pSrc, Qel64f* pDstSin, Qel64f* pDstCos, int len) {
  return runToTwo<SinCosLow>(pSrc, pDstSin, pDstCos, len);
}

}  // namespace qels::vecmath
