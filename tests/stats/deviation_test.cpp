/*
 * Checks the sample standard deviation, alone and with the mean, against values rebuilt here. The
 * 16-bit forms are checked from 64-bit integer sums, the floating-point forms by adding the terms
 * in a fixed order through Partials, since another order could round differently. Both ways, the
 * sum and the sum of squares end in deviation.
 */
#include "partials.hpp"

namespace qels::test {
namespace {

// Divides by n - 1, so n must be at least 2. For {1, 2} the sums are 3 and 5, giving sqrt((10 - 9)
// / 2), about 0.707. Rounding can push the difference below zero, hence the max; as its first
// argument, a NaN difference passes through.
double deviation(double sum, double squares, double n) {
  return std::sqrt(std::max(n * squares - sum * sum, 0.0) / (n * (n - 1)));
}

template <class T, class Result, class... More>
std::pair<Result, Result> both(QelStatusCode (*function)(const T*, int, Result*, Result*, More...),
                               const std::type_identity_t<std::vector<T>>& x, int offset,
                               std::type_identity_t<More>... more) {
  const Guarded<Result> results(2, 1);
  EXPECT_EQ(function(Guarded(x, offset), x.size(), results, results + 1, more...), qelStatusOk);
  return {results.values()[0], results.values()[1]};
}

template <class T>
T rounded(double x, int scaleFactor) {
  // This clamp lets INT32_MIN be negated, and the one below keeps llrint within 64 bits while
  // still far outside the range of T.
  const double exact = std::ldexp(x, -std::clamp(scaleFactor, -200, 200));
  return saturated<T>(std::llrint(std::clamp(exact, -0x1p40, 0x1p40)));
}

void expect16Bit(const std::vector<Qel16s>& x) {
  Qel64s sum = 0, squares = 0;
  for (const Qel64s value : x) {
    sum += value;
    squares += value * value;
  }
  const double mean = static_cast<double>(sum) / x.size();
  const double dev = deviation(sum, squares, x.size());
  for (const int sf : kScaleFactors) {
    SCOPED_TRACE(testing::Message() << "length " << x.size() << ", scale factor " << sf);
    ASSERT_EQ(of(qelsStdDev_16s_Sfs, x, 1, sf), rounded<Qel16s>(dev, sf));
    ASSERT_EQ(of(qelsStdDev_16s32s_Sfs, x, 2, sf), rounded<Qel32s>(dev, sf));
    ASSERT_EQ(both(qelsMeanStdDev_16s_Sfs, x, 0, sf),
              std::pair(rounded<Qel16s>(mean, sf), rounded<Qel16s>(dev, sf)));
    ASSERT_EQ(both(qelsMeanStdDev_16s32s_Sfs, x, 7, sf),
              std::pair(rounded<Qel32s>(mean, sf), rounded<Qel32s>(dev, sf)));
  }
}

TEST(StdDev, SixteenBitFormsUseExactSums) {
  for (const int len : layoutLengths()) expect16Bit(edgyIntegers<Qel16s>(len + 1, len));
  // The sum, near -2.29e9, no longer fits 32 bits.
  std::vector<Qel16s> lowest(70'001, -32768);
  lowest.back() = 32767;
  expect16Bit(lowest);
  // 1.5 * 4 is 6, and 0.707 * 4, or 2.83, rounds to 3.
  EXPECT_EQ(both(qelsMeanStdDev_16s32s_Sfs, {1, 2}, 0, -2), std::pair(6, 3));
}

template <class Square, class T>
std::vector<Square> squared(const std::vector<T>& x) {
  // The parameter converts before the product: a float squared as a double is exact, squared as a
  // float it is rounded.
  return mapped<Square>([](Square value) { return value * value; }, x);
}

double accurateSum(const std::vector<double>& terms, int at) {
  Partials s(terms);
  return s.deal({0}, at % 8 == 4).deal(upTo(4)).fold(0, 2, 2).deal({0, 1}).deal({0}).fold(0, 1)[0];
}

double fastSum(const std::vector<double>& exactTerms, const std::vector<float>& terms, int at) {
  const std::size_t head = std::min<int>(leadIn<float>(at, INT32_MAX), terms.size());
  Partials total(exactTerms);
  total.deal({0}, head);
  for (std::size_t i = head; i < terms.size(); i += 1024) {
    // Behind the lead-in, blocks of 1024 terms are summed in float and their results added in
    // double, so 2501 terms without a lead-in split into 1024, 1024 and 453.
    Partials<float> s({terms.begin() + i, terms.begin() + std::min(i + 1024, terms.size())});
    s.deal(upTo(8)).deal(upTo(4)).deal({0, 1}).deal({0});
    total[0] += (s[0] + s[1]) + (s[2] + s[3]);
    total[1] += (s[4] + s[5]) + (s[6] + s[7]);
  }
  return total[0] + total[1];
}

TEST(StdDev, SinglePrecisionKeepsItsLayouts) {
  expectEveryPlacing(
      [](int shorter, int at) {
        const int len = shorter + 1;
        const auto x = noise<float>(len, len, 10, 11);
        const auto wide = partOfEach<double>(x);
        const double sum = accurateSum(wide, at);
        const float dev = deviation(sum, accurateSum(squared<double>(x), at), len);
        const float fast = deviation(fastSum(wide, x, at),
                                     fastSum(squared<double>(x), squared<float>(x), at), len);
        // The speed hint changes the deviation computed alone, while the form with the mean gives
        // the accurate one under the same hint.
        return of(qelsStdDev_32f, x, at, QelAccuracyHint{7}) == dev &&
               of(qelsStdDev_32f, x, at, qelPreferSpeed) == fast &&
               both(qelsMeanStdDev_32f, x, at, qelPreferSpeed) ==
                   std::pair(static_cast<float>(sum / len), dev);
      },
      {2500});
}

TEST(StdDev, DoublePrecisionKeepsItsLayout) {
  expectEveryPlacing([](int shorter, int at) {
    const int len = shorter + 1;
    const auto x = noise<double>(len, len, 10, 11);
    const double sum = Partials(x)
                           .deal({0}, at == 8)
                           .deal(upTo(4))
                           .deal({0, 1})
                           .deal({0})
                           .fold(0, 2, 2)
                           .fold(0, 1)[0];
    // In whole turns of eight, neighbouring pairs of squares are added before they are summed.
    const auto q = squared<double>(x);
    // For 11 values at offset 8 the terms are q0, q1 + q3, q2 + q4, q5 + q7, q6 + q8, q9 and q10.
    std::vector<double> terms(q.begin(), q.begin() + (at == 8));
    int i = at == 8;
    for (; i + 8 <= len; i += 8) {
      for (const int k : {i, i + 1, i + 4, i + 5}) terms.push_back(q[k] + q[k + 2]);
    }
    terms.insert(terms.end(), q.begin() + i, q.end());
    Partials s(terms);
    s.deal({0}, at == 8).deal(upTo(4)).deal({0, 1}).deal({0}).fold(0, 2, 2).fold(0, 1);
    const double dev = deviation(sum, s[0], len);
    return of(qelsStdDev_64f, x, at) == dev &&
           both(qelsMeanStdDev_64f, x, at) == std::pair(sum / len, dev);
  });
}

TEST(StdDev, CancellationGivesZeroButBadDataShow) {
  for (int len = 2; len < 40; ++len) {
    // The square root magnifies the little that cancellation leaves, so the limit is far above the
    // precision of a double. A NaN would fail the comparison too.
    EXPECT_LT(of(qelsStdDev_64f, std::vector(len, 0.1), 0), 1e-8) << len;
  }
  for (const float bad : {kNaN, kInf}) {
    // An infinite value leads to infinity minus infinity, which is NaN.
    EXPECT_TRUE(std::isnan(of(qelsStdDev_32f, {1, bad, 2}, 0, qelPreferSpeed)));
    EXPECT_TRUE(std::isnan(both(qelsMeanStdDev_32f, {1, bad, 2}, 0, qelPreferDefault).second));
    EXPECT_TRUE(std::isnan(of(qelsStdDev_64f, {1, bad, 2}, 0)));
  }
  // The squares overflow to infinity.
  EXPECT_FALSE(std::isfinite(both(qelsMeanStdDev_64f, {1e200, 3e200}, 0).second));
}

TEST(StdDev, NeedsTwoValues) {
  const auto expectEach = [](auto... function) { (expectNullThenLength(function, 1), ...); };
  expectEach(qelsStdDev_16s_Sfs, qelsStdDev_16s32s_Sfs, qelsStdDev_32f, qelsStdDev_64f,
             qelsMeanStdDev_16s_Sfs, qelsMeanStdDev_16s32s_Sfs, qelsMeanStdDev_32f,
             qelsMeanStdDev_64f);
  double x = 1;
  // With one value the divisor n - 1 would be zero.
  EXPECT_EQ(qelsStdDev_64f(&x, 1, &x), qelStatusBadLength);
  EXPECT_EQ(qelsMeanStdDev_64f(&x, 1, &x, &x), qelStatusBadLength);
}

}  // namespace
}  // namespace qels::test
