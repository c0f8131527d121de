/*
 * Compares zero-crossing measures, a count between bounds and a nearest-entry lookup with plain
 * loops over the same data, mostly on guarded memory at varied byte offsets. For zero crossings,
 * expectCrossings gets the three measures of a signal through measuresOf and computes its own
 * alongside. A Linux test repeats one small mapping until the signal has more than 2^31 samples.
 */
#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "calls.hpp"

namespace qels::test {
namespace {

// The length is unsigned, so a signal may have more samples than an int can count.
template <class T>
using Crossing = QelStatusCode (*)(const T*, Qel32u, Qel32f*, QelCrossingKind);
using Measures = std::vector<float>;

template <class T>
Measures measuresOf(Crossing<T> crossing, const std::type_identity_t<std::vector<T>>& x) {
  Measures measures;
  for (const auto kind : {qelCrossingNegProduct, qelCrossingSignBit, qelCrossingSignChange}) {
    measures.push_back(resultOf<float>(
        [&](float* result) { return crossing(Guarded(x, x.size() % 5), x.size(), result, kind); }));
  }
  return measures;
}

template <class T>
void expectCrossings(Crossing<T> crossing, const std::vector<T>& choices) {
  // A NaN counts as positive here, and zeros of both signs as 0.
  const auto sign = [](T x) { return x < 0 ? -1 : x != 0; };
  for (int len = 1; len < 90; ++len) {
    const auto x = mapped<T>([&](Qel8u n) { return choices[n % choices.size()]; },
                             randomBits<Qel8u>(len, len));
    Measures expected(3);
    for (int i = 1; i < len; ++i) {
      // For floats the product may underflow: 1e-30 times -1e-30 rounds to -0, which is not below
      // zero and adds nothing.
      expected[0] += x[i - 1] * x[i] < 0;
      expected[1] += std::signbit(x[i - 1]) != std::signbit(x[i]);
      expected[2] += 0.5F * std::abs(sign(x[i - 1]) - sign(x[i]));
    }
    // A step to or from zero weighs a half, and the integer form drops a half left in the total:
    // {1, 0} gives 0 there and 0.5 for floats.
    if (std::is_integral_v<T>) expected[2] = std::floor(expected[2]);
    ASSERT_EQ(measuresOf(crossing, x), expected) << len;
  }
  std::vector<T> alternating(300'000, 1);
  for (std::size_t i = 0; i < alternating.size(); i += 2) alternating[i] = -1;
  EXPECT_EQ(measuresOf(crossing, alternating), Measures(3, 299'999));

  expectNullThenLength(crossing, 1);
  float result = 0;
  // The length is checked before the kind, as both are bad here.
  EXPECT_EQ(crossing(choices.data(), 0, &result, QelCrossingKind{5}), qelStatusBadLength);
  for (const int kind : {-1, 3}) {
    EXPECT_EQ(crossing(choices.data(), 1, &result, QelCrossingKind{kind}),
              qelStatusBadCrossingKind);
  }
}

TEST(ZeroCrossing, GivesTheThreeMeasures) {
  expectCrossings<Qel16s>(qelsZeroCrossing_16s32f, {0, 1, -1, -128, 256, -32768, 32767});
  expectCrossings<float>(qelsZeroCrossing_32f, {0.0F, -0.0F, 1, -1, 1e-30F, -1e-30F, kNaN, -kInf});
  EXPECT_EQ(measuresOf(qelsZeroCrossing_32f, {1, 0}), (Measures{0, 0, 0.5}));
  EXPECT_EQ(measuresOf(qelsZeroCrossing_16s32f, {1, 0}), (Measures{0, 0, 0}));
}

#ifdef __linux__
// The signal is one small file, mapped over and over.
TEST(ZeroCrossing, CountsBeyondThirtyTwoBits) {
#ifndef NDEBUG
  GTEST_SKIP() << "too slow under the sanitizers";
#endif
  if (!__builtin_cpu_supports("ssse3")) GTEST_SKIP() << "too slow on an emulated processor";
  constexpr std::size_t kPeriod = 1 << 20;
  constexpr std::size_t kLen = (std::size_t{1} << 31) + kPeriod;  // more pairs than an int counts
  std::vector<Qel16s> period(kPeriod, 1);
  // The period starts with -1 and ends with 1, so the seams between its copies are crossings too.
  for (std::size_t i = 0; i < kPeriod; i += 2) period[i] = -1;
  const int file = memfd_create("signal", 0);
  ASSERT_EQ(write(file, period.data(), 2 * kPeriod), static_cast<ssize_t>(2 * kPeriod));
  // This reserves one range of 2 * kLen bytes. The file backs just its first 2 MiB, so the loop
  // maps the file's start again over each piece before the range is read.
  auto* signal = static_cast<Qel16s*>(mmap(nullptr, 2 * kLen, PROT_READ, MAP_SHARED, file, 0));
  if (signal == MAP_FAILED) GTEST_SKIP() << "no room in the address space";
  for (std::size_t at = 0; at < kLen; at += kPeriod) {
    ASSERT_EQ(
        mmap(signal + at, 2 * kPeriod, PROT_READ, MAP_SHARED | MAP_FIXED | MAP_POPULATE, file, 0),
        signal + at);
  }
  for (const auto kind : {qelCrossingNegProduct, qelCrossingSignBit, qelCrossingSignChange}) {
    float crossings = 0;
    EXPECT_EQ(qelsZeroCrossing_16s32f(signal, kLen, &crossings, kind), qelStatusOk);
    // Floats just above 2^31 lie 256 apart, so the count is compared as rounded to float.
    EXPECT_EQ(crossings, static_cast<float>(kLen - 1)) << "kind " << kind;
  }
  munmap(signal, 2 * kLen);
  close(file);
}
#endif

TEST(CountInRange, ExcludesBothBounds) {
  for (int len = 1; len < 50; ++len) {
    const auto x = edgyIntegers<Qel32s>(len, len);
    for (const auto& bounds : {std::pair{INT32_MIN, INT32_MAX}, {-1, 1}, {0, 9999}, {5, -5}}) {
      const auto inside = [&](int value) { return bounds.first < value && value < bounds.second; };
      ASSERT_EQ(of(qelsCountInRange_32s, x, len % 4, bounds.first, bounds.second),
                std::count_if(x.begin(), x.end(), inside));
    }
  }
  expectNullThenLength(qelsCountInRange_32s, 1);
}

// Gives the last entry not above the value unless the next one is strictly nearer. In {5, 5, 9}, 6
// gives index 1, 7 is a tie and also gives 1, and 8 gives 2; 5 itself gives 0, by the early
// return.
int nearestIndex(const std::vector<Qel16u>& table, int value) {
  if (value <= table[0]) return 0;
  const int above = std::upper_bound(table.begin(), table.end(), value) - table.begin();
  const bool goesUp =
      above < static_cast<int>(table.size()) && table[above] - value < value - table[above - 1];
  return goesUp ? above : above - 1;
}

TEST(FindNearest, SendsTiesDownAndFindsTheLastDuplicate) {
  auto values = noise<Qel16u>(200, 1, 0, 50);
  // Lies above the whole table, and would be negative if its 16 bits were read as signed.
  values[0] = 65535;
  for (int len = 1; len < 30; ++len) {
    auto table = noise<Qel16u>(len, len, 5, 45);
    std::sort(table.begin(), table.end());
    const auto indices = mapped<int>([&](int v) { return nearestIndex(table, v); }, values);
    const Guarded<Qel16u> entries(table, 1), found(values, 3);
    const Guarded<int> at(values.size(), 1);
    // The values are replaced in place by the entries found.
    ASSERT_EQ(qelsFindNearest_16u(found, found, at, values.size(), entries, len), qelStatusOk);
    ASSERT_EQ(at.values(), indices);
    ASSERT_EQ(found.values(), mapped<Qel16u>([&](int i) { return table[i]; }, indices));
    ASSERT_EQ(qelsFindNearestOne_16u(values[len], found, at, entries, len), qelStatusOk);
    ASSERT_EQ(at.values()[0], indices[len]);
    ASSERT_EQ(found.values()[0], table[indices[len]]);
  }
  expectNullThenLength(qelsFindNearestOne_16u, 4);
  expectNullThenLength(qelsFindNearest_16u, 3);
  int index = 0;
  EXPECT_EQ(qelsFindNearest_16u(&values[0], &values[0], &index, 1, &values[1], 0),
            qelStatusBadLength);
  EXPECT_EQ(qelsFindNearest_16u(&values[0], &values[0], &index, 0, &values[1], 1),
            qelStatusBadLength);
}

}  // namespace
}  // namespace qels::test
