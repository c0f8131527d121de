// The powers 1/3, -1/3 and 2/3, by the real cube root: with |x| = 8^q 2^p c (1 + u),
//   |x|^(n/3) = 2^(n q) (2^p c)^(n/3) (1 + u * series).
// The callouts take zeros, infinities, NaNs and subnormals: 0.52 ulp, and 1.0 for the power -1/3.
#include <cmath>

#include "simd/polynomial.hpp"
#include "vecmath/centres.hpp"
#include "vecmath/frame.hpp"
#include "vecmath/routines.hpp"

namespace qels::vecmath {
namespace {

// Because 1023 = 3 * 341, the biased exponent field leaves the same remainder by 3 as the exponent
// itself, and q is the field's quotient less 341. For 2^4 the field is 1027 = 3 * 342 + 1, so q =
// 1 and p = 1.
constexpr int kThirdOfBias = kBias<Qel64f> / 3;  // exact

// The reduction, and 2^(N q).
template <int N>
QELS_INLINE std::pair<Centred<Qel64f>, Doubles> reduce(Doubles x) {
  const auto [quotient, p] = thirdsOf(exponentField(x));
  // The step is q in the place of the exponent field, or 2 q for N = 2 by one more bit of shift. A
  // negative q wraps around in the unsigned lanes, which is harmless in arithmetic modulo 2^64.
  const Vec<Qel64u> step = (quotient - kThirdOfBias) << (kFractionBits<Qel64f> + (N == 2 ? 1 : 0));
  return {centred(x, p), N < 0 ? scaledDown(splat(1.0), step) : scaledUp(splat(1.0), step)};
}

// The binomial series of ((1 + u)^(2/3) - 1) / u.
constexpr Qel64f kTwoThirdsSeries[] = {2.0 / 3,    -1.0 / 9,     4.0 / 81,      -7.0 / 243,
                                       14.0 / 729, -91.0 / 6561, 208.0 / 19683, -494.0 / 59049};

QelStatusCode ownsVecPowTwoThirdsSpecial2_64f(const Qel64f* pX, Qel64f* pY) {
  // The lift must be a multiple of 3: (2^99 x)^(2/3) is 2^66 x^(2/3), and the last line takes the
  // 66 off. It takes 2^-1074 to 2^-975, which is normal. There is no branch for a large x, which
  // the lift could overflow; ThirdsKernel keeps the normal ones for itself.
  constexpr int kLift = 99;
  const Qel64f x = *pX;
  // The square gives +0 for either zero, +infinity for either infinity, and a NaN for a NaN.
  if (x == 0 || !std::isfinite(x)) return deliver(pY, x * x);
  const auto [reduced, scale] = reduce<2>(splat(x * powerOfTwo(kLift)));
  const auto [row, u] = reduced;
  const auto [head, tail] = lookupRow(ownsTwoThirdsTable96_64f, row);
  const Doubles y = (head + (tail + u * horner(u, kTwoThirdsSeries) * head)) * scale;
  return deliver(pY, lane<0>(y) * powerOfTwo(-kLift / 3 * 2));
}

// w^(-1/3) = y (1 - t)^(-1/3) for w = 2^p m, where t = 1 - w y^3 and the seed y has 8 bits.
Qel64f scalarInverseCbrt(Qel64f m, int p) {
  // The head of 1/3 has 16 bits, so that its product with the 16 bits of coarseHigh and the 8 of y
  // takes 40 bits and is exact. The head is a little above 1/3, hence the negative tail.
  constexpr Sum<Qel64f> kThird{0x1.5556p-2, -0x1.555555556eeb1p-19};
  // ((1 - t)^(-1/3) - 1 - t/3) / t^2.
  constexpr Qel64f kSeries[] = {0x1.c71c71c71c7c6p-3, 0x1.61f9add3d926ep-3, 0x1.26fabb82a92c1p-3,
                                0x1.ff4c2cad96dcp-4,  0x1.c67d1021abd48p-4, 0x1.9b8dcfa1cbb4bp-4,
                                0x1.76e1b29541c7ap-4};
  constexpr Qel64f kKeep16Bits = 0x1p37;
  // The index is a sum so that a significand rounded up past the last row of one p runs on into
  // the first row of the next; the 97th entry serves that case for p = 2.
  const Qel64f y = ownsInvCbrtSeedTable97_64f[(p << kCentreBits) + nearestPart(m, kCentreBits)];
  const auto [high, low] = splitOf(m * powerOfTwo(p), kKeep16Bits);
  // y^3 has at most 24 bits and `high` 16, so the product is exact, and so is its difference from
  // 1. All the rounding is in `fine`.
  const Qel64f coarse = 1 - high * (y * y * y);
  const Qel64f fine = low * (y * y * y);
  const Qel64f t = coarse - fine;

  const auto [coarseHigh, coarseLow] = splitOf(coarse, kKeep16Bits);
  const Qel64f linear = kThird.head * coarseHigh * y;
  // This is t / 3 without the part already in `linear`, plus the terms from t^2 on, all times y.
  const Qel64f rest =
      ((coarseLow - fine) * kThird.head + (kThird.tail * t + horner(t, kSeries) * t * t)) * y;
  const Qel64f sum = y + linear;
  return (sum + (linear + (y - sum))) + rest;
}

// a + b and its rounding error, whichever is the larger.
Sum<Qel64f> exactSum(Qel64f a, Qel64f b) {
  const Qel64f sum = a + b;
  // minusB is -b as the sum saw it, so the first bracket finds what b lost and the second what a
  // lost. With a = 1 and b = 2^-60 the sum is 1, minusB is 0 and the error comes out as 2^-60. The
  // order of operations is the method: regrouping them as in real arithmetic would make the error
  // 0.
  const Qel64f minusB = a - sum;
  return {sum, (minusB + b) + (a - (sum + minusB))};
}

// (1 - t)^(-2/3) - 1, with a head of 26 bits like that of t.
Sum<Qel64f> cbrtExcess(Sum<Qel64f> t) {
  constexpr Sum<Qel64f> kTwoThirds{2.0 / 3, 0x1.5555555555555p-55};
  // The binomial coefficients from t^2 on.
  constexpr Qel64f kSeries[] = {5.0 / 9,
                                40.0 / 81,
                                110.0 / 243,
                                308.0 / 729,
                                2618.0 / 6561,
                                7480.0 / 19683,
                                21505.0 / 59049,
                                559130.0 / 1594323,
                                1621477.0 / 4782969,
                                4717024.0 / 14348907,
                                41273960.0 / 129140163};
  // The excess is t * slope with slope = 2/3 + 5/9 t + ... The rounded t is good enough for the
  // terms after 2/3; the product with the slope then uses both parts of t.
  const Qel64f whole = t.head + t.tail;
  const auto [slope, slopeError] = exactSum(kTwoThirds.head, horner(whole, kSeries) * whole);
  const auto [slopeHead, slopeLow] = splitOf(slope);
  const Qel64f slopeTail = slopeLow + (slopeError + kTwoThirds.tail);
  // Both factors are heads, so their product is exact before it is split again; its low part moves
  // to the tail, and the caller gets a short head once more.
  const auto [head, low] = splitOf(t.head * slopeHead);
  return {head, ((slopeHead * t.tail + t.tail * slopeTail) + t.head * slopeTail) + low};
}

// m^(1/3) = m y^2 (1 - t)^(-2/3), where t = 1 - m y^3 and the seed y has 8 bits; then times
// 2^(p/3).
Qel64f scalarCbrt(Qel64f m, int p) {
  // The heads have at most 26 bits, so that the product with the head of the root in the last line
  // is exact. The tails supply the rest of 2^(1/3) and 2^(2/3).
  static constexpr Sum<Qel64f> kRootsOfTwo[] = {{1, 0},
                                                {1.2599210441112518, 5.783621333712523e-09},
                                                {1.587401032447815, 1.9520384533345454e-08}};
  constexpr Qel64f kKeep10Bits = 0x1p43 + 1;
  const Qel64f y = ownsCbrtSeedTable32_64f[leadingFraction(m, kCentreBits)];
  // Ten bits of m times the 16 of y^2 make an exact head of at most 26 bits for m y^2. One more
  // factor y makes 34, so 1 - y * rough.head is exact too.
  const auto [mHigh, mLow] = splitOf(m, kKeep10Bits);
  const Sum<Qel64f> rough{mHigh * (y * y), mLow * (y * y)};
  const auto [tHead, tLow] = splitOf(1 - y * rough.head);
  const Sum<Qel64f> excess = cbrtExcess({tHead, tLow - y * rough.tail});

  // The root is (rough.head + rough.tail) * (1 + excess). These are the small products; the large
  // one, excess.head * rough.head, is exact and goes through exactSum, which keeps the rounding
  // error of the addition.
  const Qel64f cross =
      excess.tail * rough.head + (excess.tail * rough.tail + excess.head * rough.tail);
  const auto [root, rootError] = exactSum(rough.head, excess.head * rough.head);
  const auto [head, low] = splitOf(root);
  const Qel64f tail = rootError + ((low + cross) + rough.tail);
  const Sum<Qel64f> factor = kRootsOfTwo[p];
  return head * factor.head + ((factor.tail * tail + factor.tail * head) + tail * factor.head);
}

// x^(N/3) for a subnormal x and N = +-1, from the same power of 2^p m.
template <int N>
Qel64f oddPowerOfSubnormal(Qel64f x, Qel64f (*power)(Qel64f m, int p)) {
  // A multiple of 3 again, taken off within q. For x = 2^-1074 the lifted value is 2^-984 with the
  // field 39, so p = 0 and q = 13 - 341 - 30 = -358, which is -1074 / 3. The power -1/3 uses -q.
  constexpr int kLift = 90;
  const Qel64f lifted = x * powerOfTwo(kLift);
  const int field = static_cast<int>(exponentField(lifted));
  const int q = field / 3 - kThirdOfBias - kLift / 3;
  // The power is taken of the magnitude, and the sign of x goes on afterwards, as both powers are
  // odd functions.
  return std::copysign(power(significand(lifted), field % 3) * powerOfTwo(N * q), x);
}

QelStatusCode ownsVecPowCbrtSpecial2_64f(const Qel64f* pX, Qel64f* pY) {
  const Qel64f x = *pX;
  // x + x keeps the sign of a zero or an infinity and passes a NaN on.
  return deliver(pY, x == 0 || !std::isfinite(x) ? x + x : oddPowerOfSubnormal<1>(x, scalarCbrt));
}

QelStatusCode ownsVecPowInvCbrtSpecial2_64f(const Qel64f* pX, Qel64f* pY) {
  const Qel64f x = *pX;
  // The quotient carries the sign of the zero into the infinity. The other branch's 1 / x turns an
  // infinity into a zero of its sign, without a warning.
  if (x == 0) return deliver(pY, 1 / x, qelStatusSingularitySeen);
  return deliver(pY, std::isfinite(x) ? oddPowerOfSubnormal<-1>(x, scalarInverseCbrt) : 1 / x);
}

// Method supplies the power as kThirds, the block size, the callout, the table lookup `power` for
// (2^p c)^(n/3), and kSeries for ((1 + u)^(n/3) - 1) / u.
template <class Method>
struct ThirdsKernel : Kernel<Qel64f, Method::kBlock> {
  // The test is on the magnitude, so negative normal elements stay in the vector path.
  static Doubles isOrdinary(Doubles x) { return isPositiveNormal(abs(x)); }
  static Doubles compute(Doubles x) {
    const auto [reduced, scale] = reduce<Method::kThirds>(x);
    const auto [row, u] = reduced;
    // The scale is positive, so OR-ing in the sign bit of x gives the odd powers their sign. The
    // power 2/3 is even and leaves it out.
    const Doubles lead = Method::power(row) * (Method::kThirds == 2 ? scale : scale | signOf(x));
    return horner(u, Method::kSeries) * (u * lead) + lead;
  }
  static constexpr auto special = Method::kCallout;
};

// 1.5 ulp.
struct Cbrt {
  static constexpr int kThirds = 1;
  static constexpr int kBlock = 16;
  static constexpr auto kCallout = ownsVecPowCbrtSpecial2_64f;
  static constexpr Qel64f kSeries[] = {
      0x1.5555555555555p-2, -0x1.c71c71c71c71cp-4, 0x1.f9add3c0ca458p-5, -0x1.511e8d2b3183bp-5,
      0x1.ee7113506ac12p-6, -0x1.8090d6221a247p-6, 0x1.3750ad588f115p-6};

