/*
 * Checks the qelsHilbert functions of both precisions through one set of templates, each precision
 * being a table of its exports and the kinds of its inner plans. A caller asks getSize for the
 * bytes of the plan and the buffer, has init fill the plan, then passes that plan to transform.
 * The results are compared with an analytic signal built from the reference DFT. The remaining
 * tests cover the order of the argument checks, what a refused init does to an existing plan, and
 * a plan of the wrong precision.
 */
#include "transform/dft/plans.hpp"

namespace qels::test {
namespace {

// The exports of one precision, and the kinds of its two inner plans.
template <class T, class C, class Plan>
struct Hilbert {
  QelStatusCode (*getSize)(int, QelAccuracyHint, int*, int*);
  QelStatusCode (*init)(int, QelAccuracyHint, Plan*, Qel8u*);
  QelStatusCode (*transform)(const T*, C*, const Plan*, Qel8u*);
  Kind complex, real;
};

constexpr Hilbert<Qel32f, Qel32fc, QelsHilbertPlan_32f32fc> kSingle{
    qelsHilbertGetSize_32f32fc, qelsHilbertInit_32f32fc, qelsHilbert_32f32fc, kInterleaved32,
    kReal32};
constexpr Hilbert<Qel64f, Qel64fc, QelsHilbertPlan_64f64fc> kDouble{
    qelsHilbertGetSize_64f64fc, qelsHilbertInit_64f64fc, qelsHilbert_64f64fc, kInterleaved64,
    kReal64};

template <class T>
Spectrum analyticSignal(const std::vector<T>& x) {
  const std::size_t len = x.size();
  Spectrum bins = referenceDft(x, kForwardSign);
  // Bin 0 stays as it is, the bins below half the length are doubled, and those above are cleared.
  // The middle bin exists only for even lengths and is kept once: the factors are 1, 2, 1, 0 for
  // length 4 and 1, 2, 2, 0, 0 for length 5.
  for (std::size_t k = 1; k < len; ++k) bins[k] *= 2 * k < len ? 2 : 2 * k == len ? 1 : 0;
  return referenceDft(bins, kInverseSign, Real{1} / len);
}

template <class T, class C, class Plan>
void expectTransform(const Hilbert<T, C, Plan>& hilbert) {
  for (const int len : lengthsUpTo(20, {45, 64, 101, 202, 1000, 2048})) {
    SCOPED_TRACE(testing::Message() << "length " << len);
    int planSize = 0;
    int bufferSize = 0;
    ASSERT_EQ(hilbert.getSize(len, qelPreferDefault, &planSize, &bufferSize), qelStatusOk);
    const Sizes complex = hilbert.complex.sizesOf(len);
    const Sizes real = hilbert.real.sizesOf(len);
    // Both inner plans are stored, so their sizes add up, while the buffer only has to hold the
    // largest single need of either plan's init or work.
    EXPECT_EQ(planSize, complex.plan + real.plan + 48);
    EXPECT_EQ(bufferSize, std::max({complex.init, complex.work, real.init, real.work}) + 16);

    const Block plan(planSize);
    // This buffer is gone once the statement ends and the transform gets another, so a plan must
    // not depend on anything left in the buffer of its init.
    ASSERT_EQ(hilbert.init(len, qelPreferDefault, plan.as<Plan>(), Block(bufferSize).data()),
              qelStatusOk);
    const auto x = noise<T>(len, len);
    const Guarded<C> dst(len, 5);
    ASSERT_EQ(hilbert.transform(Guarded<T>(x, 3), dst, plan.as<Plan>(), Block(bufferSize).data()),
              qelStatusOk);
    expectClose(dst.values(), analyticSignal(x), kEpsilon<T>, 12);
  }
}

TEST(Hilbert, GivesTheAnalyticSignal) {
  expectTransform(kSingle);
  expectTransform(kDouble);
}

// `tooLong` are lengths that each DFT takes, but whose two plans together would wrap the size.
template <class T, class C, class Plan>
void expectChecks(const Hilbert<T, C, Plan>& hilbert, std::initializer_list<int> tooLong) {
  // The -1 shows whether a refused getSize writes the plan size.
  int planSize = -1;
  int bufferSize = -1;
  // The length is bad here as well, so these calls also show that null pointers are reported
  // first.
  EXPECT_EQ(hilbert.getSize(0, {}, nullptr, &bufferSize), qelStatusNullPointer);
  EXPECT_EQ(hilbert.getSize(0, {}, &planSize, nullptr), qelStatusNullPointer);
  EXPECT_EQ(hilbert.getSize(0, {}, &planSize, &bufferSize), qelStatusBadLength);
  EXPECT_EQ(hilbert.getSize(1 << 30, {}, &planSize, &bufferSize), qelStatusBadOrder);
  EXPECT_EQ(planSize, -1);

  hilbert.getSize(2, {}, &planSize, &bufferSize);
  const Block block(planSize), buffer(bufferSize);
  Plan* const plan = block.as<Plan>();
  EXPECT_EQ(hilbert.init(0, {}, nullptr, buffer.data()), qelStatusNullPointer);
  EXPECT_EQ(hilbert.init(0, {}, plan, nullptr), qelStatusNullPointer);
  EXPECT_EQ(hilbert.init(0, {}, plan, buffer.data()), qelStatusBadLength);

  // A fresh Block of the same size shows what the bytes were before the refused calls.
  EXPECT_TRUE(block.bytes() == Block(planSize).bytes());

  // A length below 1 leaves a plan as it was; one that the inner plans refuse leaves none.
  const Guarded<T> src(2);
  const Guarded<C> dst(2);
  EXPECT_EQ(hilbert.init(2, {}, plan, buffer.data()), qelStatusOk);
  // The bytes and the output of a good plan are kept, to show below that a refused length changes
  // neither.
  const auto bytes = block.bytes();
  const Guarded<C> kept(2);
  EXPECT_EQ(hilbert.transform(src, kept, plan, buffer.data()), qelStatusOk);
  for (const int len : {0, -1}) {
    EXPECT_EQ(hilbert.init(len, {}, plan, buffer.data()), qelStatusBadLength);
    EXPECT_TRUE(block.bytes() == bytes);
    const Guarded<C> again(2);
    EXPECT_EQ(hilbert.transform(src, again, plan, buffer.data()), qelStatusOk);
    EXPECT_TRUE(sameBits(again.values(), kept.values()));
  }
  for (const int len : tooLong) {
    // Each inner kind accepts the length by itself, so the refusal that follows can only come from
    // putting the two together.
    EXPECT_GT(hilbert.complex.sizesOf(len).plan, 0);
    EXPECT_GT(hilbert.real.sizesOf(len).plan, 0);
    EXPECT_EQ(hilbert.getSize(len, {}, &planSize, &bufferSize), qelStatusBadLength);
    // A valid plan is put back first, so that the wrong record reported by the transform is the
    // work of the refused init and not of an earlier round.
    EXPECT_EQ(hilbert.init(2, {}, plan, buffer.data()), qelStatusOk);
    EXPECT_EQ(hilbert.init(len, {}, plan, buffer.data()), qelStatusBadLength);
    EXPECT_EQ(hilbert.transform(src, dst, plan, buffer.data()), qelStatusWrongRecord);
  }
  // The last init above failed, so the plan is still invalid here: a null argument is reported
  // before the record is looked at.
  EXPECT_EQ(hilbert.transform(nullptr, dst, plan, buffer.data()), qelStatusNullPointer);
  EXPECT_EQ(hilbert.transform(src, nullptr, plan, buffer.data()), qelStatusNullPointer);
  EXPECT_EQ(hilbert.transform(src, dst, nullptr, buffer.data()), qelStatusNullPointer);
  EXPECT_EQ(hilbert.transform(src, dst, plan, nullptr), qelStatusNullPointer);
  // dst was passed only to calls that are refused, none of which may write to it.
  EXPECT_TRUE(dst.untouched());
}

TEST(Hilbert, ChecksItsArgumentsAndRefusesSizesThatWouldWrap) {
  expectChecks(kSingle, {33554393, 129140163});
  expectChecks(kDouble, {16777213});
}

TEST(Hilbert, RefusesThePlanOfTheOtherPrecision) {
  const Block plan(2048), buffer(16);
  ASSERT_EQ(qelsHilbertInit_64f64fc(1, {}, plan.as<QelsHilbertPlan_64f64fc>(), buffer.data()),
            qelStatusOk);
  // The cast gives the plan the type that this function expects, so the mismatch can be told only
  // from what the other init stored in it.
  EXPECT_EQ(qelsHilbert_32f32fc(Guarded<Qel32f>(1), Guarded<Qel32fc>(1),
                                plan.as<QelsHilbertPlan_32f32fc>(), buffer.data()),
            qelStatusWrongRecord);
}

}  // namespace
}  // namespace qels::test
