/*
 * Compares the Haar transforms for floats and scaled 16-bit integers with pair formulas.
 * expectHaar runs both directions over the shapes and takes the calls and the formulas as
 * callables, so the float and integer tests differ just in what they pass. The overlap test
 * bypasses it and replays the pairs one at a time in a single buffer, since there the result
 * depends on the order of reads and writes.
 */
#include "support/elementwise.hpp"

namespace qels::test {
namespace {

// For an odd signal length low has one value more than high.
template <class T>
struct Bands {
  std::vector<T> low, high;
};

// Runs both directions in every shape. split(x0, x1) and join(low, high) give a pair of results,
// and lone(x) that of an odd last sample.
template <class T, class Forward, class Inverse, class Split, class Join, class Lone>
void expectHaar(const std::vector<T>& values, Forward forward, Inverse inverse, Split split,
                Join join, Lone lone) {
  for (const Shape shape : kShapes) {
    const int half = shape.len / 2;
    const auto signal = firstOf(values, shape.len);
    // The inverse gets the raw signal cut in two, not the forward call's output, so errors in the
    // two directions cannot cancel out. Five samples give three low values and two high ones.
    const Bands<T> given{firstOf(signal, shape.len - half), {signal.end() - half, signal.end()}};
    // The copies set the sizes; the loop and the odd-length step below replace all the values.
    Bands<T> bands = given;
    std::vector<T> joined = signal;
    for (int n = 0; n < half; ++n) {
      std::tie(bands.low[n], bands.high[n]) = split(signal[2 * n], signal[2 * n + 1]);
      std::tie(joined[2 * n], joined[2 * n + 1]) = join(given.low[n], given.high[n]);
    }
    // With five samples the pairs cover four. Sample 4 goes into low[2] alone, and on the way back
    // joined[4] comes from low[2] with no high value.
    if (shape.len % 2 != 0) {
      bands.low.back() = lone(signal.back());
      joined.back() = lone(given.low.back());
    }

    const Guarded<T> low(shape.len - half, shape.dstOffset);
    const Guarded<T> high(half, shape.srcOffset);
    ASSERT_EQ(forward(Guarded<T>(signal, shape.srcOffset), shape.len, low, high), qelStatusOk);
    ASSERT_TRUE(sameValues(low.values(), bands.low)) << shape;
    ASSERT_TRUE(sameValues(high.values(), bands.high)) << shape;

    const Guarded<T> dst(shape.len, shape.dstOffset);
    ASSERT_EQ(
        inverse(Guarded<T>(given.low, shape.srcOffset), Guarded<T>(given.high), dst, shape.len),
        qelStatusOk);
    ASSERT_TRUE(sameValues(dst.values(), joined)) << shape;
  }
}

template <class T>
void expectFloatHaar(QelStatusCode (*forward)(const T*, int, T*, T*),
                     QelStatusCode (*inverse)(const T*, const T*, T*, int)) {
  auto values = noise<T>(kSourceLen);
  // Equal giants have a finite low value, opposite ones do not.
  constexpr T kGiant = std::numeric_limits<T>::max();
  // The pair at 8 and 9 is equal, so its difference is 0 and the low value stays at kGiant, where
  // (x0 + x1) / 2 would overflow. The pair at 10 and 11 has an infinite difference, so both its
  // results are infinite.
  values[8] = values[9] = values[11] = kGiant;
  values[10] = -kGiant;
  expectHaar(
      values, forward, inverse,
      [](T x0, T x1) {
        return std::pair{x0 + (x1 - x0) / 2, (x1 - x0) / 2};
      },
      [](T low, T high) {
        return std::pair{low - high, low + high};
      },
      [](T x) { return x; });
  // The length is argument 1 of the forward call and argument 3 of the inverse, counted from zero.
  expectNullThenLength(forward, 1);
  expectNullThenLength(inverse, 3);
}

TEST(Haar, FloatsFollowTheFormulaToTheBit) {
  expectFloatHaar(qelsWTHaarFwd_32f, qelsWTHaarInv_32f);
  expectFloatHaar(qelsWTHaarFwd_64f, qelsWTHaarInv_64f);
}

// The extra 1 in the shift does the halving: 3 and 7 at scale 0 give 10 / 2 = 5 and 4 / 2 = 2.
// Capping the factor at 99 keeps INT32_MAX + 1 from overflowing.
std::pair<Qel16s, Qel16s> splitScaled(int x0, int x1, int scaleFactor) {
  const int shift = std::min(scaleFactor, 99) + 1;
  return {scaled<Qel16s>(x0 + x1, shift), scaled<Qel16s>(x1 - x0, shift)};
}

// There is no halving here, so at scale 0 the pair 5 and 2 goes back to 3 and 7.
std::pair<Qel16s, Qel16s> joinScaled(int low, int high, int scaleFactor) {
  return {scaled<Qel16s>(low - high, scaleFactor), scaled<Qel16s>(low + high, scaleFactor)};
}

TEST(Haar, IntegersAreExactAtEveryScale) {
  auto values = edgyIntegers<Qel16s>(kSourceLen);
  // Taken in pairs, these give sums from -65536 to 65534 and differences of 65535 and -65535,
  // which need more than 16 bits. The last two pairs have sums of 1 and -1, which halve to ties.
  const Qel16s extremes[] = {-32768, 32767, -32768, -32768, 32767, -32768,
                             32767,  32767, 0,      1,      -1,    0};
  std::copy(std::begin(extremes), std::end(extremes), values.begin());
  std::vector<int> scales{INT32_MIN, -33, 32, INT32_MAX};
  for (int sf = -18; sf <= 18; ++sf) scales.push_back(sf);
  for (const int sf : scales) {
    SCOPED_TRACE(sf);
    expectHaar(
        values, [sf](auto&&... args) { return qelsWTHaarFwd_16s_Sfs(args..., sf); },
        [sf](auto&&... args) { return qelsWTHaarInv_16s_Sfs(args..., sf); },
        [sf](int x0, int x1) { return splitScaled(x0, x1, sf); },
        [sf](int low, int high) { return joinScaled(low, high, sf); },
        [sf](int x) { return scaled<Qel16s>(x, sf); });
  }
  expectNullThenLength(qelsWTHaarFwd_16s_Sfs, 1);
  expectNullThenLength(qelsWTHaarInv_16s_Sfs, 3);
}

TEST(Haar, OverlappingIntegersGoPairByPair) {
  constexpr int kHalf = 20;
  struct Starts {
    int signal, low, high;
  };
  const auto initial = edgyIntegers<Qel16s>(120);
  // Low starts inside the signal, high on its last sample, the two bands one apart, low in front
  // of the signal, and high reaching its first sample. The furthest range ends at 100, within the
  // 120 values.
  for (const Starts at : {Starts{0, 3, 80}, {0, 80, 39}, {0, 60, 61}, {2, 0, 80}, {19, 80, 0}}) {
    for (const int sf : {-1, 0, 2}) {
      auto split = initial;
      auto joined = initial;
      for (int n = 0; n < kHalf; ++n) {
        const int x = at.signal + 2 * n;
        // Both samples are read before either result is stored, but later pairs see earlier
        // results. With low at 3, pair 1 reads the low value that pair 0 has just written. With
        // the bands at 60 and 61, each high value but the last is overwritten by the next low one.
        std::tie(split[at.low + n], split[at.high + n]) = splitScaled(split[x], split[x + 1], sf);
        std::tie(joined[x], joined[x + 1]) =
            joinScaled(joined[at.low + n], joined[at.high + n], sf);
      }
      const Guarded<Qel16s> a(initial, 1);
      qelsWTHaarFwd_16s_Sfs(a + at.signal, 2 * kHalf, a + at.low, a + at.high, sf);
      // The whole buffer is compared, so a write outside the three ranges would show as well.
      EXPECT_TRUE(sameBits(a.values(), split)) << at.low << ", " << at.high;
      const Guarded<Qel16s> b(initial, 1);
      qelsWTHaarInv_16s_Sfs(b + at.low, b + at.high, b + at.signal, 2 * kHalf, sf);
      EXPECT_TRUE(sameBits(b.values(), joined)) << at.low << ", " << at.high;
    }
  }
}

}  // namespace
}  // namespace qels::test
