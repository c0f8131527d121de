#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "support/modes.hpp"
#include "transform/dft/plans.hpp"

namespace qels::test {
namespace {

// The sweep reaches every method for odd lengths and for halves of even ones.
const std::vector<int> kLengths =
    lengthsUpTo(200, {
                         289,  323,  2209, 4913,  // large primes, in the first pass and in stages
                         1001, 1155, 1573, 2197,  // 7, 11 and 13 in stages
                         495,  525,  1995, 2001, 2025,  // at and above the breadth-first limits
                         6561,                          // depth-first at several levels
                         1920, 4200, 2018, 1009, 2048,
                     });

template <class T, class Plan>
struct FormatPair {
  Format format;
  Transform<T, Plan> forward, inverse;
};

// The flags take turns. The inverse gets the rounded spectrum, with NaNs where CCS has its zeros.
template <class T, class Plan>
void expectTransforms(const Kind& kind, std::initializer_list<FormatPair<T, Plan>> pairs) {
  for (std::size_t i = 0; i < kLengths.size(); ++i) {
    const int len = kLengths[i];
    const QelScaleFlag flag = kFlags[i % 5 % 4];
    const Planned planned(kind, len, flag);
    const auto x = noise<T>(len, len);
    const Spectrum spectrum = referenceDft(x, kForwardSign, scaleOf(flag, kForwardSign, len));
    const Real gain = len * scaleOf(flag, kForwardSign, len) * scaleOf(flag, kInverseSign, len);
    std::vector<Real> restored(x.begin(), x.end());
    for (Real& sample : restored) sample *= gain;

    for (const auto& pair : pairs) {
      SCOPED_TRACE(testing::Message() << "length " << len << ", flag " << flag << ", format "
                                      << static_cast<int>(pair.format));
      const std::vector<Real> expected = stored(pair.format, spectrum);
      const std::vector<T> y = run(pair.forward, planned, x, expected.size());
      expectClose(y, expected, kEpsilon<T>);

      std::vector<T> bins(expected.begin(), expected.end());
      if (pair.format == Format::kCcs) {
        for (const int unused : {1, len % 2 == 0 ? len + 1 : 1}) {
          EXPECT_TRUE(haveSameBits(y[unused], T{0}));
          bins[unused] = std::numeric_limits<T>::quiet_NaN();
        }
      }
      expectClose(run(pair.inverse, planned, bins, len), restored, kEpsilon<T>);
    }
  }
}

TEST(RealDft, SinglePrecisionMatchesTheDefinition) {
  expectTransforms<Qel32f, QelsDFTPlan_R_32f>(
      kReal32, {{Format::kCcs, qelsDFTFwd_RToCCS_32f, qelsDFTInv_CCSToR_32f},
                {Format::kPack, qelsDFTFwd_RToPack_32f, qelsDFTInv_PackToR_32f},
                {Format::kPerm, qelsDFTFwd_RToPerm_32f, qelsDFTInv_PermToR_32f}});
}

TEST(RealDft, DoublePrecisionMatchesTheDefinition) {
  expectTransforms<Qel64f, QelsDFTPlan_R_64f>(
      kReal64, {{Format::kCcs, qelsDFTFwd_RToCCS_64f, qelsDFTInv_CCSToR_64f},
                {Format::kPack, qelsDFTFwd_RToPack_64f, qelsDFTInv_PackToR_64f},
                {Format::kPerm, qelsDFTFwd_RToPerm_64f, qelsDFTInv_PermToR_64f}});
}

// One stored value at three quarters of the largest finite one, and zeros: with the plan's 1/N the
// samples are back in range, and so must every step be that forms them.
template <class T, class Plan>
void expectLargeBinsScaledBack(
    const Kind& kind, std::span<const int> lengths,
    std::initializer_list<std::pair<Format, Transform<T, Plan>>> inverses) {
  const T large = std::numeric_limits<T>::max() / 4 * 3;
  for (const int len : lengths) {
    const Planned planned(kind, len, qelScaleInv);
    for (const auto& [format, inverse] : inverses) {
      const std::size_t stored = storedLength(format, len);
      for (std::size_t position = 0; position < stored; ++position) {
        if (format == Format::kCcs && (position == 1 || (len % 2 == 0 && position == stored - 1))) {
          continue;
        }
        SCOPED_TRACE(testing::Message() << "length " << len << ", format "
                                        << static_cast<int>(format) << ", position " << position);
        std::vector<T> bins(stored);
        bins[position] = large;
        const Spectrum samples =
            referenceDft(expanded(format, bins, len), kInverseSign, Real{1} / len);
        std::vector<Real> expected(len);
        for (int n = 0; n < len; ++n) expected[n] = samples[n].real();
        const std::vector<T> y = run(inverse, planned, bins, len);
        EXPECT_TRUE(std::ranges::all_of(y, [](T sample) { return std::isfinite(sample); }));
        expectClose(y, expected, kEpsilon<T>, 4);
      }
    }
  }
}

constexpr int kShortLengths[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

TEST(RealDft, ShortLengthsScaleBeforeTheyDouble) {
  expectLargeBinsScaledBack<Qel32f, QelsDFTPlan_R_32f>(kReal32, kShortLengths,
                                                       {{Format::kCcs, qelsDFTInv_CCSToR_32f},
                                                        {Format::kPack, qelsDFTInv_PackToR_32f},
                                                        {Format::kPerm, qelsDFTInv_PermToR_32f}});
  expectLargeBinsScaledBack<Qel64f, QelsDFTPlan_R_64f>(kReal64, kShortLengths,
                                                       {{Format::kCcs, qelsDFTInv_CCSToR_64f},
                                                        {Format::kPack, qelsDFTInv_PackToR_64f},
                                                        {Format::kPerm, qelsDFTInv_PermToR_64f}});
}

// The real parts that enter twice by the first stage, doubled before the scale: then (r + r) s
// alone reaches sample 0. Rounded once where r s would be subnormal, and normal under
// flush-to-zero where r s would not be.
struct DoubledBins {
  int len;
  std::vector<int> bins;
};

const DoubledBins kDoubledBins[] = {
    {4, {1}},
    {5, {1, 2}},
    {6, {1, 2}},
    {7, {1, 2, 3}},
    {8, {2}},
    {9, {3}},
    {10, {1, 2, 3, 4}},
    {11, {1, 2, 3, 4, 5}},
    {12, {2, 4}},
    {13, {1, 2, 3, 4, 5, 6}},
    {14, {1, 2, 3, 4, 5, 6}},
    {15, {3, 6}},
    {16, {4}},
};

template <class T, class Plan>
void expectDoubledBinsScaledOnce(const Kind& kind, Transform<T, Plan> inverse) {
  constexpr T kTiny = std::numeric_limits<T>::denorm_min();
  constexpr T kSmallest = std::numeric_limits<T>::min();
  for (const DoubledBins& doubled : kDoubledBins) {
    const int len = doubled.len;
    const Planned planned(kind, len, qelScaleInv);
    std::vector<T> unit(len);
    unit[0] = 1;
    const T scale = run(inverse, planned, unit, len)[0];
    for (const int k : doubled.bins) {
      const int position = len % 2 == 0 ? 2 * k : 2 * k - 1;
      for (const double target : {1.5, 2.5, 3.5, 7.5, 12.5, 0.6 / kTiny * kSmallest}) {
        SCOPED_TRACE(testing::Message()
                     << "length " << len << ", bin " << k << ", target " << target);
        std::vector<T> x(len);
        x[position] = static_cast<T>(target * kTiny / scale);
        const T expected = (x[position] + x[position]) * scale;
        EXPECT_TRUE(haveSameBits(run(inverse, planned, x, len)[0], expected));
        if (expected >= kSmallest) {
          const T flushed =
              underModes(kFlushToZero, [&] { return run(inverse, planned, x, len)[0]; });
          EXPECT_TRUE(haveSameBits(flushed, expected));
        }
      }
    }
  }
}

TEST(RealDft, ShortLengthsScaleDoubledBinsOnce) {
  expectDoubledBinsScaledOnce<Qel32f, QelsDFTPlan_R_32f>(kReal32, qelsDFTInv_PermToR_32f);
  expectDoubledBinsScaledOnce<Qel64f, QelsDFTPlan_R_64f>(kReal64, qelsDFTInv_PermToR_64f);
}

// Length 8, by itself and as the even half of 16, takes twice the cosine of an eighth turn as one
// constant: bin 1 (of 16, bin 2) alone gives sample 1 as sqrt(2) r, rounded once also when r is
// subnormal.
template <class T, class Plan>
void expectEighthTurnByRootTwo(const Kind& kind, Transform<T, Plan> inverse) {
  const T rootTwo = static_cast<T>(std::numbers::sqrt2_v<Real>);
  for (const auto& [len, position] : {std::pair(8, 2), std::pair(16, 4)}) {
    const Planned planned(kind, len);
    for (int j = 1; j < 12; ++j) {
      std::vector<T> x(len);
      x[position] = j * std::numeric_limits<T>::denorm_min();
      EXPECT_TRUE(haveSameBits(run(inverse, planned, x, len)[1], rootTwo * x[position]))
          << "length " << len << ", " << j << " times the least subnormal";
    }
  }
}

TEST(RealDft, EighthTurnsOfLengthEightTakeRootTwo) {
  expectEighthTurnByRootTwo<Qel32f, QelsDFTPlan_R_32f>(kReal32, qelsDFTInv_PermToR_32f);
  expectEighthTurnByRootTwo<Qel64f, QelsDFTPlan_R_64f>(kReal64, qelsDFTInv_PermToR_64f);
}

struct RoundTrip {
  int len;
  Qel32u forward, inverse, roots;
};

// The fingerprints of the spectrum of noise, and of the signal that comes back from it.
template <class T, class Plan>
void expectFingerprints(const Kind& kind, Transform<T, Plan> forward, Transform<T, Plan> inverse,
                        std::span<const RoundTrip> cases) {
  int passedOver = 0;
  for (const auto& c : cases) {
    if (rootsFingerprint<T>(c.len) != c.roots) {
      ++passedOver;
      continue;
    }
    const Planned planned(kind, c.len);
    const std::vector<T> y = run(forward, planned, noise<T>(c.len), c.len);
    EXPECT_EQ(fingerprint(y), c.forward) << c.len;
    EXPECT_EQ(fingerprint(run(inverse, planned, y, c.len)), c.inverse) << c.len;
  }
  sayPassedOver(passedOver, static_cast<int>(std::ssize(cases)));
}

// The direct sums, the split and merge steps and the transforms of half an even length add in a
// promised order. These come from a scalar model of each: primes, with and without a lone last
// term, and halves of odd and even length by direct sums and by each layout of the engine.
TEST(RealDft, RoundsInThePromisedOrder) {
  const RoundTrip single[] = {
      {17, 0xEABB6F2A, 0x3329F5EE, 0xC3CF801E},   {19, 0x082AF85E, 0x701D5114, 0x38A8403D},
      {47, 0xE6B0F078, 0x42611490, 0xA5EEE734},   {34, 0x978AC66E, 0x836B64B5, 0x51CE207A},
      {36, 0x7B2DAC1E, 0x95133377, 0x082BBBE0},   {94, 0xAB5D964F, 0x75C41349, 0xD6FD35C8},
      {90, 0xAE243834, 0x05F133C1, 0x28210409},   {120, 0xB6B9359B, 0x9CA06C46, 0x3C95B4A3},
      {1920, 0x5A02FAD3, 0xB1625AF3, 0xB5F237DF}, {2002, 0x916F4651, 0x03AE859A, 0xF97FD8DF},
  };
  expectFingerprints(kReal32, qelsDFTFwd_RToPerm_32f, qelsDFTInv_PermToR_32f, single);
  const RoundTrip twice[] = {
      {17, 0x2604BCA6, 0x410FFC0C, 0x49E20964},
      {19, 0x8F5B02C9, 0x5E038605, 0x2516DFB8},
      {53, 0x238A4E1F, 0xA0144041, 0x943F8128},
      {89, 0x68C67388, 0x5DAB4184, 0x57B82E91},
  };
  expectFingerprints(kReal64, qelsDFTFwd_RToPerm_64f, qelsDFTInv_PermToR_64f, twice);
}

// The split that turns the 9-point spectrum Z of an 18-point signal into its real spectrum, step by
// step: with d = Z[k] - conj Z[9-k] and t = (w.re / 2, w.im / 2 + 1/2) from the rounded root w, the
// correction is (t.re d.im + t.im d.re, t.im d.im - t.re d.re). A product with -t.re instead rounds
// the other way when the caller rounds up or down. The table is made when the plan is, to nearest.
constexpr int kHalfOf18 = 9;

std::vector<Qel32fc> splitTableOf18() {
  const double theta = 2 * std::numbers::pi / (2 * kHalfOf18);
  std::vector<Qel32fc> table(kHalfOf18);
  for (int k = 1; k < kHalfOf18 - k; ++k) {
    // Roots beyond the first quarter mirror those within it.
    const int j = k <= 4 ? k : kHalfOf18 - k;
    const Qel32fc root{static_cast<Qel32f>(std::cos(j * theta)),
                       -static_cast<Qel32f>(std::sin(j * theta))};
    const Qel32fc w = k <= 4 ? root : Qel32fc{-root.re, root.im};
    table[k] = {0.5F * w.re, static_cast<Qel32f>(0.5 * w.im + 0.5)};
  }
  return table;
}

[[gnu::noinline]] std::vector<Qel32f> splitOf(const std::vector<Qel32fc>& z,
                                              const std::vector<Qel32fc>& table) {
  std::vector<Qel32f> x(2 * kHalfOf18);
  x[0] = fenced(z[0].re) + fenced(z[0].im);
  x[1] = fenced(z[0].re) - fenced(z[0].im);
  for (int k = 1; k < kHalfOf18 - k; ++k) {
    const Qel32fc t = table[k];
    const Qel32fc a = z[k];
    const Qel32fc b = z[kHalfOf18 - k];
    const Qel32fc d{fenced(a.re) - b.re, fenced(a.im) + b.im};
    const Qel32fc e{fenced(t.re) * d.im + fenced(t.im) * d.re,
                    fenced(t.im) * d.im - fenced(t.re) * d.re};
    x[2 * k] = b.re + e.re;
    x[2 * k + 1] = e.im - b.im;
    x[2 * (kHalfOf18 - k)] = a.re - e.re;
    x[2 * (kHalfOf18 - k) + 1] = e.im - a.im;
  }
  return x;
}

// The inverse of odd length splits the spectrum into r rows of m columns and multiplies each row
// k > 0 by conj(w) as (e Re w + f Im w, f Re w - e Im w), not by a factor with a negated part,
// which rounding up or down tells apart. Bin 1 alone gives each row the value (e, f) = X(1), which
// it twiddles by w(1, k); the final pass then makes sample k twice the real part alone. Bins 1 and
// i give the factor's parts themselves, exactly.
template <class T, class Plan>
void expectOddInverseTwiddles(const Kind& kind, Transform<T, Plan> inverse) {
  // (length, radix of the stage): radices 3, 5, 7, 11, 13 and 17
  constexpr std::pair<int, int> kStages[] = {{21, 3},   {35, 5},   {77, 7},
                                             {143, 11}, {221, 13}, {323, 17}};
  for (const auto& [stageLen, r] : kStages) {
    const int len = stageLen;  // a binding that a lambda can take
    const Planned planned(kind, len);
    const auto sample = [&](T re, T im) {
      std::vector<T> perm(len);
      std::tie(perm[1], perm[2]) = std::pair(re, im);
      return run(inverse, planned, perm, len);
    };
    const auto cosines = sample(1, 0), sines = sample(0, 1);
    const auto parts = noise<T>(8, static_cast<unsigned>(len));
    for (std::size_t i = 0; i < parts.size(); i += 2) {
      const struct { T re, im; } bin{parts[i], parts[i + 1]};
      for (const unsigned rounding : kEveryRounding) {
        if (!heldInThisBuild(rounding)) continue;
        SCOPED_TRACE(testing::Message() << "length " << len << ", rounding " << rounding);
        const auto x = inRounding(rounding, [&] { return sample(bin.re, bin.im); });
        for (int k = 1; k < r; ++k) {
          const T wr = cosines[k] / 2, wi = sines[k] / 2;
          const T expected =
              inRounding(rounding, [&] { return 2 * (fenced(bin.re * wr) + fenced(bin.im * wi)); });
          EXPECT_TRUE(sameBits(std::vector{x[k]}, std::vector{expected})) << "sample " << k;
        }
      }
    }
  }
}

TEST(RealDft, OddInverseTwiddlesByTheConjugateAsWritten) {
  expectOddInverseTwiddles(kReal32, qelsDFTInv_PermToR_32f);
  expectOddInverseTwiddles(kReal64, qelsDFTInv_PermToR_64f);
}

TEST(RealDft, TheSplitOfAnEvenLengthFollowsItsStepsInEveryMode) {
  const std::vector<Qel32f> x = noise<Qel32f>(18, 7);
  std::vector<Qel32fc> z(9);
  for (int m = 0; m < 9; ++m) z[m] = {x[2 * m], x[2 * m + 1]};
  const Planned real(kReal32, 18);
  const Planned complex(kInterleaved32, 9);
  const std::vector<Qel32fc> table = splitTableOf18();
  for (const unsigned rounding : kEveryRounding) {
    const auto spectrum =
        underModes(rounding, [&] { return run(qelsDFTFwd_RToPerm_32f, real, x, 18); });
    const auto points =
        underModes(rounding, [&] { return run(qelsDFTFwd_CToC_32fc, complex, z, 9); });
    EXPECT_TRUE(sameBits(spectrum, inRounding(rounding, [&] { return splitOf(points, table); })))
        << "rounding " << rounding;
  }
}

}  // namespace
}  // namespace qels::test
