// x^val with one exponent for the whole array. Common exponents have routines of their own; any
// other goes by a logarithm, a product and an exponential.
#include "simd/polynomial.hpp"
#include "simd/transform.hpp"
#include "vecmath/exponential.hpp"
#include "vecmath/frame.hpp"
#include "vecmath/logarithm.hpp"
#include "vecmath/pow_scalar.hpp"
#include "vecmath/routines.hpp"
#include "vecmath/tables.hpp"

namespace qels::vecmath {
namespace {

// What the exponential needs, and the base for the range test.
template <class Product>
struct Prepared {
  Doubles x;
  Product z;
};

class PowKernel : public Kernel<Qel64f, 8> {
 public:
  explicit PowKernel(Qel64f val) : val_(val) {}

  QelStatusCode special(const Qel64f* pX, Qel64f* pY) const {
    return ownsPowSpecial_64f(pX, &val_, pY);
  }

 protected:
  Doubles exponent() const { return splat(val_); }

  // A positive normal base, a moderate exponent, and their product z below the limit.
  Doubles isInRange(Doubles x, Doubles z, Qel64f limit) const {
    return isPositiveNormal(x) & (abs(exponent()) < splat(0x1p1017)) & (abs(z) < splat(limit));
  }

 private:
  Qel64f val_;
};

// For a positive normal x, by a table of 1,025 reciprocals.
QELS_INLINE Sum<Doubles> log2Of(Doubles x) {
  constexpr Qel64f kSeries[] = {0x1.9c3a6966457eep-24, -0x1.62e4346694107p-2,
                                0x1.47fd462b3b816p-3,  -0x1.550472a8bb463p-4,
                                0x1.7a334ddfc9f86p-5,  -0x1.b4ea0e9419f52p-6};
  constexpr int kRowBits = 10;
  // From the middle row on, the table's logarithms are negative and the exponent one higher.
  constexpr Qel64u kHalfRow = Qel64u{1} << (kFractionBits<Qel64f> - kRowBits - 1);
  constexpr Qel64u kToNextBinade = kHiddenBit<Qel64f> / 2 + kHalfRow;
  const Vec<Qel64u> row = (leadingFraction(x, kRowBits + 1) + 1) >> 1;
  const Doubles exponent =
      toDoubles((bitsOf(x) + kToNextBinade) >> kFractionBits<Qel64f>, kBias<Qel64f>);
  const Doubles reciprocal = lookup(ownsPowRcpTable1025_64f, row);
  const auto [head, tail] = lookupRow(ownsPowLog2Table1025_64f, row);

  const Doubles m = significand(x);
  const Doubles product = m * reciprocal;
  const Doubles productError = (headOf(m) * reciprocal - product) + reciprocal * (m - headOf(m));
  const Doubles u = product - kLog2EHead;
  const Doubles r = u + productError;
  const Doubles coarse = exponent + head;
  const Doubles first = u + coarse;
  const Doubles second = productError + first;
  const Doubles lost = ((coarse - first) + u) + ((first - second) + productError);
  const Doubles small = (lost + tail) + r * horner(r, kSeries);
  const Doubles whole = second + small;
  return {whole, small - (whole - second)};
}

// 2^(val log2 x) with the product in two parts. `Method::exp2(r, row, scale)` gives
// scale * 2^(row/128 + r).
template <class Method>
struct ByLog2 : PowKernel {
  using PowKernel::PowKernel;

