// Which NaN comes out of two: the first operand's of the formula, at every length, offset and
// position.
#include "support/nans.hpp"

namespace qels::test {
namespace {

// re * re + im * im keeps the real part's NaN.
template <class T, class Part>
void expectRealPartKept(QelStatusCode (*split)(const Part*, const Part*, Part*, int),
                        QelStatusCode (*interleaved)(const T*, Part*, int)) {
  const auto z = taggedNaNs<T>(12);
  std::vector<Part> re, im;
  for (const T& value : z) {
    re.push_back(value.re);
    im.push_back(value.im);
  }
  expectElementwiseBits(split, re, re, im);
  expectElementwiseBits(interleaved, re, z);
}

TEST(NaNOrder, PowerSpectrKeepsTheRealPart) {
  if (!keepsFirstNaN()) GTEST_SKIP() << kNoNaNOrder;
  expectRealPartKept<Qel32fc>(qelsPowerSpectr_32f, qelsPowerSpectr_32fc);
  expectRealPartKept<Qel64fc>(qelsPowerSpectr_64f, qelsPowerSpectr_64fc);
}

}  // namespace
}  // namespace qels::test
