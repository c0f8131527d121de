/*
 * Holds the convolution and correlation exports against sums worked out here, partly in Real
 * within a tolerance, partly bit for bit in the order in which the direct method adds. A Family
 * carries the exports, data kind and epsilon of one element type, so that a templated expectation
 * serves several types. An expectation makes its samples, calls the export on Guarded arrays, with
 * a work buffer sized by the matching query where the method may need one, and hands the result to
 * isWindowOn, sameValues or sameBits. The oracles differ in the order of their additions, so each
 * goes with the lengths and method whose order it follows. The last tests pin the buffer sizes,
 * the refusals and what a refused call has already written.
 */
#include <optional>

#include "support/elementwise.hpp"
#include "support/nans.hpp"

namespace qels::test {
namespace {

using Sums = std::vector<ComplexReal>;

constexpr int kMethods[] = {qelMethodAuto, qelMethodDirect, qelMethodFFT};
// Serves as a length, a lag and a bias at the end of the int range, where adding even a small
// length no longer fits 32 bits.
constexpr int kMax = INT32_MAX;

// The complex families leave convolve null, so only k32f and k64f may go to the convolution
// expectations, while the correlation ones take all four.
template <class T>
struct Family {
  QelDataKind kind;
  // The gap between 1 and the next number of the type's precision, 2^-23 or 2^-52. Tolerances are
  // multiples of it.
  Real epsilon;
  QelStatusCode (*fftSize)(int, QelScaleFlag, QelAccuracyHint, int*, int*, int*);
  QelStatusCode (*cross)(const T*, int, const T*, int, T*, int, int, int, Qel8u*);
  QelStatusCode (*self)(const T*, int, T*, int, int, Qel8u*);
  QelStatusCode (*convolve)(const T*, int, const T*, int, T*, int, Qel8u*) = nullptr;

  // The work buffer expected of an FFT method: 64 bytes, the three sizes that the FFT's own query
  // reports, and room for blocks runs of 2^order elements. For Qel32f, order 11 and two blocks,
  // that room is 2 * 4 << 11 = 16384 bytes.
  int fftBufferSize(int order, int blocks) const {
    int parts[4] = {0, 0, 0, blocks * static_cast<int>(sizeof(T)) << order};
    fftSize(order, qelScaleInv, qelPreferDefault, &parts[0], &parts[1], &parts[2]);
    int size = 64;
    // Each part is rounded up to whole units of 64 bytes: 0 stays 0, 1 becomes 64, 65 becomes 128.
    for (const int part : parts) size += (part + 63) / 64 * 64;
    return size;
  }
};

const Family<Qel32f> k32f{qelKind32f,           0x1p-23,
                          qelsFFTGetSize_R_32f, qelsCrossCorrNorm_32f,
                          qelsAutoCorrNorm_32f, qelsConvolve_32f};
const Family<Qel64f> k64f{qelKind64f,           0x1p-52,
                          qelsFFTGetSize_R_64f, qelsCrossCorrNorm_64f,
                          qelsAutoCorrNorm_64f, qelsConvolve_64f};
const Family<Qel32fc> k32fc{qelKind32fc, 0x1p-23, qelsFFTGetSize_C_32fc, qelsCrossCorrNorm_32fc,
                            qelsAutoCorrNorm_32fc};
const Family<Qel64fc> k64fc{qelKind64fc, 0x1p-52, qelsFFTGetSize_C_64fc, qelsCrossCorrNorm_64fc,
                            qelsAutoCorrNorm_64fc};

// The size that a query writes, or its error.
template <class Query, class... Arg>
int sizeFrom(Query query, Arg... arguments) {
  // A query that succeeds without writing leaves this -1, which matches no size expected below.
  int size = -1;
  const QelStatusCode status = query(arguments..., &size);
  return status == qelStatusOk ? size : status;
}

// The full convolution, with a[i] * b[j] going to position i + j: lengths 2 and 3 give four sums,
// and a[1] * b[2] is the last. Converting a[i] first makes the product itself a Real, so nothing
// is rounded to T. Two empty signals would wrap the size around.
template <class T>
Sums convolution(const std::vector<T>& a, const std::vector<T>& b) {
  Sums sums(a.size() + b.size() - 1);
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) sums[i + j] += Real{a[i]} * b[j];
  }
  return sums;
}

// From lag 1 - a.size() on.
template <class T>
Sums correlation(const std::vector<T>& a, const std::vector<T>& b) {
  // Lag j - i goes to index j - i + a.size() - 1, which is never negative. For lengths 3 and 5
  // there are seven sums: a[2] with b[0] is lag -2 at index 0, and lag 0 is at index 2. The
  // conjugate is taken of a, so exchanging the signals does not merely reverse the result.
  Sums sums(a.size() + b.size() - 1);
  for (std::size_t i = 0; i < a.size(); ++i) {
    const ComplexReal conjugate = std::conj(exact(a[i]));
    for (std::size_t j = 0; j < b.size(); ++j) {
      sums[j + a.size() - 1 - i] += conjugate * exact(b[j]);
    }
  }
  return sums;
}

// actual[i] is all[first + i] / divisor(first + i), and +0 where there is no such sum.
template <class T, class Divisor>
testing::AssertionResult isWindowOn(const Sums& all, Qel64s first, const std::vector<T>& actual,
                                    Real epsilon, Divisor divisor) {
  // The error is counted against peak(all) and not against each sum, since a sum whose terms
  // nearly cancel carries the rounding of those larger terms.
  const Real unit = epsilon * peak(all);
  for (std::size_t i = 0; i < actual.size(); ++i) {
    // Callers pass starts next to INT32_MIN and INT32_MAX, so the position is formed in 64 bits.
    // Only a position inside all is narrowed to int for the divisor.
    const Qel64s at = first + static_cast<Qel64s>(i);
    if (at >= 0 && at < std::ssize(all)) {
      const Real terms = divisor(static_cast<int>(at));
      // Multiplying the result back by its divisor compares it on the scale of the undivided sums,
      // so one limit serves each scaling.
      const Real error = std::sqrt(std::norm(exact(actual[i]) * terms - all[at])) / unit;
      // A NaN error fails this comparison too and is reported, which the opposite test, error >
      // 40, would let through.
      if (error <= 40) continue;
      return testing::AssertionFailure() << "element " << i << " is " << error << " epsilons off";
    }
    // The comparison is of bits, so a -0 outside the sums fails as well.
    if (!haveSameBits(actual[i], T{})) {
      return testing::AssertionFailure() << "element " << i << " is not 0";
    }
  }
  return testing::AssertionSuccess();
}

// The divisor for isWindowOn where the results are plain sums.
int undivided(int /*position*/) { return 1; }

// Around every block size, either side of the switch to sections, and several runs of taps.
constexpr std::pair<int, int> kLengths[] = {{1, 1},   {1, 70},   {2, 3},   {3, 45},
                                            {5, 5},   {7, 100},  {10, 29}, {10, 30},
                                            {33, 33}, {64, 449}, {70, 95}, {270, 300}};

