/*
 * Checks the square root, cube root and magnitude routines against oracles computed in Real and
 * against tables of known results. Square and cube roots are taken from the descriptor tables or
 * called by name, one routine per variant, and share the harness's accuracy and case checks. The
 * magnitude routine reads interleaved pairs and writes one value per pair, so its tests build the
 * pairs and check the status themselves.
 */
#include "vecmath/harness.hpp"

namespace qels::test {
namespace {

const auto& kSqrt = kDescriptors.sqrt64.entry;
const auto& kCbrt = kDescriptors.cbrt32.entry;

// The bounds of the vector methods leave room for an emulator's estimates, which have more bits
// than a processor's and so make fewer products exact.
TEST(Sqrt, KeepsItsAccuracy) {
  const auto root = [](Real x) { return std::sqrt(x); };
  expectAccuracy<Qel64f>(root, magnitudes(kMin<Qel64f>, kMax<Qel64f>),
                         {{kSqrt[0], 2.5}, {ownsVecSqrt_64f_S1, 1.0}, {kSqrt[2], relative(6e-11)}});
  // On denormal inputs the third entry is held to 0.501, far tighter than its relative bound on
  // normal ones.
  expectAccuracy<Qel64f>(root, magnitudes(kTiny<Qel64f>, kMin<Qel64f>), {{kSqrt[2], 0.501}});
}

TEST(Sqrt, WarnsOfNegativesOnly) {
  // Only values below zero warn, down to the smallest denormal; -0.0 and a NaN with its sign set
  // come back unchanged and without a status.
  expectCases<Qel64f>({kSqrt[0], kSqrt[1], kSqrt[2]},
                      {{0, 0},
                       {-0.0, -0.0},
                       {0x1p-1074, 0x1p-537},
                       {0x1p1022, 0x1p511},
                       {kInf, kInf},
                       {-kNaN, -kNaN},
                       {-kTiny<Qel64f>, kInvalid, qelStatusDomainSeen},
                       {-1, kInvalid, qelStatusDomainSeen},
                       {-kInf, kInvalid, qelStatusDomainSeen}});
}

TEST(Cbrt, KeepsItsAccuracy) {
  expectAccuracy<Qel32f>([](Real x) { return std::cbrt(x); },
                         eitherSign(kTiny<Qel32f>, kMax<Qel32f>),
                         {{ownsVecCbrt_32f, 2.9}, {kCbrt[1], 0.55}, {kCbrt[2], relative(2.8e-5)}});
}

TEST(Cbrt, GivesItsKnownBits) {
  // Known bits, not exact roots: -27 gives the float two steps short of -3 here, while kCbrt[1]
  // below must give -3 itself.
  expectCases<Qel32f>({ownsVecCbrt_32f}, {{1, 1},
                                          {2, 1.2599209547042847},
                                          {4, 1.5874009132385254},
                                          {8, 2},
                                          {-27, -2.999999523162842}});
  expectCases<Qel32f>({kCbrt[1]},
                      {{1, 1}, {2, 1.2599210739135742}, {4, 1.587401032447815}, {-27, -3}});
  expectCases<Qel32f>({kCbrt[2]}, {{8, 2.0000534057617188}});
  // On these inputs the three variants must agree exactly, though their bounds differ; -0x1p-147
  // is a denormal with an exact root.
  expectCases<Qel32f>(
      {kCbrt[0], kCbrt[1], kCbrt[2]},
      {{1000, 10}, {0, 0}, {-0.0, -0.0}, {-0x1p-147, -0x1p-49}, {-kInf, -kInf}, {kNaN, kNaN}});
}

// Both vectors must hold at least kSamples values. The expected values square in Real, so the
// extreme scales need its exponent range to be wider than a double's.
void expectMagnitudes(const std::vector<Qel64f>& re, const std::vector<Qel64f>& im, Bound bound) {
  std::vector<Qel64f> pairs;
  std::vector<Real> expected;
  for (int i = 0; i < kSamples; ++i) {
    pairs.insert(pairs.end(), {re[i], im[i]});
    expected.push_back(std::sqrt(Real{re[i]} * re[i] + Real{im[i]} * im[i]));
  }
  // Source and destination are the same buffer: result i lands at index i, while its pair lies at
  // 2i and 2i + 1. The results fill the first half, and the resize below drops what is left of the
  // pairs.
  EXPECT_EQ(ownsVecHypot_64f(pairs.data(), pairs.data(), kSamples), qelStatusOk);
  pairs.resize(kSamples);
  expectWithin(pairs, expected, bound, re);
}

TEST(Hypot, KeepsItsAccuracyAtEveryScale) {
  const struct {
    Qel64f low, high;
    Real bound;
  } scales[] = {{1e-9, 1e9, 0.8},
                {1e-12, 1e-9, 1},
                {1e9, 1e12, 1},
                {kTiny<Qel64f>, 0x1p-1015, 1},
                {kTiny<Qel64f>, kMax<Qel64f>, 1}};
  for (const auto& [low, high, bound] : scales) {
    expectMagnitudes(eitherSign(low, high, 1), eitherSign(low, high, 2), bound);
  }
}

TEST(Hypot, PrefersInfinityToNaNAndNeverWarns) {
  constexpr Qel64f kLargest = kMax<Qel64f>;
  // Two smallest denormals give 1.41 times that value, which rounds back to one of them. An
  // infinity wins even beside a NaN, and overflow gives infinity with the status still Ok.
  const Qel64f cases[][3] = {{-3, 4, 5},
                             {0, -0.0, 0},
                             {1, 1e-20, 1},
                             {1e300, 1e300, 1.4142135623730952e300},
                             {1e-300, 1e-300, 1.414213562373095e-300},
                             {0x1p-1074, 0x1p-1074, 0x1p-1074},
                             {kLargest, kLargest, kInf},
                             {-kInf, kNaN, kInf},
                             {kNaN, 1, kNaN},
                             {kNaN, 0, kNaN}};
  for (const auto& [a, b, expected] : cases) {
    // Each pair is given in both orders, so the result must not depend on which part comes first.
    const Qel64f pairs[] = {a, b, b, a};
    std::vector<Qel64f> y(2);
    EXPECT_EQ(ownsVecHypot_64f(pairs, y.data(), 2), qelStatusOk);
    EXPECT_TRUE(sameBits(y, {expected, expected})) << a << ", " << b;
  }
}

}  // namespace
}  // namespace qels::test
