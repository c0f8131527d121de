// The deviation from one pass, sqrt((n S2 - S1^2) / (n (n - 1))), cancels where the mean is large
// against the deviation. To first order the sums' errors give it a relative error of at most
// 3 n u (1 + (mean / deviation)^2), u = 2^-53 for sums in double precision; in practice about
// u (mean / deviation)^2.
#include "support/guarded.hpp"
#include "support/values.hpp"

#include <gtest/gtest.h>

namespace qels::test {
namespace {

struct Moments {
  Real mean, deviation;
};

Moments twoPass(const std::vector<double>& x) {
  const int n = static_cast<int>(x.size());
  Real mean = 0, squares = 0;
  for (const double v : x) mean += v;
  mean /= n;
  for (const double v : x) squares += (v - mean) * (v - mean);
  return {mean, std::sqrt(squares / (n - 1))};
}

// The relative errors of both 64-bit forms, the array `offset` bytes behind a 64-byte boundary.
Real errorOf(const std::vector<double>& x, int offset) {
  const int n = static_cast<int>(x.size());
  const Real exact = twoPass(x).deviation;
  const Guarded<double> src(x, offset);
  double deviation = 0, mean = 0, both = 0;
  EXPECT_EQ(qelsStdDev_64f(src, n, &deviation), qelStatusOk);
  EXPECT_EQ(qelsMeanStdDev_64f(src, n, &mean, &both), qelStatusOk);
  EXPECT_EQ(both, deviation);
  return (deviation - exact) / exact;
}

// Nine values near 1e8 and nine near 1, each with the deviation sqrt(7.5) of 1 ... 9 (scaled).
TEST(StdDev, LosesTheDeviationOfOffsetDataAsTheRatioSquaredSays) {
  std::vector<double> big, little;
  for (int k = 1; k <= 9; ++k) big.push_back(99999990.0 + k);
  for (const double v : {0.99999991, 0.99999992, 0.99999993, 0.99999994, 0.99999995, 0.99999996,
                         0.99999997, 0.99999998, 0.99999999})
    little.push_back(v);
  for (const auto* x : {&big, &little}) {
    const Moments m = twoPass(*x);
    EXPECT_NEAR(m.deviation / x->front(), std::sqrt(7.5L) / (x == &big ? 99999991 : 0.99999991e8),
                1e-9);
    const Real ratio = m.mean / m.deviation;
    EXPECT_NEAR(0x1p-53 * ratio * ratio, 0.148, 0.001);
    const Real bound = 3 * 9 * 0x1p-53 * (1 + ratio * ratio);  // 4.0: nothing is promised
    for (const int offset : {0, 8}) EXPECT_LT(std::abs(errorOf(*x, offset)), bound);
  }
  EXPECT_NEAR(errorOf(big, 0), -0.0263, 0.0001);
  EXPECT_NEAR(errorOf(big, 8), -0.0263, 0.0001);
  EXPECT_NEAR(errorOf(little, 0), 0.0260, 0.0001);
  EXPECT_NEAR(errorOf(little, 8), -0.487, 0.001);

  // With the mean taken out first the differences are exact, and so nearly is their deviation.
  for (auto x : {big, little}) {
    const Real exact = twoPass(x).deviation;
    const Guarded<double> src(x, 8);
    double mean = 0, deviation = 0;
    ASSERT_EQ(qelsMean_64f(src, 9, &mean), qelStatusOk);
    ASSERT_EQ(qelsSubC_64f_I(mean, src, 9), qelStatusOk);
    ASSERT_EQ(qelsStdDev_64f(src, 9, &deviation), qelStatusOk);
    EXPECT_LT(std::abs(deviation - exact) / exact, 1e-15L);
  }
}

TEST(StdDev, KeepsWithinTheFirstOrderBoundOfItsSums) {
  Random random(11);
  for (const int n : {2, 3, 9, 100, 1000}) {
    for (int trial = 0; trial < 400; ++trial) {
      const double mean =
          std::ldexp(random.uniform(1, 2), static_cast<int>(random.bits() % 60) - 30);
      const double spread = mean / std::ldexp(random.uniform(1, 2), 3 + trial % 20);
      std::vector<double> x(n);
      std::vector<float> singles(n);
      for (int i = 0; i < n; ++i) {
        x[i] = mean + spread * random.uniform(-1, 1);
        singles[i] = static_cast<float>(x[i]);
      }
      const Moments m = twoPass(x);
      if (m.deviation == 0) continue;
      const Real ratio2 = (m.mean / m.deviation) * (m.mean / m.deviation);
      const Real bound = 3 * n * 0x1p-53 * (1 + ratio2);
      ASSERT_LT(std::abs(errorOf(x, trial % 2 * 8)), bound) << n << ", trial " << trial;

      // Single precision sums its values in double precision, and rounds the result; under
      // qelPreferSpeed it sums blocks in single precision.
      std::vector<double> widened(singles.begin(), singles.end());
      const Moments s = twoPass(widened);
      if (s.deviation == 0) continue;
      const Real singleRatio2 = (s.mean / s.deviation) * (s.mean / s.deviation);
      const Guarded<float> src(singles, trial % 4 * 4);
      float accurate = 0, fast = 0;
      ASSERT_EQ(qelsStdDev_32f(src, n, &accurate, qelPreferDefault), qelStatusOk);
      ASSERT_EQ(qelsStdDev_32f(src, n, &fast, qelPreferSpeed), qelStatusOk);
      EXPECT_LT(std::abs(accurate - s.deviation) / s.deviation,
                3 * n * 0x1p-53 * (1 + singleRatio2) + 0x1p-24);
      if (3 * n * 0x1p-24 * (1 + singleRatio2) < 0.5) {
        EXPECT_LT(std::abs(fast - s.deviation) / s.deviation, 3 * n * 0x1p-24 * (1 + singleRatio2));
      }
    }
  }
}

}  // namespace
}  // namespace qels::test
