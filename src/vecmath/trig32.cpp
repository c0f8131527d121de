// Sine and cosine in single precision. The variants differ up to |x| = 10000; beyond it they all
// take the circle table, with an error of 0.60 ulp.
#include "vecmath/routines.hpp"
#include "vecmath/trig.hpp"

namespace qels::vecmath {
namespace {

// The last angle, itself included, that the polynomials take. Up to here the multiple of pi stays
// below 3185, which the lengths of the parts of pi below rely on.
constexpr Qel32f kLimit = 10000;

// The small terms are summed first and meet the lead last, so their own roundings hardly count.
// The grouping decides the last bit, so regrouping changes results.
QELS_INLINE Floats sumAlone(SineTerms<Floats> t) {
  return t.lead + ((t.tails + t.even) + ((t.firstError + t.secondError) + t.sineExcess * t.slope));
}

// The same terms as in sumAlone in another order, so a sine from the pair can differ in the last
// bit from the sine alone.
QELS_INLINE Floats sumInPair(SineTerms<Floats> t) {
  return t.lead + ((t.firstError + t.secondError) + ((t.tails + t.even) + t.sineExcess * t.slope));
}

template <class LargeAngles>
struct UpToLimit : LargeAngles {
  // A NaN fails this comparison too, so it is not ordinary.
  static Floats isOrdinary(Floats x) { return abs(x) <= splat(kLimit); }
};

using SineKernel = UpToLimit<WithLargeSines<Qel32f, sumAlone>>;
using CosineKernel = UpToLimit<WithLargeCosines<Qel32f, sumAlone>>;
using SinCosKernel = UpToLimit<WithLargeSinCos<Qel32f, sumInPair>>;

// Degree 9. Sine and cosine alone: 2.59 ulp.
struct Default {
  // Short parts keep the products exact: the cosine's largest multiple, 3183.5 = 6367/2, takes 13
  // bits and the first three parts 8, 11 and 11, which together fit in 24. Only the last product
  // rounds.
  static constexpr Qel32f kPi[] = {0x1.92p1F, 0x1.fb4p-11F, 0x1.444p-23F, 0x1.68c234p-38F};
  static constexpr Qel32f kSeries[] = {-0x1.55554cp-3F, 0x1.110eccp-7F, -0x1.9f6ffep-13F,
                                       0x1.5dbdfp-19F};

  static Floats sine(Floats r) { return oddSeries(r, kSeries); }
  static Floats sineForCosine(Floats r, Floats sign) { return oddSeriesByCube(r, sign, kSeries); }
};

// Both at once, with a fit of their own in the first two coefficients: 2.87 ulp.
struct DefaultPair : Default {
  static constexpr Qel32f kPairSeries[] = {-0x1.55554ep-3F, 0x1.110ed4p-7F, kSeries[2], kSeries[3]};

  // Hides the sine of Default; shortSinCos finds it through the type it is given. The parts of pi
  // are the inherited ones.
  static Floats sine(Floats r) { return oddSeries(r, kPairSeries); }
};

// Degree 5, with a slope just under 1 at zero: 1.6e-4 absolute.
struct Low {
  static constexpr Qel32f kPi[] = {0x1.92p1F, 0x1.fb4p-11F, 0x1.4442d2p-23F};
  // About 0.999885, so the sine of a tiny angle is too small by that factor. The error is bounded
  // absolutely, not in ulp.
  static constexpr Qel32f kLinear = 0x1.fff0f8p-1F;
  static constexpr Qel32f kSeries[] = {-0x1.53ce5ep-3F, 0x1.f08a48p-8F};
  static constexpr Qel32f kCosineSeries[] = {-0x1.53ce7ep-3F, kSeries[1]};

  // Written out because oddSeries fixes the linear coefficient at 1.
  static Floats sine(Floats r) {
    const Floats square = r * r;
    return r * kLinear + r * (square * horner(square, kSeries));
  }
  static Floats sineForCosine(Floats r, Floats sign) {
    return oddSeriesByCube(r, sign, kCosineSeries, kLinear);
  }
};

// Degree 9, reduced and summed in double precision: 0.61 ulp.
struct High {
  static constexpr Qel64f kPi[] = {0x1.921fb5444p1, 0x1.68c234c4c6629p-38};
  static constexpr Qel64f kSeries[] = {-0x1.55554bc836587p-3, 0x1.110ed3804ca96p-7,
                                       -0x1.9f6ffeea73463p-13, 0x1.5dbdf0e4c7deep-19};