  Prepared<Sum<Doubles>> prepare(Doubles x) const {
    const auto [whole, tail] = log2Of(x);
    const Doubles high = headOf(whole);
    const Doubles low = whole - high;
    const Doubles yHigh = headOf(exponent());
    const Doubles yLow = exponent() - yHigh;
    return {x, {high * yHigh, ((low * yLow + yHigh * low) + high * yLow) + tail * exponent()}};
  }
  Doubles isOrdinary(Prepared<Sum<Doubles>> p) const {
    return isInRange(p.x, p.z.head, 0x1.fefffp9);
  }
  static Doubles compute(Prepared<Sum<Doubles>> p) {
    const auto n = roundToSteps(p.z.head, kExp2RowBits);
    const auto [head, tail] = lookupRow(ownsPowExp2Table128_64f, n.steps);
    return Method::exp2((p.z.head - n.value) + p.z.tail, {head, tail},
                        scaledUp(splat(1.0), exponentStep(n, kExp2RowBits)));
  }
};

// (2^r - 1) / r.
constexpr Qel64f kExp2Series[] = {0x1.62e42fefa39efp-1, 0x1.ebfbdff82c58ep-3, 0x1.c6b08d704a0bfp-5,
                                  0x1.3b2ab6fba4e77p-7, 0x1.5d87fe78a6731p-10};

// 1.5 ulp.
struct Default {
  static Doubles exp2(Doubles r, Sum<Doubles> row, Doubles scale) {
    const Doubles lead = scale * row.head;
    return lead + r * lead * horner(r, kExp2Series);
  }
};

// 0.96 ulp, and 0.52 for powers of ten.
struct High {
  static Doubles exp2(Doubles r, Sum<Doubles> row, Doubles scale) {
    const Doubles square = r * r;
    Doubles y = row.tail + square * square * (r * kExp2Series[4] + kExp2Series[3]) * row.head;
    y += square * (r * kExp2Series[2] + kExp2Series[1]) * row.head;
    y += r * kExp2Series[0] * row.head;
    return scale * (y + row.head);
  }
};

// e^(val ln x) in plain doubles, the exponential by a linear step from 2,048 rows: 1.5e-8 relative.
struct ByLn : PowKernel {
  using PowKernel::PowKernel;

