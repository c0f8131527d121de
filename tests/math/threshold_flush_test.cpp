// Complex thresholds under flush-to-zero: a part of a result that falls below the least normal
// number is lost, and the bounds of the header hold only where that loss is small.
#include "support/guarded.hpp"
#include "support/modes.hpp"
#include "support/values.hpp"

namespace qels::test {
namespace {

template <class Z>
using Threshold = QelStatusCode (*)(const Z*, Z*, int, decltype(Z{}.re), QelRelation);
template <class Z>
using Inverse = QelStatusCode (*)(const Z*, Z*, int, decltype(Z{}.re));

template <class Z, class T = decltype(Z{}.re)>
Z thresholded(Threshold<Z> threshold, Z z, T level, QelRelation relation, unsigned modes) {
  const Guarded<Z> src({z}, 4), dst(1, 8);
  EXPECT_EQ(underModes(modes, [&] { return threshold(src, dst, 1, level, relation); }),
            qelStatusOk);
  return dst.values()[0];
}

template <class Z>
Real shortfall(Z result, Real level) {
  return 1 - std::hypot(Real(result.re), Real(result.im)) / level;
}

TEST(ThresholdComplex, UnderFlushToZeroLosesAPartBelowTheLeastNormalNumber) {
  const Qel32fc z{0x1p-120F, 0x1p-127F};
  const Qel32fc kept = thresholded<Qel32fc>(qelsThreshold_32fc, z, 0x1p-119F, qelRelationLT, 0);
  EXPECT_LT(std::abs(shortfall(kept, 0x1p-119L)), 1e-6L);
  const Qel32fc lost =
      thresholded<Qel32fc>(qelsThreshold_32fc, z, 0x1p-119F, qelRelationLT, kFlushToZero);
  EXPECT_EQ(lost.im, 0);
  EXPECT_NEAR(shortfall(lost, 0x1p-119L), 3.05e-5L, 0.01e-5L);
}

// From a level of 2^-115 (single) or 2^-996 (double) up, a lost part is too small to matter.
template <class Z, class T = decltype(Z{}.re)>
void expectBoundFromLevel(Threshold<Z> threshold, int lowestExponent, Real bound) {
  constexpr int kLeastNormal = std::numeric_limits<T>::min_exponent - 1;
  Random random(5);
  for (int trial = 0; trial < 2000; ++trial) {
    const T level = std::ldexp(static_cast<T>(random.uniform(1, 2)),
                               lowestExponent + static_cast<int>(random.bits() % 12));
    // A direction whose smaller part at that level lies just below the least normal number.
    const Real small = std::ldexp(Real(random.uniform(0.25, 1)), kLeastNormal) / level;
    const bool lengthen = trial % 2 == 0;
    const int apart = 1 + static_cast<int>(random.bits() % 40);
    const Real size = std::ldexp(Real(level), lengthen ? -apart : apart);
    const Z z{static_cast<T>(size * std::sqrt(1 - small * small)), static_cast<T>(size * small)};
    const Z result =
        thresholded(threshold, z, level, lengthen ? qelRelationLT : qelRelationGT, kFlushToZero);
    ASSERT_LT(std::abs(shortfall(result, level)), bound) << trial;
  }
}

TEST(ThresholdComplex, UnderFlushToZeroKeepsItsBoundFromALevelOn) {
  expectBoundFromLevel<Qel32fc>(qelsThreshold_32fc, -115, 1e-6L);
  expectBoundFromLevel<Qel64fc>(qelsThreshold_64fc, -996, 2e-15L);
}

// The inverse of an element larger than 2^105 (single) or 2^971 (double) can lose a part too.
template <class Z, class T = decltype(Z{}.re)>
void expectInverseBoundUpTo(Inverse<Z> inverse, int highestExponent, Real bound) {
  constexpr int kLeastNormal = std::numeric_limits<T>::min_exponent - 1;
  Random random(6);
  for (int trial = 0; trial < 2000; ++trial) {
    const Real size = std::ldexp(Real(random.uniform(0.5, 1)),
                                 highestExponent - static_cast<int>(random.bits() % 12));
    // The smaller part of 1 / z lies just below the least normal number.
    const Real small = std::ldexp(Real(random.uniform(0.25, 1)), kLeastNormal) * size;
    const Z z{static_cast<T>(std::sqrt(size * size - small * small)), static_cast<T>(small)};
    const Guarded<Z> src({z}, 4), dst(1, 8);
    ASSERT_EQ(underModes(kFlushToZero, [&] { return inverse(src, dst, 1, 1); }), qelStatusOk);
    const ComplexReal exact = 1.0L / ComplexReal(z.re, z.im);
    const Z result = dst.values()[0];
    ASSERT_LT(std::abs(ComplexReal(result.re, result.im) - exact) / std::abs(exact), bound)
        << trial;
  }
}

TEST(ThresholdComplex, LTInvUnderFlushToZeroKeepsItsBoundUpToAnElementSize) {
  expectInverseBoundUpTo<Qel32fc>(qelsThreshold_LTInv_32fc, 105, 1e-6L);
  expectInverseBoundUpTo<Qel64fc>(qelsThreshold_LTInv_64fc, 971, 2e-15L);

  const Guarded<Qel32fc> src({{0x1p110F, 0x1p93F}}, 0), dst(1, 0);
  ASSERT_EQ(underModes(kFlushToZero, [&] { return qelsThreshold_LTInv_32fc(src, dst, 1, 1); }),
            qelStatusOk);
  EXPECT_EQ(dst.values()[0].im, 0);  // -2^-127 lost: 7.6e-6 of the result
}

}  // namespace
}  // namespace qels::test
