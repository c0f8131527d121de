/*
 * Holds three variants of a double-precision power routine with a fixed exponent to error bounds
 * and to exact results. Each helper binds a scalar exponent into one variant, and the bounds
 * arrays follow the order default, high, low. Accuracy tests sweep ranges of x against an oracle
 * computed in Real; case tables pin signs, infinities, NaNs and the status that goes with them.
 * Exponents such as 0, the halves, the thirds and small integers have tests of their own, because
 * some of the results expected there differ from those of the general method.
 */
#include "vecmath/harness.hpp"

namespace qels::test {
namespace {

using T = Qel64f;

constexpr auto kSingular = qelStatusSingularitySeen;
constexpr auto kDomain = qelStatusDomainSeen;
constexpr auto kSignalling = std::bit_cast<T>(0x7FF0000000000001);

Routine<T> byDefault(T val) { return withExponent(kDescriptors.pow64.entry[0], val); }
Routine<T> high(T val) { return withExponent(ownsVecPow_64f_S1, val); }
Routine<T> low(T val) { return withExponent(kDescriptors.pow64.entry[2], val); }

void expectInAll(T val, const std::vector<Case<T>>& cases) {
  SCOPED_TRACE("exponent " + shown(val));
  expectCases<T>({byDefault(val), high(val), low(val)}, cases);
}

void expectPowers(T val, const Oracle& oracle, const std::vector<T>& x,
                  const std::array<Bound, kVariants>& bounds) {
  SCOPED_TRACE("exponent " + shown(val));
  expectAccuracy<T>(oracle, x,
                    {{byDefault(val), bounds[0]}, {high(val), bounds[1]}, {low(val), bounds[2]}});
}

// x^y, with x's power of two set aside, since some C libraries lose bits on a large y log x.
Oracle toThe(T y) {
  // Writes x as 2^exponent times a factor between about 0.71 and 1.41, so that only this factor's
  // small logarithm is multiplied by y. For x = 8 and y = 0.5, exponent is 3, binades 1.5, whole 2
  // and rest -0.5, and 2^-0.5 scaled by 2^2 gives 2.83. x must be positive, or log2 has no finite
  // value.
  return [y](Real x) {
    const int exponent = static_cast<int>(std::lround(std::log2(x)));
    const Real binades = Real{y} * exponent;
    const Real whole = std::round(binades);
    const Real rest = (binades - whole) + y * std::log2(std::ldexp(x, -exponent));
    return std::ldexp(std::exp2(rest), static_cast<int>(whole));
  };
}

TEST(Pow, TheGeneralMethodKeepsItsAccuracy) {
  const std::array<Bound, kVariants> bounds{1.7, 1.0, relative(1.6e-8)};
  expectPowers(0.3, toThe(0.3), magnitudes(kTiny<T>, kMax<T>), bounds);
  // The results run past both ends of a double: 1e-110 gives about 1e319, which overflows, and
  // 1e115 gives less than the smallest denormal.
  expectPowers(-2.9, toThe(-2.9), magnitudes(1e-110, 1e115), bounds);
  expectPowers(41.7, toThe(41.7), magnitudes(0.5, 2.0), bounds);
}

TEST(Pow, TheCalloutKeepsItsAccuracyDownToZero) {
  const Oracle odd = [](Real x) { return -toThe(11)(-x); };
  // The eleventh powers of these run from 1e-330, which is zero in a double, through the denormals
  // to 1e-297.
  std::vector<T> negatives = magnitudes(1e-30, 1e-27);
  for (T& x : negatives) x = -x;
  expectPowers(11, odd, negatives, {0.55, 0.55, 0.55});
  expectPowers(-0.7, toThe(-0.7), magnitudes(kTiny<T>, kMin<T>), {0.55, 0.55, 0.55});
}

TEST(Pow, TheGeneralMethodFollowsTheRulesOfC) {
  expectInAll(-2.5,
              {{0, kInf, kDomain}, {-8, kInvalid, kDomain}, {kInf, 0}, {-kInf, 0}, {1e-300, kInf}});
  expectInAll(3.5,
              {{-0.0, 0}, {-1, kInvalid, kDomain}, {-kInf, kInf}, {1e300, kInf}, {kNaN, kNaN}});
  // An odd integer exponent keeps the sign of x, even on zeros and infinities and when the result
  // overflows or underflows.
  expectInAll(
      11, {{-0.0, -0.0}, {-1, -1}, {-2, -2048}, {-kInf, -kInf}, {-1e300, -kInf}, {-1e-300, -0.0}});
  expectInAll(-11, {{-0.0, -kInf, kDomain}, {-kInf, -0.0}});
  expectInAll(12, {{-1, 1}, {-2, 4096}});
  expectInAll(kInf, {{-1, 1}, {1, 1}, {-0.5, 0}, {-2, kInf}, {0, 0}});
  expectInAll(-kInf, {{-1, 1}, {0.5, kInf}, {2, 0}, {0, kInf, kDomain}});
  expectInAll(kNaN, {{1, 1}, {2, kNaN}});
  // A double of this size is an even integer, so -1 gives 1. The next double above 1 already
  // overflows, since the result is near 2^(1.44 * 2^968).
  expectInAll(0x1p1020, {{-1, 1}, {1 + 0x1p-52, kInf}, {-0.5, 0}});
  expectInAll(0x1p-70, {{1e-310, 1}});
  expectInAll(1024, {{2, kInf}});
  expectInAll(1023, {{2, 0x1p1023}});
  expectInAll(-1074, {{2, 0x1p-1074}});
  // The low variant is left out because for 1/3 it returns the real cube root of a negative x, as
  // the test of the thirds expects.
  expectCases<T>({byDefault(1.0 / 3), high(1.0 / 3)}, {{-8, kInvalid, kDomain}});
  expectCases<T>({high(-3)}, {{-0.0, -kInf, kDomain}});
}

TEST(Pow, ANegativeResultThatRoundsToZeroKeepsItsSign) {
  // 2^-1075 lies halfway between zero and the smallest denormal and rounds to the even one, zero;
  // the other two are smaller still. All three exponents are odd, so -2 must give -0.0.
  for (const T val : {-1075, -1083, -1101}) expectInAll(val, {{-2, -0.0}, {2, 0}});
}

TEST(Pow, SmallIntegersAreRepeatedProducts) {
  for (const T zero : {0.0, -0.0}) expectInAll(zero, {{0, 1}, {-kInf, 1}, {kNaN, 1}});
  expectInAll(1, {{-0.0, -0.0}, {kSignalling, kSignalling}});
  const std::vector<T> x = noise<T>(41, 1, -3, 3);
  std::vector<T> products = x;
  for (int n = 2; n <= 9; ++n) {
    // Multiplies by x once more and rounds, so at step n this holds x^n after n - 1 roundings. The
    // routines must match these bits, so the order of their products matters.
    std::transform(x.begin(), x.end(), products.begin(), products.begin(), std::multiplies{});
    for (const auto variant : {byDefault, low}) {
      EXPECT_TRUE(sameBits(resultsOf(variant(n), x), products)) << n;
      // Up to n = 4, exponent -n must give the same bits as the reciprocal routine applied to the
      // rounded product x^n.
      EXPECT_TRUE(n > 4 || sameBits(resultsOf(variant(-n), x), resultsOf(variant(-1), products)))
          << n;
    }
    EXPECT_TRUE(n > 2 || sameBits(resultsOf(high(n), x), products));
  }
  expectCases<T>({byDefault(3), high(3)}, {{10, 1000}});
  // The square comes before the reciprocal: 1e-200 squared underflows to 0, hence infinity and
  // kSingular, and 1e160 squared overflows, hence 0.
  expectCases<T>({byDefault(-2), low(-2)}, {{1e-200, kInf, kSingular}, {1e160, 0}});
}

TEST(Pow, Reciprocal) {
  expectPowers(-1, [](Real x) { return 1 / x; }, eitherSign(kTiny<T>, kMax<T>),
               {2.0, 0.501, relative(6e-11)});
  expectInAll(-1, {{0, kInf, kSingular},
                   {-0.0, -kInf, kSingular},
                   {kTiny<T>, kInf},
                   {0x1p1023, 0x1p-1023},
                   {-kInf, -0.0},
                   {kNaN, kNaN}});
}

TEST(Pow, Halves) {
  // These follow the square root; C's pow gives +0 and +infinity for the same inputs.
  expectInAll(0.5, {{-0.0, -0.0}, {-kInf, kInvalid, kDomain}});

  const Oracle inverseRoot = [](Real x) { return 1 / std::sqrt(x); };
  expectPowers(-0.5, inverseRoot, magnitudes(kMin<T>, kMax<T>), {2.2, 1.0, 2.2});
  expectPowers(-0.5, inverseRoot, magnitudes(kTiny<T>, kMin<T>), {0.502, 0.502, 0.502});
  expectInAll(-0.5, {{0, kInf, kSingular},
                     {-0.0, -kInf, kSingular},
                     {-1, kInvalid, kDomain},
                     {-kInf, kInvalid, kDomain},
                     {kInf, 0},
                     {kTiny<T>, 0x1p537},
                     {kMax<T>, 0x1p-512},
                     {kNaN, kNaN}});

  const Oracle threeHalves = [](Real x) { return x * std::sqrt(x); };
  expectPowers(1.5, threeHalves, magnitudes(0x1p-646, 0x1p681), {2.9, 0.6, relative(1.3e-10)});
  // The results here lie between 2^-1074 and about 2^-970, so they include the denormals, and one
  // bound serves all three variants.
  expectPowers(1.5, threeHalves, magnitudes(0x1p-716, 0x1p-647), {0.8, 0.8, 0.8});
  expectCases<T>({high(1.5)},
                 {{1, 1}, {0.25, 0.125}, {9, 27}, {100, 1000}, {2, 2.8284271247461903}});
  // The edges are pairs of neighbouring doubles. 0x1.965fea53d6e3cp682 is just under 2^(682 +
  // 2/3), whose power would be 2^1024, so it gives kMax and the next double infinity. At the low
  // end, 0x1.ffp-717 gives kTiny and the double below it 0.
  expectInAll(1.5, {{-0.0, 0},
                    {-kTiny<T>, kInvalid, kDomain},
                    {-kInf, kInvalid, kDomain},
                    {kInf, kInf},
                    {kSignalling, kSignalling},
                    {0x1p682, 0x1p1023},
                    {0x1.965fea53d6e3cp682, kMax<T>},
                    {0x1.965fea53d6e3dp682, kInf},
                    {0x1p-700, 0x1p-1050},
                    {0x1.ffp-717, kTiny<T>},
                    {0x1.fefffffffffffp-717, 0}});
}

TEST(Pow, ThirdsTakeTheRealCubeRootInTheFastestVariant) {
  const struct {
    T val;
    Oracle oracle;
    Bound vector, callout;
  } thirds[] = {{1.0 / 3, [](Real x) { return std::cbrt(x); }, 1.7, 0.55},
                {-1.0 / 3, [](Real x) { return 1 / std::cbrt(x); }, 4.0, 1.05},
                {2.0 / 3, [](Real x) { return std::cbrt(x * x); }, relative(1.8e-9), 0.55}};
  // The first bound is for normal inputs and the second for denormal ones. Both signs are sampled,
  // as these oracles are defined for negative x too.
  for (const auto& [val, oracle, vector, callout] : thirds) {
    expectAccuracy<T>(oracle, eitherSign(kMin<T>, kMax<T>), {{low(val), vector}});
    expectAccuracy<T>(oracle, eitherSign(kTiny<T>, kMin<T>), {{low(val), callout}});
  }
  expectCases<T>({low(1.0 / 3)}, {{8, 2},
                                  {0.001, 0.1},
                                  {-27, -2.9999999999999996},
                                  {-0.0, -0.0},
                                  {-kInf, -kInf},
                                  {27 * kTiny<T>, 3 * 0x1p-358},
                                  {kNaN, kNaN}});
  expectCases<T>({low(-1.0 / 3)}, {{27, 1.0 / 3},
                                   {-8, -0.49999999999999983},
                                   {-0.0, -kInf, kSingular},
                                   {-kInf, -0.0},
                                   {8 * kTiny<T>, 0x1p357},
                                   {kNaN, kNaN}});
  // The errors at 1 and -8 are both 1.65e-9 of the result, just inside the bound of 1.8e-9 above,
  // while the denormal kTiny gives exactly 2^-716.
  expectCases<T>({low(2.0 / 3)}, {{1, 1.0000000016474357},
                                  {-8, 4.000000006589743},
                                  {27, 9.000000001859355},
                                  {-0.0, 0},
                                  {-kInf, kInf},
                                  {kTiny<T>, 0x1p-716},
                                  {kNaN, kNaN}});
}

}  // namespace
}  // namespace qels::test
