// The natural logarithm. The callouts take whatever is not a positive normal number.
#include <cmath>

#include "simd/polynomial.hpp"
#include "vecmath/frame.hpp"
#include "vecmath/logarithm.hpp"
#include "vecmath/routines.hpp"
#include "vecmath/tables.hpp"

namespace qels::vecmath {
namespace {

// ln x = coarse + (head + tail) + series * (head + tail)^2, by a table of 65 reciprocals.
struct ScalarLn {
  Sum<Qel64f> coarse, r;
  Qel64f series;
};

// The terms of ln(x * 2^-lift), for a normal x.
ScalarLn scalarLn(Qel64f x, int lift) {
  // The head has 42 significant bits, so its product with an exponent of up to 11 bits is exact.
  constexpr Sum<Qel64f> kLn2{0x1.62e42fefa38p-1, 0x1.ef35793c7673p-45};
  constexpr Qel64f kSeries[] = {-0.5,
                                0x1.5555555555613p-2,
                                -0x1.0000000000262p-2,
                                0x1.9999997b36c81p-3,
                                -0x1.555555228b38fp-3,
                                0x1.249c02481059dp-3,
                                -0x1.000b405a2836dp-3};
  constexpr int kRowBits = 6;
  constexpr int kHeadPlaces = 31;
  const Qel64f m = significand(x);
  const Qel64f exponent = exponentOf(x) - lift;
  const auto [reciprocal, head, tail] = ownsLnTable65_64f[nearestPart(x, kRowBits)];
  // Rounded to 31 places, m takes at most 32 bits, which leaves 21 of a double's 53 for the
  // reciprocal before the product has to round.
  const Qel64f mHead = roundToSteps(m, kHeadPlaces).value;
  const Sum<Qel64f> r{mHead * reciprocal - 1, reciprocal * (m - mHead)};
  return {{exponent * kLn2.head + head, exponent * kLn2.tail + tail},
          r,
          horner(r.head + r.tail, kSeries)};
}

// A subnormal single is a normal double once widened, so it needs no lift: 2^-149 goes in with
// exponent -149 and comes out near -103.28.
Qel32f lnOfSubnormal(Qel32f x) {
  const auto [coarse, r, series] = scalarLn(x, 0);
  const Qel64f u = r.head + r.tail;
  return static_cast<Qel32f>((((series * (u * u) + coarse.head) + coarse.tail) + r.head) + r.tail);
}

// 0.51 ulp.
Qel64f lnOfSubnormal(Qel64f x) {
  // Even the smallest subnormal, 2^-1074, becomes a normal 2^-1014; scalarLn takes the 60 off the
  // exponent again.
  constexpr int kLift = 60;
  const auto [coarse, r, series] = scalarLn(x * powerOfTwo(kLift), kLift);
  const Qel64f u = r.head + r.tail;
  return (coarse.head + r.head) + (series * u * u + (coarse.tail + r.tail));
}

template <class T>
QelStatusCode ownsLnSpecial(const T* pX, T* pY) {
  const T x = *pX;
  // Catches minus infinity too, but neither a NaN nor -0, which equals zero in the next test.
  if (x < 0) return deliver(pY, kDefaultNaN<T>, qelStatusDomainSeen);
  if (x == 0) return deliver(pY, -kInfinity<T>, qelStatusSingularitySeen);
  // The square keeps plus infinity and passes a NaN on as a quiet one.
  return deliver(pY, std::isfinite(x) ? lnOfSubnormal(x) : x * x);
}

template <class T, int Block>
struct LnKernel : Kernel<T, Block> {
  static Vec<T> isOrdinary(Vec<T> x) { return isPositiveNormal(x); }
  static constexpr auto special = ownsLnSpecial<T>;
};

// x = 2^e (1 + f) with 1 + f in [2/3, 4/3), and ln(1 + f) = f + f^2 * series.
template <class Method>
struct Ln32 : LnKernel<Qel32f, Method::kBlock> {
  static Floats compute(Floats x) {
    constexpr Qel32u kTwoThirds = bitsOf(2.0F / 3);
    // Taking off the bits of 2/3 moves the step between binades away from 1, so inputs on both
    // sides of 1 get e = 0 and no multiple of ln 2 has to cancel. 1.5 gives e = 1 and f = -0.25;
    // 0.5 gives f = 0 and e = -1, which needs the signed shift.
    const Vec<Qel32u> above = bitsOf(x) - kTwoThirds;
    const Floats e = convert<Qel32f>(bitCast<Qel32s>(above) >> kFractionBits<Qel32f>);
    // The subtraction is exact, as the sum lies within a factor of two of 1.
    const Floats f = fromBits((above & kFractionMask<Qel32f>)+kTwoThirds) - 1;
    return plusMultiple(f + horner(f, Method::kSeries) * f * f, e, Method::kLn2);
  }
};

// 3.97 ulp.
struct Default32 {
  static constexpr int kBlock = 16;
  static constexpr Qel32f kLn2[] = {0x1.62e43p-1F};
  static constexpr Qel32f kSeries[] = {-0.5F,          0x1.555dcep-2F, -0x1.000c3ap-2F,
                                       0x1.95f702p-3F, -0x1.5126bp-3F, 0x1.5b70d6p-3F,
                                       -0x1.36d444p-3F};
};

// 0.97 ulp, at 0x1.556f9p0.
struct High32 {
  static constexpr int kBlock = 32;
  // The head's 15 bits times any e from -126 to 128 fit a single without rounding.
  static constexpr Qel32f kLn2[] = {0x1.7f7d1cp-20F, 0x1.62e4p-1F};  // the tail first
  static constexpr Qel32f kSeries[] = {-0.5F,           0x1.555506p-2F,  -0x1.fffefp-3F,
                                       0x1.99d028p-3F,  -0x1.559dccp-3F, 0x1.1ed718p-3F,
                                       -0x1.f3113cp-4F, 0x1.1e66bap-3F,  -0x1.08059p-3F};
};

// 1.5e-4 relative.
struct Low32 : Default32 {
  // Hides the longer series of Default32, whose block and ln 2 stay in use.
  static constexpr Qel32f kSeries[] = {-0.5F, 0x1.54e2cp-2F, -0x1.11d1fcp-2F, 0x1.c25266p-3F};
};

// 0.75 ulp near 1; 1.35 with the worst estimate that a processor may give.
struct Ln64 : LnKernel<Qel64f, 8> {
  // The table is built on exactly these two, so that ln 1 is 0.
  static constexpr Sum<Qel64f> kLn2{0x1.62e42fefap-1, 0x1.cf79abc9ep-40};
  static constexpr int kHeadDigits = 27;

