#include "support/modes.hpp"
#include "transform/dft/plans.hpp"
#include "vecmath/vecmath.hpp"

namespace qels::test {
namespace {

std::vector<Qel16fc> halfNoise(int len) {
  const auto x = noise<Qel32fc>(len, len);
  std::vector<Qel16fc> halves(len);
  qelsConvert_32f16f(&x[0].re, &halves[0].re, 2 * len, qelRoundNearestEven);
  return halves;
}

// The same with a subnormal half, of either sign, in one part in five.
std::vector<Qel16fc> halfNoiseWithSubnormals(int len) {
  auto halves = halfNoise(len);
  Random random(len);
  for (Qel16fc& z : halves) {
    for (Qel16f* part : {&z.re, &z.im}) {
      const Qel64u bits = random.bits();
      if (bits % 5 == 0) *part = static_cast<Qel16f>((bits >> 8 & 0x83FF) | 1);
    }
  }
  return halves;
}

// Widened exactly, as the test's own modes keep subnormals.
std::vector<Qel32fc> widened(const std::vector<Qel16fc>& halves) {
  std::vector<Qel32fc> x(halves.size());
  qelsConvert_16f32f(&halves[0].re, &x[0].re, static_cast<int>(2 * x.size()));
  return x;
}

TEST(HalfDft, IsTheTransformRoundedOnce) {
  int turn = 0;
  for (const int len : {1, 2, 7, 16, 17, 45, 60, 64, 101, 1000}) {
    const QelScaleFlag flag = kFlags[turn++ % 4];
    const Planned planned(kHalf, len, flag);
    const auto x = halfNoise(len);
    for (const int sign : {kForwardSign, kInverseSign}) {
      const auto transform = sign == kForwardSign ? qelsDFTFwd_CToC_16fc : qelsDFTInv_CToC_16fc;
      const auto y = widened(run(transform, planned, x, len));
      const Spectrum expected = referenceDft(widened(x), sign, scaleOf(flag, sign, len));
      const Real slack = 4e-6 * rmsOf(expected) + 0x1p-25;
      for (int k = 0; k < len; ++k) {
        const Real re = expected[k].real();
        const Real im = expected[k].imag();
        ASSERT_LE(std::abs(y[k].re - re), 0x1p-11 * std::abs(re) + slack) << len << " " << k;
        ASSERT_LE(std::abs(y[k].im - im), 0x1p-11 * std::abs(im) + slack) << len << " " << k;
      }
    }
  }
}

TEST(HalfDft, OverflowsQuietlyAndAlwaysNeedsItsBuffer) {
  constexpr Qel16f kLargest = 0x7BFF;
  constexpr Qel16f kInfinity = 0x7C00;
  const unsigned modes = controlBits();
  const Planned planned(kHalf, 2);
  EXPECT_EQ(controlBits(), modes);
  std::vector<Qel16fc> x(2, {kLargest, 0});
  EXPECT_EQ(run(qelsDFTFwd_CToC_16fc, planned, x, 2)[0].re, kInfinity);
  EXPECT_EQ(qelsDFTInv_CToC_16fc(x.data(), x.data(), planned.as<QelsDFTPlan_C_16fc>(), nullptr),
            qelStatusNullPointer);
}

// A subnormal half is a normal single, so the transform of one, in single precision, is the same
// whether or not denormals are zeros: as a caller finds it who has planned a half-precision FFT.
TEST(HalfDft, WidensSubnormalsExactlyWhereDenormalsAreZeros) {
  const Planned one(kHalf, 1);
  const std::vector<Qel16fc> tiny{{0x0001, 0x83FF}};
  EXPECT_TRUE(sameBits(underModes(kDenormalsAreZero | kFlushToZero,
                                  [&] { return run(qelsDFTFwd_CToC_16fc, one, tiny, 1); }),
                       tiny));
  for (const int len : {2, 7, 16, 45, 64}) {
    const Planned planned(kHalf, len);
    const auto x = halfNoiseWithSubnormals(len);
    for (const auto transform : {qelsDFTFwd_CToC_16fc, qelsDFTInv_CToC_16fc}) {
      for (const unsigned rounding : kEveryRounding) {
        const auto expected = underModes(rounding, [&] { return run(transform, planned, x, len); });
        for (const unsigned denormals : {kDenormalsAreZero, kDenormalsAreZero | kFlushToZero}) {
          const auto y =
              underModes(rounding | denormals, [&] { return run(transform, planned, x, len); });
          EXPECT_TRUE(sameBits(y, expected))
              << "length " << len << ", modes 0x" << std::hex << (rounding | denormals);
        }
      }
    }
  }
}

TEST(HalfDft, DirectSumsMatchTheDefinition) {
  for (const int len : {4, 12, 60, 108, 540}) {
    const auto x = halfNoise(len);
    for (const int sign : {kForwardSign, kInverseSign}) {
      const auto transform =
          sign == kForwardSign ? qelsDFTFwd_Direct_CToC_16fc : qelsDFTInv_Direct_CToC_16fc;
      const Guarded<Qel16fc> src(x, 1), dst(len, 3);
      ASSERT_EQ(transform(src, dst, len), qelStatusOk);
      EXPECT_LE(relativeError(widened(dst.values()), referenceDft(widened(x), sign)), 6e-4) << len;
    }
  }
}

// Bin k, literally, each step rounded in the current mode: for each n the angle
// (n (k 2 pi)) / N in double precision, rounded to single; its sine s and cosine c from the fast
// vector routine; then, forward, re = (c xr + re) + s xi and im = (-(xr s) + im) + c xi, or,
// inverse, re = (c xr + re) - s xi and im = (xr s + im) + c xi.
Qel32fc directBin(const std::vector<Qel32fc>& x, int k, int sign) {
  const int len = static_cast<int>(x.size());
  Qel32fc sum{0, 0};
  for (int n = 0; n < len; ++n) {
    const double turns = fenced(k * 6.283185307179586);
    const float angle = fenced(static_cast<float>(fenced(fenced(n * turns) / len)));
    float s = 0;
    float c = 0;
    ownsVecSinCos_32f_S2(&angle, &s, &c, 1);
    const auto mul = [](float a, float b) { return fenced(fenced(a) * fenced(b)); };
    const auto add = [](float a, float b) { return fenced(fenced(a) + fenced(b)); };
    const auto sub = [](float a, float b) { return fenced(fenced(a) - fenced(b)); };
    const Qel32fc z = x[n];
    if (sign == kForwardSign) {
      sum = {add(add(mul(c, z.re), sum.re), mul(s, z.im)),
             add(add(fenced(-mul(z.re, s)), sum.im), mul(c, z.im))};
    } else {
      sum = {sub(add(mul(c, z.re), sum.re), mul(s, z.im)),
             add(add(mul(z.re, s), sum.im), mul(c, z.im))};
    }
  }
  return sum;
}

// Subnormal halves among them widen exactly where denormals are zeros too.
TEST(HalfDft, DirectSumsFollowTheirStepsInEveryMode) {
  std::vector<unsigned> everyMode;
  for (const unsigned rounding : kEveryRounding) {
    for (const unsigned denormals : {0U, kDenormalsAreZero, kDenormalsAreZero | kFlushToZero}) {
      if (heldInThisBuild(rounding | denormals)) everyMode.push_back(rounding | denormals);
    }
  }
  for (const unsigned rounding : everyMode) {
    for (const int len : {4, 12, 60, 540}) {
      const auto x = halfNoiseWithSubnormals(len);
      for (const int sign : {kForwardSign, kInverseSign}) {
        const auto transform =
            sign == kForwardSign ? qelsDFTFwd_Direct_CToC_16fc : qelsDFTInv_Direct_CToC_16fc;
        const Guarded<Qel16fc> src(x, 1), dst(len, 3);
        underModes(rounding, [&] { return transform(src, dst, len); });
        const auto exactly = widened(x);
        const auto sums = inRounding(rounding, [&] {
          std::vector<Qel32fc> bins(len);
          for (int k = 0; k < len; ++k) bins[k] = directBin(exactly, k, sign);
          return bins;
        });
        std::vector<Qel16fc> expected(len);
        qelsConvert_32f16f(&sums[0].re, &expected[0].re, 2 * len, qelRoundNearestEven);
        EXPECT_TRUE(sameBits(dst.values(), expected))
            << "length " << len << ", sign " << sign << ", modes 0x" << std::hex << rounding;
      }
    }
  }
}

TEST(HalfDft, DirectSumsTakeOnlyTheirListedLengths) {
  const Guarded<Qel16fc> data(8);
  for (const auto transform : {qelsDFTFwd_Direct_CToC_16fc, qelsDFTInv_Direct_CToC_16fc}) {
    EXPECT_EQ(transform(nullptr, data, 5), qelStatusNullPointer);
    EXPECT_EQ(transform(data, nullptr, 5), qelStatusNullPointer);
    for (const int len : {-4, 0, 2, 5, 20, 3456, 8192}) {
      EXPECT_EQ(transform(data, data, len), qelStatusBadLength) << len;
    }
  }
  EXPECT_TRUE(data.untouched());
}

}  // namespace
}  // namespace qels::test