// Runs one pair of signals through each method. The slack widens isWindowOn's limit of 40 units,
// so 2 allows 80.
template <class T>
void expectConvolution(const Family<T>& family, const std::vector<T>& a, const std::vector<T>& b,
                       const Sums& expected, Real slack = 1) {
  const int aLen = std::ssize(a);
  const int bLen = std::ssize(b);
  for (const int method : kMethods) {
    // Sets every bit above the low byte. The size query and the operation both get this word and
    // must still succeed, so they may read the method from the low byte only.
    const int word = method | ~0xFF;
    const Guarded<Qel8u> buffer(sizeFrom(qelsConvolveGetBufferSize, aLen, bLen, family.kind, word),
                                1);
    const Guarded<T> dst(expected.size(), 3);
    ASSERT_EQ(family.convolve(Guarded(a, 1), aLen, Guarded(b, 8), bLen, dst, word, buffer),
              qelStatusOk);
    EXPECT_TRUE(isWindowOn(expected, 0, dst.values(), slack * family.epsilon, undivided))
        << aLen << " by " << bLen << ", method " << method;
  }
}

template <class T>
void expectConvolutions(const Family<T>& family) {
  // Each pair goes in both orders, because the export must find the longer signal itself; the sums
  // are the same either way, so one oracle serves both calls.
  for (const auto& [shorter, longer] : kLengths) {
    const auto a = noise<T>(shorter, 1);
    const auto b = noise<T>(longer, 2);
    const Sums expected = convolution(a, b);
    expectConvolution(family, a, b, expected);
    expectConvolution(family, b, a, expected);
  }
  // Equal terms round the same way again and again.
  const std::vector<T> level(1000, T(0.316));
  // Two level signals of 1000 overlap in min(n + 1, 1999 - n) places: 1 at n = 0, 1000 at n = 999,
  // 1 again at n = 1998. The height is taken from level[0], which already holds 0.316 as rounded
  // to T, so that this rounding does not count as an error.
  Sums triangle(1999);
  for (int n = 0; n < 1999; ++n) {
    triangle[n] = Real{level[0]} * level[0] * std::min(n + 1, 1999 - n);
  }
  // The direct method adds 250 groups of four in one running sum, which drifts by some 40 units
  // of the largest.
  expectConvolution(family, level, level, triangle, 2);
}

TEST(Convolve, MatchesTheSumsByEveryMethod) {
  expectConvolutions(k32f);
  expectConvolutions(k64f);
}

TEST(Convolve, ConfinesAnInfiniteTapToItsOwnOutputs) {
  // Nine taps on 56 samples give 64 outputs. Tap 4 reaches outputs 4 to 59, and the others are
  // plain counts of ones: 1 to 4 at the start, 4 down to 1 at the end. A method that padded the
  // signal with zeros and multiplied them by the infinite tap would put NaNs there.
  std::vector<Qel32f> taps(9, 1);
  taps[4] = INFINITY;
  const std::vector<Qel32f> signal(56, 1);
  std::vector<Qel32f> dst(64);
  qelsConvolve_32f(taps.data(), 9, signal.data(), 56, dst.data(), qelMethodDirect,
                   Guarded<Qel8u>(64));
  for (int n = 0; n < 64; ++n) EXPECT_EQ(dst[n], n < 4 ? n + 1 : n >= 60 ? 64 - n : INFINITY) << n;
}

// The direct method as written for long signals: dst[i + j] += a[i] * b[j], the taps of b four at
// a time, each group added into every output that it reaches before the next group starts.
template <class T>
void addByTapGroups(const T* a, int aLen, const T* b, int bLen, T* dst) {
  // Adds into dst, which must already hold its starting values in all aLen + bLen - 1 places. A
  // last group of fewer than four taps simply reaches fewer outputs.
  for (int g = 0; g < bLen; g += 4) {
    const int groupEnd = std::min(g + 4, bLen);
    for (int n = g; n < groupEnd - 1 + aLen; ++n) {
      T sum = 0;
      for (int j = g; j < groupEnd; ++j) {
        // Near the ends of a some taps of the group have no sample. They are left out and not
        // multiplied by 0, since 0 times an infinite tap would be a NaN.
        if (n - j >= 0 && n - j < aLen) sum += a[n - j] * b[j];
      }
      dst[n] += sum;
    }
  }
}

// The longer signal in chunks of at most 4096 samples, each adding into outputs cleared just ahead.
template <class T>
std::vector<T> convolvedInChunks(const std::vector<T>& longer, const std::vector<T>& shorter) {
  const int len = std::ssize(longer);
  const int taps = std::ssize(shorter);
  // The filler 7 would show in the result wherever an output was added to without being cleared.
  // The first taps - 1 outputs are cleared here, the rest by the chunk that reaches them first.
  std::vector<T> dst(len + taps - 1, T{7});
  std::fill_n(dst.begin(), taps - 1, T{0});
  for (int p = 0; p < len; p += 4096) {
    const int chunk = std::min(4096, len - p);
    // Clears only what no earlier chunk has touched, as the taps - 1 outputs before it hold the
    // tail of the previous chunk. For 4097 by 5, the first chunk clears outputs 4 to 4099 and the
    // second, of one sample, clears 4100 and adds into 4096 to 4100.
    std::fill_n(dst.begin() + p + taps - 1, chunk, T{0});
    addByTapGroups(longer.data() + p, chunk, shorter.data(), taps, dst.data() + p);
  }
  return dst;
}

// Small whole numbers add up exactly in any order, and infinities meet alike, also across chunks.
template <class T>
std::vector<T> wholeNumbers(int len, Qel64u seed, std::initializer_list<int> infinite = {}) {
  Random random(seed);
  std::vector<T> values(len);
  // Values run from -8 to 8. The remainder is made an int before 8 is taken off, as an unsigned
  // difference would wrap. With at most 63 taps a sum stays within 63 * 64 = 4032, which Qel32f
  // holds exactly.
  for (T& value : values) value = static_cast<T>(static_cast<int>(random.bits() % 17) - 8);
  // Positions past the end are ignored, so one list serves several lengths. An even position gets
  // +infinity and an odd one -infinity; where both signs meet in one sum, or one meets a zero tap,
  // the sum is a NaN.
  for (const int n : infinite) {
    if (n < len) values[n] = n % 2 == 0 ? INFINITY : -INFINITY;
  }
  return values;
}

template <class T>
void expectChunkedConvolutions(const Family<T>& family) {
  // The lengths sit around the chunk of 4096: exactly one chunk, one sample more, two full chunks,
  // a partial last chunk, and three chunks and one sample. The shorter signal stays below 64 taps,
  // where the automatic choice is still the direct method, so both methods must give the same
  // sums.
  for (const auto& lengths :
       {std::pair{4096, 1}, {4097, 5}, {8192, 63}, {10000, 1}, {10000, 63}, {12289, 8}}) {
    const int longLen = lengths.first;
    const int shortLen = lengths.second;
    SCOPED_TRACE(std::to_string(longLen) + " by " + std::to_string(shortLen));
    const auto longer = wholeNumbers<T>(longLen, 1, {40, 4094, 4096, 4099, longLen - 1});
    const auto shorter = wholeNumbers<T>(shortLen, 2);
    const auto expected = convolvedInChunks(longer, shorter);
    const auto noisy = noise<T>(longLen, 3);
    const auto noisyTaps = noise<T>(shortLen, 4);
    const Sums sums = convolution(noisy, noisyTaps);
    const Guarded<Qel8u> buffer(64);
    for (const bool swapped : {false, true}) {
      for (const int method : {qelMethodAuto, qelMethodDirect}) {
        Guarded<T> dst(expected.size());
        // Swapping exchanges each signal together with its length. The expected sums stay as they
        // are, since convolution does not depend on the order of its operands.
        const auto convolve = [&](const std::vector<T>& a, const std::vector<T>& b) {
          return swapped ? family.convolve(Guarded(b), shortLen, Guarded(a), longLen, dst, method,
                                           buffer)
                         : family.convolve(Guarded(a), longLen, Guarded(b), shortLen, dst, method,
                                           buffer);
        };
        ASSERT_EQ(convolve(longer, shorter), qelStatusOk);
        EXPECT_TRUE(sameValues(dst.values(), expected)) << swapped << method;
        ASSERT_EQ(convolve(noisy, noisyTaps), qelStatusOk);
        EXPECT_TRUE(isWindowOn(sums, 0, dst.values(), family.epsilon, undivided));
      }
    }
  }
}

