/*
 * Checks sums and means of real and complex signals. Integer results are compared with an exact
 * 64-bit sum that is scaled and rounded afterwards. Floating-point results must match to the last
 * bit, so the tests rebuild the order of additions with Partials, which depends on the hint and on
 * where the signal starts in memory. The last test covers null pointers and bad lengths.
 */
#include <numeric>

#include "partials.hpp"

namespace qels::test {
namespace {

template <class T>
Qel64s exactSum(const std::vector<T>& x, int which = 0) {
  const auto values = partOfEach<Qel64s>(x, which);
  // The type of the starting value is the type of the accumulator; a plain 0 would add in int.
  return std::accumulate(values.begin(), values.end(), Qel64s{0});
}

// sum * 2^-scaleFactor / len, rounded once.
template <class T>
T scaledMean(Exact sum, Exact len, int scaleFactor) {
  // The limit keeps the shifts in range and changes no result here: at 64 a mean of these types
  // has already become 0 or passed the limits of T.
  const int sf = std::clamp(scaleFactor, -64, 64);
  return saturated<T>(sf < 0 ? roundedQuotient(sum * (Exact{1} << -sf), len)
                             : roundedQuotient(sum, len << sf));
}

// The real functions get the real parts of z, so sums[0] serves both them and part 0 of the
// complex ones.
void expect16Bit(const std::vector<Qel16sc>& z, int at) {
  const auto x = partOfEach<Qel16s>(z);
  const Qel64s sums[] = {exactSum(z, 0), exactSum(z, 1)};
  for (const int sf : kScaleFactors) {
    SCOPED_TRACE(testing::Message() << "length " << z.size() << ", scale factor " << sf);
    ASSERT_EQ(of(qelsSum_16s_Sfs, x, at, sf), scaled<Qel16s>(sums[0], sf));
    ASSERT_EQ(of(qelsSum_16s32s_Sfs, x, at, sf), scaled<Qel32s>(sums[0], sf));
    ASSERT_EQ(of(qelsMean_16s_Sfs, x, at, sf), scaledMean<Qel16s>(sums[0], z.size(), sf));
    for (const int p : {0, 1}) {
      ASSERT_EQ(part(of(qelsSum_16sc_Sfs, z, at, sf), p), scaled<Qel16s>(sums[p], sf));
      ASSERT_EQ(part(of(qelsSum_16sc32sc_Sfs, z, at, sf), p), scaled<Qel32s>(sums[p], sf));
      ASSERT_EQ(part(of(qelsMean_16sc_Sfs, z, at, sf), p),
                scaledMean<Qel16s>(sums[p], z.size(), sf));
    }
  }
}

TEST(Sum, SixteenBitSumsAndMeansAreExact) {
  for (const int len : layoutLengths()) expect16Bit(edgyIntegers<Qel16sc>(len, len), len % 4);
  // The mean is 1.5, a tie at scale factor 0.
  expect16Bit({{1, 0}, {2, 0}}, 0);
  // The sums are -2293792768 and 2293722767, both beyond 32 bits.
  expect16Bit(std::vector<Qel16sc>(70'001, {-32768, 32767}), 2);
}

// Both 16-bit averages of 2 and 3 are 2.5 and go up to 3, where rounding to even gives 2. The
// deviation of {1, 3} is 1.41 and goes up to 2. The 32-bit sum is 2.5 as well but stays at 2.
TEST(Sum, OnlySixteenBitFormsRoundInTheCallersMode) {
  const auto up = [](auto call) { return underModes(kRoundUp, call); };
  EXPECT_EQ(up([] { return of(qelsSum_16s_Sfs, {2, 3}, 0, 1); }), 3);
  EXPECT_EQ(up([] { return of(qelsMean_16s_Sfs, {2, 3}, 0, 0); }), 3);
  EXPECT_EQ(up([] { return of(qelsStdDev_16s_Sfs, {1, 3}, 0, 0); }), 2);
  EXPECT_EQ(up([] { return of(qelsSum_32s_Sfs, {2, 3}, 0, 1); }), 2);
}

void expect32Bit(const std::vector<Qel32s>& x) {
  const Qel64s sum = exactSum(x);
  for (const int sf : kScaleFactors) {
    SCOPED_TRACE(testing::Message() << "length " << x.size() << ", scale factor " << sf);
    ASSERT_EQ(of(qelsSum_32s_Sfs, x, 1, sf), scaled<Qel32s>(sum, sf));
    // Scaling up is part of the one rounding. Scaling down rounds twice: first the mean to an
    // integer, then the scaled value with halves away from zero.
    ASSERT_EQ(of(qelsMean_32s_Sfs, x, 4, sf),
              sf <= 0 ? scaledMean<Qel32s>(sum, x.size(), sf)
                      : scaled<Qel32s>(roundedQuotient(sum, x.size()), sf, qelRoundHalfAway));
  }
}

TEST(Sum, ThirtyTwoBitSumsAndMeansAreExact) {
  for (const int len : layoutLengths()) expect32Bit(edgyIntegers<Qel32s>(len, len));
  for (const Qel32s value : {INT32_MIN, INT32_MAX, -1, 0}) expect32Bit(std::vector(70'001, value));
  // A single rounding of -14 / 6 = -2.33 would give -2.
  EXPECT_EQ(of(qelsMean_32s_Sfs, {-4, -5, -5}, 0, 1), -3);  // -4.67, then -2.5
}

TEST(Sum, AMeanIsScaledUpBeforeItIsRounded) {
  // 2^32 / 3 = 1431655765.33; a mean rounded first would be 0.
  EXPECT_EQ(of(qelsMean_32s_Sfs, {1, 0, 0}, 0, -32), 1431655765);
  std::vector<Qel32s> signal(120'000, 20000);
  std::fill_n(signal.begin(), signal.size() / 2, 20001);
  // The mean of 20000.5 times 256. Rounding it first would give 5120000 or 5120256, and the sum of
  // 2400060000 does not fit 32 bits.
  EXPECT_EQ(of(qelsMean_32s_Sfs, signal, 0, -8), 5120128);
}

// The sums at even and at odd places behind the lead-in, by blocks in single precision.
std::array<double, 2> fastLanes(const std::vector<float>& x, int head,
                                std::array<double, 2> lanes) {
  // Blocks are counted from the end of the lead-in, not from the start of the signal. Each begins
  // with new float partials, whose two results are added to the lanes in double.
  for (std::size_t at = head; at < x.size(); at += 32768) {
    Partials<float> s({x.begin() + at, x.begin() + std::min(at + 32768, x.size())});
    s.deal(upTo(16)).fold(0, 8, 8).fold(0, 4, 4).deal(upTo(4)).deal({0, 1}).deal({0}).fold(0, 2, 2);
    lanes = {lanes[0] + s[0], lanes[1] + s[1]};
  }
  return lanes;
}

// The values are widened before any addition. The comparison passes 1 or 0 to deal, so the first
// step depends on where the signal starts.
double accurateSum(const std::vector<float>& x, int at) {
  Partials s(partOfEach<double>(x));
  s.deal({0}, at % 8 == 4).deal(upTo(8)).fold(0, 4, 4).deal(upTo(4)).deal({0, 1}).deal({0});
  return s.fold(0, 2, 2).fold(0, 1)[0];
}

// Large values that cancel, so that the double-precision roundings show in a single-precision sum.
template <class T>
std::vector<T> cancelling(int len) {
  auto x = roughNoise<T>(len, len);
  const auto huge = noise<T>(len / 3, 1, 0, 0x1p60);
  // For nine elements, places 0 to 2 are large, 7, 6 and 5 hold their negatives, and 3, 4 and 8
  // keep the noise. The two groups never overlap, and below three elements nothing is replaced.
  for (int i = 0; i < len / 3; ++i) {
    x[i] = huge[i];
    if constexpr (HasParts<T>) {
      x[len - 2 - i] = {-huge[i].re, -huge[i].im};
    } else {
      x[len - 2 - i] = -huge[i];
    }
  }
  return x;
}

TEST(Sum, RealSinglePrecisionKeepsItsLayouts) {
  expectEveryPlacing(
      [](int len, int at) {
        const auto x = cancelling<float>(len);
        const int head = std::min(leadIn<float>(at, 0), len);
        // The 0.0 makes accumulate add the lead-in in double, all of it into lane 0.
        const auto lanes = fastLanes(x, head, {std::accumulate(&x[0], &x[0] + head, 0.0), 0});
        const auto fast = static_cast<float>(lanes[0] + lanes[1]);
        const auto accurate = static_cast<float>(accurateSum(x, at));
        // The mean divides the sum after it was rounded to float, unlike the complex mean, which
        // divides the double. The hint 7 has no name here and must act like the accurate one.
        return of(qelsSum_32f, x, at, qelPreferSpeed) == fast &&
               of(qelsSum_32f, x, at, QelAccuracyHint{7}) == accurate &&
               of(qelsMean_32f, x, at, qelPreferSpeed) == static_cast<float>(1.0 * fast / len) &&
               of(qelsMean_32f, x, at, qelPreferDefault) ==
                   static_cast<float>(1.0 * accurate / len);
      },
      {33'001});
}

TEST(Sum, ComplexSinglePrecisionKeepsItsLayouts) {
  expectEveryPlacing(
      [](int len, int at) {
        const auto z = cancelling<Qel32fc>(len);
        const std::vector<float> parts(&z[0].re, &z[0].re + 2 * len);
        const int head = std::min(leadIn<float>(at, 0), 2 * len);
        std::array<double, 2> fast{};
        // Lane 0 of fastLanes starts at the first float behind the lead-in, so an odd head swaps
        // the lanes of re and im. With a head of 3, float 3 is an im and goes to lane 0, as float
        // 1 does here.
        for (int i = 0; i < head; ++i) fast[(i + head) % 2] += parts[i];
        fast = fastLanes(parts, head, fast);
        bool same = true;
        for (const int p : {0, 1}) {
          Partials s(partOfEach<double>(z, p));
          s.deal(upTo(4)).fold(0, 2, 2).deal({0, 1}).deal({0}).fold(0, 1);
          for (const auto hint : {qelPreferSpeed, qelPreferAccuracy}) {
            const double sum = hint == qelPreferSpeed ? fast[(p + head) % 2] : s[0];
            same &= part(of(qelsSum_32fc, z, at, hint), p) == static_cast<float>(sum) &&
                    part(of(qelsMean_32fc, z, at, hint), p) == static_cast<float>(sum / len);
          }
        }
        return same;
      },
      {17'001});
}

TEST(Sum, DoublePrecisionKeepsItsLayouts) {
  expectEveryPlacing([](int len, int at) {
    const auto x = roughNoise<double>(len, len);
    Partials s(x);
    s.deal({0}, at == 8).deal(upTo(8)).fold(0, 2, 2).fold(4, 6, 2).fold(0, 4, 2);
    const double sum = s.deal({0, 1}).deal({0}).fold(0, 1)[0];
    // The real mean divides by the length; the complex one below multiplies by its reciprocal,
    // which can differ in the last bit.
    return of(qelsSum_64f, x, at) == sum && of(qelsMean_64f, x, at) == sum / len;
  });
  expectEveryPlacing([](int len, int at) {
    const auto z = roughNoise<Qel64fc>(len, len);
    bool same = true;
    for (const int p : {0, 1}) {
      Partials s(partOfEach<double>(z, p));
      // At 8 the first real part is added alone, so the lanes of the real parts start one element
      // later than those of the imaginary parts. At places that are no multiple of 8, all elements
      // are added one after another.
      if (at == 8 && p == 0) s.deal({0}, 1);
      if (at % 8 == 0) s.deal(upTo(4), len - at / 8).fold(0, 2, 2).fold(0, 1);
      const double sum = s.deal({0})[0];
      same &= part(of(qelsSum_64fc, z, at), p) == sum &&
              part(of(qelsMean_64fc, z, at), p) == sum * (1.0 / len);
    }
    return same;
  });
}

TEST(Sum, RefusesBadArguments) {
  const auto expectEach = [](auto... function) { (expectNullThenLength(function, 1), ...); };
  expectEach(qelsSum_16s_Sfs, qelsSum_16s32s_Sfs, qelsSum_16sc_Sfs, qelsSum_16sc32sc_Sfs,
             qelsSum_32s_Sfs, qelsSum_32f, qelsSum_32fc, qelsSum_64f, qelsSum_64fc);
  expectEach(qelsMean_16s_Sfs, qelsMean_16sc_Sfs, qelsMean_32s_Sfs, qelsMean_32f, qelsMean_32fc,
             qelsMean_64f, qelsMean_64fc);
}

}  // namespace
}  // namespace qels::test
