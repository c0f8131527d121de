/*
 * Checks the exponential, logarithm and hyperbolic routines for accuracy, for exact results at
 * special points and for the status they return. Random arguments are compared with the standard
 * functions in Real through expectAccuracy, and expectCases takes the edges, where a finite
 * argument overflows, underflows or lies outside the domain. The ranges are split so that
 * subnormal results and arguments near a limit get samples of their own.
 */
#include "vecmath/harness.hpp"

namespace qels::test {
namespace {

const auto& kExp32 = kDescriptors.exp32.entry;
const auto& kExp64 = kDescriptors.exp64.entry;
const auto& kLn32 = kDescriptors.ln32.entry;
const auto& kSinh = kDescriptors.sinh64.entry;

// These wrappers choose one overload of the standard functions, which an Oracle can't do from a
// bare name.
Real exponential(Real x) { return std::exp(x); }
Real logarithm(Real x) { return std::log(x); }

TEST(Exp, KeepsItsAccuracyFromUnderflowToOverflow) {
  // The second range covers results below the normal range: a single's exponential turns subnormal
  // near -87.34 and reaches 0 near -104.
  for (const auto& x : {eitherSign(1e-6F, 88.72F), noise<Qel32f>(kSamples, 1, -104, -87)}) {
    expectAccuracy<Qel32f>(exponential, x,
                           {{ownsVecExp_32f, 3.0}, {kExp32[1], 0.6}, {kExp32[2], relative(2e-4)}});
  }
  // The first holds the worst arguments known of the first routine.
  for (const auto& x :
       {std::vector<Qel64f>{0x1.366e04584b65p5, -0x1.89e7bedde60bp5}, eitherSign(1e-9, 708.39)}) {
    expectAccuracy<Qel64f>(
        exponential, x, {{ownsVecExp_64f, 3.6}, {kExp64[1], 0.55}, {kExp64[2], relative(3.4e-9)}});
  }
  // Here the results are subnormal, zero or close to overflow, and all three slots must meet the
  // same tight bound, even slot 2, which is allowed a relative 3.4e-9 elsewhere.
  for (const auto& x : {noise<Qel64f>(kSamples, 1, -746, -708.4), magnitudes(708.4, 709.78)}) {
    expectAccuracy<Qel64f>(exponential, x,
                           {{kExp64[0], 0.55}, {kExp64[1], 0.55}, {kExp64[2], 0.55}});
  }
}

// lastFinite is the largest argument with a finite result, and lastSubnormal the one nearest to 0
// whose result is still subnormal. Their neighbours must change the status, so both have to be
// exact to the last bit.
template <class T>
void expectExpEdges(Unary<T>* routine, T lastFinite, T lastSubnormal) {
  // Infinite arguments give their limits without a warning; a warning needs a finite argument.
  // Rounding the logarithm of kTiny to T does no harm, since results from about half to one and a
  // half times kTiny round to kTiny.
  expectCases<T>({routine},
                 {{0, 1},
                  {-0.0, 1},
                  {kTiny<T>, 1},
                  {kInf, kInf},
                  {-kInf, 0},
                  {kNaN, kNaN},
                  {std::nextafter(lastFinite, kMax<T>), kInf, qelStatusOverflowSeen},
                  {-kMax<T>, 0, qelStatusUnderflowSeen},
                  {static_cast<T>(std::log(Real{kTiny<T>})), kTiny<T>, qelStatusUnderflowSeen}});
  T y = 0;
  EXPECT_EQ(routine(&lastFinite, &y, 1), qelStatusOk);
  EXPECT_TRUE(std::isfinite(y));
  EXPECT_EQ(routine(&lastSubnormal, &y, 1), qelStatusUnderflowSeen);
  EXPECT_LT(y, kMin<T>);
  // lastSubnormal is negative, so a step towards 0 raises the result into the normal range.
  const T firstNormal = std::nextafter(lastSubnormal, T{0});
  EXPECT_EQ(routine(&firstNormal, &y, 1), qelStatusOk);
}

TEST(Exp, WarnsExactlyWhereAFiniteArgumentLeavesTheNormalRange) {
  for (int slot = 0; slot < kVariants; ++slot) {
    expectExpEdges(kExp32[slot], 0x1.62e42ep6F, -0x1.5d58ap6F);
    expectExpEdges(kExp64[slot], 0x1.62e42fefa39efp9, -0x1.6232bdd7abcd3p9);
  }
}

TEST(Ln, KeepsItsAccuracy) {
  // The last holds the worst arguments of the first two routines among all singles.
  for (const auto& x : {magnitudes(kTiny<Qel32f>, kMax<Qel32f>), magnitudes(0.5F, 2.0F),
                        std::vector<Qel32f>{0x1.c3fd74p-1F, 0x1.556f9p0F}}) {
    expectAccuracy<Qel32f>(logarithm, x,
                           {{ownsVecLn_32f, 4.0}, {kLn32[1], 1.1}, {kLn32[2], relative(1.6e-4)}});
  }
  // Between 0.5 and 2 the logarithm passes through 0, where a small absolute error is many last
  // places. The third range holds subnormal arguments.
  for (const auto& x : {magnitudes(kMin<Qel64f>, kMax<Qel64f>), magnitudes(0.5, 2.0),
                        magnitudes(kTiny<Qel64f>, kMin<Qel64f>)}) {
    expectAccuracy<Qel64f>(logarithm, x, {{ownsVecLn_64f, 1.35}});
  }
}

// The table's multiple of ln 2 must cancel the routine's to the last bit.
TEST(Ln, IsExactAtOneAndAccurateNextToIt) {
  std::vector<Qel64f> x;
  for (int k = 1; k <= 52; ++k) {
    // At k = 52 the pair is 1 + 2^-52 and 1 - 2^-53, the two doubles next to 1.
    x.insert(x.end(), {1 + std::ldexp(1, -k), 1 - std::ldexp(1, -k - 1)});
  }
  expectAccuracy<Qel64f>(logarithm, x, {{ownsVecLn_64f_S1, 0.8}});
  expectCases<Qel64f>({ownsVecLn_64f}, {{1, 0}});
  expectCases<Qel32f>({kLn32[0], kLn32[1], kLn32[2]}, {{1, 0}});
}

template <class T>
std::vector<Case<T>> lnEdges() {
  // Zeros of either sign are singular, and negative numbers down to -kInf are outside the domain.
  // A NaN passes with its sign and no warning.
  return {{0, -kInf, qelStatusSingularitySeen},
          {-0.0, -kInf, qelStatusSingularitySeen},
          {-kTiny<T>, kInvalid, qelStatusDomainSeen},
          {-1, kInvalid, qelStatusDomainSeen},
          {-kInf, kInvalid, qelStatusDomainSeen},
          {kInf, kInf},
          {kNaN, kNaN},
          {-kNaN, -kNaN}};
}

TEST(Ln, WarnsOfZerosAndNegatives) {
  expectCases<Qel32f>({kLn32[0], kLn32[1], kLn32[2]}, lnEdges<Qel32f>());
  expectCases<Qel64f>({ownsVecLn_64f}, lnEdges<Qel64f>());
}

TEST(Hyperbolic, KeepsItsAccuracy) {
  for (const auto& x : {eitherSign(1e-9, 2.0), eitherSign(2.0, 710.47)}) {
    expectAccuracy<Qel64f>([](Real v) { return std::sinh(v); }, x,
                           {{kSinh[0], 2.3}, {ownsVecSinh_64f_S1, 0.95}});
    expectAccuracy<Qel64f>([](Real v) { return std::cosh(v); }, x, {{ownsVecCosh_64f_S1, 0.8}});
  }
}

TEST(Hyperbolic, OverflowsWithAWarningAndKeepsSigns) {
  // These are neighbouring doubles. e^x overflows above about 709.78, but sinh and cosh are near
  // e^x / 2 and must stay finite up to here.
  constexpr Qel64f kLastFinite = 710.4758600739439;
  constexpr Qel64f kFirstInfinite = 710.475860073944;
  expectCases<Qel64f>({kSinh[0], kSinh[1], kSinh[2]},
                      {{0, 0},
                       {-0.0, -0.0},
                       {-kTiny<Qel64f>, -kTiny<Qel64f>},
                       {707.7001953125, 1.1201074103064553e307},
                       {-kLastFinite, -1.7976931348621744e308},
                       {-kFirstInfinite, -kInf, qelStatusOverflowSeen},
                       {-kInf, -kInf},
                       {kNaN, kNaN}});
  expectCases<Qel64f>({ownsVecCosh_64f_S1}, {{-0.0, 1},
                                             {-kLastFinite, 1.7976931348621744e308},
                                             {-kFirstInfinite, kInf, qelStatusOverflowSeen},
                                             {-kInf, kInf},
                                             {kNaN, kNaN}});
}

}  // namespace
}  // namespace qels::test
