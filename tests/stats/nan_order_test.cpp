// Which NaN comes out of a sum of many: two NaNs with different payloads at every pair of
// positions, at every alignment, against a model of the partial sums.
#include "support/nans.hpp"

namespace qels::test {
namespace {

template <class T>
using BitsOf = std::conditional_t<sizeof(T) == 4, Qel32u, Qel64u>;

// An array of ones with NaNs at i and j, starting `offset` bytes behind a multiple of 64.
template <class T>
Guarded<T> withTwoNaNs(int len, int offset, int i, int j) {
  std::vector<T> values(len, T{1});
  values[i] = nanOf<T>(false, true, 0x101);
  values[j] = nanOf<T>(true, true, 0x202);
  return Guarded<T>(values, offset);
}

// Runs `model` and `f` over every pair of positions of lengths 1 to `longest` at the byte offsets
// given.
template <class T, class F, class Model>
void expectEveryPair(F f, Model model, std::initializer_list<int> offsets, int longest = 40) {
  for (int len = 1; len <= longest; ++len) {
    for (const int offset : offsets) {
      for (int i = 0; i < len; ++i) {
        for (int j = 0; j < len; ++j) {
          if (i == j) continue;
          const auto x = withTwoNaNs<T>(len, offset, i, j);
          const T expected = model(x.values(), offset);
          const T actual = f(x, len);
          ASSERT_TRUE(haveSameBits(actual, expected))
              << "length " << len << " at +" << offset << ", NaNs at " << i << " and " << j << ": "
              << std::hex << std::bit_cast<BitsOf<T>>(actual) << ", not "
              << std::bit_cast<BitsOf<T>>(expected);
        }
      }
    }
  }
}

// Two-lane accumulators: A0 takes a lone head element, then four of them eight values a pass.
Qel64f sumModel(const std::vector<Qel64f>& x, int offset) {
  const auto add = sumInOrder<Qel64f>;
  const int len = static_cast<int>(x.size());
  Qel64f a[4][2] = {};
  int k = 0;
  if (offset % 16 == 8) a[0][0] = add(a[0][0], x[k++]);
  for (; len - k >= 8; k += 8) {
    for (int p = 0; p < 4; ++p) {
      for (int l = 0; l < 2; ++l) a[p][l] = add(a[p][l], x[k + 2 * p + l]);
    }
  }
  for (int l = 0; l < 2; ++l) a[0][l] = add(add(a[0][l], a[1][l]), add(a[2][l], a[3][l]));
  if (len - k >= 4) {
    for (int l = 0; l < 2; ++l) a[0][l] = add(add(a[0][l], x[k + l]), x[k + 2 + l]);
    k += 4;
  }
  if (len - k >= 2) {
    for (int l = 0; l < 2; ++l) a[0][l] = add(a[0][l], x[k + l]);
    k += 2;
  }
  if (len - k == 1) a[0][0] = add(a[0][0], x[k]);
  return add(a[0][1], a[0][0]);
}

TEST(NaNOrder, SumOfDoublesAddsLaneZeroToLaneOne) {
  if (!keepsFirstNaN()) GTEST_SKIP() << kNoNaNOrder;
  expectEveryPair<Qel64f>(
      [](const Qel64f* x, int len) {
        Qel64f sum;
        EXPECT_EQ(qelsSum_64f(x, len, &sum), qelStatusOk);
        return sum;
      },
      sumModel, {0, 8});
}

// The second factor: x with other NaNs where x has its own, so that each product shows its order.
template <class T>
std::vector<T> otherFactor(const std::vector<T>& x) {
  std::vector<T> y = x;
  for (T& value : y) value = value != value ? nanOf<T>(false, true, 0x303) : T{1};
  return y;
}

template <class T>
T dotProduct(QelStatusCode (*f)(const T*, const T*, int, T*), const T* x, int len, int offset) {
  const Guarded<T> y(otherFactor(Guarded<T>::valuesOf(x, len)), offset);
  T dp;
  EXPECT_EQ(f(x, y, len, &dp), qelStatusOk);
  return dp;
}

// Below 16 elements: E over the even positions of the even prefix, O over the odd ones and a
// last odd product; the result is O + E.
Qel32f shortDotModel(const std::vector<Qel32f>& x, int /*offset*/) {
  const auto y = otherFactor(x);
  const int len = static_cast<int>(x.size());
  Qel32f sums[2] = {};
  for (int k = 0; k < len; ++k) {
    const int to = k % 2 != 0 || k == len - 1 ? 1 : 0;
    sums[to] = sumInOrder(sums[to], productInOrder(x[k], y[k]));
  }
  return sumInOrder(sums[1], sums[0]);
}

TEST(NaNOrder, ShortSingleDotProductAddsEvenToOdd) {
  if (!keepsFirstNaN()) GTEST_SKIP() << kNoNaNOrder;
  expectEveryPair<Qel32f>(
      [](const Qel32f* x, int len) { return dotProduct(qelsDotProd_32f, x, len, 4); },
      shortDotModel, {0, 4, 8}, 15);
}

// Eight sums: blocks of eight where both arrays are aligned, else a lead-in to D0 and blocks of
// six; then ((D0 + D2) + (D4 + D6)) + ((D1 + D3) + (D5 + D7)).
Qel64f doubleDotModel(const std::vector<Qel64f>& x, int offset, int offsetOfY) {
  const auto y = otherFactor(x);
  const int len = static_cast<int>(x.size());
  const auto add = sumInOrder<Qel64f>;
  Qel64f d[8] = {};
  int k = 0;
  const auto into = [&](int sum) {
    d[sum] = add(d[sum], productInOrder(x[k], y[k]));
    ++k;
  };
  const bool xAligned = offset % 16 == 0;
  const bool yAligned = offsetOfY % 16 == 0;
  bool aligned = xAligned && yAligned;
  if (!aligned) {
    const bool anchorIsX = offsetOfY % 8 != 0 && offset % 8 == 0;
    const int anchor = anchorIsX ? offset : offsetOfY;
    const int lead = anchor % 8 != 0 ? len : anchor % 16 == 0 ? 0 : 1;
    while (k < std::min(lead, len)) into(0);
    aligned = anchor % 8 == 0 && (anchorIsX ? offsetOfY + 8 * k : offset + 8 * k) % 16 == 0;
  }
  const int block = aligned ? 8 : 6;
  while (len - k >= block) {
    for (int j = 0; j < block; ++j) into(j);
  }
  while (aligned && len - k >= 2) {
    into(0);
    into(1);
  }
  while (k < len) into(0);
  return add(add(add(d[0], d[2]), add(d[4], d[6])), add(add(d[1], d[3]), add(d[5], d[7])));
}

TEST(NaNOrder, DoubleDotProductFollowsItsEightSums) {
  if (!keepsFirstNaN()) GTEST_SKIP() << kNoNaNOrder;
  for (const int offsetOfY : {0, 8, 4}) {
    expectEveryPair<Qel64f>(
        [=](const Qel64f* x, int len) { return dotProduct(qelsDotProd_64f, x, len, offsetOfY); },
        [=](const std::vector<Qel64f>& x, int offset) {
          return doubleDotModel(x, offset, offsetOfY);
        },
        {0, 8, 4});
  }
}

}  // namespace
}  // namespace qels::test
