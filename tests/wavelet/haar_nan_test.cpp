// The Haar inverse forms l - h and l + h: of two NaNs the low band's comes out in both, at every
// length and offset.
#include "support/nans.hpp"

namespace qels::test {
namespace {

template <class T>
void expectLowBandKept(QelStatusCode (*inverse)(const T*, const T*, T*, int)) {
  const auto low = taggedNaNs<T>(31);
  const auto high = taggedNaNs<T>(32);
  for (const Shape shape : kShapes) {
    const int len = shape.len;
    const Guarded<T> l(firstOf(low, (len + 1) / 2), shape.srcOffset);
    const Guarded<T> h(firstOf(high, len / 2), shape.srcOffset);
    const Guarded<T> dst(len, shape.dstOffset);
    ASSERT_EQ(inverse(l, h, dst, len), qelStatusOk);
    std::vector<T> expected(len);
    for (int n = 0; n < len; ++n)
      expected[n] = n == len - 1 && len % 2 != 0 ? low[n / 2] : quieted(low[n / 2]);
    ASSERT_TRUE(sameBits(dst.values(), expected)) << shape;
  }
}

TEST(NaNOrder, HaarInverseKeepsTheLowBand) {
  if (!keepsFirstNaN()) GTEST_SKIP() << kNoNaNOrder;
  expectLowBandKept(qelsWTHaarInv_32f);
  expectLowBandKept(qelsWTHaarInv_64f);
}

}  // namespace
}  // namespace qels::test