TEST(Convolve, GivesTheSumsOfTheChunkedDirectMethodForLongSignals) {
  expectChunkedConvolutions(k32f);
  expectChunkedConvolutions(k64f);
}

// The direct method's order: the taps of the shorter signal b in groups of four, in increasing
// order, each group's products added into every output that it meets before the next group starts.
template <class T>
std::vector<T> convolvedByGroupsInOrder(const std::vector<T>& a, const std::vector<T>& b) {
  const int aLen = std::ssize(a);
  const int bLen = std::ssize(b);
  std::vector<T> dst(aLen + bLen - 1, T{0});
  for (int g = 0; g < bLen; g += 4) {
    // The last output that a group meets is its last tap's index plus aLen - 1. For nine taps the
    // third group is tap 8 alone and covers outputs 8 to aLen + 7.
    for (int n = g; n < std::min(g + 4, bLen) - 1 + aLen; ++n) {
      std::optional<T> group;
      for (int j = g; j < std::min(g + 4, bLen); ++j) {
        if (n - j >= 0 && n - j < aLen) group = group ? *group + a[n - j] * b[j] : a[n - j] * b[j];
      }
      if (group) dst[n] = dst[n] + *group;
    }
  }
  return dst;
}

// One tap of each group is not zero, so that the free association inside a group cannot show, while
// the order of the groups does: 1, then 2^24, then -2^24 leave 0, and the reverse leaves 1.
template <class T>
std::vector<T> oneTapInEachGroup(int len, Qel64u seed) {
  // The power of two at which adding 1 is lost in T: 2^24 + 1 rounds back to 2^24 in Qel32f, as
  // 2^53 + 1 does to 2^53 in Qel64f.
  constexpr T kLarge = std::same_as<T, Qel32f> ? 0x1p24 : 0x1p53;
  const T kChoices[] = {1, -1, 3, kLarge, -kLarge, kLarge / 2, 0.75};
  Random random(seed);
  std::vector<T> taps(len, T{0});
  for (int g = 0; g < len; g += 4) {
    // The last group may have fewer than four taps, so the choice of place is limited to those
    // that exist: with nine taps the third group can only set tap 8.
    taps[g + random.bits() % std::min(4, len - g)] = kChoices[random.bits() % std::size(kChoices)];
  }
  return taps;
}

template <class T>
void expectGroupsInOrder(const Family<T>& family) {
  // Long and chunked, short and explicit, shorter than 8, equal, and one tap.
  const std::pair<int, int> kLengths[] = {{5000, 9}, {5000, 63},  {300, 37}, {7, 5},   {64, 64},
                                          {64, 63},  {1000, 999}, {4096, 1}, {13, 12}, {4099, 9}};
  for (const auto& [longLen, shortLen] : kLengths) {
    std::vector<T> longer(longLen);
    Random random(longLen + shortLen);
    // No sample is zero, so a group's one tap contributes to each output that it reaches and the
    // order of the groups can show there.
    constexpr T kSamples[] = {1, 2, 3, 0.5, 1.5};
    for (T& x : longer) x = kSamples[random.bits() % std::size(kSamples)];
    const auto shorter = oneTapInEachGroup<T>(shortLen, shortLen);
    const auto expected = convolvedByGroupsInOrder(longer, shorter);
    for (const int method : {qelMethodAuto, qelMethodDirect}) {
      for (const int offset : {0, 1}) {
        for (const bool swapped : {false, true}) {
          SCOPED_TRACE(testing::Message() << longLen << " by " << shortLen << ", method " << method
                                          << ", offset " << offset << ", swapped " << swapped);
          // Of equal lengths the first is the longer, and its groups would show their association.
          if (swapped && longLen == shortLen) continue;
          // Here the automatic choice leaves the direct method, and a transform does not keep the
          // order of the groups. Of the pairs above this skips only 1000 by 999; the size test
          // below places the switch between 448 by 64 and 449 by 64.
          if (method == qelMethodAuto && longLen + shortLen > 512 && shortLen >= 64) continue;
          const Guarded<T> dst(expected.size(), offset);
          const Guarded a(longer, 3);
          const Guarded b(shorter, 5);
          ASSERT_EQ(swapped
                        ? family.convolve(b, shortLen, a, longLen, dst, method, Guarded<Qel8u>(64))
                        : family.convolve(a, longLen, b, shortLen, dst, method, Guarded<Qel8u>(64)),
                    qelStatusOk);
          // Bits can be compared although the sums round, because the data leave the order of the
          // groups as the only thing that decides the rounding.
          ASSERT_TRUE(sameBits(dst.values(), expected));
        }
      }
    }
  }
  // Ones by (1, 0, 0, 0, 2^24, 0, 0, 0, -2^24): 0 wherever all nine taps meet the signal.
  constexpr T kLarge = std::same_as<T, Qel32f> ? 0x1p24 : 0x1p53;
  const std::vector<T> taps = {1, 0, 0, 0, kLarge, 0, 0, 0, -kLarge};
  const std::vector<T> ones(5000, 1);
  const Guarded<T> dst(5008);
  ASSERT_EQ(family.convolve(Guarded(ones), 5000, Guarded(taps), 9, dst, qelMethodAuto,
                            Guarded<Qel8u>(64)),
            qelStatusOk);
  EXPECT_EQ(dst.values()[2500], T{0});
}

TEST(Convolve, AddsTheGroupsOfTapsInIncreasingOrder) {
  expectGroupsInOrder(k32f);
  expectGroupsInOrder(k64f);
}

// Equal lengths from a multiple of 4 up to 160, as written: four outputs at a time, each block's
// own four taps against the first four values, then each earlier group of four taps.
std::vector<Qel32f> convolvedByBlocksOfFour(const std::vector<Qel32f>& a,
                                            const std::vector<Qel32f>& b) {
  // Only the first len of the 2 * len - 1 sums are formed. For n = 6 the block starts at 4, so
  // a[4] to a[6] meet b[2] to b[0] first, and then a[0] to a[3] meet b[6] to b[3].
  const int len = std::ssize(a);
  std::vector<Qel32f> dst(len);
  for (int n = 0; n < len; ++n) {
    const int block = n / 4 * 4;
    Qel32f sum = 0;
    for (int k = block; k <= n; ++k) sum += a[k] * b[n - k];
    for (int group = block - 4; group >= 0; group -= 4) {
      for (int k = group; k < group + 4; ++k) sum += a[k] * b[n - k];
    }
    dst[n] = sum;
  }
  return dst;
}