  // The count may carry a half. The first part of pi has 35 significant bits, so its product with
  // a 13-bit count is exact in double precision.
  static WideFloats reduce(Floats a, Floats n) {
    return lessMultiple(convert<Qel64f>(a), convert<Qel64f>(n), kPi);
  }
  static Floats sine(WideFloats r) { return convert<Qel32f>(oddSeries(r, kSeries)); }
};

template <class Method>
struct Sine : SineKernel {
  static Floats compute(Floats x) { return shortSine<Method>(x); }
};

struct SineHigh : SineKernel {
  // For x = -4, n = 1 and r = 4 - pi = 0.858, whose sine is 0.757. The odd n and the negative x
  // cancel, which leaves +0.757.
  static Floats compute(Floats x) {
    const auto [n, sign] = nearestHalfTurns(abs(x));
    return High::sine(High::reduce(abs(x), n)) ^ (sign ^ signOf(x));
  }
};

// cos x = sin(|x| + pi/2); the half is taken off the multiple of pi, where it is exact.
template <class Method>
struct Cosine : CosineKernel {
  static Floats compute(Floats x) {
    // This sum rounds, but it only picks n. The reduction starts from |x| again, so the rounding
    // does not reach r.
    const Floats shifted = abs(x) + kHalfPi<Qel32f>;
    const auto [n, sign] = nearestHalfTurns(shifted);
    // For x = 4, n = 2 and r = 4 - 1.5 pi = -0.712, whose sine, -0.654, is cos 4.
    const Floats y = Method::sineForCosine(lessMultiple(abs(x), n - 0.5F, Method::kPi), sign);
    // Below about 6e-8 the angle vanishes in the sum, and the cosine is 1 to single precision. The
    // polynomial at the end of its interval need not give exactly that.
    return select(shifted == splat(kHalfPi<Qel32f>), splat(1.0F), y);
  }
};

struct CosineHigh : CosineKernel {
  static Floats compute(Floats x) {
    const auto [n, sign] = nearestHalfTurns(abs(x) + kHalfPi<Qel32f>);
    return High::sine(High::reduce(abs(x), n - 0.5F)) ^ sign;
  }
};

template <class Method>
struct SinCos : SinCosKernel {
  static Registers<Qel32f, 2> compute(Floats x) { return shortSinCos<Method>(x); }
};

struct SinCosHigh : SinCosKernel {
  static Registers<Qel32f, 2> compute(Floats x) {
    const auto [n, sign] = nearestHalfTurns(abs(x));
    // One reduction serves both results. The cosine is even in r, hence the abs(r) below, and
    // (-1)^n applies to it without the sign of x.
    const WideFloats r = High::reduce(abs(x), n);
    // cos r = sin(pi/2 - |r|)
    return {High::sine(r) ^ (sign ^ signOf(x)), High::sine(kHalfPi<Qel64f> - abs(r)) ^ sign};
  }
};

}  // namespace

QelStatusCode ownsVecSinVariant0_32f(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return run<Sine<Default>>(pSrc, pDst, len);
}

QelStatusCode ownsVecSinVariant1_32f(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return run<SineHigh>(pSrc, pDst, len);
}

QelStatusCode ownsVecSinVariant2_32f(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return run<Sine<Low>>(pSrc, pDst, len);
}

QelStatusCode ownsVecCosVariant0_32f(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return run<Cosine<Default>>(pSrc, pDst, len);
}

QelStatusCode ownsVecCosVariant1_32f(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return run<CosineHigh>(pSrc, pDst, len);
}

QelStatusCode ownsVecCosVariant2_32f(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return run<Cosine<Low>>(pSrc, pDst, len);
}

QelStatusCode ownsSinCos_32f_Default(const Qel32f* pSrc, Qel32f* pDstSin, Qel32f* pDstCos,
                                     int len) {
  // DefaultPair has its own coefficients, so these sines need not equal those of
  // ownsVecSinVariant0_32f.
  return runToTwo<SinCos<DefaultPair>>(pSrc, pDstSin, pDstCos, len);
}

QelStatusCode ownsSinCos_32f_High(const Qel32f* pSrc, Qel32f* pDstSin, Qel32f* pDstCos, int len) {
  return runToTwo<SinCosHigh>(pSrc, pDstSin, pDstCos, len);
}

QelStatusCode ownsSinCos_32f_Low(const Qel32f* pSrc, Qel32f* pDstSin, Qel32f* pDstCos, int len) {
  return runToTwo<SinCos<Low>>(pSrc, pDstSin, pDstCos, len);
}

}  // namespace qels::vecmath
