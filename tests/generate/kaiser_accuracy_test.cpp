// The 64-bit Kaiser window against the series of I0 in long double.
#include "support/guarded.hpp"
#include "support/values.hpp"

#include <gtest/gtest.h>

namespace qels::test {
namespace {

Real besselI0(Real x) {
  Real term = 1, sum = 1;
  for (int k = 1; term > sum * 1e-22L; ++k) {
    term *= x * x / 4 / (Real(k) * k);
    sum += term;
  }
  return sum;
}

// Its I0 is a pair of polynomials: each weight, a quotient of two, is good to 6e-6.
TEST(Kaiser, DoublePrecisionWeightsAreGoodToSixMillionths) {
  double worst = 0;
  for (double beta = 0.05; beta < 308; beta *= 1.03) {
    for (const int len : {2, 3, 5, 17, 4097}) {
      const double alpha = (len % 2 == 0 ? 2 : -2) * beta / (len - 1);
      const Guarded<Qel64f> weights(std::vector<Qel64f>(len, 1.0), 8);
      ASSERT_EQ(qelsWinKaiser_64f_I(weights, len, alpha), qelStatusOk);
      const auto w = weights.values();
      const Real scale = besselI0(std::abs(Real(alpha)) * (len - 1) / 2);
      for (int k = 0; k < len; ++k) {
        const Real x = std::abs(Real(alpha)) * std::sqrt(Real(k) * (len - 1 - k));
        const Real exact = besselI0(x) / scale;
        worst = std::max(worst, static_cast<double>(std::abs(w[k] - exact) / exact));
      }
    }
  }
  EXPECT_LT(worst, 6e-6);
  EXPECT_GT(worst, 5e-6);  // the figure that the header gives is the one met
}

}  // namespace
}  // namespace qels::test