TEST(ConvBiased, GivesTheSumsOfFourTapGroupsAtEqualLengths) {
  for (const int len : {4, 8, 12, 36, 40, 60, 64, 100, 160}) {
    SCOPED_TRACE(len);
    // The infinity in a is at its last place and reaches only the last of these outputs; the one
    // in b starts to count at output len / 2. The outputs before that must stay finite, so no
    // product from outside a sum may leak into it.
    const auto a = wholeNumbers<Qel32f>(len, 5, {len - 1});
    const auto b = wholeNumbers<Qel32f>(len, 6, {len / 2});
    Guarded<Qel32f> dst(len);
    ASSERT_EQ(qelsConvBiased_32f(Guarded(a), len, Guarded(b), len, dst, len, 0), qelStatusOk);
    EXPECT_TRUE(sameValues(dst.values(), convolvedByBlocksOfFour(a, b)));
    const auto x = noise<Qel32f>(len, 7);
    const auto y = noise<Qel32f>(len, 8);
    ASSERT_EQ(qelsConvBiased_32f(Guarded(x), len, Guarded(y), len, dst, len, 0), qelStatusOk);
    EXPECT_TRUE(isWindowOn(convolution(x, y), 0, dst.values(), k32f.epsilon, undivided));
  }
}

TEST(ConvBiased, GivesAStretchOfTheConvolution) {
  // dst[i] is to be sum number bias + i, and +0 where there is none. One tap on nine samples with
  // bias -2 gives two zeros, the nine sums and nine more zeros. With bias -8 and eight outputs the
  // window ends just before the first sum, and the last two cases put it at the ends of the int
  // range.
  const struct {
    int tapsLen, signalLen, dstLen, bias;
  } cases[] = {{4, 45, 41, 4},    {11, 50, 40, 10},    {16, 56, 40, 16},    {31, 70, 40, 30},
               {31, 110, 80, 30}, {40, 40, 40, 0},     {60, 60, 60, 0},     {31, 110, 80, 29},
               {8, 8, 8, 0},      {1, 9, 20, -2},      {50, 6, 70, 3},      {80, 90, 3, 85},
               {5, 9, 8, -8},     {5, 9, 8, kMax - 3}, {5, 9, 8, INT32_MIN}};
  for (const auto& c : cases) {
    const auto taps = noise<Qel32f>(c.tapsLen, 1);
    const auto values = noise<Qel32f>(c.signalLen, 2);
    const Guarded signal(values, 2);
    const Guarded<Qel32f> dst(c.dstLen, 1);
    // The export takes the signal's pointer advanced by bias, so the expected sums still count
    // from the first sample in signal.
    ASSERT_EQ(qelsConvBiased_32f(Guarded(taps), c.tapsLen, signal.data() + c.bias, c.signalLen, dst,
                                 c.dstLen, c.bias),
              qelStatusOk);
    EXPECT_TRUE(
        isWindowOn(convolution(taps, values), c.bias, dst.values(), k32f.epsilon, undivided))
        << c.tapsLen << " by " << c.signalLen << " from " << c.bias;
  }
}

template <class T>
void expectCrossCorrelation(const Family<T>& family, int aLen, int bLen) {
  const auto a = noise<T>(aLen, 1);
  const auto b = noise<T>(bLen, 2);
  const Sums all = correlation(a, b);
  // Lags run from 1 - aLen to bLen - 1, total of them, and no lag has more than shorter terms.
  const int total = aLen + bLen - 1;
  const int shorter = std::min(aLen, bLen);
  // All and more; a start in the rise, in the level part and in the fall; nothing at all.
  const std::pair<int, int> windows[] = {{-aLen - 1, total + 5},
                                         {1 - aLen + shorter / 2, total / 2 + 1},
                                         {1 - aLen + total / 2, 3},
                                         {bLen - 1 - shorter / 3, 40},
                                         {bLen, 2},
                                         {kMax, 3},
                                         {INT32_MIN, 3}};
  for (const auto& [lowLag, dstLen] : windows) {
    for (const int word : {0x001, 0x101, 0x10201, 0x002, 0x202}) {
      const Guarded<Qel8u> buffer(
          sizeFrom(qelsCrossCorrNormGetBufferSize, aLen, bLen, dstLen, lowLag, family.kind, word),
          1);
      const Guarded<T> dst(dstLen, word % 2 == 0 ? 3 : 4);
      // The query may answer 0, and then the call gets a null buffer and must work without one.
      ASSERT_EQ(family.cross(Guarded(a, 1), aLen, Guarded(b), bLen, dst, dstLen, lowLag, word,
                             buffer.size() == 0 ? nullptr : buffer.data()),
                qelStatusOk);
      // For the unbiased scaling this is the count of terms at index j: lengths 3 and 5 give 1, 2,
      // 3, 3, 3, 2, 1. isWindowOn asks only for indexes inside the sums, so the count is never 0.
      const auto divisor = [&](int j) {
        return word & qelCorrUnbiased ? std::min({j + 1, shorter, total - j})
               : word & qelCorrBiased ? shorter
                                      : 1;
      };
      // The index of lowLag among the sums. It is widened before the addition, since kMax + aLen -
      // 1 would overflow an int.
      ASSERT_TRUE(isWindowOn(all, Qel64s{lowLag} + aLen - 1, dst.values(), family.epsilon, divisor))
          << aLen << " with " << bLen << " from lag " << lowLag << ", word " << word;
    }
  }
}

template <class T>
void expectAutoCorrelation(const Family<T>& family, int len) {
  const auto x = noise<T>(len);
  const Sums all = correlation(x, x);
  // The second length asks for two lags more than have terms, and those must come out as +0.
  for (const int dstLen : {len / 3 + 1, len + 2}) {
    for (const int word : {0x000, 0x101, 0x201, 0x10202}) {
      const Guarded<Qel8u> buffer(
          sizeFrom(qelsAutoCorrNormGetBufferSize, len, dstLen, family.kind, word), 1);
      const Guarded<T> dst(dstLen, 4);
      ASSERT_EQ(family.self(Guarded(x, 3), len, dst, dstLen, word, buffer), qelStatusOk);
      const auto divisor = [&](int j) {
        // Index j is lag j - (len - 1), so 2 * len - 1 - j is len minus the lag, the number of its
        // terms.
        return word & qelCorrUnbiased ? 2 * len - 1 - j : word & qelCorrBiased ? len : 1;
      };
      ASSERT_TRUE(isWindowOn(all, len - 1, dst.values(), family.epsilon, divisor))
          << len << " to " << dstLen << ", word " << word;
    }
  }
}

template <class T>
void expectCorrelations(const Family<T>& family) {
  // Both orders of a pair are run, because exchanging the signals moves the long side of the lags
  // from positive to negative and changes which one is conjugated. Equal lengths need one run.
  for (const auto& [shorter, longer] : kLengths) {
    expectCrossCorrelation(family, shorter, longer);
    if (shorter != longer) expectCrossCorrelation(family, longer, shorter);
    expectAutoCorrelation(family, shorter);
  }
}

TEST(Correlation, MatchesTheSumsInEveryWindowAndScaling) {
  expectCorrelations(k32f);
  expectCorrelations(k32fc);
  expectCorrelations(k64f);
  expectCorrelations(k64fc);
}