  static Doubles compute(Doubles x) {
    // The field keeps its bias, so the table's logarithms must contain -1023 ln 2. An estimate
    // that rounds to a neighbouring c does no harm to the identity: the row and r both follow c.
    // For 1.5, c = 683 gives row 171 and r = 0.5/1024.
    const auto [field, m, c, row] = reduceForLn(x);
    const auto [head, tail] = lookupRow(ownsLnTable513_64f, row);
    const Doubles mHead = headOf(m, kHeadDigits);
    // c has at most 11 bits, so both products are exact and only the outer sum rounds.
    const Doubles r = (m - mHead) * c + (mHead * c - 1);
    const Doubles square = r * r;
    const Doubles series =
        square * ((r * kLnSeries[1] + kLnSeries[0]) + square * (r * kLnSeries[3] + kLnSeries[2]));
    const Doubles coarse = field * kLn2.head + head;
    const Doubles sum = r + coarse;
    // The last bracket is what r lost in the sum, exact while coarse is zero or no smaller than r.
    // It joins the small terms first, so that the large sum is rounded once more at the end.
    return sum + (series + ((field * kLn2.tail + tail) + (r - (sum - coarse))));
  }
};

}  // namespace

// The three single-precision entries share the reduction and the callout; they differ in block, ln
// 2 and series.
QelStatusCode ownsLn_32f_Default(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return run<Ln32<Default32>>(pSrc, pDst, len);
}

QelStatusCode ownsLn_32f_High(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return run<Ln32<High32>>(pSrc, pDst, len);
}

QelStatusCode ownsLn_32f_Low(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return run<Ln32<Low32>>(pSrc, pDst, len);
}

QelStatusCode ownsLn_64f_Default(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return run<Ln64>(pSrc, pDst, len);
}

}  // namespace qels::vecmath
