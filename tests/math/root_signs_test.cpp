// The sign of a complex root's zero imaginary part, where half of the element's imaginary part
// rounds to a zero.
#include "support/guarded.hpp"
#include "support/values.hpp"

#include <gtest/gtest.h>

namespace qels::test {
namespace {

TEST(Sqrt, DoublesTakeTheSignOfImFromThePartAndSinglesFromItsHalf) {
  for (const int len : {1, 8, 9}) {
    const Guarded<Qel64fc> doubles(std::vector<Qel64fc>(len, {4, -0x1p-1074}), 8), dst(len);
    ASSERT_EQ(qelsSqrt_64fc(doubles, dst, len), qelStatusOk);
    for (const Qel64fc root : dst.values()) {
      EXPECT_EQ(root.re, 2);
      EXPECT_TRUE(root.im == 0 && std::signbit(root.im)) << len;
    }
    const Guarded<Qel32fc> singles(std::vector<Qel32fc>(len, {4, -0x1p-149F}), 8), out(len);
    ASSERT_EQ(qelsSqrt_32fc(singles, out, len), qelStatusOk);
    for (const Qel32fc root : out.values()) {
      EXPECT_EQ(root.re, 2);
      EXPECT_TRUE(root.im == 0 && !std::signbit(root.im)) << len;
    }
  }
}

}  // namespace
}  // namespace qels::test
