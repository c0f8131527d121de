// The first passes fuse the last sums of their butterflies with a transposition. Fed the same data,
// each fused form must give the bits of the butterfly that every other pass runs.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "transform/fft/first_pass.hpp"

namespace qels::test {
namespace {

template <class T>
using BitsOf = std::conditional_t<sizeof(T) == 4, Qel32u, Qel64u>;

template <class T>
BitsOf<T> bitsOf(T x) {
  BitsOf<T> bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// Parts of every size and sign, with zeros of both signs, infinities and NaNs among them, and
// pairs whose sums cancel, so that any change in the order of operations shows.
template <class T>
std::vector<T> testParts(int count) {
  std::vector<T> parts;
  Qel64u state = 0x9E3779B97F4A7C15U;
  for (int i = 0; i < count; ++i) {
    state = state * 6364136223846793005U + 1442695040888963407U;
    const int exponent = static_cast<int>(state >> 58) - 32;
    const T magnitude = static_cast<T>(static_cast<Qel64f>(state >> 11) * 0x1p-53);
    T x = magnitude;
    for (int e = 0; e < exponent; ++e) x *= 2;
    for (int e = 0; e > exponent; --e) x /= 2;
    parts.push_back((state >> 10 & 1) != 0 ? -x : x);
  }
  const T specials[] = {T{0},
                        -T{0},
                        std::numeric_limits<T>::infinity(),
                        -std::numeric_limits<T>::infinity(),
                        std::numeric_limits<T>::quiet_NaN(),
                        -std::numeric_limits<T>::quiet_NaN(),
                        std::numeric_limits<T>::denorm_min(),
                        T{1} / 3};
  for (int i = 0; i < count; i += 5) parts[i] = specials[i / 5 % 8];
  for (int i = 3; i + 4 < count; i += 9) parts[i + 4] = -parts[i];
  return parts;
}

template <Direction dir>
void expectTwoButterfliesAsRadix4(const std::vector<Qel32f>& parts) {
  const auto* points = reinterpret_cast<const Qel32fc*>(parts.data());
  for (std::size_t at = 0; at + 8 <= parts.size() / 2; at += 8) {
    const Values<Vec<Qel32fc>, 4> x = gathered<4>([&](int j) { return load(points + at + 2 * j); });
    const auto blocks = fft::twoButterflies<dir>(x);
    const auto expected = radix4<dir>([&](int j) { return x[j]; });
    for (int k = 0; k < 4; ++k) {
      Qel32fc want[2];
      store(want, expected[k]);
      for (int lane = 0; lane < 2; ++lane) {
        Qel32f re[4], im[4];
        store(re, blocks[lane].re);
        store(im, blocks[lane].im);
        EXPECT_EQ(bitsOf(re[k]), bitsOf(want[lane].re)) << at << " " << k << " " << lane;
        EXPECT_EQ(bitsOf(im[k]), bitsOf(want[lane].im)) << at << " " << k << " " << lane;
      }
    }
  }
}

TEST(Butterflies, SinglePrecisionFirstPassIsRadix4) {
  const auto parts = testParts<Qel32f>(4096);
  expectTwoButterfliesAsRadix4<Direction::kForward>(parts);
  expectTwoButterfliesAsRadix4<Direction::kInverse>(parts);
}

// The double-precision first pass pairs the core's results into blocks: y0 and y1, y2 and y3, ...
template <int Radix, Direction dir, Eighth eighth>
void expectBlocksAsButterfly(const std::vector<Qel64f>& parts) {
  const auto* points = reinterpret_cast<const Qel64fc*>(parts.data());
  for (std::size_t at = 0; at + Radix <= parts.size() / 2; at += Radix) {
    const auto x = [&](int j) { return load(points + at + j); };
    const auto blocks = fft::butterfliesAsBlocks64<Radix, dir, eighth>(x);
    Qel64fc want[Radix];
    fft::butterfly<Radix, dir, eighth>(
        x, [&](int k, Vec<Qel64fc> z) { store(want + k, z); }, fft::kInCacheSqrtHalf<Qel64f>);
    for (int k = 0; k < Radix; ++k) {
      Qel64f re[2], im[2];
      store(re, blocks[k / 2][0].re);
      store(im, blocks[k / 2][0].im);
      EXPECT_EQ(bitsOf(re[k % 2]), bitsOf(want[k].re)) << Radix << " " << at << " " << k;
      EXPECT_EQ(bitsOf(im[k % 2]), bitsOf(want[k].im)) << Radix << " " << at << " " << k;
    }
  }
}

TEST(Butterflies, DoublePrecisionFirstPassIsRadix4AndRadix8) {
  const auto parts = testParts<Qel64f>(4096);
  expectBlocksAsButterfly<4, Direction::kForward, Eighth::kProductFirst>(parts);
  expectBlocksAsButterfly<4, Direction::kInverse, Eighth::kProductFirst>(parts);
  expectBlocksAsButterfly<8, Direction::kForward, Eighth::kProductFirst>(parts);
  expectBlocksAsButterfly<8, Direction::kInverse, Eighth::kProductFirst>(parts);
  expectBlocksAsButterfly<8, Direction::kForward, Eighth::kSumFirst>(parts);
  expectBlocksAsButterfly<8, Direction::kInverse, Eighth::kSumFirst>(parts);
}

}  // namespace
}  // namespace qels::test
