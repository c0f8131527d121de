/*
 * Tests the half-precision complex transform, which widens its input, runs a single-precision
 * transform and rounds the result back to halves. Accuracy is judged against an exact decoding of
 * the halves and a reference sum. The other tests pin down the sizes, the order of the argument
 * checks and what a failed Init leaves behind. Because Init switches the processor's
 * floating-point modes and leaves them so, the fixture restores them after every test, and tests
 * that look at the modes first set them back themselves.
 */
#include "plans.hpp"
#include "support/modes.hpp"

namespace qels::test {
namespace {

using Plan = QelsFFTPlan_C_16fc;

constexpr auto kBadFlag = static_cast<QelScaleFlag>(0);
// The largest finite half is 2047 * 2^5 = 65504, and the next pattern up is infinity.
constexpr Qel16f kLargestHalf = 0x7BFF;
constexpr Qel16f kInfiniteHalf = 0x7C00;

// Init changes the modes for good.
class HalfFft : public testing::Test {
  // Without this, flush-to-zero would stay on for whichever test the process runs next.
  void TearDown() override { _mm_setcsr(kDefaultModes); }
};

// Decodes by the bit fields: 0x3C00 has exponent 15 and gives 1024 * 2^-10 = 1. Subnormals lack
// the implicit 1024 and share the scale of exponent 1, so 0x0001 is 2^-24. Exponent 31 gets no
// special treatment, so the argument must be finite.
Real valueOf(Qel16f half) {
  const int exponent = half >> 10 & 31;
  const Real magnitude =
      std::ldexp(Real((half & 1023) + (exponent != 0) * 1024), std::max(exponent, 1) - 25);
  return half >> 15 != 0 ? -magnitude : magnitude;
}

Spectrum valuesOf(const std::vector<Qel16fc>& halves) {
  Spectrum values;
  for (const Qel16fc z : halves) values.emplace_back(valueOf(z.re), valueOf(z.im));
  return values;
}

// Of either sign, with the bits of `magnitudes` chosen at random.
std::vector<Qel16fc> randomHalves(int len, Qel16f magnitudes) {
  Random random(len);
  // The mask lets only the sign and the chosen bits through. 0x3FFF keeps the exponent at 15 or
  // less, hence values below 2, and 0x03FF leaves subnormals and zeros.
  return generateParts<Qel16fc>(len, [&](Qel16f) { return random.bits() & (0x8000 | magnitudes); });
}

// The second set of magnitudes is all subnormal, and the modes that Init sets must not lose them.
TEST_F(HalfFft, RoundsTheSinglePrecisionResultToNearest) {
  for (const int order : {0, 3, 5, 6, 11}) {
    const int len = 1 << order;
    const Planned<Plan> fft(order, qelScaleSqrt);
    for (const Qel16f magnitudes : {0x3FFF, 0x03FF}) {
      const auto x = randomHalves(len, magnitudes);
      for (const int sign : {kForwardSign, kInverseSign}) {
        const auto transform = sign == kForwardSign ? qelsFFTFwd_CToC_16fc : qelsFFTInv_CToC_16fc;
        const Spectrum expected = referenceDft(valuesOf(x), sign, 1 / std::sqrt(Real(len)));
        // The single-precision transform has an error of its own before the rounding to half, so a
        // result may miss the nearest half by this much.
        const Real slack = 1e-6 * peak(expected);
        const auto isNearest = [&](Qel16f half, Real value) {
          // The distance between neighbouring halves at this exponent: for 0x3C00 it is 2^(15 -
          // 25) = 2^-10. Subnormals use the step of exponent 1.
          const Real step = std::ldexp(Real{1}, std::max(half >> 10 & 31, 1) - 25);
          return std::abs(valueOf(half) - value) <= step / 2 + slack;
        };
        const auto y = fft.run(transform, x, len, 1);
        for (int k = 0; k < len; ++k) {
          ASSERT_TRUE(isNearest(y[k].re, expected[k].real()) &&
                      isNearest(y[k].im, expected[k].imag()))
              << "order " << order << ", bin " << k;
        }
        // With one array as source and destination, the result must have the same bits as the run
        // apart.
        const Guarded<Qel16fc> data(x);
        EXPECT_EQ(transform(data, data, fft.plan(), fft.work()), qelStatusOk);
        EXPECT_TRUE(sameBits(data.values(), y));
      }
    }
  }
}

TEST_F(HalfFft, OverflowsToInfinityWithoutAWarning) {
  // Bin 0 is the plain sum, 65504 + 65504 = 131008, well beyond the largest half.
  const std::vector<Qel16fc> x(2, {kLargestHalf, 0});
  EXPECT_EQ(Planned<Plan>(1).run(qelsFFTFwd_CToC_16fc, x, 2)[0].re, kInfiniteHalf);
}

TEST_F(HalfFft, AddsItsOwnRoomToTheSizesAndRefusesWhatWouldWrap) {
  for (const int order : {0, 11, 27}) {
    const Sizes inner = sizesOf<QelsFFTPlan_C_32fc>(order);
    // The work buffer grows by 8 bytes a point, room for the points in single precision. At order
    // 28, 8 << 28 would be 2^31 and no longer fit an int, so 27 is the highest order.
    EXPECT_EQ(sizesOf<Plan>(order),
              (Sizes{inner.plan + 24, inner.init, inner.work + (8 << order)}));
  }
  const Guarded<int> out(3);
  // Four bytes are far less than a plan, so each call below must be refused before it needs more
  // of the block.
  const Guarded<Qel8u> block(sizeof(Qel32u));
  Plan* plan = nullptr;
  // Orders up to 30 pass to the flag's check, and are refused after it.
  const struct {
    int order;
    QelScaleFlag flag;
    QelStatusCode status;
  } kRefusals[] = {{-1, kBadFlag, qelStatusBadOrder},
                   {31, kBadFlag, qelStatusBadOrder},
                   {28, kBadFlag, qelStatusBadScaleFlag},
                   {29, kBadFlag, qelStatusBadScaleFlag},
                   {30, kBadFlag, qelStatusBadScaleFlag}};
  for (const auto& refusal : kRefusals) {
    SCOPED_TRACE(refusal.order);
    EXPECT_EQ(
        qelsFFTGetSize_C_16fc(refusal.order, refusal.flag, qelPreferDefault, out, out + 1, out + 2),
        refusal.status);
    EXPECT_EQ(
        qelsFFTInit_C_16fc(&plan, refusal.order, refusal.flag, qelPreferDefault, block, block),
        refusal.status);
    // These refusals come before the modes are touched.
    EXPECT_EQ(controlBits(), kDefaultModes);
  }
  // A null pointer outranks a bad order here. In the GetSize functions of the other plans, an
  // order of 31 is reported first.
  EXPECT_EQ(qelsFFTGetSize_C_16fc(31, kBadFlag, qelPreferDefault, out, out, nullptr),
            qelStatusNullPointer);
  EXPECT_EQ(qelsFFTGetSize_C_16fc(3, kBadFlag, qelPreferDefault, out, out, out),
            qelStatusBadScaleFlag);
  EXPECT_EQ(qelsFFTInit_C_16fc(&plan, 31, kBadFlag, qelPreferDefault, nullptr, block),
            qelStatusNullPointer);
  EXPECT_EQ(qelsFFTInit_C_16fc(&plan, 3, kBadFlag, qelPreferDefault, block, block),
            qelStatusBadScaleFlag);
  EXPECT_TRUE(out.untouched() && block.untouched());
  // The record is checked before the arrays, so the null pointers beside it go unreported.
  EXPECT_EQ(qelsFFTFwd_CToC_16fc(nullptr, nullptr, block.as<Plan>(), nullptr),
            qelStatusWrongRecord);
  EXPECT_EQ(controlBits(), kDefaultModes);
  // The modes go on once the order is within 30 and the flag is good, as the orders beyond 27 are
  // refused.
  for (const int order : {28, 29, 30}) {
    // The previous round left the modes on, which would make the check below pass by itself.
    _mm_setcsr(kDefaultModes);
    EXPECT_EQ(qelsFFTGetSize_C_16fc(order, qelScaleFwd, qelPreferDefault, out, out + 1, out + 2),
              qelStatusBadOrder);
    EXPECT_EQ(qelsFFTInit_C_16fc(&plan, order, qelScaleFwd, qelPreferDefault, block, block),
              qelStatusBadOrder);
    EXPECT_EQ(controlBits(), kDefaultModes | kFlushToZero | kDenormalsAreZero);
  }
  EXPECT_TRUE(out.untouched() && block.untouched());
  EXPECT_EQ(plan, nullptr);
}

// A large plan given again to an Init whose inner Init fails: a stale run would widen a million
// points into a buffer sized for far fewer.
TEST_F(HalfFft, RefusesARecordWhoseLastInitFailed) {
  constexpr int kOrder = 20;
  const Planned<Plan> fft(kOrder);
  Plan* plan = nullptr;
  // Order 11 needs an initialisation buffer, so the null one makes the inner Init fail after the
  // outer checks have passed.
  EXPECT_EQ(qelsFFTInit_C_16fc(&plan, 11, qelScaleInv, qelPreferDefault, fft.block(), nullptr),
            qelStatusNullPointer);
  EXPECT_EQ(plan, nullptr);
  const Guarded<Qel16fc> src(1 << kOrder), dst(1 << kOrder);
  for (const auto transform : {qelsFFTFwd_CToC_16fc, qelsFFTInv_CToC_16fc}) {
    EXPECT_EQ(transform(src, dst, fft.plan(), fft.work()), qelStatusWrongRecord);
  }
  EXPECT_TRUE(dst.untouched() && fft.workUntouched());
}

// An order or a flag refused before the first write leaves every byte of the plan, which gives
// what it gave before.
TEST_F(HalfFft, KeepsThePlanThatARefusedInitFound) {
  const Planned<Plan> fft(5, qelScaleInv);
  const auto x = randomHalves(32, 0x3BFF);
  // A snapshot of the whole block, so that even a changed byte which no run reads would show.
  const auto bytes = fft.blockBytes();
  const auto spectrum = fft.run(qelsFFTFwd_CToC_16fc, x, 32);
  const struct {
    int order;
    QelScaleFlag flag;
    QelStatusCode status;
  } kRefusals[] = {{5, kBadFlag, qelStatusBadScaleFlag},
                   {28, qelScaleInv, qelStatusBadOrder},
                   {-1, qelScaleInv, qelStatusBadOrder}};
  for (const auto& refusal : kRefusals) {
    // A new null pointer each time shows that a refused Init does not hand out the plan it found.
    Plan* plan = nullptr;
    const Guarded<Qel8u> init(64);
    EXPECT_EQ(
        qelsFFTInit_C_16fc(&plan, refusal.order, refusal.flag, qelPreferDefault, fft.block(), init),
        refusal.status);
    EXPECT_EQ(plan, nullptr);
    EXPECT_EQ(fft.blockBytes(), bytes) << refusal.status;
    EXPECT_TRUE(sameBits(fft.run(qelsFFTFwd_CToC_16fc, x, 32), spectrum));
  }
}

TEST_F(HalfFft, ChecksItsArgumentsAndSurvivesAFailedInit) {
  const Planned<Plan> fft(11);
  const Planned<Plan> shortest(0);
  const Planned<QelsFFTPlan_C_32fc> single(0);
  // This plan begins at the first byte of its block, whereas the plans of the other types are
  // placed at an aligned address further in.
  EXPECT_EQ(reinterpret_cast<const Qel8u*>(fft.plan()), fft.block());
  const Guarded<Qel16fc> data(2048);
  EXPECT_EQ(qelsFFTFwd_CToC_16fc(data, data, nullptr, fft.work()), qelStatusNullPointer);
  // The single-precision plan comes from a related family and has the same order, so only its
  // record can give it away. That is found before the null source.
  EXPECT_EQ(
      qelsFFTFwd_CToC_16fc(nullptr, data, reinterpret_cast<const Plan*>(single.plan()), nullptr),
      qelStatusWrongRecord);
  EXPECT_EQ(qelsFFTFwd_CToC_32fc(nullptr, nullptr,
                                 reinterpret_cast<const QelsFFTPlan_C_32fc*>(fft.plan()), nullptr),
            qelStatusWrongRecord);
  EXPECT_EQ(qelsFFTInv_CToC_16fc(data, nullptr, fft.plan(), fft.work()), qelStatusNullPointer);
  // Even one point needs work space for its widened copy, although the inner transform of order 0
  // needs none.
  EXPECT_EQ(qelsFFTInv_CToC_16fc(data, data, shortest.plan(), nullptr), qelStatusNullPointer);

  _mm_setcsr(kDefaultModes);
  Plan* plan = nullptr;
  EXPECT_EQ(qelsFFTInit_C_16fc(&plan, 11, qelScaleNone, qelPreferDefault, fft.block(), nullptr),
            qelStatusNullPointer);
  EXPECT_EQ(plan, nullptr);
  // The modes are already on when the inner Init fails, and the failure does not undo them.
  EXPECT_EQ(controlBits(), kDefaultModes | kFlushToZero | kDenormalsAreZero);
  const Guarded<Qel16fc> src(randomHalves(2048, 0x3FFF));
  EXPECT_EQ(qelsFFTFwd_CToC_16fc(src, data, fft.plan(), fft.work()), qelStatusWrongRecord);
  EXPECT_TRUE(data.untouched());
}

}  // namespace
}  // namespace qels::test