  static Doubles power(Vec<Qel64u> row) { return lookup(ownsCbrtTable96_64f, row); }
};

// 3.47 ulp.
struct InverseCbrt {
  static constexpr int kThirds = -1;
  static constexpr int kBlock = 16;
  static constexpr auto kCallout = ownsVecPowInvCbrtSpecial2_64f;
  static constexpr Qel64f kSeries[] = {
      -0x1.5555555555555p-2, 0x1.c71c71c71c71cp-3, -0x1.61f9add3c0ca3p-3, 0x1.26fabb85d0196p-3,
      -0x1.ff4c33f90ef5fp-4, 0x1.c67c9dd3d11bbp-4, -0x1.9b33ca7a65562p-4};

  static Doubles power(Vec<Qel64u> row) { return lookup(ownsInvCbrtTable96_64f, row); }
};

// 1.7e-9 relative.
struct TwoThirds {
  static constexpr int kThirds = 2;
  static constexpr int kBlock = 4;
  static constexpr auto kCallout = ownsVecPowTwoThirdsSpecial2_64f;
  // Three of the callout's eight terms. The first one dropped is 7/243 u^4, which for u = 1/64 is
  // 1.7e-9, the error given above.
  static constexpr Qel64f kSeries[] = {kTwoThirdsSeries[0], kTwoThirdsSeries[1],
                                       kTwoThirdsSeries[2]};

  // Only the head is used; the tail would be far below the error of the short series.
  static Doubles power(Vec<Qel64u> row) { return lookupRow(ownsTwoThirdsTable96_64f, row)[0]; }
};

}  // namespace

QelStatusCode ownsVecPowCbrtVariant2_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return run<ThirdsKernel<Cbrt>>(pSrc, pDst, len);
}

QelStatusCode ownsVecPowInvCbrtVariant2_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return run<ThirdsKernel<InverseCbrt>>(pSrc, pDst, len);
}

QelStatusCode ownsVecPowTwoThirdsVariant2_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return run<ThirdsKernel<TwoThirds>>(pSrc, pDst, len);
}

}  // namespace qels::vecmath
