// The real inverse's merge step keeps the first operand's NaN in each of its sums: with NaNs in the
// real parts of X[k] and X[n - k] alone, every bin it builds holds X[k]'s, and every sample of the
// inverse holds that payload (its sign may turn in the exact negations of the complex inverse).
#include "support/nans.hpp"
#include "transform/fft/plans.hpp"

namespace qels::test {
namespace {

template <class T, class Plan>
void expectFrontNaNKept(QelStatusCode (*inverse)(const T*, T*, const Plan*, Qel8u*), int first,
                        int last) {
  for (int order = first; order <= last; ++order) {
    const Planned<Plan> planned(order);
    const int len = 1 << order;
    const int n = len / 2;
    const int step = std::max(1, n / 64);
    for (int k = 0; k < n / 2; k += step) {
      // k = 0 stands for X[0] and X[N/2], whose sum and difference make the first bin.
      std::vector<T> spectrum(len + 2, T{0});
      spectrum[2 * k] = nanOf<T>(false, true, 0x111);
      spectrum[k == 0 ? len : 2 * (n - k)] = nanOf<T>(true, true, 0x222);
      auto x = planned.run(inverse, spectrum, len);
      for (T& value : x) value = std::abs(value);
      ASSERT_TRUE(sameBits(x, std::vector<T>(len, nanOf<T>(false, true, 0x111))))
          << "order " << order << ", k = " << k;
    }
  }
}

TEST(RealFft, InverseMergeKeepsTheFrontBinsNaN) {
  if (!keepsFirstNaN()) GTEST_SKIP() << kNoNaNOrder;
  expectFrontNaNKept(qelsFFTInv_CCSToR_32f, 5, 18);
  expectFrontNaNKept(qelsFFTInv_CCSToR_64f, 6, 17);
}

}  // namespace
}  // namespace qels::test
