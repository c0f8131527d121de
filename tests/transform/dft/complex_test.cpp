#include <span>
#include <type_traits>

#include "support/modes.hpp"
#include "transform/dft/plans.hpp"

namespace qels::test {
namespace {

template <class T>
using C = std::conditional_t<std::is_same_v<T, Qel32f>, Qel32fc, Qel64fc>;

// Beyond the sweep: what it leaves out of each radix in each role, and the other schedules.
const std::vector<int> kLengths = lengthsUpTo(
    200, {
             212,  289,  323,  596,  2209, 2384,  // large primes: inner, outermost, both, alone
             578,  1156, 4913,                    // and inside another, in each layout
             242,  338,  484,  676,  1001, 1331, 2197,  // 11 and 13 inside, in each layout
             500,  504,  525,  2000, 2016, 2310,        // at and above the breadth-first limits
             6144, 6300,                                // two levels depth-first
             604,  1009, 3127,  // convolutions: mixed radix, FFT, by precision
             2048,
         });

// Both forms of one precision, in both directions. The flags take turns.
template <class C, class Interleaved, class Split>
void expectTransforms(const Kind& interleavedKind, Interleaved forward, Interleaved inverse,
                      const Kind& splitKind, Split splitForward, Split splitInverse) {
  constexpr Real kUnit = kEpsilon<decltype(C::re)>;
  for (std::size_t i = 0; i < kLengths.size(); ++i) {
    const int len = kLengths[i];
    const QelScaleFlag flag = kFlags[i % 5 % 4];
    SCOPED_TRACE(testing::Message() << "length " << len << ", flag " << flag);
    const Planned interleaved(interleavedKind, len, flag), split(splitKind, len, flag);
    const auto x = noise<C>(len, len);
    const Spectrum unscaled = referenceDft(x, kForwardSign);
    for (const int sign : {kForwardSign, kInverseSign}) {
      const bool isForward = sign == kForwardSign;
      const Real scale = scaleOf(flag, sign, len);
      Spectrum expected(len);
      for (int k = 0; k < len; ++k) expected[k] = unscaled[isForward ? k : (len - k) % len] * scale;
      expectClose(run(isForward ? forward : inverse, interleaved, x, len), expected, kUnit);
      expectClose(run(isForward ? splitForward : splitInverse, split, x, len), expected, kUnit);
    }
  }
}

TEST(ComplexDft, SinglePrecisionMatchesTheDefinition) {
  expectTransforms<Qel32fc>(kInterleaved32, qelsDFTFwd_CToC_32fc, qelsDFTInv_CToC_32fc, kSplit32,
                            qelsDFTFwd_CToC_32f, qelsDFTInv_CToC_32f);
}

TEST(ComplexDft, DoublePrecisionMatchesTheDefinition) {
  expectTransforms<Qel64fc>(kInterleaved64, qelsDFTFwd_CToC_64fc, qelsDFTInv_CToC_64fc, kSplit64,
                            qelsDFTFwd_CToC_64f, qelsDFTInv_CToC_64f);
}

// Past the table of convolution lengths: an inner FFT in the cache (4099 in single precision), and
// one of four steps, which scales the chirp's spectrum at its leaf rows (16411). An impulse has a
// spectrum that is cheap to write down.
template <class C, class Forward>
void expectImpulseSpectrum(const Kind& kind, Forward forward, int len) {
  SCOPED_TRACE(testing::Message() << kind.name << " " << len);
  constexpr int kAt = 1234;
  std::vector<C> x(len);
  x[kAt].re = 1;
  const Spectrum roots = unitRoots(len, kForwardSign);
  Spectrum expected(len);
  for (int k = 0; k < len; ++k) expected[k] = roots[static_cast<long long>(k) * kAt % len];
  expectClose(run(forward, Planned(kind, len), x, len), expected, kEpsilon<decltype(C::re)>);
}

TEST(ComplexDft, LongPrimesTurnAnImpulseIntoRoots) {
  for (const int len : {4099, 16411}) {
    expectImpulseSpectrum<Qel32fc>(kInterleaved32, qelsDFTFwd_CToC_32fc, len);
  }
  expectImpulseSpectrum<Qel64fc>(kInterleaved64, qelsDFTFwd_CToC_64fc, 16411);
}

struct Fingerprints {
  int len;
  Qel32u interleaved, split, roots;
};

template <class C, class Interleaved, class Split>
void expectFingerprints(std::span<const Fingerprints> cases, const Kind& interleavedKind,
                        Interleaved forward, const Kind& splitKind, Split splitForward) {
  int passedOver = 0;
  for (const auto& c : cases) {
    if (rootsFingerprint<decltype(C::re)>(c.len) != c.roots) {
      ++passedOver;
      continue;
    }
    const auto x = noise<C>(c.len);
    EXPECT_EQ(fingerprint(run(forward, Planned(interleavedKind, c.len), x, c.len)), c.interleaved)
        << c.len;
    EXPECT_EQ(fingerprint(run(splitForward, Planned(splitKind, c.len), x, c.len)), c.split)
        << c.len;
  }
  sayPassedOver(passedOver, static_cast<int>(std::ssize(cases)));
}

// The order of the operations is promised. These come from a scalar model of that order: each radix
// in each layout, both forms of radix 8, and the direct sums with and without a lone last term.
TEST(ComplexDft, RoundsInThePromisedOrder) {
  const Fingerprints cases[] = {
      {17, 0x54AF5AD7, 0x54AF5AD7, 0xC3CF801E},   {19, 0x1B14FB2F, 0x1B14FB2F, 0x38A8403D},
      {40, 0x4657A783, 0xE40EB31C, 0x0E8E4AEF},   {48, 0xFF37F481, 0xFF37F481, 0xC4EBC77E},
      {50, 0xC2F42F45, 0xC2F42F45, 0xD12B9074},   {60, 0x2B14E70D, 0x2B14E70D, 0x5129E7BB},
      {102, 0xF14D604E, 0xF14D604E, 0x9957BF9E},  {136, 0xF9757AB9, 0xEC052B7A, 0xC35565F6},
      {210, 0x8477110A, 0x8477110A, 0x0E3B2812},  {323, 0x294AEC7F, 0x294AEC7F, 0xF49BFEFC},
      {572, 0x6149EFC7, 0x6149EFC7, 0x4B2E34E6},  {1001, 0xF144755A, 0xF144755A, 0x03A798DF},
      {1920, 0xF0965C91, 0x411E0E1F, 0xB5F237DF},
  };
  expectFingerprints<Qel32fc>(cases, kInterleaved32, qelsDFTFwd_CToC_32fc, kSplit32,
                              qelsDFTFwd_CToC_32f);
}

// Double precision promises the order of radices 7, 11 and 13, of the large primes and of the
// direct sums, and odd lengths use nothing else: the direct sums, each radix in stages and in the
// first pass, two large primes, and a run of 7s that goes depth-first.
TEST(ComplexDft, DoublePrecisionRoundsInThePromisedOrder) {
  const Fingerprints cases[] = {
      {17, 0x6F3A8D87, 0x6F3A8D87, 0x49E20964},   {53, 0x6A9FCAE5, 0x6A9FCAE5, 0x943F8128},
      {89, 0x1205347A, 0x1205347A, 0x57B82E91},   {49, 0xDD6E6CB9, 0xDD6E6CB9, 0x8F7CB5B9},
      {143, 0x777C76A4, 0x777C76A4, 0x2FE45F73},  {1001, 0xFB4D1756, 0xFB4D1756, 0x9D9C9FB5},
      {1331, 0x4546CF1B, 0x4546CF1B, 0x53AE7A9E}, {323, 0x57A5309E, 0x57A5309E, 0xD62EFC30},
      {4199, 0x02482C70, 0x02482C70, 0xB6015F52}, {2401, 0x99067476, 0x99067476, 0xC8497582},
  };
  expectFingerprints<Qel64fc>(cases, kInterleaved64, qelsDFTFwd_CToC_64fc, kSplit64,
                              qelsDFTFwd_CToC_64f);
}

// The inverse of split data runs its own kernels and direct sums, which round as the forward ones
// do on the arrays exchanged: the conjugate products and the opposite rotations are the same
// operations on the parts in the other roles.
template <class C, class T, class Plan>
void expectInverseIsExchangedForward(const Kind& kind, SplitTransform<T, Plan> forward,
                                     SplitTransform<T, Plan> inverse) {
  for (const int len :
       {17, 19, 47, 40, 45, 48, 60, 70, 102, 136, 210, 323, 572, 1001, 1920, 2016, 2384}) {
    SCOPED_TRACE(testing::Message() << "length " << len);
    const Planned planned(kind, len);
    const auto x = noise<C>(len, static_cast<unsigned>(len) + 1);
    auto exchanged = x;
    for (auto& z : exchanged) std::swap(z.re, z.im);
    auto y = run(forward, planned, exchanged, len);
    for (auto& z : y) std::swap(z.re, z.im);
    EXPECT_TRUE(sameBits(run(inverse, planned, x, len), y));
  }
}

TEST(ComplexDft, SplitInverseRoundsAsTheForwardOnExchangedArrays) {
  expectInverseIsExchangedForward<Qel32fc>(kSplit32, qelsDFTFwd_CToC_32f, qelsDFTInv_CToC_32f);
  expectInverseIsExchangedForward<Qel64fc>(kSplit64, qelsDFTFwd_CToC_64f, qelsDFTInv_CToC_64f);
}

// A stage's inverse multiplies by the conjugate factor as (x.re w.re + x.im w.im, x.im w.re - x.re
// w.im). A product with the factor's negated part would round the other way when the caller rounds
// up or down. A lone point x[j], j < r, leaves the first pass unchanged in each of its m outputs;
// the only stage multiplies it by w^(j k) in column k, and output k < m is that product alone. The
// forward transform of a unit point there gives the factors themselves, exactly.
template <class C, class T, class Plan, class SplitPlan>
void expectConjugateProducts(const Kind& kind, Transform<C, Plan> forward,
                             Transform<C, Plan> inverse, const Kind& splitKind,
                             SplitTransform<T, SplitPlan> splitInverse) {
  // (length, radix of the one stage): odd column counts, and counts of 2 mod 4, for radices 3, 5,
  // 7, 11, 13 and 17
  constexpr std::pair<int, int> kStages[] = {{21, 3},   {35, 5},   {77, 7},  {143, 11},
                                             {221, 13}, {323, 17}, {18, 3},  {30, 5},
                                             {42, 7},   {66, 11},  {78, 13}, {102, 17}};
  const auto points = noise<C>(3, 7);
  for (const auto& [stageLen, r] : kStages) {
    const int len = stageLen;  // a binding that a lambda can take
    const int m = len / r;
    const Planned planned(kind, len), split(splitKind, len);
    for (int j = 1; j < r; ++j) {
      std::vector<C> x(len);
      x[j].re = 1;
      const auto factors = run(forward, planned, x, len);
      for (const C& point : points) {
        x[j] = point;
        for (const unsigned rounding : kEveryRounding) {
          SCOPED_TRACE(testing::Message()
                       << "length " << len << ", row " << j << ", rounding " << rounding);
          const auto expected = inRounding(rounding, [&] {
            std::vector<C> y(m);
            for (int k = 0; k < m; ++k) {
              const C w = factors[k];
              y[k] = {fenced(point.re * w.re) + fenced(point.im * w.im),
                      fenced(point.im * w.re) - fenced(point.re * w.im)};
            }
            return y;
          });
          const auto firstRow = [m](std::vector<C> y) {
            y.resize(m);
            return y;
          };
          EXPECT_TRUE(sameBits(
              firstRow(inRounding(rounding, [&] { return run(inverse, planned, x, len); })),
              expected));
          EXPECT_TRUE(sameBits(
              firstRow(inRounding(rounding, [&] { return run(splitInverse, split, x, len); })),
              expected))
              << "split";
        }
      }
    }
  }
}

TEST(ComplexDft, InverseStagesMultiplyByTheConjugateAsWritten) {
  expectConjugateProducts<Qel32fc>(kInterleaved32, qelsDFTFwd_CToC_32fc, qelsDFTInv_CToC_32fc,
                                   kSplit32, qelsDFTInv_CToC_32f);
  expectConjugateProducts<Qel64fc>(kInterleaved64, qelsDFTFwd_CToC_64fc, qelsDFTInv_CToC_64fc,
                                   kSplit64, qelsDFTInv_CToC_64f);
}

// Column 0 is multiplied by its factors of 1 where the column count is even, so an infinity there
// meets their zero parts. An odd count, or a large radix on interleaved data, leaves it alone.
TEST(ComplexDft, OnlySomeStagesMultiplyTheirFirstColumn) {
  for (const auto& [len, multiplies] :
       {std::pair{20, true}, {50, true}, {25, false}, {34, false}}) {
    std::vector<Qel32fc> x(len);
    x[1].re = INFINITY;
    std::vector<Qel32fc> y(len);
    const Planned planned(kInterleaved32, len);
    qelsDFTFwd_CToC_32fc(x.data(), y.data(), planned.as<QelsDFTPlan_C_32fc>(), planned.work());
    EXPECT_EQ(std::isnan(y[0].im), multiplies) << len;
  }
}

// A sum of zeros is -0 only when it starts at -0 and every term is -0, so where the direct sums
// start shows in the sign of a zero. Over odd j they start at x[0] (and the sums of B at 0), over
// even j at 0; after the last whole pair of terms the second joins the first, then a lone last
// term. This model returns (A.re, A.im, B.re, B.im) of each output q, and output 0 at q = 0. The
// roots are signs here: the inputs are all zeros.
// The direct sums of double-precision complex data are instead one running sum from the left: A
// from x[0], B from its first term.
template <class T>
std::vector<std::array<T, 4>> modelDirectSums(const std::vector<C<T>>& x, bool alternating = true) {
  const int n = static_cast<int>(x.size()), h = n / 2;
  std::vector<C<T>> sums(h + 1), differences(h + 1);
  std::vector<std::array<T, 4>> y(h + 1);
  C<T> y0 = x[0];
  for (int j = 1; j <= h; ++j) {
    sums[j] = {x[j].re + x[n - j].re, x[j].im + x[n - j].im};
    differences[j] = {x[j].re - x[n - j].re, x[j].im - x[n - j].im};
    y0 = {y0.re + sums[j].re, y0.im + sums[j].im};
  }
  y[0] = {y0.re, y0.im, 0, 0};
  for (int q = 1; q <= h; ++q) {
    const auto add = [&](std::array<T, 4>& to, int j) {
      const Real angle = 2 * std::numbers::pi_v<Real> * Real(j * q % n) / Real(n);
      const T c = static_cast<T>(std::cos(angle)), s = static_cast<T>(-std::sin(angle));
      to = {to[0] + c * sums[j].re, to[1] + c * sums[j].im, to[2] + s * differences[j].re,
            to[3] + s * differences[j].im};
    };
    const T s1 = static_cast<T>(-std::sin(2 * std::numbers::pi_v<Real> * Real(q) / Real(n)));
    if (!alternating) {
      y[q] = {x[0].re, x[0].im, 0, 0};
      add(y[q], 1);
      y[q][2] = s1 * differences[1].re;
      y[q][3] = s1 * differences[1].im;
      for (int j = 2; j <= h; ++j) add(y[q], j);
      continue;
    }
    std::array<T, 4> odd{x[0].re, x[0].im, 0, 0}, even{0, 0, 0, 0};
    for (int j = 1; j + 1 <= 2 * (h / 2); j += 2) {
      add(odd, j);
      add(even, j + 1);
    }
    y[q] = {odd[0] + even[0], odd[1] + even[1], odd[2] + even[2], odd[3] + even[3]};
    if (h % 2 != 0) add(y[q], h);
  }
  return y;
}

// Zeros that make every term of output q's cosine sums -0: x[0] = -0, and x[j] = x[n - j] = -0
// where cos(2 pi j q / n) > 0 and +0 where it is negative.
template <class T>
std::vector<C<T>> zerosForOutput(int n, int q) {
  std::vector<C<T>> x(n);
  x[0] = {-T{0}, -T{0}};
  for (int j = 1; j <= n / 2; ++j) {
    const T zero =
        std::cos(2 * std::numbers::pi_v<Real> * Real(j * q) / Real(n)) > 0 ? -T{0} : T{0};
    x[j] = x[n - j] = {zero, zero};
  }
  return x;
}

template <class T>
std::vector<C<T>> complexOutputs(const std::vector<std::array<T, 4>>& sums, bool forward) {
  const int h = static_cast<int>(sums.size()) - 1, n = 2 * h + 1;
  std::vector<C<T>> y(n);
  y[0] = {sums[0][0], sums[0][1]};
  for (int q = 1; q <= h; ++q) {
    const auto& [a0, a1, a2, a3] = sums[q];
    const C<T> plus{a0 - a3, a1 + a2}, minus{a0 + a3, a1 - a2};  // A + iB, A - iB
    y[q] = forward ? plus : minus;
    y[n - q] = forward ? minus : plus;
  }
  return y;
}

// The real transform's Perm spectrum from the same sums: X(q) = (A.re, B.re).
template <class T>
std::vector<T> realOutputs(const std::vector<std::array<T, 4>>& sums) {
  std::vector<T> y(2 * sums.size() - 1);
  y[0] = sums[0][0];
  for (std::size_t q = 1; q < sums.size(); ++q)
    std::tie(y[2 * q - 1], y[2 * q]) = std::pair(sums[q][0], sums[q][2]);
  return y;
}

template <class Z>
std::vector<decltype(Z::re)> realParts(const std::vector<Z>& x) {
  std::vector<decltype(Z::re)> parts(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) parts[i] = x[i].re;
  return parts;
}

TEST(ComplexDft, DirectSumsStartWhereTheirOrderSays) {
  for (const int len : {17, 19}) {
    const Planned interleaved(kInterleaved32, len), split(kSplit32, len);
    const Planned real(kReal32, len), realTwice(kReal64, len);
    for (int q = 1; q <= len / 2; ++q) {
      SCOPED_TRACE(testing::Message() << "length " << len << ", output " << q);
      const auto x = zerosForOutput<Qel32f>(len, q);
      const auto sums = modelDirectSums<Qel32f>(x);
      const auto forward = complexOutputs(sums, true), inverse = complexOutputs(sums, false);
      EXPECT_TRUE(sameBits(run(qelsDFTFwd_CToC_32fc, interleaved, x, len), forward));
      EXPECT_TRUE(sameBits(run(qelsDFTInv_CToC_32fc, interleaved, x, len), inverse));
      EXPECT_TRUE(sameBits(run(qelsDFTFwd_CToC_32f, split, x, len), forward));
      EXPECT_TRUE(sameBits(run(qelsDFTInv_CToC_32f, split, x, len), inverse));
      EXPECT_TRUE(
          sameBits(run(qelsDFTFwd_RToPerm_32f, real, realParts(x), len), realOutputs(sums)));
      const auto twice = zerosForOutput<Qel64f>(len, q);
      EXPECT_TRUE(sameBits(run(qelsDFTFwd_RToPerm_64f, realTwice, realParts(twice), len),
                           realOutputs(modelDirectSums<Qel64f>(twice))));
    }
  }
}

// Zeros that make every term of B -0 in one part: the differences are +0 and -0 by the sign of
// their sine, and the sums -0 as above.
template <class T>
std::vector<C<T>> zerosForSines(int n, int q) {
  std::vector<C<T>> x = zerosForOutput<T>(n, q);
  for (int j = 1; j <= n / 2; ++j) {
    const T zero =
        std::sin(2 * std::numbers::pi_v<Real> * Real(j * q) / Real(n)) > 0 ? T{0} : -T{0};
    x[j].im = zero;
    x[n - j].im = -zero;
  }
  return x;
}

TEST(ComplexDft, DoublePrecisionDirectSumsRunFromTheLeft) {
  for (const int len : {17, 19}) {
    const Planned interleaved(kInterleaved64, len), split(kSplit64, len);
    for (int q = 1; q <= len / 2; ++q) {
      for (const auto& x : {zerosForOutput<Qel64f>(len, q), zerosForSines<Qel64f>(len, q)}) {
        SCOPED_TRACE(testing::Message() << "length " << len << ", output " << q);
        const auto sums = modelDirectSums<Qel64f>(x, false);
        const auto forward = complexOutputs(sums, true), inverse = complexOutputs(sums, false);
        EXPECT_TRUE(sameBits(run(qelsDFTFwd_CToC_64fc, interleaved, x, len), forward));
        EXPECT_TRUE(sameBits(run(qelsDFTInv_CToC_64fc, interleaved, x, len), inverse));
        EXPECT_TRUE(sameBits(run(qelsDFTFwd_CToC_64f, split, x, len), forward));
        EXPECT_TRUE(sameBits(run(qelsDFTInv_CToC_64f, split, x, len), inverse));
      }
    }
  }
}

// On blocks of four columns a large radix sums B = s_1 d_1 + ... + s_h d_h from its first term,
// so a B whose terms are all -0 is -0. Sixty-eight points are four-point transforms, then one
// stage of 17 on four columns. With -0 at n mod 17 in {0..4, 13..16} and +0 elsewhere, output 1
// of column 0 has such a B, and its parts meet -0 and +0 parts of A.
TEST(ComplexDft, ALargeRadixOnBlocksSumsItsSinesFromTheFirstTerm) {
  constexpr int kLen = 68;
  std::vector<Qel32fc> x(kLen);
  for (int n = 0; n < kLen; ++n) {
    const Qel32f zero = n % 17 <= 4 || n % 17 >= 13 ? -0.0f : 0.0f;
    x[n] = {zero, zero};
  }
  struct Case {
    int bin;
    bool forward;
    Qel32fc expected;
  };
  const Case cases[] = {
      {4, true, {0.0f, 0.0f}},
      {64, true, {-0.0f, 0.0f}},
      {4, false, {0.0f, 0.0f}},
      {64, false, {0.0f, -0.0f}},
  };
  const Planned interleaved(kInterleaved32, kLen), split(kSplit32, kLen);
  for (const bool forward : {true, false}) {
    const auto y = run(forward ? qelsDFTFwd_CToC_32fc : qelsDFTInv_CToC_32fc, interleaved, x, kLen);
    const auto z = run(forward ? qelsDFTFwd_CToC_32f : qelsDFTInv_CToC_32f, split, x, kLen);
    for (const auto& c : cases) {
      if (c.forward != forward) continue;
      SCOPED_TRACE(testing::Message() << (forward ? "forward" : "inverse") << ", bin " << c.bin);
      EXPECT_TRUE(sameBits(std::vector{y[c.bin]}, std::vector{c.expected}));
      EXPECT_TRUE(sameBits(std::vector{z[c.bin]}, std::vector{c.expected}));
    }
  }
}

}  // namespace
}  // namespace qels::test
