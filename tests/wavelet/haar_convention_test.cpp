// The orthonormal Haar transform, cA = (x0 + x1) / sqrt(2) and cD = (x0 - x1) / sqrt(2), is the
// library's low band times sqrt(2) and its high band times -sqrt(2).
#include "support/compare.hpp"
#include "support/guarded.hpp"

namespace qels::test {
namespace {

template <class T>
void expectOrthonormal(QelStatusCode (*forward)(const T*, int, T*, T*), double tolerance) {
  const Real root2 = std::sqrt(Real(2));
  for (const int len : {2, 10, 33, 1000}) {
    const auto x = noise<T>(len, 5, -1e3, 1e3);
    const int half = len / 2;
    const Guarded<T> low(len - half, 4), high(std::max(half, 1), 8);
    ASSERT_EQ(forward(Guarded<T>(x, 12), len, low, high), qelStatusOk);
    const auto l = low.values(), h = high.values();
    for (int n = 0; n < half; ++n) {
      const Real cA = (Real(x[2 * n]) + x[2 * n + 1]) / root2;
      const Real cD = (Real(x[2 * n]) - x[2 * n + 1]) / root2;
      ASSERT_NEAR(l[n] * root2, cA, tolerance * 1e3) << len << ": pair " << n;
      ASSERT_NEAR(-h[n] * root2, cD, tolerance * 1e3) << len << ": pair " << n;
    }
  }
}

TEST(Haar, IsTheOrthonormalTransformScaled) {
  expectOrthonormal<Qel32f>(qelsWTHaarFwd_32f, 4e-7);
  expectOrthonormal<Qel64f>(qelsWTHaarFwd_64f, 8e-16);
}

}  // namespace
}  // namespace qels::test
