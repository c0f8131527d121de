/*
 * Checks the arctangent routines of one and two arguments against std::atan and std::atan2
 * computed in Real. Random arguments go through expectAccuracy or expectAngles with a bound for
 * each routine, while zeros, infinities and other special points go through expectCases, which
 * compares exact bits. A two-argument routine is fitted to expectCases by at(), which holds x
 * fixed.
 */
#include "vecmath/harness.hpp"

namespace qels::test {
namespace {

// Indexed by slot, from 0 to kVariants - 1. Slot 2 has the loosest bounds below, relative ones in
// place of last places.
const auto& kAtan32 = kDescriptors.atan32.entry;
const auto& kAtan64 = kDescriptors.atan64.entry;
const auto& kAtan2 = kDescriptors.phase32.entry;

constexpr Qel64f kPi = std::numbers::pi;

// std::atan is overloaded and can't be passed as an Oracle by its bare name.
Real arctangent(Real x) { return std::atan(x); }

TEST(Atan, KeepsItsAccuracy) {
  for (const auto& x : {eitherSign(1e-3F, 4.0F), eitherSign(kTiny<Qel32f>, kMax<Qel32f>)}) {
    expectAccuracy<Qel32f>(
        arctangent, x,
        {{ownsVecAtan_32f, 2.9}, {kAtan32[1], 0.85}, {kAtan32[2], relative(2.4e-4)}});
  }
  for (const auto& x : {eitherSign(1e-3, 4.0), eitherSign(kTiny<Qel64f>, kMax<Qel64f>)}) {
    expectAccuracy<Qel64f>(arctangent, x,
                           {{ownsVecAtan_64f, 0.75}, {kAtan64[2], relative(2.6e-9)}});
  }
}

template <class T>
std::vector<Case<T>> atanEdges() {
  // Results are written as doubles and rounded to T by Case, so kPi / 2 serves both precisions. A
  // tiny argument must come back unchanged, as atan x is nearly x there.
  return {{0, 0},          {-0.0, -0.0},     {-kTiny<T>, -kTiny<T>}, {kMax<T>, kPi / 2},
          {kInf, kPi / 2}, {-kInf, -kPi / 2}};
}

TEST(Atan, ServesTheEndsOfTheRange) {
  for (int slot = 0; slot < kVariants; ++slot) {
    expectCases<Qel32f>({kAtan32[slot]}, atanEdges<Qel32f>());
    expectCases<Qel64f>({kAtan64[slot]}, atanEdges<Qel64f>());
    EXPECT_TRUE(std::isnan(resultsOf<Qel32f>(kAtan32[slot], {kNaN})[0]));
    EXPECT_TRUE(std::isnan(resultsOf<Qel64f>(kAtan64[slot], {kNaN})[0]));
  }
  // Slot 2 is left out, as it is not held to the exact bits of pi / 4.
  expectCases<Qel32f>({kAtan32[0], kAtan32[1]}, {{1, kPi / 4}});
  expectCases<Qel64f>({kAtan64[0], kAtan64[1]}, {{1, kPi / 4}});
}

// Among ordinary elements, at any place of a block, a NaN keeps its payload (a double's upper bits,
// which the single-precision estimate of a reciprocal keeps too).
TEST(Atan, KeepsTheArgumentsPayload) {
  for (int slot = 0; slot < kVariants; ++slot) {
    for (const int at : {0, 5, 17, 38}) {
      std::vector<Qel32f> singles(40, 0.5F);
      std::vector<Qel64f> doubles(40, 3.0);
      // The two NaNs mirror each other, at 5 and 34 for example, and never meet because 39 is odd.
      singles[at] = std::bit_cast<Qel32f>(0xFFC12345U);
      singles[39 - at] = std::bit_cast<Qel32f>(0x7FC54321U);
      doubles[at] = std::bit_cast<Qel64f>(0xFFF8123460000000U);
      const auto y = resultsOf<Qel32f>(kAtan32[slot], singles);
      const auto z = resultsOf<Qel64f>(kAtan64[slot], doubles);
      // The shift drops the sign bit, so a NaN of either sign passes: 0xFFC12345 becomes
      // 0xFF82468A.
      EXPECT_EQ(std::bit_cast<Qel32u>(y[at]) << 1, 0xFF82468AU) << slot << " " << at;
      EXPECT_EQ(std::bit_cast<Qel32u>(y[39 - at]) << 1, 0xFF8A8642U) << slot << " " << at;
      EXPECT_EQ(std::bit_cast<Qel64u>(z[at]) << 1, 0xFFF02468C0000000U) << slot << " " << at;
    }
  }
}

void expectAngles(const std::vector<Qel32f>& y, const std::vector<Qel32f>& x,
                  const std::array<Bound, kVariants>& bounds) {
  std::vector<Real> expected(y.size());
  for (std::size_t i = 0; i < y.size(); ++i) expected[i] = std::atan2(Real{y[i]}, Real{x[i]});
  for (int slot = 0; slot < kVariants; ++slot) {
    std::vector<Qel32f> angles = x;
    // The angles overwrite the x argument, so this also checks that the second source may be the
    // destination.
    EXPECT_EQ(kAtan2[slot](y.data(), angles.data(), angles.data(), std::ssize(y)), qelStatusOk);
    expectWithin(angles, expected, bounds[slot], y);
  }
}

TEST(Atan2, KeepsItsAccuracyInEveryQuadrant) {
  const std::array<Bound, kVariants> bounds{4.4, 0.95, relative(2.4e-4)};
  expectAngles({0x1.9d7798p1F}, {0x1.aa119ep1F}, bounds);  // the first one's worst pair known
  // The seeds must differ. With equal seeds and ranges y would equal x, and the angles would all
  // be pi / 4 or -3 pi / 4.
  expectAngles(eitherSign(1e-3F, 4.0F, 1), eitherSign(1e-3F, 4.0F, 2), bounds);
  expectAngles(eitherSign(kTiny<Qel32f>, kMax<Qel32f>, 1),
               eitherSign(kTiny<Qel32f>, kMax<Qel32f>, 2), bounds);
  // All through the callout.
  expectAngles(eitherSign(kTiny<Qel32f>, kMin<Qel32f>, 1), eitherSign(kTiny<Qel32f>, 1e-36F, 2),
               {0.501, 0.501, 0.501});
}

// atan2(y, x) as a function of y.
Routine<Qel32f> at(FromTwo<Qel32f>* routine, Qel64f x) {
  // The filled array is a temporary that lives until the routine has returned.
  return [=](const Qel32f* y, Qel32f* dst, int len) {
    return routine(y, std::vector<Qel32f>(len, static_cast<Qel32f>(x)).data(), dst, len);
  };
}

TEST(Atan2, FollowsTheRulesOfCOnAxesAndAtInfinity) {
  for (const auto routine : kAtan2) {
    expectCases<Qel32f>({at(routine, 0)},
                        {{0, 0}, {-0.0, -0.0}, {-1, -kPi / 2}, {kInf, kPi / 2}, {kNaN, kNaN}});
    // The sign of a zero x matters: with y = 0 the angle is 0 for x = 0 but pi for x = -0.0.
    expectCases<Qel32f>({at(routine, -0.0)}, {{0, kPi}, {-0.0, -kPi}, {kTiny<Qel32f>, kPi / 2}});
    expectCases<Qel32f>({at(routine, 1)}, {{-0.0, -0.0}, {1e-40, 1e-40}, {-kInf, -kPi / 2}});
    expectCases<Qel32f>({at(routine, -1)}, {{0, kPi}, {-1e-40, -kPi}, {kInf, kPi / 2}});
    expectCases<Qel32f>({at(routine, kInf)}, {{-0.0, -0.0}, {5, 0}, {-kInf, -kPi / 4}});
    expectCases<Qel32f>({at(routine, -kInf)}, {{0, kPi}, {-5, -kPi}, {kInf, 3 * kPi / 4}});
    expectCases<Qel32f>({at(routine, kNaN)}, {{0, kNaN}, {1, kNaN}});
  }
}

TEST(Atan2, GivesItsKnownBits) {
  // pi / 4 is 0x1.921fb54p-1, between the neighbouring singles that end in b4 and b6. The first
  // routine gives the lower one, slot 1 the nearest.
  expectCases<Qel32f>({at(ownsVecAtan2_32f, 1)}, {{1, 0x1.921fb4p-1F}});
  expectCases<Qel32f>({at(kAtan2[1], 1)}, {{1, 0x1.921fb6p-1F}});
  expectCases<Qel32f>({at(kAtan2[0], 4), at(kAtan2[1], 4)}, {{3, 0x1.4978fap-1F}});
  expectCases<Qel32f>({at(kAtan2[0], -1), at(kAtan2[1], -1)}, {{1, 0x1.2d97c8p1F}});
}

}  // namespace
}  // namespace qels::test
