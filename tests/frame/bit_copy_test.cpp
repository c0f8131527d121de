/*
 * Checks the two bit-string copies against a bit-by-bit model on random data, over start offsets
 * that cover each pair of positions within a byte, and then their refusal of bad arguments.
 */
#include "support/elementwise.hpp"

namespace qels::test {
namespace {

using BitCopy = QelStatusCode (*)(const Qel8u*, int, Qel8u*, int, int);

// Both arrays hold exactly the bytes that their strings touch.
void expectCopy(BitCopy copy, bool highBitFirst, int from, int to, int len) {
  const auto maskOf = [&](int bit) { return highBitFirst ? 0x80 >> bit % 8 : 1 << bit % 8; };
  const auto src = randomBits<Qel8u>((from % 8 + len + 7) / 8, len);
  auto expected = randomBits<Qel8u>((to % 8 + len + 7) / 8, ~len);
  // This takes the random background before the loop edits it, so the final comparison also
  // catches damage to bits beside the string.
  const Guarded<Qel8u> dst(expected, len % 16);
  for (int s = from % 8, d = to % 8; s < from % 8 + len; ++s, ++d) {
    expected[d / 8] &= ~maskOf(d);
    if (src[s / 8] & maskOf(s)) expected[d / 8] |= maskOf(d);
  }
  // The offsets go in unreduced while the arrays cover only their remainders: from 9 must read
  // from bit 1 of the first byte.
  ASSERT_EQ(copy(Guarded(src, 3), from, dst, to, len), qelStatusOk);
  ASSERT_TRUE(sameBits(dst.values(), expected)) << len << " bits, from " << from << " to " << to;
}

TEST(BitCopy, EveryPairOfOffsetsModuloEight) {
  for (int from = 0; from < 10; ++from) {
    for (int to = 0; to < 10; ++to) {
      for (const int len : {1, 2, 5, 7, 8, 9, 15, 16, 49, 131, 2603}) {
        expectCopy(qelsCopyLE_1u, true, from, to, len);
        expectCopy(qelsCopyBE_1u, false, from, to, len);
      }
    }
  }
}

TEST(BitCopy, RefusesNegativeOffsets) {
  const Qel8u src = 0;
  const Guarded<Qel8u> dst(1);
  for (const BitCopy copy : {qelsCopyLE_1u, qelsCopyBE_1u}) {
    EXPECT_EQ(copy(&src, -1, dst, 0, 1), qelStatusBadLength);
    EXPECT_EQ(copy(&src, 0, dst, -8, 1), qelStatusBadLength);
    expectNullThenLength(copy, 4);
  }
  EXPECT_TRUE(dst.untouched());
}

}  // namespace
}  // namespace qels::test