// The sign of that zero decides whether a negative sum has the phase pi or -pi.
TEST(Correlation, OfRealValuesHasPositiveZerosAsImaginaryParts) {
  // The imaginary part of one product is -1 * 0 - 0 * 2, which is -0. Added to a sum that starts
  // at +0 it gives +0, while a sum that started with its first product would end in -0. The eleven
  // lags, from -8 on, have 1, 2, 3, ..., 3, 2, 1 terms of -2 each.
  const std::vector<Qel32fc> longer(9, {-1, 0});
  const std::vector<Qel32fc> shorter(3, {2, 0});
  std::vector<Qel32fc> dst(11);
  qelsCrossCorrNorm_32fc(longer.data(), 9, shorter.data(), 3, dst.data(), 11, -8, qelMethodDirect,
                         nullptr);
  for (int i = 0; i < 11; ++i) {
    const auto terms = static_cast<Qel32f>(std::min({i + 1, 3, 11 - i}));
    EXPECT_TRUE(haveSameBits(dst[i], Qel32fc{-2 * terms, 0})) << i;
  }
}

// With the longer signal first, the sections slide the shorter along it and turn the result round
// and conjugate it, every zero sign included: the exchanged call gives the same blocks as they are.
template <class T>
void expectSectionsTurnedRound(const Family<T>& family) {
  constexpr int kLonger = 10, kShorter = 2, kLags = kLonger + kShorter - 1;
  std::vector<T> longer(kLonger), shorter = {T{1, 0}, T{-1, 0}};
  // The real parts repeat -1, 0, 1 and the imaginary parts are +0, so the sums come with zeros
  // whose signs depend on how they were formed.
  for (int i = 0; i < kLonger; ++i) longer[i] = {static_cast<decltype(T{}.re)>(i % 3 - 1), 0};
  const auto correlate = [&](const std::vector<T>& a, const std::vector<T>& b) {
    const int aLen = std::ssize(a), bLen = std::ssize(b), lowLag = 1 - aLen;
    const Guarded<Qel8u> buffer(sizeFrom(qelsCrossCorrNormGetBufferSize, aLen, bLen, kLags, lowLag,
                                         family.kind, qelMethodFFT));
    const Guarded<T> dst(kLags);
    EXPECT_EQ(
        family.cross(Guarded(a), aLen, Guarded(b), bLen, dst, kLags, lowLag, qelMethodFFT, buffer),
        qelStatusOk);
    return dst.values();
  };
  const auto exchanged = correlate(shorter, longer);
  std::vector<T> expected(kLags);
  // Lag n of one order is lag -n of the other, conjugated, and so index i pairs with kLags - 1 -
  // i. Negating z.im also turns the sign of a zero, which sameBits then checks.
  for (int i = 0; i < kLags; ++i) {
    const T z = exchanged[kLags - 1 - i];
    expected[i] = T{z.re, -z.im};
  }
  const auto direct = correlate(longer, shorter);
  EXPECT_TRUE(sameBits(direct, expected));
  // Without a single negative zero among the results the comparison above would say nothing about
  // signs, so the data must produce at least one.
  int negativeZeros = 0;
  for (const T& z : direct) negativeZeros += z.im == 0 && std::signbit(z.im);
  EXPECT_GT(negativeZeros, 0) << "the data shows no zero's sign";
}

TEST(Correlation, InSectionsConjugatesTheTurnedResultAsItIs) {
  expectSectionsTurnedRound(k32fc);
  expectSectionsTurnedRound(k64fc);
}

// Parts that cancel within a sum, zeros of both signs, and numbers that round.
template <class T>
std::vector<T> cancelling(int len, Qel64u seed) {
  // The remainder by 9 below is the number of these choices and has to follow when the list
  // changes.
  constexpr double kChoices[] = {1, 0x1p24, -0x1p24, 0.7, -0.3, -0.0, 0.0, 1e-3, 3};
  Random random(seed);
  return generateParts<T>(
      len, [&](auto part) { return static_cast<decltype(part)>(kChoices[random.bits() % 9]); });
}

// The region's product: conj(a) * b before lag 0, b * conj(a) from it on, as written, and as SSE
// forms it: of two NaNs, the first operand's comes out.
template <class T>
T lagProduct(T a, T b, bool negativeLag) {
  // Both branches give the same value for numbers, a.re * b.im - a.im * b.re as the imaginary part
  // included. The order of the factors shows only when two NaNs meet, where it decides whether the
  // sample of a or of b passes its NaN on.
  if constexpr (HasParts<T>) {
    const auto times = productInOrder<decltype(a.re)>;
    if (negativeLag) {
      return {sumInOrder(times(a.re, b.re), times(a.im, b.im)),
              differenceInOrder(times(a.re, b.im), times(a.im, b.re))};
    }
    return {sumInOrder(times(b.re, a.re), times(b.im, a.im)),
            differenceInOrder(times(b.im, a.re), times(b.re, a.im))};
  } else {
    return negativeLag ? productInOrder(a, b) : productInOrder(b, a);
  }
}

// The running sum goes in as x, the first operand, so that once it holds a NaN the later terms do
// not replace it.
template <class T>
T plus(T x, T y) {
  if constexpr (HasParts<T>) {
    return {sumInOrder(x.re, y.re), sumInOrder(x.im, y.im)};
  } else {
    return sumInOrder(x, y);
  }
}

// Each lag from a zero start, adding its terms in ascending order of a's index, in the caller's
// rounding mode: out of line, so that the arithmetic stays behind the change of mode.
template <class T>
[[gnu::noinline]] std::vector<T> termByTerm(const std::vector<T>& a, const std::vector<T>& b,
                                            int lowLag, int dstLen) {
  const int aLen = std::ssize(a), bLen = std::ssize(b);
  std::vector<T> sums(dstLen);
  for (int i = 0; i < dstLen; ++i) {
    const int n = lowLag + i;
    T sum{};
    // Keeps both k and k + n inside their signals. For lengths 3 and 5, lag -2 takes only k = 2
    // and lag 4 only k = 0; a lag without terms leaves the loop empty and the sum +0.
    for (int k = std::max(0, -n); k < std::min(aLen, bLen - n); ++k) {
      sum = plus(sum, lagProduct(a[k], b[k + n], n < 0));
    }
    sums[i] = sum;
  }
  return sums;
}

template <class T>
void expectDirectCrossInOrder(const Family<T>& family) {
  constexpr std::pair<int, int> kPairs[] = {{1, 1},  {3, 5}, {5, 3},   {7, 20},
                                            {20, 7}, {9, 9}, {33, 40}, {41, 12}};
  Qel64u seed = 1;
  for (const auto& lengths : kPairs) {
    const int aLen = lengths.first, bLen = lengths.second;
    const auto a = cancelling<T>(aLen, seed++), b = cancelling<T>(bLen, seed++);
    // Every single lag, every short window, and the whole.
    std::vector<std::pair<int, int>> windows{{1 - aLen, aLen + bLen - 1}};
    // A short window is kept only if it ends by the last lag, bLen - 1, so each output compared
    // here has at least one term.
    for (int lowLag = 1 - aLen; lowLag < bLen; ++lowLag) {
      for (const int dstLen : {1, 2, 5, 9}) {
        if (lowLag + dstLen <= bLen) windows.push_back({lowLag, dstLen});
      }
    }
    for (const auto& window : windows) {
      const int lowLag = window.first, dstLen = window.second;
      for (const unsigned rounding : kEveryRounding) {
        const Guarded<T> dst(dstLen, 4 * (dstLen % 3));
        // The export and the oracle run inside the same call of underModes, as their bits can
        // agree only under one rounding mode. The comparison itself waits until afterwards.
        const auto expected = underModes(rounding, [&] {
          EXPECT_EQ(family.cross(Guarded(a, 4), aLen, Guarded(b, 12), bLen, dst, dstLen, lowLag,
                                 qelMethodDirect, nullptr),
                    qelStatusOk);
          return termByTerm(a, b, lowLag, dstLen);
        });
        ASSERT_TRUE(sameBits(dst.values(), expected))
            << aLen << " with " << bLen << " from lag " << lowLag << ", rounding 0x" << std::hex
            << rounding;
      }
    }
  }
}

