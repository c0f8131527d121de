// Which NaN the adaptive filter's first output keeps when its window and taps are all NaNs: a
// short filter's running sum starts with the oldest sample's product, and from eight taps on the
// partial sums take the later product of each pair first, so X[4]'s comes out, or X[7]'s where the
// window starts 4 bytes past a 16-byte boundary and the block sums go one partial sum further up;
// X[i] w[i] keeps the sample's.
#include "support/nans.hpp"

namespace qels::test {
namespace {

TEST(NaNOrder, AdaptiveFilterKeepsItsFirstProductsNaN) {
  if (!keepsFirstNaN()) GTEST_SKIP() << kNoNaNOrder;
  for (const int tapsLen : {1, 3, 7, 8, 13, 16, 24}) {
    // The delay region starts on a 16-byte boundary, and the first window at element index + 1.
    for (int index = 0; index < std::min(tapsLen, 4); ++index) {
      int size = 0;
      ASSERT_EQ(qelsFIRLMSGetStateSize_32f(tapsLen, 0, &size), qelStatusOk);
      const Guarded<Qel8u> memory(size);
      const auto taps = taggedNaNs<Qel32f>(41, tapsLen);
      const auto delay = taggedNaNs<Qel32f>(42, tapsLen);
      const auto x = taggedNaNs<Qel32f>(43, 1);
      QelsFIRLMSState_32f* state = nullptr;
      ASSERT_EQ(qelsFIRLMSInit_32f(&state, taps.data(), tapsLen, delay.data(), index, memory),
                qelStatusOk);
      Qel32f y = 0;
      const Qel32f ref = 0;
      ASSERT_EQ(qelsFIRLMS_32f(x.data(), &ref, &y, 1, 0.5F, state), qelStatusOk);
      // The window X of the first output is x[-(L - 1)] ... x[0], and x[-L + j] is
      // delay[(index + j) mod L].
      const auto windowAt = [&](int i) {
        return i == tapsLen - 1 ? x[0] : delay[(index + i + 1) % tapsLen];
      };
      const bool movedUp = index == 0;
      const Qel32f expected = quieted(windowAt(tapsLen < 8 ? 0 : movedUp ? 7 : 4));
      EXPECT_TRUE(haveSameBits(y, expected)) << tapsLen << " taps, index " << index;
    }
  }
}

// Every update is w[i] + X[i] e with the tap first, the last of a call too: taps that are NaNs keep
// their own, whatever the window and the error hold.
TEST(NaNOrder, AdaptiveFilterUpdatesKeepTheTapsNaN) {
  if (!keepsFirstNaN()) GTEST_SKIP() << kNoNaNOrder;
  for (const int tapsLen : {1, 3, 4, 7, 8, 13, 21, 40}) {
    for (const int len : {1, 2, 5}) {
      int size = 0;
      ASSERT_EQ(qelsFIRLMSGetStateSize_32f(tapsLen, 0, &size), qelStatusOk);
      const Guarded<Qel8u> memory(size, 3);
      const auto taps = taggedNaNs<Qel32f>(44, tapsLen);
      QelsFIRLMSState_32f* state = nullptr;
      ASSERT_EQ(qelsFIRLMSInit_32f(&state, taps.data(), tapsLen,
                                   taggedNaNs<Qel32f>(45, tapsLen).data(), 0, memory),
                qelStatusOk);
      const Guarded<Qel32f> x(taggedNaNs<Qel32f>(46, len), 1), ref{std::vector<Qel32f>(len)},
          y(len);
      ASSERT_EQ(qelsFIRLMS_32f(x, ref, y, len, 0.5F, state), qelStatusOk);
      const Guarded<Qel32f> updated(tapsLen);
      ASSERT_EQ(qelsFIRLMSGetTaps_32f(state, updated), qelStatusOk);
      EXPECT_TRUE(sameBits(updated.values(), taps)) << tapsLen << " taps, length " << len;
    }
  }
}

}  // namespace
}  // namespace qels::test
