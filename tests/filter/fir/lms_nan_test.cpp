// Which NaN the adaptive filter's first output keeps when its window and taps are all NaNs: a
// short filter's running sum starts with the oldest sample's product, and from eight taps on the
// partial sums take the later product of each pair first, so X[4]'s comes out; X[i] w[i] keeps
// the sample's.
#include "support/nans.hpp"

namespace qels::test {
namespace {

TEST(NaNOrder, AdaptiveFilterKeepsItsFirstProductsNaN) {
  if (!keepsFirstNaN()) GTEST_SKIP() << kNoNaNOrder;
  for (const int tapsLen : {1, 3, 7, 8}) {
    int size = 0;
    ASSERT_EQ(qelsFIRLMSGetStateSize_32f(tapsLen, 0, &size), qelStatusOk);
    const Guarded<Qel8u> memory(size);
    const auto taps = taggedNaNs<Qel32f>(41, tapsLen);
    const auto delay = taggedNaNs<Qel32f>(42, tapsLen);
    const auto x = taggedNaNs<Qel32f>(43, 1);
    QelsFIRLMSState_32f* state = nullptr;
    ASSERT_EQ(qelsFIRLMSInit_32f(&state, taps.data(), tapsLen, delay.data(), 0, memory),
              qelStatusOk);
    Qel32f y = 0;
    const Qel32f ref = 0;
    ASSERT_EQ(qelsFIRLMS_32f(x.data(), &ref, &y, 1, 0.5F, state), qelStatusOk);
    // The window X of the first output is x[-(L - 1)] ... x[0], and x[-L + j] = delay[j].
    const auto windowAt = [&](int i) { return i == tapsLen - 1 ? x[0] : delay[i + 1]; };
    const Qel32f expected = quieted(windowAt(tapsLen < 8 ? 0 : 4));
    EXPECT_TRUE(haveSameBits(y, expected)) << tapsLen << " taps";
  }
}

}  // namespace
}  // namespace qels::test