TEST(Correlation, DirectComplexSumsAddTheirTermsInOrder) {
  expectDirectCrossInOrder(k32fc);
  expectDirectCrossInOrder(k64fc);
  // One window or another gives a lag the same bits.
  const std::vector<Qel32fc> x = {{1, 0}, {4096, 0}, {1, 0}};
  // Lag 0 adds 1, 2^24 and 1 in that order, and each 1 is lost to rounding, which leaves 2^24;
  // adding the two ones first would give 2^24 + 2. The second window starts at lag -2, so its
  // element 2 is the same lag.
  const Guarded<Qel32fc> alone(1), among(5);
  qelsCrossCorrNorm_32fc(Guarded(x), 3, Guarded(x), 3, alone, 1, 0, qelMethodDirect, nullptr);
  qelsCrossCorrNorm_32fc(Guarded(x), 3, Guarded(x), 3, among, 5, -2, qelMethodDirect, nullptr);
  EXPECT_TRUE(sameBits<Qel32fc>({alone.values()[0], among.values()[2]},
                                {Qel32fc{0x1p24F, 0}, {0x1p24F, 0}}));
}

template <class T>
void expectDirectAutoInOrder(const Family<T>& family) {
  Qel64u seed = 7;
  for (const int len : {1, 2, 3, 6, 7, 11, 40, 77}) {
    const auto x = cancelling<T>(len, seed++);
    for (const int dstLen : {1, 2, 3, 5, 6, 9, 17, 33, 70, 90}) {
      for (const unsigned rounding : kEveryRounding) {
        const Guarded<T> dst(dstLen, 4 * (dstLen % 3));
        const Guarded<Qel8u> buffer(64);
        const auto expected = underModes(rounding, [&] {
          EXPECT_EQ(family.self(Guarded(x, 4), len, dst, dstLen, qelMethodDirect, buffer),
                    qelStatusOk);
          // Lags from len on have no terms, and resize fills them with zeros, which the export
          // must match in their sign too.
          auto sums = termByTerm(x, x, 0, std::min(len, dstLen));
          sums.resize(dstLen);
          return sums;
        });
        ASSERT_TRUE(sameBits(dst.values(), expected))
            << len << " to " << dstLen << ", rounding 0x" << std::hex << rounding;
      }
    }
  }
}

TEST(Correlation, DirectAutoSumsAddTheirTermsInOrder) {
  expectDirectAutoInOrder(k32f);
  expectDirectAutoInOrder(k64f);
  expectDirectAutoInOrder(k32fc);
  expectDirectAutoInOrder(k64fc);
}

// The windows of every lag alone, of short runs and of the whole.
std::vector<std::pair<int, int>> windowsOf(int aLen, int bLen) {
  std::vector<std::pair<int, int>> windows{{1 - aLen, aLen + bLen - 1}};
  for (int lowLag = 1 - aLen; lowLag < bLen; ++lowLag) {
    for (const int dstLen : {1, 3, 13}) {
      if (lowLag + dstLen <= bLen) windows.push_back({lowLag, dstLen});
    }
  }
  return windows;
}

// Unequal lengths come in both orders, because the NaN expected of a real sum depends on which
// signal is longer.
constexpr std::pair<int, int> kNaNPairs[] = {{1, 1}, {3, 5},   {5, 3},   {7, 20},   {20, 7},
                                             {9, 9}, {33, 40}, {41, 12}, {64, 150}, {150, 64}};

// Where every sample holds a NaN, each lag of the complex sums gives its first term's. A real sum
// gives the NaN of the signal that the shorter one's taps slide along (the second at equal
// lengths), whichever of its terms it takes first: the taps stay in registers, and a product that
// took them first would need a copy of them every time.
template <class T>
void expectDirectCrossNaNs(const Family<T>& family) {
  for (const auto& [aLen, bLen] : kNaNPairs) {
    std::vector<T> a = taggedNaNs<T>(3, aLen);
    std::vector<T> b = taggedNaNs<T>(4, bLen);
    // The real expectation names a signal and not a sample, so each real signal repeats one NaN
    // throughout. Any term may then come first without changing the result.
    if constexpr (!HasParts<T>) {
      a.assign(aLen, a[0]);
      b.assign(bLen, b[0]);
    }
    for (const auto& [lowLag, dstLen] : windowsOf(aLen, bLen)) {
      const Guarded<T> dst(dstLen, 4 * (dstLen % 3));
      ASSERT_EQ(family.cross(Guarded(a, 4), aLen, Guarded(b, 12), bLen, dst, dstLen, lowLag,
                             qelMethodDirect, nullptr),
                qelStatusOk);
      // For 20 by 7 each real lag expects the NaN of a, for 7 by 20 and for 9 by 9 that of b.
      // Complex lags follow the order of termByTerm.
      const auto expected = HasParts<T> ? termByTerm(a, b, lowLag, dstLen)
                                        : std::vector<T>(dstLen, aLen > bLen ? a[0] : b[0]);
      ASSERT_TRUE(sameBits(dst.values(), expected))
          << aLen << " with " << bLen << " from lag " << lowLag;
    }
  }
}

template <class T>
void expectDirectAutoNaNs(const Family<T>& family) {
  for (const int len : {1, 2, 3, 6, 7, 11, 40, 77}) {
    const auto x = taggedNaNs<T>(5, len);
    for (const int dstLen : {1, 2, 3, 5, 6, 9, 17, 33, 70, 90}) {
      const Guarded<T> dst(dstLen, 4 * (dstLen % 3));
      const Guarded<Qel8u> buffer(64);
      ASSERT_EQ(family.self(Guarded(x, 4), len, dst, dstLen, qelMethodDirect, buffer), qelStatusOk);
      // From lag 0 on, lagProduct takes the later sample as its first factor, and the first term
      // has k = 0, so lag n expects the NaN of x[n], for real samples as well.
      auto expected = termByTerm(x, x, 0, std::min(len, dstLen));
      expected.resize(dstLen);
      ASSERT_TRUE(sameBits(dst.values(), expected)) << len << " to " << dstLen;
    }
  }
}

TEST(Correlation, DirectSumsKeepTheNaNOfOneFactorThroughout) {
  // The expected bits rest on an operation on two NaNs returning the first, so elsewhere the
  // comparison would mean nothing.
  if (!keepsFirstNaN()) GTEST_SKIP() << kNoNaNOrder;
  expectDirectCrossNaNs(k32f);
  expectDirectCrossNaNs(k64f);
  expectDirectCrossNaNs(k32fc);
  expectDirectCrossNaNs(k64fc);
  expectDirectAutoNaNs(k32f);
  expectDirectAutoNaNs(k64f);
  expectDirectAutoNaNs(k32fc);
  expectDirectAutoNaNs(k64fc);
}