  Prepared<Doubles> prepare(Doubles x) const {
    constexpr Qel64f kSeries[] = {kLnSeries[0], kLnSeries[1], kLnSeries[2]};
    constexpr Qel64f kLastUnfolded = 724;  // 1024 / sqrt(2), where the table's logarithms jump
    const auto [field, m, c, row] = reduceForLn(x);
    const Doubles r = m * c - 1;
    const Doubles binades = (field - kBias<Qel64f>)+(splat(1.0) & (c <= splat(kLastUnfolded)));
    const Doubles fraction = lookup(ownsPowLnTable513_64f, row) + (r + r * r * horner(r, kSeries));
    return {x, (binades * kExp2Series[0] + fraction) * exponent()};
  }
  Doubles isOrdinary(Prepared<Doubles> p) const { return isInRange(p.x, p.z, 0x1.6232bp9); }
  static Doubles compute(Prepared<Doubles> p) {
    constexpr int kRowBits = 11;
    constexpr Qel64f kSlope = 0x1.62f3904051fa1p-12;  // about 2^(1/2048) - 1
    const Doubles steps = p.z * ((1 << kRowBits) * kLog2E);
    const auto below = roundToSteps(steps - 0.5);
    const Doubles entry = lookup(ownsPowExpTable2048_64f, below.steps);
    return scaledUp(entry + entry * ((steps - below.value) * kSlope),
                    exponentStep(below, kRowBits));
  }
};

// x^N by products from left to right; x^0 is 1 and x^1 a copy, even of a NaN.
template <int N>
QelStatusCode integerPower(const Qel64f* src, Qel64f* dst, int len) {
  const auto power = [](Doubles x) {
    Doubles y = N == 0 ? splat(1.0) : x;
#pragma GCC unroll 8
    for (int k = 1; k < N; ++k) y = y * x;
    return y;
  };
  return checkAndRun(len, anyNull(src, dst), [=] {
    transform(power, dst, len, src);
    return qelStatusOk;
  });
}

// Rounds twice, and gives zero once x^N overflows.
template <int N, Unary<Qel64f>* reciprocal>
QelStatusCode negativePower(const Qel64f* src, Qel64f* dst, int len) {
  if (const auto status = integerPower<N>(src, dst, len)) return status;
  return reciprocal(dst, dst, len);
}

// An exponent with a routine of its own in some variants; the others have none here.
struct Shortcut {
  Qel64f val;
  Unary<Qel64f>* entry[kVariants];
};

constexpr Shortcut kShortcuts[] = {
    {0, {integerPower<0>, integerPower<0>, integerPower<0>}},
    {1, {integerPower<1>, integerPower<1>, integerPower<1>}},
    {2, {integerPower<2>, integerPower<2>, integerPower<2>}},
    {3, {integerPower<3>, nullptr, integerPower<3>}},
    {4, {integerPower<4>, nullptr, integerPower<4>}},
    {5, {integerPower<5>, nullptr, integerPower<5>}},
    {6, {integerPower<6>, nullptr, integerPower<6>}},
    {7, {integerPower<7>, nullptr, integerPower<7>}},
    {8, {integerPower<8>, nullptr, integerPower<8>}},
    {9, {integerPower<9>, nullptr, integerPower<9>}},
    {-1, {ownsVecPowRecipVariant0_64f, ownsVecPowRecipVariant1_64f, ownsVecPowRecipVariant2_64f}},
    {-2,
     {negativePower<2, ownsVecPowRecipVariant0_64f>, nullptr,
      negativePower<2, ownsVecPowRecipVariant2_64f>}},
    {-3,
     {negativePower<3, ownsVecPowRecipVariant0_64f>, nullptr,
      negativePower<3, ownsVecPowRecipVariant2_64f>}},
    {-4,
     {negativePower<4, ownsVecPowRecipVariant0_64f>, nullptr,
      negativePower<4, ownsVecPowRecipVariant2_64f>}},
    {0.5, {ownsSqrt_64f_Default, ownsSqrt_64f_High, ownsSqrt_64f_Low}},
    {-0.5,
     {ownsVecPowInvSqrtVariant0_64f, ownsVecPowInvSqrtVariant1_64f, ownsVecPowInvSqrtVariant0_64f}},
    {1.0 / 3, {nullptr, nullptr, ownsVecPowCbrtVariant2_64f}},
    {-1.0 / 3, {nullptr, nullptr, ownsVecPowInvCbrtVariant2_64f}},
    {2.0 / 3, {nullptr, nullptr, ownsVecPowTwoThirdsVariant2_64f}},
    {1.5,
     {ownsVecPowThreeHalvesVariant0_64f, ownsVecPowThreeHalvesVariant1_64f,
      ownsVecPowThreeHalvesVariant2_64f}},
};

// The caller's modes still hold here, so exponents are compared as bits: a NaN must not trap, nor
// a subnormal pass for zero.
template <class General>
QelStatusCode power(QelVecVariant variant, const Qel64f* src, Qel64f val, Qel64f* dst, int len) {
  const Qel64u bits = bitsOf(val) == bitsOf(-0.0) ? 0 : bitsOf(val);
  for (const auto& [shortcut, entry] : kShortcuts) {
    if (bits == bitsOf(shortcut) && entry[variant] != nullptr) return entry[variant](src, dst, len);
  }
  return run(src, dst, len, General(val));
}

}  // namespace

QelStatusCode ownsPow_64f_Default(const Qel64f* pSrc, double val, Qel64f* pDst, int len) {
  return power<ByLog2<Default>>(qelVecVariantDefault, pSrc, val, pDst, len);
}

QelStatusCode ownsPow_64f_High(const Qel64f* pSrc, double val, Qel64f* pDst, int len) {
  return power<ByLog2<High>>(qelVecVariantHigh, pSrc, val, pDst, len);
}

QelStatusCode ownsPow_64f_Low(const Qel64f* pSrc, double val, Qel64f* pDst, int len) {
  return power<ByLn>(qelVecVariantLow, pSrc, val, pDst, len);
}

}  // namespace qels::vecmath
