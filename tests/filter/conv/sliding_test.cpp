#include <bit>

#include "filter/conv/sorted_window.hpp"
#include "support/elementwise.hpp"

namespace qels::test {
namespace {

template <class T>
struct Median {
  QelDataKind kind;
  QelStatusCode (*apart)(const T*, T*, int, int, const T*, T*, Qel8u*);
  QelStatusCode (*inPlace)(T*, int, int, const T*, T*, Qel8u*);
};

// Of every window that lies within `x`.
template <class T>
std::vector<T> medians(const std::vector<T>& x, int mask) {
  std::vector<T> results;
  for (auto start = x.begin(); x.end() - start >= mask; ++start) {
    std::vector<T> window(start, start + mask);
    std::nth_element(window.begin(), window.begin() + mask / 2, window.end());
    results.push_back(window[mask / 2]);
  }
  return results;
}

template <class T>
void expectMedians(Median<T> median, const std::vector<T>& x) {
  const int len = std::ssize(x);
  // The last is long enough, in every type, for the window to be searched.
  for (const int maskSize : {1, 2, 3, 4, 5, 7, 9, 17, 32, 33, 515}) {
    SCOPED_TRACE(maskSize);
    const int mask = maskSize - (maskSize + 1) % 2;
    const QelStatusCode success = mask == maskSize ? qelStatusOk : qelStatusEvenMaskReduced;
    int size = 0;
    ASSERT_EQ(qelsFilterMedianGetBufferSize(maskSize, median.kind, &size), success);
    ASSERT_EQ(size, 16 * mask);
    const Guarded<Qel8u> buffer(size, 1);
    std::vector<T> padded(mask - 1, x[0]);
    padded.insert(padded.end(), x.begin(), x.end());
    const std::vector<T> expected = medians(padded, mask);

    const Guarded<T> dst(len, 3);
    ASSERT_EQ(median.apart(Guarded(x, 1), dst, len, maskSize, nullptr, nullptr, buffer), success);
    ASSERT_TRUE(sameValues(dst.values(), expected));

    // In place, in blocks of 1, 3, 7 ... samples, with one array as both delay lines.
    const Guarded<T> delay(mask - 1, 5);
    for (int at = 0, block = 1; at < len; at += block, block = std::min(2 * block + 1, len - at)) {
      const Guarded<T> part(std::vector<T>(&x[at], &x[at] + block), 2);
      ASSERT_EQ(
          median.inPlace(part, block, maskSize, at == 0 ? nullptr : delay.data(), delay, buffer),
          success);
      ASSERT_TRUE(sameValues(part.values(), {&expected[at], &expected[at] + block})) << at;
      const auto past = padded.begin() + at + block;
      ASSERT_TRUE(sameValues(delay.values(), {past, past + mask - 1})) << at;
    }
  }
}

template <class T>
std::vector<T> noiseWithInfinities(int len) {
  auto x = noise<T>(len);
  for (int n = 5; n < len; n += 7) x[n] = n % 2 == 0 ? INFINITY : -INFINITY;
  return x;
}

TEST(FilterMedian, MatchesSelectionWholeAndInBlocks) {
  constexpr int kLen = 800;
  expectMedians({qelKind8u, qelsFilterMedian_8u, qelsFilterMedian_8u_I}, edgyIntegers<Qel8u>(kLen));
  expectMedians({qelKind16s, qelsFilterMedian_16s, qelsFilterMedian_16s_I},
                edgyIntegers<Qel16s>(kLen));
  expectMedians({qelKind32s, qelsFilterMedian_32s, qelsFilterMedian_32s_I},
                edgyIntegers<Qel32s>(kLen));
  expectMedians({qelKind32f, qelsFilterMedian_32f, qelsFilterMedian_32f_I},
                noiseWithInfinities<Qel32f>(kLen));
  expectMedians({qelKind64f, qelsFilterMedian_64f, qelsFilterMedian_64f_I},
                noiseWithInfinities<Qel64f>(kLen));
}

TEST(FilterMedian, RecoversOnceTheNaNsHaveLeft) {
  for (const int mask : {5, 7, 131}) {
    auto x = noise<Qel32f>(400);
    for (const int n : {0, 1, 20, 21, 50}) x[n] = NAN;
    const Guarded signal(x);
    const Guarded<Qel32f> garbage(mask - 1);
    qelsFilterMedian_32f_I(signal, 400, mask, garbage, nullptr, Guarded<Qel8u>(16 * mask, 1));
    const auto y = signal.values();
    EXPECT_TRUE(sameValues({y.begin() + 50 + mask, y.end()},
                           medians<Qel32f>({x.begin() + 51, x.end()}, mask)));
  }
}

// The first window's sort, as its passes are described: pass t compares the neighbours (j, j + 1)
// for j = 0 ... len - 2 - t and swaps them where the first is greater.
template <class T>
std::vector<T> sortedByExchanges(std::vector<T> window) {
  const int len = std::ssize(window);
  for (int t = 0; t <= len - 2; ++t) {
    for (int j = 0; j <= len - 2 - t; ++j) {
      if (window[j] > window[j + 1]) std::swap(window[j], window[j + 1]);
    }
  }
  return window;
}

// Zeros of both signs, infinities and repeated values, with each NaN as the window keeps it.
template <class T>
std::vector<T> tiedWindow(Random& random, int len) {
  constexpr T kChoices[] = {-0.0, 0.0, 1, -1, 0.5, INFINITY, -INFINITY, INFINITY, 2};
  std::vector<T> window(len);
  for (T& x : window) x = kChoices[random.bits() % std::size(kChoices)];
  return window;
}

template <class T>
void expectFirstWindowsInOrderOfArrival(QelStatusCode (*median)(const T*, T*, int, int, const T*,
                                                                T*, Qel8u*)) {
  Random random(17);
  // From 96 values the window is merged, in runs of 16 and whatever is left.
  for (const int mask : {7, 9, 19, 33, 63, 65, 129, 515, 1043, 2049}) {
    SCOPED_TRACE(mask);
    for (int trial = 0; trial < 20; ++trial) {
      std::vector<T> window = tiedWindow<T>(random, mask - 1);
      std::vector<T> sorted = window;
      std::vector<T> scratch(window.size());
      ownsMedianSortWindow(sorted.data(), std::ssize(sorted), scratch.data());
      ASSERT_TRUE(sameBits(sorted, sortedByExchanges(window)));
      std::vector<T> distinct = noise<T>(mask - 1 + trial, trial);
      const std::vector<T> expected = sortedByExchanges(distinct);
      scratch.resize(distinct.size());
      ownsMedianSortWindow(distinct.data(), std::ssize(distinct), scratch.data());
      ASSERT_TRUE(sameBits(distinct, expected));

      // The filter's first output, with -infinity as the current sample, is the lower middle of
      // the sorted past. A NaN there ranks as +infinity.
      std::replace(window.begin() + trial % 4, window.end(), T{INFINITY}, T{NAN});
      const T x0 = -INFINITY;
      T y = 0;
      Guarded<Qel8u> buffer(16 * mask, 1);
      ASSERT_EQ(median(&x0, &y, 1, mask, Guarded(window).data(), nullptr, buffer), qelStatusOk);
      ASSERT_TRUE(haveSameBits(y, sorted[mask / 2 - 1])) << y;
    }
  }
}

TEST(FilterMedian, SortsItsFirstWindowByExchangePasses) {
  expectFirstWindowsInOrderOfArrival(qelsFilterMedian_32f);
  expectFirstWindowsInOrderOfArrival(qelsFilterMedian_64f);
  // Integers have no ties that can be told apart, and keep to the same passes.
  Random random(3);
  std::vector<Qel32s> window(1301);
  for (Qel32s& x : window) x = static_cast<Qel32s>(random.bits() % 7) - 3;
  std::vector<Qel32s> sorted = window;
  std::vector<Qel32s> scratch(window.size());
  ownsMedianSortWindow(sorted.data(), std::ssize(sorted), scratch.data());
  EXPECT_EQ(sorted, sortedByExchanges(window));
}

// The filter as its steps are described, for one call: the first window is the past and x[0],
// sorted by exchange passes. Then the first entry equal to the leaving value is taken out, and the
// entries between it and the place of the new value shift towards it.
template <class T>
std::vector<T> mediansStepByStep(const std::vector<T>& x, int mask, const std::vector<T>* past) {
  std::vector<T> ring(mask, x[0]);
  if (past != nullptr) std::copy(past->begin(), past->end(), ring.begin());
  std::vector<T> sorted = sortedByExchanges(ring);
  std::vector<T> y{sorted[mask >> 1]};
  for (std::size_t i = 1, p = 0; i < x.size(); ++i, p = (p + 1) % mask) {
    const T o = ring[p];
    const T v = x[i];
    int j = 0;
    while (!(sorted[j] == o)) ++j;
    ring[p] = v;
    int q = j;
    if (v >= sorted[j]) {
      for (; q + 1 < mask && sorted[q + 1] < v; ++q) sorted[q] = sorted[q + 1];
    } else {
      for (; q - 1 >= 0 && sorted[q - 1] > v; --q) sorted[q] = sorted[q - 1];
    }
    sorted[q] = v;
    y.push_back(sorted[mask >> 1]);
  }
  return y;
}

// Masks 3 and 5 as their slots are described: the samples go round the slots, the first new one
// into the last, and comparisons of the slots pick the median. Equal values keep their places: a
// pair is ordered by exchanging it only where the first is greater, and of two equal values the
// first named is the larger or the smaller.
// The choices are made on the bits: a compiler may turn `a > b ? a : b` into the maximum
// instruction, which gives a subnormal back as a zero where denormals are zeros.
template <class T>
T medianOfSlots(const std::vector<T>& slot) {
  const auto choose = [](bool first, T a, T b) {
    using Bits = std::conditional_t<sizeof(T) == 4, Qel32u, Qel64u>;
    return std::bit_cast<T>(first ? std::bit_cast<Bits>(a) : std::bit_cast<Bits>(b));
  };
  const auto ordered = [&](T a, T b) {
    return std::pair{choose(a > b, b, a), choose(a > b, a, b)};
  };
  const auto ofThree = [&](T s0, T s1, T t) {
    const auto [lo, hi] = ordered(s0, s1);
    return choose(t >= hi, hi, choose(t > lo, t, lo));
  };
  if (slot.size() == 3) return ofThree(slot[0], slot[1], slot[2]);
  const auto [lo1, hi1] = ordered(slot[0], slot[1]);
  const auto [lo2, hi2] = ordered(slot[2], slot[3]);
  return ofThree(choose(lo2 > lo1, lo2, lo1), choose(hi2 < hi1, hi2, hi1), slot[4]);
}

template <class T>
std::vector<T> mediansBySlots(const std::vector<T>& x, int mask, const std::vector<T>* past) {
  std::vector<T> slots(mask, x[0]);
  if (past != nullptr) std::copy(past->begin(), past->end(), slots.begin());
  std::vector<T> y;
  for (std::size_t i = 0; i < x.size(); ++i) {
    slots[(i + mask - 1) % mask] = x[i];
    y.push_back(medianOfSlots(slots));
  }
  return y;
}

// Which zero comes out, and where each infinity goes, show the order of every step; so do the
// subnormals, which tie with the zeros where denormals are zeros. The steps run in the caller's
// mode, the model's comparisons too.
template <class T>
void expectTheStepsOnTies(QelStatusCode (*median)(const T*, T*, int, int, const T*, T*, Qel8u*),
                          QelStatusCode (*inPlace)(T*, int, int, const T*, T*, Qel8u*)) {
  constexpr T kTiny = std::numeric_limits<T>::denorm_min();
  constexpr T kChoices[] = {-0.0,     0.0,       -0.0,      0.0,   1,     -1,
                            INFINITY, -INFINITY, 3 * kTiny, kTiny, -kTiny};
  Random random(29);
  // Now and then, among values that have no tie, where `sparse`: a long signal goes in blocks, and
  // only those that hold such a value need the order of the steps.
  const auto tied = [&](int len, bool sparse = false) {
    std::vector<T> values(len);
    for (T& x : values) {
      x = sparse && random.bits() % 40 != 0 ? T(2 + random.bits() % 50)
                                            : kChoices[random.bits() % std::size(kChoices)];
    }
    return values;
  };
  for (const unsigned modes : {0U, kDenormalsAreZero}) {
    if (!heldInThisBuild(modes)) continue;
    for (const int mask : {3, 5, 7, 9, 11, 31, 63, 65, 129, 301}) {
      SCOPED_TRACE(testing::Message() << "mask " << mask << ", modes 0x" << std::hex << modes);
      const auto model = [&](const std::vector<T>& x, const std::vector<T>* past) {
        return mask < 7 ? mediansBySlots(x, mask, past) : mediansStepByStep(x, mask, past);
      };
      const Guarded<Qel8u> buffer(16 * mask, 3);
      for (const bool hasPast : {false, true}) {
        for (const int len : {1, 2, 7, 3 * mask + 17, 1001}) {
          const auto x = tied(len, len > 1000);
          std::vector<T> past = hasPast ? tied(mask - 1) : std::vector<T>(mask - 1, x[0]);
          const Guarded<T> dst(len, 1);
          const auto expected = underModes(modes, [&] {
            EXPECT_EQ(median(Guarded(x, 1), dst, len, mask,
                             hasPast ? Guarded(past).data() : nullptr, nullptr, buffer),
                      qelStatusOk);
            return model(x, hasPast ? &past : nullptr);
          });
          ASSERT_TRUE(sameBits(dst.values(), expected)) << len;
        }

        // In calls of 1, 2m and the rest, in place and apart by turns: each call starts from the
        // window that its delay line holds.
        for (const int whole : {3 * mask + 17, 1001}) {
          const auto x = tied(whole, whole > 1000);
          const int len = std::ssize(x);
          std::vector<T> past = hasPast ? tied(mask - 1) : std::vector<T>(mask - 1, x[0]);
          const Guarded<T> delay(past, 2);
          int at = 0;
          for (const int block : {1, 2 * mask, len - 1 - 2 * mask}) {
            const std::vector<T> part(&x[at], &x[at] + block);
            const Guarded<T> data(part, 4);
            const Guarded<T> apart(block, 5);
            const bool isInPlace = block != 1 + 2 * mask;
            const auto expected = underModes(modes, [&] {
              EXPECT_EQ(isInPlace ? inPlace(data, block, mask, delay, delay, buffer)
                                  : median(data, apart, block, mask, delay, delay, buffer),
                        qelStatusOk);
              return model(part, &past);
            });
            ASSERT_TRUE(sameBits((isInPlace ? data : apart).values(), expected)) << at;
            std::vector<T> extended = past;
            extended.insert(extended.end(), part.begin(), part.end());
            past.assign(extended.end() - (mask - 1), extended.end());
            ASSERT_TRUE(sameBits(delay.values(), past)) << at;
            at += block;
          }
        }
      }
    }
  }
}

TEST(FilterMedian, TakesItsStepsInOrderOnSignedZerosAndInfinities) {
  expectTheStepsOnTies(qelsFilterMedian_32f, qelsFilterMedian_32f_I);
  expectTheStepsOnTies(qelsFilterMedian_64f, qelsFilterMedian_64f_I);
  // A new zero that ties with the two before it leaves the older one as the median.
  const Qel32f past[] = {-0.0F, -0.0F};
  Qel32f x = 0;
  ASSERT_EQ(qelsFilterMedian_32f_I(&x, 1, 3, past, nullptr, Guarded<Qel8u>(48)), qelStatusOk);
  EXPECT_TRUE(haveSameBits(x, -0.0F));
}

// A window that holds a NaN and no value that ties apart takes the network of minima and maxima,
// each of which gives its second operand unless the first decides.
template <class T>
std::vector<T> mediansOfTheNetwork(const std::vector<T>& x, int mask) {
  const auto lower = [](T a, T b) { return a < b ? a : b; };
  const auto higher = [](T a, T b) { return a > b ? a : b; };
  const auto middle = [&](T a, T b, T c) { return higher(lower(a, b), lower(higher(a, b), c)); };
  std::vector<T> padded(mask - 1, x[0]);
  padded.insert(padded.end(), x.begin(), x.end());
  std::vector<T> y;
  for (std::size_t n = 0; n < x.size(); ++n) {
    const T* w = &padded[n];
    y.push_back(mask == 3 ? middle(w[0], w[1], w[2])
                          : middle(higher(lower(w[0], w[1]), lower(w[2], w[3])),
                                   lower(higher(w[0], w[1]), higher(w[2], w[3])), w[4]));
  }
  return y;
}

// One cluster of tied zeros, or one NaN, in turn at every place of a signal of `kLen` samples that
// has no other: the filter looks for them a block of samples at a time, and wherever one stands its
// windows come out as the slots or the network give them, apart and in place.
template <int kLen = 300, class T>
void expectEachPlaceLookedAt(QelStatusCode (*median)(const T*, T*, int, int, const T*, T*, Qel8u*),
                             QelStatusCode (*inPlace)(T*, int, int, const T*, T*, Qel8u*)) {
  constexpr T kTiny = std::numeric_limits<T>::denorm_min();
  constexpr T kCluster[] = {-0.0, 0.0, kTiny, -0.0};
  const std::vector<T> signal = noise<T>(kLen, 7, 1, 2);
  for (const unsigned modes : {0U, kDenormalsAreZero}) {
    if (!heldInThisBuild(modes)) continue;
    for (const int mask : {3, 5}) {
      const Guarded<Qel8u> buffer(16 * mask, 3);
      for (const bool isNaN : {false, true}) {
        for (int at = 0; at < kLen; ++at) {
          SCOPED_TRACE(testing::Message() << "mask " << mask << ", modes 0x" << std::hex << modes
                                          << std::dec << ", NaN " << isNaN << ", at " << at);
          std::vector<T> x = signal;
          for (int k = 0; k < (isNaN ? 1 : 4) && at + k < kLen; ++k) {
            x[at + k] = isNaN ? std::numeric_limits<T>::quiet_NaN() : kCluster[k];
          }
          const Guarded<T> dst(kLen, 1), data(x, 2);
          const auto expected = underModes(modes, [&] {
            EXPECT_EQ(median(Guarded(x, 1), dst, kLen, mask, nullptr, nullptr, buffer),
                      qelStatusOk);
            EXPECT_EQ(inPlace(data, kLen, mask, nullptr, nullptr, buffer), qelStatusOk);
            return isNaN ? mediansOfTheNetwork(x, mask) : mediansBySlots<T>(x, mask, nullptr);
          });
          ASSERT_TRUE(sameBits(dst.values(), expected));
          ASSERT_TRUE(sameBits(data.values(), expected));
        }
      }
    }
  }
}

TEST(FilterMedian, FindsALoneTieOrNaNWhereverItStands) {
  expectEachPlaceLookedAt(qelsFilterMedian_32f, qelsFilterMedian_32f_I);
  expectEachPlaceLookedAt(qelsFilterMedian_64f, qelsFilterMedian_64f_I);
}

// Singles are split into their even and odd samples a block of 1,024 outputs at a time, from the
// end: an odd length of two such blocks and more has samples that two blocks share, a shorter block
// below them, and a few outputs left over at the start.
TEST(FilterMedian, FindsALoneTieOrNaNWhereBlocksMeet) {
  expectEachPlaceLookedAt<2 * 1024 + 91>(qelsFilterMedian_32f, qelsFilterMedian_32f_I);
}

TEST(FilterMedian, ChecksItsBufferLast) {
  const Guarded<Qel16s> x(4);
  const auto filter = [&](Qel16s* data, int len, int mask) {
    return qelsFilterMedian_16s_I(data, len, mask, nullptr, nullptr, nullptr);
  };
  EXPECT_EQ(filter(nullptr, 0, 0), qelStatusNullPointer);
  EXPECT_EQ(filter(x, 0, 0), qelStatusBadLength);
  EXPECT_EQ(filter(x, 4, 1), qelStatusNullPointer);
  int size = 0;
  for (const int mask : {0, (1 << 27) + 1}) {
    EXPECT_EQ(filter(x, 4, mask), qelStatusBadMaskSize);
    EXPECT_EQ(qelsFilterMedianGetBufferSize(mask, qelKind16u, &size), qelStatusBadMaskSize);
  }
  EXPECT_EQ(qelsFilterMedianGetBufferSize(0, qelKind16u, nullptr), qelStatusNullPointer);
  EXPECT_EQ(qelsFilterMedianGetBufferSize(3, qelKind16u, &size), qelStatusBadDataKind);
  EXPECT_TRUE(size == 0 && x.untouched());
  EXPECT_EQ(qelsFilterMedianGetBufferSize(1 << 27, qelKind8u, &size), qelStatusEvenMaskReduced);
}

template <class T>
void expectWindowSums(QelStatusCode (*sumWindow)(const T*, Qel32f*, int, int),
                      const std::vector<T>& x, int mask, int offset) {
  const int len = std::ssize(x) - mask + 1;
  std::vector<Qel64s> before(x.size() + 1);
  for (std::size_t n = 0; n < x.size(); ++n) before[n + 1] = before[n] + x[n];
  std::vector<Qel32f> expected(len);
  for (int n = 0; n < len; ++n) expected[n] = static_cast<Qel32f>(before[n + mask] - before[n]);
  const Guarded<Qel32f> dst(len, offset);
  ASSERT_EQ(sumWindow(Guarded(x, 1), dst, len, mask), qelStatusOk);
  EXPECT_TRUE(sameValues(dst.values(), expected)) << "mask " << mask << ", length " << len;
}

TEST(SumWindow, RoundsEachExactSumOnce) {
  for (const int mask : {1, 3, 17, 257, 258}) {
    for (const Shape shape : {Shape{1, 0, 0}, {6, 3, 0}, {64, 0, 0}, {300, 0, 0}, {333, 4, 0}}) {
      const int len = shape.len + mask - 1;
      expectWindowSums(qelsSumWindow_8u32f, randomBits<Qel8u>(len), mask, shape.dstOffset);
      expectWindowSums(qelsSumWindow_16s32f, edgyIntegers<Qel16s>(len), mask, shape.dstOffset);
    }
  }
  // Silence after a loud passage, with sums beyond 2^24 and beyond 2^31.
  for (const int mask : {4096, 70000}) {
    auto x = noise<Qel16s>(mask + 100, 1, 32000, 32767);
    x.resize(2 * mask + 200);
    expectWindowSums(qelsSumWindow_16s32f, x, mask, 0);
  }
  expectNullThenLength(qelsSumWindow_8u32f, 2);
  EXPECT_EQ(qelsSumWindow_16s32f(Guarded<Qel16s>(1), Guarded<Qel32f>(1), 1, 0),
            qelStatusBadMaskSize);
}

TEST(PatternMatch, CountsDifferingBits) {
  const Guarded<Qel8u> buffer(4);
  for (const int size : {1, 7, 8, 16, 63, 64, 65, 213}) {
    const int srcStep = (size + 1) / 2;
    const int patternStep = size + 3;
    const auto src = randomBits<Qel8u>(2 * srcStep + size, 1);
    const auto patterns = randomBits<Qel8u>(patternStep + size, 2);
    std::vector<Qel16u> expected(6);
    for (int n = 0; n < 6; ++n) {
      for (int k = 0; k < size; ++k) {
        expected[n] +=
            std::popcount<Qel8u>(patterns[n / 3 * patternStep + k] ^ src[n % 3 * srcStep + k]);
      }
    }
    const Guarded<Qel16u> dst(6, 1);
    ASSERT_EQ(qelsPatternMatch_8u16u(Guarded(src, 1), srcStep, 3, Guarded(patterns), patternStep, 2,
                                     size, dst, qelPreferSpeed, buffer),
              qelStatusOk);
    EXPECT_EQ(dst.values(), expected) << size;
  }

  const std::vector<Qel8u> ones(65535, 0xFF);
  const std::vector<Qel8u> zeros(65535);
  for (const int size : {8191, 8192, 65535}) {
    Qel16u distance = 0;
    qelsPatternMatch_8u16u(ones.data(), 1, 1, zeros.data(), 1, 1, size, &distance, qelPreferDefault,
                           buffer);
    EXPECT_EQ(distance, std::min(8 * size, 65535));
  }
}

TEST(PatternMatch, ChecksStepsThenLengthsThenTheHint) {
  const Guarded<Qel8u> bytes(4);
  const auto match = [&](int step, int size, int hint, Qel8u* buffer) {
    return qelsPatternMatch_8u16u(bytes, 1, 1, bytes, step, 1, size, bytes.as<Qel16u>(),
                                  static_cast<QelAccuracyHint>(hint), buffer);
  };
  EXPECT_EQ(match(0, 0, 3, nullptr), qelStatusNullPointer);
  EXPECT_EQ(match(0, 0, 3, bytes), qelStatusBadStep);
  EXPECT_EQ(match(1, 65536, 3, bytes), qelStatusBadLength);
  EXPECT_EQ(match(1, 1, 3, bytes), qelStatusBadArgument);
  EXPECT_EQ(match(1, 1, -1, bytes), qelStatusBadArgument);
  EXPECT_TRUE(bytes.untouched());
  expectNullThenLength(qelsPatternMatchGetBufferSize, 0);
  int size = 0;
  EXPECT_EQ(qelsPatternMatchGetBufferSize(9, 9, 65535, qelPreferAccuracy, &size), qelStatusOk);
  EXPECT_EQ(size, 4);
}

}  // namespace
}  // namespace qels::test