// Unbiased sums: each divided by its count of terms, except that the level ones of the cross-
// correlation are multiplied by the reciprocal of the shorter length.
template <class T>
[[gnu::noinline]] T dividedBy(T sum, int d) {
  // Each part is divided on its own as a real quotient. Staying out of line keeps the division
  // behind the change of rounding mode in expectUnbiasedAuto.
  if constexpr (HasParts<T>) {
    return {dividedBy(sum.re, d), dividedBy(sum.im, d)};
  } else {
    return sum / static_cast<T>(d);
  }
}

template <class T>
void expectUnbiasedAuto(const Family<T>& family) {
  for (const int len : {1, 7, 8, 13, 40}) {
    const auto x = noise<T>(len, 3);
    for (const int dstLen : {1, 7, 8, 9, 11, 12, 16, 23, 45}) {
      for (const int offset : {0, 1, 4, 8, 12}) {
        for (const unsigned rounding : kEveryRounding) {
          const Guarded<T> dst(dstLen, offset);
          const Guarded<Qel8u> buffer(64);
          const int lags = std::min(len, dstLen);
          // raw receives the plain sums after their division by the counts here, scaled the
          // export's own unbiased result. Both calls and the divisions share one rounding mode.
          const auto [raw, scaled] = underModes(rounding, [&] {
            family.self(Guarded(x), len, dst, dstLen, qelMethodDirect, buffer);
            // A copy, because the second call writes its result over dst.
            std::vector<T> expected = dst.values();
            // Lag k has len - k terms: for len 7, lag 0 is divided by 7 and lag 6 by 1. Outputs
            // past the last lag stay zero and are not divided.
            for (int k = 0; k < lags; ++k) expected[k] = dividedBy(expected[k], len - k);
            family.self(Guarded(x), len, dst, dstLen, int{qelMethodDirect} | qelCorrUnbiased,
                        buffer);
            return std::pair{expected, dst.values()};
          });
          ASSERT_TRUE(sameBits(scaled, raw)) << len << " to " << dstLen << " at +" << offset
                                             << ", rounding 0x" << std::hex << rounding;
        }
      }
    }
  }
}

template <class T>
void expectUnbiasedCross(const Family<T>& family) {
  for (const auto& lengths : {std::pair{5, 30}, {30, 5}, {9, 9}, {3, 40}}) {
    const int aLen = lengths.first, bLen = lengths.second;
    const auto a = noise<T>(aLen, 4), b = noise<T>(bLen, 5);
    const int total = aLen + bLen - 1, shorter = std::min(aLen, bLen);
    const int longer = std::max(aLen, bLen);
    for (const int lowLag : {1 - aLen, 2 - aLen, bLen - 13}) {
      for (const int offset : {0, 4, 8, 12, 2}) {
        // The window always ends at the last lag, bLen - 1, so the falling stretch is covered from
        // each start.
        const int dstLen = bLen - lowLag;
        const Guarded<T> dst(dstLen, offset);
        // Returns the values as a copy, so the plain sums survive the second call into the same
        // dst. The direct method takes a null buffer here.
        const auto call = [&](int word) {
          EXPECT_EQ(
              family.cross(Guarded(a), aLen, Guarded(b), bLen, dst, dstLen, lowLag, word, nullptr),
              qelStatusOk);
          return dst.values();
        };
        std::vector<T> expected = call(qelMethodDirect);
        const int first = lowLag + aLen - 1;
        using Part = std::conditional_t<sizeof(T) == 8 && HasParts<T>, Qel32f,
                                        std::conditional_t<HasParts<T>, Qel64f, T>>;
        // The reciprocal is rounded once, in the type of the element's parts, and then multiplied.
        // The bits can differ from those of a true quotient, so dividing the level sums by shorter
        // would not do as an expectation.
        const Part level = Part{1} / static_cast<Part>(shorter);
        for (int i = 0; i < dstLen; ++i) {
          const int j = first + i;
          if (j < 0 || j >= total) continue;
          // Lengths 5 and 30 have 34 sums: indexes 0 to 3 are divided by 1 to 4, 4 to 29 are
          // multiplied by the rounded 1/5, and 30 to 33 are divided by 4 down to 1.
          if (j < shorter - 1) {
            expected[i] = dividedBy(expected[i], j + 1);
          } else if (j < longer) {
            if constexpr (HasParts<T>) {
              expected[i] = {expected[i].re * level, expected[i].im * level};
            } else {
              expected[i] = expected[i] * level;
            }
          } else {
            expected[i] = dividedBy(expected[i], total - j);
          }
        }
        ASSERT_TRUE(sameBits(call(int{qelMethodDirect} | qelCorrUnbiased), expected))
            << aLen << " with " << bLen << " from lag " << lowLag << " at +" << offset;
      }
    }
  }
}

TEST(Correlation, UnbiasedSumsAreExactQuotientsOfTheirCounts) {
  expectUnbiasedAuto(k32f);
  expectUnbiasedAuto(k32fc);
  expectUnbiasedAuto(k64f);
  expectUnbiasedAuto(k64fc);
  expectUnbiasedCross(k32f);
  expectUnbiasedCross(k32fc);
  expectUnbiasedCross(k64f);
  expectUnbiasedCross(k64fc);
}

// crossFrom is the least number of lags at which the automatic method asks for an FFT buffer for
// 1000 by 1000, and autoFrom the same for the auto-correlation, whose FFT then has order
// autoOrder.
template <class T>
void expectThresholds(const Family<T>& family, int crossFrom, int autoFrom, int autoOrder) {
  const auto cross = [&](int aLen, int bLen, int dstLen, int lowLag, int word) {
    return sizeFrom(qelsCrossCorrNormGetBufferSize, aLen, bLen, dstLen, lowLag, family.kind, word);
  };
  EXPECT_EQ(cross(1000, 1000, crossFrom - 1, 0, 0), 0);
  EXPECT_EQ(cross(1000, 1000, crossFrom, 0, 0), family.fftBufferSize(11, 2));
  // The window asks for 5000 lags, but those with terms run from 1001 - crossFrom to 999, which is
  // crossFrom - 1 of them and one short of the switch.
  EXPECT_EQ(cross(1000, 1000, 5000, 1001 - crossFrom, 0), 0) << "only lags with terms count";
  EXPECT_EQ(cross(2000, 1000, 2 * crossFrom - 1, -500, 0), 0);
  // An explicit FFT method gets its full buffer size even for a window where no lag has terms.
  EXPECT_EQ(cross(1000, 100, 1, 5000, qelMethodFFT), family.fftBufferSize(9, 2));

  const auto self = [&](int srcLen, int dstLen) {
    return sizeFrom(qelsAutoCorrNormGetBufferSize, srcLen, dstLen, family.kind, 0);
  };
  // The lags that count are the smaller of the two lengths, so the threshold is approached once
  // through dstLen and once through srcLen. Below it the answer is 64 bytes and not 0, unlike the
  // cross-correlation's.
  EXPECT_EQ(self(5000, autoFrom - 1), 64);
  EXPECT_EQ(self(autoFrom, 5000), family.fftBufferSize(autoOrder, HasParts<T> ? 2 : 1));
}

TEST(ConvolutionSizes, FollowTheMethodAndTheOrder) {
  expectThresholds(k32f, 384, 856, 11);
  expectThresholds(k32fc, 256, 152, 9);
  expectThresholds(k64f, 512, 856, 11);
  expectThresholds(k64fc, 512, 368, 10);

  const auto size = [](int aLen, int bLen, int word) {
    return sizeFrom(qelsConvolveGetBufferSize, aLen, bLen, qelKind32f, word);
  };
  // The switch needs both a shorter signal of at least 64 and lengths that add up to more than
  // 512: 448 by 64 and 1000 by 63 stay direct, 449 by 64 does not.
  EXPECT_EQ(size(448, 64, 0), 64);
  EXPECT_EQ(size(1000, 63, 0), 64);
  EXPECT_EQ(size(449, 64, 0), k32f.fftBufferSize(8, 2));
  // 33 by 96 has 128 sums and fits order 7, while 33 by 99 has 131 and takes order 8.
  EXPECT_EQ(size(33, 96, qelMethodFFT), k32f.fftBufferSize(7, 2));
  EXPECT_EQ(size(33, 99, qelMethodFFT), k32f.fftBufferSize(8, 2));
  EXPECT_EQ(size(1, 1, qelMethodFFT), k32f.fftBufferSize(0, 2));
}

TEST(ConvolutionSizes, ThatDoNotFitAreRefusedByQueriesAndOperations) {
  // Eight elements stand in for signals of up to kMax, so each refusal must come before the first
  // access; the untouched check at the end confirms it for writes.
  const Guarded<Qel64f> x(8);
  const Guarded<Qel8u> buffer(64);
  const struct {
    int len;
    QelStatusCode status;
  } cases[] = {
      {1 << 26, qelStatusBadLength}, {1 << 28, qelStatusBadOrder}, {kMax, qelStatusBadOrder}};
  for (const auto& [len, status] : cases) {
    EXPECT_EQ(sizeFrom(qelsConvolveGetBufferSize, len, len, qelKind64f, 0), status);
    EXPECT_EQ(qelsConvolve_64f(x, len, x, len, x, 0, buffer), status);
    EXPECT_EQ(sizeFrom(qelsCrossCorrNormGetBufferSize, len, len, 1, 0, qelKind64f, 2), status);
    EXPECT_EQ(qelsCrossCorrNorm_64f(x, len, x, len, x, 1, 0, 2, nullptr), status);
    // The auto-correlation is asked with at least 2^27 samples, twice the smallest length in the
    // cases, and is to give the same status.
    const int autoLen = std::max(len, 1 << 27);
    EXPECT_EQ(sizeFrom(qelsAutoCorrNormGetBufferSize, autoLen, 1, qelKind64f, 2), status);
    EXPECT_EQ(qelsAutoCorrNorm_64f(x, autoLen, x, 1, 2, buffer), status);
  }
  // kMax by 1 has kMax sums, the most that an int can count. A second tap makes it one too many,
  // and then each method is refused.
  EXPECT_EQ(sizeFrom(qelsConvolveGetBufferSize, kMax, 1, qelKind64f, 0), 64);
  for (const int method : kMethods) {
    EXPECT_EQ(sizeFrom(qelsConvolveGetBufferSize, kMax, 2, qelKind64f, method), qelStatusBadLength);
    EXPECT_EQ(qelsConvolve_64f(x, kMax, x, 2, x, method, buffer), qelStatusBadLength);
  }
  EXPECT_TRUE(x.untouched() && buffer.untouched());
}

TEST(ConvolutionChecks, ComeInTheirOrder) {
  expectNullThenLength(qelsConvolveGetBufferSize, 0);
  expectNullThenLength(qelsConvolve_32f, 1);
  expectNullThenLength(qelsConvBiased_32f, 1);
  expectNullThenLength(qelsCrossCorrNormGetBufferSize, 0);
  expectNullThenLength(qelsAutoCorrNormGetBufferSize, 0);
  expectNullThenLength(qelsAutoCorrNorm_32fc, 1);

  // A value that no query writes here. A bad method leaves it alone, even when the data kind is
  // bad too, so the method is checked first; a bad data kind writes 0.
  int size = 7;
  EXPECT_EQ(qelsConvolveGetBufferSize(1, 1, qelKind8u, 3, &size), qelStatusBadMethod);
  EXPECT_EQ(qelsCrossCorrNormGetBufferSize(1, 1, 1, 0, qelKind8u, 0x300, &size),
            qelStatusBadMethod);
  EXPECT_EQ(qelsAutoCorrNormGetBufferSize(1, 1, qelKind8u, 3, &size), qelStatusBadMethod);
  EXPECT_EQ(size, 7);
  EXPECT_EQ(qelsConvolveGetBufferSize(1, 1, qelKind32fc, 0, &size), qelStatusBadDataKind);
  EXPECT_EQ(std::exchange(size, 7), 0);
  EXPECT_EQ(qelsAutoCorrNormGetBufferSize(1, 1, qelKind8u, 0, &size), qelStatusBadDataKind);
  EXPECT_EQ(size, 0);

  const Qel32f x[] = {2, 3};
  Qel8u buffer[64];
  std::vector<Qel32f> dst(3, 9);
  const auto cross = [&](int lowLag, int word) {
    return qelsCrossCorrNorm_32f(x, 2, x, 2, dst.data(), 3, lowLag, word, nullptr);
  };
  EXPECT_EQ(qelsConvolve_32f(x, 2, x, 2, dst.data(), 3, buffer), qelStatusBadMethod);
  EXPECT_EQ(qelsCrossCorrNorm_32f(x, 2, nullptr, 0, dst.data(), 3, 0, 0, buffer),
            qelStatusNullPointer);
  // The length and the method are both bad, and the length is reported.
  EXPECT_EQ(qelsCrossCorrNorm_32f(x, 2, x, 2, dst.data(), 0, 0, 3, buffer), qelStatusBadLength);
  EXPECT_EQ(cross(0, 3), qelStatusBadMethod);
  EXPECT_EQ(cross(0, qelMethodFFT), qelStatusNullPointer);
  // Of the lags 0, 1 and 2 only the last has no terms. Its zero is written although the calls
  // failed, while the outputs that need sums keep their 9.
  EXPECT_EQ(dst, (std::vector<Qel32f>{9, 9, 0}));
  EXPECT_EQ(cross(0, 0x300), qelStatusBadMethod);
  // A bad scaling is reported only after the plain sums are in place: 2 * 2 + 3 * 3 = 13 at lag 0
  // and 2 * 3 = 6 at lag 1.
  EXPECT_EQ(dst, (std::vector<Qel32f>{13, 6, 0}));
  // From lag 2 on no lag has terms, so neither the missing buffer nor the bad scaling is reached
  // and the call succeeds.
  EXPECT_EQ(cross(2, 0x302), qelStatusOk);
  EXPECT_EQ(qelsAutoCorrNorm_32f(x, 2, dst.data(), 3, 0x300, buffer), qelStatusBadMethod);
  // The auto-correlation likewise leaves its plain sums behind when it refuses the scaling.
  EXPECT_EQ(dst, (std::vector<Qel32f>{13, 6, 0}));
}

}  // namespace
}  // namespace qels::test
