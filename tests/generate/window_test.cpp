/*
 * Checks the window functions against weight formulas and, for the Kaiser kernels, against
 * step-by-step models of their arithmetic. Each pair of exported forms is wrapped in a Window that
 * takes and gives flat Parts, so one check serves all element types and placements. expectWindow
 * multiplies noise by a formula and allows a tolerance, while many later tests demand exact values
 * or bits. The models in kaiser32f and kaiser16s depend on the rounding mode, so they run under
 * the same mode as the call they are compared with.
 */
#include <array>
#include <functional>

#include "generate/parts.hpp"

namespace qels::test {
namespace {

enum class Place { apart, same, inPlaceForm };

// One window of one element type, in both its forms.
struct Window {
  // Complex samples lie in Parts as consecutive pairs, so the length is half the number of parts.
  // A window without a parameter ignores alpha.
  std::function<Parts(const Parts& samples, double alpha, Place)> apply;
  std::function<QelStatusCode(bool hasSrc, bool hasDst, int len, double alpha)> refusal;

  Parts operator()(const Parts& samples, double alpha = 0, Place place = Place::apart) const {
    return apply(samples, alpha, place);
  }
};

// Alpha is deduced as an empty pack or as the type of the extra argument, and both forms must
// agree on it. The two lambdas copy the pointers and hide the element type.
template <class T, class... Alpha>
Window window(QelStatusCode (*apart)(const T*, T*, int, Alpha...),
              QelStatusCode (*inPlace)(T*, int, Alpha...)) {
  const auto apply = [=](const Parts& samples, [[maybe_unused]] double alpha, Place place) {
    const int len = static_cast<int>(samples.size()) / (HasParts<T> ? 2 : 1);
    auto next = samples.begin();
    const Guarded<T> src(generateParts<T>(len, [&]<class P>(P) { return static_cast<P>(*next++); }),
                         len % 3 * 4);
    const Guarded<T> other(len, len % 5);
    // For same and inPlaceForm the destination is src itself, so the values returned below are
    // what overwrote the samples.
    const Guarded<T>& dst = place == Place::apart ? other : src;
    EXPECT_EQ(place == Place::inPlaceForm ? inPlace(dst, len, static_cast<Alpha>(alpha)...)
                                          : apart(src, dst, len, static_cast<Alpha>(alpha)...),
              qelStatusOk);
    return flattened(dst.values());
  };
  const auto refusal = [=](bool hasSrc, bool hasDst, int len, [[maybe_unused]] double alpha) {
    // A zero or negative length still gets one element, so that both pointers can be real and only
    // the length is refused.
    const Guarded<T> array(std::max(len, 1));
    T* const src = hasSrc ? array.data() : nullptr;
    T* const dst = hasDst ? array.data() : nullptr;
    const auto status = apart(src, dst, len, static_cast<Alpha>(alpha)...);
    // The pointers agree when both are given or both are null. Only then does the one-array form
    // have an equivalent call, which must give the same status.
    if (src == dst) {
      EXPECT_EQ(inPlace(dst, len, static_cast<Alpha>(alpha)...), status);
    }
    EXPECT_TRUE(array.untouched());
    return status;
  };
  return {apply, refusal};
}

// Entry k of this and the following tables has the element type of kKinds[k], so the order of
// types must be the same in all of them.
const Window kBartlett[] = {window(qelsWinBartlett_16s, qelsWinBartlett_16s_I),
                            window(qelsWinBartlett_16sc, qelsWinBartlett_16sc_I),
                            window(qelsWinBartlett_32f, qelsWinBartlett_32f_I),
                            window(qelsWinBartlett_32fc, qelsWinBartlett_32fc_I),
                            window(qelsWinBartlett_64f, qelsWinBartlett_64f_I),
                            window(qelsWinBartlett_64fc, qelsWinBartlett_64fc_I)};
const Window kHann[] = {
    window(qelsWinHann_16s, qelsWinHann_16s_I), window(qelsWinHann_16sc, qelsWinHann_16sc_I),
    window(qelsWinHann_32f, qelsWinHann_32f_I), window(qelsWinHann_32fc, qelsWinHann_32fc_I),
    window(qelsWinHann_64f, qelsWinHann_64f_I), window(qelsWinHann_64fc, qelsWinHann_64fc_I)};
const Window kHamming[] = {window(qelsWinHamming_16s, qelsWinHamming_16s_I),
                           window(qelsWinHamming_16sc, qelsWinHamming_16sc_I),
                           window(qelsWinHamming_32f, qelsWinHamming_32f_I),
                           window(qelsWinHamming_32fc, qelsWinHamming_32fc_I),
                           window(qelsWinHamming_64f, qelsWinHamming_64f_I),
                           window(qelsWinHamming_64fc, qelsWinHamming_64fc_I)};
const Window kBlackman[] = {window(qelsWinBlackman_16s, qelsWinBlackman_16s_I),
                            window(qelsWinBlackman_16sc, qelsWinBlackman_16sc_I),
                            window(qelsWinBlackman_32f, qelsWinBlackman_32f_I),
                            window(qelsWinBlackman_32fc, qelsWinBlackman_32fc_I),
                            window(qelsWinBlackman_64f, qelsWinBlackman_64f_I),
                            window(qelsWinBlackman_64fc, qelsWinBlackman_64fc_I)};
const Window kBlackmanStd[] = {window(qelsWinBlackmanStd_16s, qelsWinBlackmanStd_16s_I),
                               window(qelsWinBlackmanStd_16sc, qelsWinBlackmanStd_16sc_I),
                               window(qelsWinBlackmanStd_32f, qelsWinBlackmanStd_32f_I),
                               window(qelsWinBlackmanStd_32fc, qelsWinBlackmanStd_32fc_I),
                               window(qelsWinBlackmanStd_64f, qelsWinBlackmanStd_64f_I),
                               window(qelsWinBlackmanStd_64fc, qelsWinBlackmanStd_64fc_I)};
const Window kBlackmanOpt[] = {window(qelsWinBlackmanOpt_16s, qelsWinBlackmanOpt_16s_I),
                               window(qelsWinBlackmanOpt_16sc, qelsWinBlackmanOpt_16sc_I),
                               window(qelsWinBlackmanOpt_32f, qelsWinBlackmanOpt_32f_I),
                               window(qelsWinBlackmanOpt_32fc, qelsWinBlackmanOpt_32fc_I),
                               window(qelsWinBlackmanOpt_64f, qelsWinBlackmanOpt_64f_I),
                               window(qelsWinBlackmanOpt_64fc, qelsWinBlackmanOpt_64fc_I)};
const Window kKaiser[] = {window(qelsWinKaiser_16s, qelsWinKaiser_16s_I),
                          window(qelsWinKaiser_16sc, qelsWinKaiser_16sc_I),
                          window(qelsWinKaiser_32f, qelsWinKaiser_32f_I),
                          window(qelsWinKaiser_32fc, qelsWinKaiser_32fc_I),
                          window(qelsWinKaiser_64f, qelsWinKaiser_64f_I),
                          window(qelsWinKaiser_64fc, qelsWinKaiser_64fc_I)};

// The weight at x = n / (N - 1).
using Weight = std::function<double(double x)>;

double bartlett(double x) { return 1 - std::abs(2 * x - 1); }
double hann(double x) { return 0.5 - 0.5 * std::cos(2 * kPi * x); }
double hamming(double x) { return 0.54 - 0.46 * std::cos(2 * kPi * x); }

// The added term vanishes at x = 0, 0.5 and 1, so the ends stay 0 and the centre 1 for any finite
// alpha. With alpha = -0.16 this is 0.42 - 0.5 cos(2 pi x) + 0.08 cos(4 pi x).
Weight blackman(double alpha) {
  return [alpha](double x) { return hann(x) + alpha / 2 * (1 - std::cos(4 * kPi * x)); };
}

// The modified Bessel function I0 as its power series, each term made from the one before. For x =
// 2 the terms are 1, 1, 0.25, 0.0278 and so on, and the sum nears 2.2796.
double besselSeries(double x) {
  double sum = 1;
  double term = 1;
  // Terms grow while k is below x / 2 and cannot end the loop then; later they shrink until they
  // no longer matter. For x = 0 the sum stays 1.
  for (int k = 1; term > 1e-12 * sum; ++k) sum += term *= x * x / (4 * k * k);
  return sum;
}

// beta is the argument at the centre: x = 0.5 gives a root of 0.5 and a quotient of 1, while the
// ends give 1 / I0(beta). The library takes alpha = 2 beta / (len - 1), so length 10 with alpha 1
// has beta 4.5.
Weight kaiser(double beta) {
  return [beta, peak = besselSeries(beta)](double x) {
    return besselSeries(2 * beta * std::sqrt(x * (1 - x))) / peak;
  };
}

constexpr double kFullScale = 32767;
constexpr int kLengths[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 18, 35, 300, 1001};

// `bound` is that of the weights; an integer may be off by `units` more.
void expectWindow(const Window& window, Kind kind, int len, const Weight& weight, double bound,
                  double alpha = 0, double units = 0.5) {
  SCOPED_TRACE(testing::Message() << kind.name << ", length " << len << ", alpha " << alpha);
  const Parts samples = flattened(noise<Qel16s>(len * kind.parts, len, -kFullScale, kFullScale));
  Parts expected = samples;
  for (int n = 0; n < len; ++n) {
    // A single element would divide 0 by 0, so its weight is given.
    const double w = len == 1 ? 1 : weight(static_cast<double>(n) / (len - 1));
    for (int part = 0; part < kind.parts; ++part) expected[n * kind.parts + part] *= w;
  }
  for (const Place place : {Place::apart, Place::same, Place::inPlaceForm}) {
    // The bound on a weight becomes one on a product through the largest sample: 8e-6 allows 0.26,
    // to which an integer adds `units` for its rounding.
    EXPECT_TRUE(within(window(samples, alpha, place), expected,
                       bound * kFullScale + (kind.isInteger() ? units : 0)));
  }
}

TEST(Window, RecurrencesFollowTheirFormulas) {
  for (int k = 0; k < kKindCount; ++k) {
    const Kind kind = kKinds[k];
    const double bound = kind.byBits(8e-6, 3e-7, 3e-12);
    for (const int len : kLengths) {
      expectWindow(kBartlett[k], kind, len, bartlett, kind.isDouble() ? 1e-14 : 4e-6);
      expectWindow(kHann[k], kind, len, hann, bound);
      // One whole unit, as the 16-bit ends are truncated and can lose almost 1.
      expectWindow(kHamming[k], kind, len, hamming, bound, 0, 1);
      expectWindow(kBlackman[k], kind, len, blackman(0.125), bound, 0.125);
      // The weights must be those of alpha = -0.16 although the helper passes its default of 0.
      expectWindow(kBlackmanStd[k], kind, len, blackman(-0.16), bound);
      // This alpha makes the weights next to the ends 0: hann is sin^2(pi / (len - 1)) there, and
      // the added term is its negative. At length 3 the cosine is 0 but for rounding and alpha
      // would blow up, hence the condition below.
      const double alpha = -0.25 / std::pow(std::cos(kPi / (len - 1)), 2);
      if (len > 3) expectWindow(kBlackmanOpt[k], kind, len, blackman(alpha), 2 * bound);
    }
  }
}

TEST(Window, RecurrencesContinueAcrossBlocksAndLongOnesRestart) {
  for (int k = 0; k < kKindCount; ++k) {
    const Kind kind = kKinds[k];
    for (const int len : {4102, 65537 + k}) {
      const double bound = kind.byBits(3e-5, 3e-7, 1e-10);
      expectWindow(kBartlett[k], kind, len, bartlett, kind.isDouble() ? 1e-13 : 3e-5);
      expectWindow(kHann[k], kind, len, hann, bound);
      if (kind.parts == 1) expectWindow(kBlackmanStd[k], kind, len, blackman(-0.16), bound);
    }
  }
}

// Equal samples give the weights themselves.
Parts weightsOf(const Window& window, int k, int len, double alpha = 0) {
  const Parts all = window(Parts(len * kKinds[k].parts, 1), alpha);
  Parts weights;
  for (int n = 0; n < len; ++n) weights.push_back(all[n * kKinds[k].parts]);
  return weights;
}

TEST(Window, BartlettWeightsAreRunningSumsUpToTheLongestUnbrokenWindow) {
  for (const int k : {k32f, k32fc}) {
    for (const int len : {103, 16383, 16384}) {
      // The model advances four real or two complex elements at a time, each lane adding width *
      // step to its own last value.
      const int width = 4 / kKinds[k].parts;
      const auto step = static_cast<float>(2.0 / (len - 1));
      std::vector<float> sums;
      for (int n = 0; n < len / 2; ++n) {
        // Past the last full group of four the sum goes on by single steps. Half of 103 is 51, so
        // 49 and 50 follow from their neighbour, but 48 still from its own lane.
        const bool inRest = n > len / 2 / 4 * 4;
        sums.push_back(n < width ? n * step
                       : inRest  ? sums[n - 1] + step
                                 : sums[n - width] + width * step);
      }
      // A tolerance of 0 makes the order of the float additions part of what is tested.
      EXPECT_TRUE(within(firstOf(weightsOf(kBartlett[k], k, len), len / 2), sums, 0)) << len;
    }
  }
}

TEST(Window, EndsAreZerosOrProductsOrTruncated) {
  const auto expect = [](const Window& window, const Parts& samples, const Parts& expected) {
    EXPECT_TRUE(sameValues(window(samples), expected));
  };
  // A NaN at an end tells a stored 0 from a product, since 0 times NaN is NaN.
  for (const Window& window :
       {kBartlett[k32f], kBartlett[k64f], kHann[k32f], kBlackmanStd[k32f], kBlackmanStd[k64f]}) {
    expect(window, {kNaN, 2, -1}, {0, 2, 0});
  }
  expect(kHann[k32fc], {kNaN, -1, 2, 3, -1, -1}, {0, 0, 2, 3, 0, 0});
  expect(kHann[k64f], {kNaN, 2, -1}, {kNaN, 2, -0.0});
  // At length 4 the same Bartlett form multiplies its ends, although at length 3 it stores zeros.
  // The inner weights are 1 - |2/3 - 1| = 2/3.
  expect(kBartlett[k32f], {-1, 1, 1, kNaN}, {-0.0, 2.0F / 3, 2.0F / 3, kNaN});
  expect(kHamming[k64f], {1, 7, 1}, {0.54 - 0.46, 7, 0.54 - 0.46});
  // 19 * 0.08 = 1.52 is cut to 1, not rounded to 2, and the centre keeps even -32768.
  expect(kHamming[k16s], {19, -32768, -19}, {1, -32768, -1});
  expect(kHamming[k16sc], {19, -19, 5, 6, -24, 24}, {1, -1, 5, 6, -1, 1});
  expect(kBlackmanStd[k32f], Parts(5, 1), {0, 0.3400000035762787, 1, 0.3400000035762787, 0});
  // At length 6 the double form works the end out and leaves a rounding residue where the formula
  // has 0.
  EXPECT_EQ(weightsOf(kBlackmanStd[k64f], k64f, 6)[0], -2.7755575615628914e-17);
  // With four elements the inner two are the neighbours of the ends, so all four weights are 0.
  EXPECT_EQ(weightsOf(kBlackmanOpt[k32f], k32f, 4), Parts(4));
}

TEST(Window, AnOddCentreKeepsItsBits) {
  // The pattern is a signalling NaN, which arithmetic would turn quiet by setting a further bit.
  // The array is built and compared as integers so that the test does not do so itself.
  const std::vector<Qel32u> signalling(5, 0x7F800001);
  const Guarded<Qel32u> dst(5);
  qelsWinHamming_32f(Guarded<Qel32u>(signalling).as<Qel32f>(), dst.as<Qel32f>(), 5);
  EXPECT_EQ(dst.values()[2], signalling[2]);
}

TEST(Window, IntegersSaturateAndRoundInTheCallersMode) {
  // With alpha = 2 the weight beside the centre is 0.5 + 1 * 2 = 2.5, so 20000 becomes 50000 and
  // is held at 32767. With 1e12 the product also leaves the range of a 32-bit integer and must
  // still saturate with its own sign.
  for (const double alpha : {2.0, 1e12}) {
    EXPECT_EQ(kBlackman[k16s]({2e4, 2e4, 2e4, -2e4, 2e4}, alpha),
              (Parts{0, 32767, 2e4, -32768, 0}));
  }
  // Halving 5 and 7 gives 2.5 and 3.5, which go to the even 2 and 4 by default, and to 3 and 4
  // when rounding up.
  const Parts ties = {9, 5, 9, 7, 9};
  EXPECT_EQ(kBartlett[k16s](ties), (Parts{0, 2, 9, 4, 0}));
  EXPECT_EQ(underModes(kRoundUp, [&] { return kBartlett[k16s](ties); }), (Parts{0, 3, 9, 4, 0}));
}

// 0.46 and 0.54 are rounded once, to nearest. Taken from doubles in the caller's mode, they would
// move both the truncated ends and the products beside the centre.
TEST(Window, Hamming16BitConstantsDoNotFollowTheCallersMode) {
  // -4500 * 0.08 is exactly -360, so an end weight slightly too small would truncate to -359. The
  // float nearest 0.54 lies a little above it, so its product with 10000 passes 5400 and becomes
  // 5401 only when rounding up.
  const Parts samples = {-4500, 10000, 7, 10000, 19};
  const struct {
    unsigned rounding;
    Parts expected;
  } cases[] = {{0, {-360, 5400, 7, 5400, 1}},
               {kRoundDown, {-360, 5400, 7, 5400, 1}},
               {kRoundUp, {-360, 5401, 7, 5401, 1}},
               {kRoundTowardZero, {-360, 5400, 7, 5400, 1}}};
  for (const auto& [rounding, expected] : cases) {
    EXPECT_EQ(underModes(rounding, [&] { return kHamming[k16s](samples); }), expected) << rounding;
    EXPECT_EQ(underModes(rounding,
                         [] {
                           return kHamming[k16s]({-4500, 7, 19});
                         }),
              (Parts{-360, 7, 1}))
        << rounding;
  }
}

TEST(Kaiser, FollowsTheBesselFunctionUpToTheLargestBeta) {
  for (int k = 0; k < kKindCount; ++k) {
    const Kind kind = kKinds[k];
    for (const double beta : {2.0, 4.0, 9.0, 37.9, 79.0, 81.0, 120.0, 307.9}) {
      if (kind.bits == 32 && beta > 38) continue;
      for (const int len : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 13, 15, 77, beta == 9 ? 2070 : 42}) {
        // The weights depend on the size of alpha alone, so its sign is varied with the length.
        const double alpha = (len % 3 == 0 ? -2 : 2) * beta / std::max(len - 1, 1);
        expectWindow(kKaiser[k], kind, len, kaiser(beta), 2e-5, alpha);
      }
    }
    // With beta = 0 every weight is exactly 1, so the samples must come back with no tolerance at
    // all.
    expectWindow(kKaiser[k], kind, 23, kaiser(0), 0, 0, 0);
  }
}

TEST(Kaiser, IsExactlySymmetricAndCopiesTheCentreOfSomeLengths) {
  for (int k = 0; k < kKindCount; ++k) {
    for (int len = 2; len < 20; ++len) {
      const Parts weighted = kKaiser[k](Parts(len * kKinds[k].parts, 30000), 3.3);
      EXPECT_TRUE(std::equal(weighted.begin(), weighted.end(), weighted.rbegin())) << len;
      if (len % 8 == 1 || len % 8 == 3) {
        EXPECT_EQ(weighted[weighted.size() / 2], 30000) << len;
      }
    }
  }
  // The innermost pair of 10 is rounded to nearest whatever the mode.
  const Parts up = underModes(kRoundUp, [] { return kKaiser[k16s](Parts(10, 1000), 1); });
  // Length 10 and alpha 1 make beta 9 / 2 = 4.5. Position 4 is rounded to nearest, while its
  // neighbour 3 follows the rounding up in force.
  EXPECT_EQ(up[4], std::round(1000 * kaiser(4.5)(4.0 / 9)));
  EXPECT_EQ(up[3], std::ceil(1000 * kaiser(4.5)(3.0 / 9)));
}

// The single-precision kernel step by step, with this processor's own estimates, in the caller's
// mode: r = (x - j c1) + j c2 is no difference of products with -c2.
namespace kaiser32f {

// One Newton step roughly doubles the correct bits of the processor's reciprocal estimate.
// Estimates differ between processors, so matching bits needs the same instruction here as in the
// kernel.
float refined(float x) {
  const float r = _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(x)));
  return r * (2 - x * r);
}

float inverseRoot(float x) {
  const float y = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x)));
  return y * (3 - x * (y * y)) * 0.5F;
}

float exponential(float x) {
  // Adding 1.5 * 2^23 leaves a float no room for a fraction, so subtracting it again gives x
  // log2(e) as an integer, rounded in the current mode.
  const float j = (x * 1.44269502F + 12582912.0F) - 12582912.0F;
  // The two constants together make ln 2. The first has few bits, so j times it is exact for these
  // small j.
  const float r = (x - j * 0.693359375F) + j * 0.000212194442F;
  // e^r is approximated by (q + p) / (q - p) with p = r^3 + 60 r and q = 12 r^2 + 120, and 2^j is
  // multiplied in at the end. For x = 1, rounding to nearest, j is 1 and r about 0.307.
  const float s = r * r + 10;
  const float p = r * (s + 50);
  const float q = 12 * s;
  return std::ldexp((q + p) * refined(q - p), static_cast<int>(j));
}

// Coefficients run from the constant term up. The index is tested before it is lowered, so the
// unsigned loop ends after 0.
template <class Real, std::size_t N>
Real horner(Real y, const std::array<Real, N>& c) {
  Real sum = c[N - 1];
  for (std::size_t i = N - 1; i-- > 0;) sum = c[i] + y * sum;
  return sum;
}

// Rounded to nearest here, while the test is compiled: not in the caller's mode.
template <class Real>
constexpr std::array<Real, 7> kSmall = {1,         3.5156229, 3.0899424, 1.2067492,
                                        0.2659732, 0.0360768, 0.0045813};
// For arguments from 3.75 up: a polynomial in 3.75 / x, still to be multiplied by exp(x) /
// sqrt(x). kSmall serves smaller arguments as a polynomial in (x / 3.75)^2.
template <class Real>
constexpr std::array<Real, 9> kLarge = {0.39894228,  0.01328592,  0.00225319,
                                        -0.00157565, 0.00916281,  -0.02057706,
                                        0.02635537,  -0.01647633, 0.00392377};

// The weight is I0(x) / I0(beta), with I0(beta) worked out in double and I0(x) in single
// precision. For length 5 and alpha 18.75, beta is 4 * 18.75 / 2 = 37.5; position 1 has x =
// sqrt(3) * 18.75 = 32.5, and position 2 reaches beta. At the ends x is 0 and the weight is norm
// itself.
[[gnu::noinline]] float weight(int len, float alpha, int k) {
  const double beta =
      std::abs(static_cast<double>(fenced(static_cast<float>(len - 1)) * alpha) * 0.5);
  const double t = beta * 0.26666666666666666;
  const double i0 = beta < 3.75
                        ? horner(t * t, kSmall<double>)
                        : horner(3.75 / beta, kLarge<double>) * std::exp(beta) / std::sqrt(beta);
  const auto norm = static_cast<float>(1.0 / i0);
  const float last = fenced(static_cast<float>(len)) - 1;
  const float at = fenced(static_cast<float>(k));
  const float x = std::abs(std::sqrt((last - at) * at) * alpha);
  if (x < 3.75F) {
    const float t = x * 0.266666681F;
    return horner(t * t, kSmall<float>) * norm;
  }
  // Float products depend on their grouping and the results are compared by bits, so these
  // parentheses must stay.
  return ((inverseRoot(x) * exponential(x)) * horner(refined(x) * 3.75F, kLarge<float>)) * norm;
}

}  // namespace kaiser32f

TEST(Kaiser, SinglePrecisionKernelFollowsItsStepsInEveryMode) {
  const struct {
    int len;
    float alpha;
  } cases[] = {{5, 18.75F}, {9, 1.1F}, {16, 2.0F}, {16, 0.3F}};
  for (const unsigned rounding : kEveryRounding) {
    for (const auto& kase : cases) {
      const int len = kase.len;  // bindings that a lambda can take
      const float alpha = kase.alpha;
      Parts expected;
      for (int k = 0; k < len; ++k) {
        expected.push_back(inRounding(rounding, [&] { return kaiser32f::weight(len, alpha, k); }));
      }
      // Of these cases only length 9 has its centre copied, so the sample 1 replaces the computed
      // weight.
      if (len % 8 == 1) expected[len / 2] = 1;
      for (const Place place : {Place::apart, Place::inPlaceForm}) {
        EXPECT_TRUE(sameBits(
            underModes(rounding, [&] { return kKaiser[k32f](Parts(len, 1), alpha, place); }),
            expected))
            << "rounding " << rounding << ", length " << len;
      }
    }
  }
}

// The 16-bit windows keep the single-precision pass wherever its every step stays in range: while
// its largest argument x, at the centre, gives an exponential whose 2^j still fits the exponent
// field (j + 127 at most 254), j being x log2(e) rounded in the caller's mode. A literal model: the
// pass's weights as above, each sample times its weight in single precision and converted in the
// caller's mode; for N mod 8 = 2 or 3 the positions M/2 and N - 1 - M/2 (M = N - N mod 4) in
// double precision, rounded half away; for N mod 8 = 1 or 3 the centre copied. The same positions
// serve 16sc, out of place, at these lengths.
namespace kaiser16s {

// By the rounding field: below 127.5 to nearest, at most 127 up, and below 128 down and toward
// zero.
constexpr float kLargestArgument[] = {0x1.61814ap+6F, 0x1.62e43p+6F, 0x1.601e66p+6F, 0x1.62e43p+6F};

// Here the root and I0(x) are in double too, though beta still comes from a float product.
// Multiplying by the reciprocal of I0(beta) can differ from a division in the last bit, so the
// form matters.
double doubleWeight(int len, float alpha, int k) {
  const auto i0 = [](double x) {
    const double t = x * 0.26666666666666666;
    return x < 3.75 ? kaiser32f::horner(t * t, kaiser32f::kSmall<double>)
                    : kaiser32f::horner(3.75 / x, kaiser32f::kLarge<double>) * std::exp(x) /
                          std::sqrt(x);
  };
  const double beta =
      std::abs(static_cast<double>(fenced(static_cast<float>(len - 1)) * alpha) * 0.5);
  const double x = std::abs(double{alpha} * std::sqrt(double(k) * double(len - 1 - k)));
  return 1.0 / i0(beta) * i0(x);
}

Parts weighed(const Parts& samples, int parts, float alpha) {
  const int len = static_cast<int>(samples.size()) / parts;
  const int m = len - len % 4;
  Parts out(samples.size());
  for (int k = 0; k < len; ++k) {
    // Length 10 has m = 8 and so positions 4 and 5; length 11 has 4 and 6, around the copied 5.
    const bool inDouble = (len % 8 == 2 || len % 8 == 3) && (k == m / 2 || k == len - 1 - m / 2);
    const bool copied = (len % 8 == 1 || len % 8 == 3) && k == len / 2;
    const float weight = kaiser32f::weight(len, alpha, k);
    for (int i = k * parts; i < (k + 1) * parts; ++i) {
      if (copied) {
        out[i] = samples[i];
      } else if (inDouble) {
        const double p = fenced(samples[i] * doubleWeight(len, alpha, k));
        // Adding half with the sign of p before cutting sends ties away from zero: 2.5 gives 3 and
        // -2.5 gives -3.
        out[i] = p < -32768  ? -32768
                 : p > 32767 ? 32767
                             : std::trunc(fenced(p + (p < 0 ? -0.5 : 0.5)));
      } else {
        // Converted by the processor in the current mode, as a library's lrint need not do.
        const float p = fenced(fenced(static_cast<float>(samples[i])) * weight);
        out[i] = std::clamp(_mm_cvtss_si32(_mm_set_ss(p)), -32768, 32767);
      }
    }
  }
  return out;
}

}  // namespace kaiser16s

TEST(Kaiser, SixteenBitsKeepTheSinglePrecisionPassWhileItsStepsStayInRange) {
  // Betas of 81 (every sample -20991 gives -11164 at positions 7 and 9), 84 and 87.5, and the
  // largest argument itself, in the mode of each and every mode.
  struct Case {
    int len;
    float alpha;
  };
  for (const unsigned rounding : kEveryRounding) {
    // The rounding field is bits 13 and 14 of the SSE control word, so the shift gives 0 to 3 for
    // nearest, down, up and toward zero. Entry 2, for rounding up, is the smallest limit and thus
    // in range in every mode.
    const float largest = kaiser16s::kLargestArgument[rounding >> 13];
    // The argument at the centre is alpha * (len - 1) / 2: 10.125 * 8 = 81 in the first case and 7
    // * 12.5 = 87.5 for length 26.
    const Case cases[] = {{17, 10.125F},
                          {20, 168.0F / 19},
                          {25, 175.0F / 24},
                          {26, 7.0F},
                          {17, largest / 8},
                          {18, 2 * largest / 17},
                          {17, kaiser16s::kLargestArgument[2] / 8}};
    for (const auto& kase : cases) {
      const int len = kase.len;  // bindings that a lambda can take
      const float alpha = kase.alpha;
      for (const int k : {k16s, k16sc}) {
        const int parts = kKinds[k].parts;
        Parts samples(len * parts, -20991);
        const Parts expected =
            inRounding(rounding, [&] { return kaiser16s::weighed(samples, parts, alpha); });
        for (const Place place : {Place::apart, Place::inPlaceForm}) {
          if (k == k16sc && place != Place::apart) continue;
          const auto weighed =
              underModes(rounding, [&] { return kKaiser[k](samples, alpha, place); });
          EXPECT_EQ(weighed, expected) << kKinds[k].name << ", length " << len << ", alpha "
                                       << alpha << ", rounding 0x" << std::hex << rounding;
        }
        // Fixed values pin down the model itself, which agreement with the library alone would not
        // do.
        if (len == 17 && alpha == 10.125F && rounding == 0) {
          EXPECT_EQ(expected[7 * parts], -11164);
          EXPECT_EQ(expected[9 * parts], -11164);
        }
        // Weights that differ in their last bits show in few products: many samples meet them.
        for (int seed = 0; seed < 40; ++seed) {
          samples = flattened(noise<Qel16s>(len * parts, seed, -32768, 32767));
          ASSERT_EQ(underModes(rounding, [&] { return kKaiser[k](samples, alpha); }),
                    inRounding(rounding, [&] { return kaiser16s::weighed(samples, parts, alpha); }))
              << kKinds[k].name << ", length " << len << ", alpha " << alpha << ", rounding 0x"
              << std::hex << rounding;
        }
      }
    }
  }
  // One step beyond, the window is weighed in double precision, near the Bessel function still.
  for (const unsigned rounding : kEveryRounding) {
    // The next float above the limit takes the centre's argument just out of range. The tolerance
    // of 1.01 below leaves room for rounding in any direction.
    const float alpha = std::nextafter(kaiser16s::kLargestArgument[rounding >> 13] / 8, 100.0F);
    const Parts weighed =
        underModes(rounding, [&] { return kKaiser[k16s](Parts(17, 30000), alpha); });
    const auto exact = kaiser(8.0 * alpha);
    for (int k = 0; k < 17; ++k) {
      EXPECT_NEAR(weighed[k], 30000 * exact(k / 16.0), 1.01)
          << k << ", rounding 0x" << std::hex << rounding;
    }
  }
}

// Every weight of a NaN alpha is that NaN without its sign, and so is every product with it. An odd
// window's centre may be copied.
TEST(Kaiser, ANaNAlphaComesOutInEveryWeightedElement) {
  for (const int len : {2, 7, 8, 37, 1024}) {
    std::vector<Qel32f> singles(len, 3);
    std::vector<Qel64f> doubles(len, 3);
    EXPECT_EQ(qelsWinKaiser_32f_I(singles.data(), len, std::bit_cast<Qel32f>(0xFFC12345U)),
              qelStatusOk);
    EXPECT_EQ(qelsWinKaiser_64f_I(doubles.data(), len, std::bit_cast<Qel64f>(0xFFF8000000054321U)),
              qelStatusOk);
    for (int i = 0; i < len; ++i) {
      if (len % 2 != 0 && i == len / 2) continue;
      // Bits are compared because a NaN equals nothing, itself included, and its payload has to
      // survive.
      EXPECT_EQ(std::bit_cast<Qel32u>(singles[i]), 0x7FC12345U) << len << " " << i;
      EXPECT_EQ(std::bit_cast<Qel64u>(doubles[i]), 0x7FF8000000054321U) << len << " " << i;
    }
  }
}

// The single-precision products of a NaN alpha are NaNs, which convert to the 32-bit integer
// -2^31 and saturate to -32768. The ends of the 16-bit Blackman windows are set to 0 first, and the
// Kaiser positions weighed in double (4 and 5 of 10) round half away, which takes a NaN to 0.
TEST(Window, A16BitProductOfANaNAlphaIsTheLowestInteger) {
  const double low = -32768;
  const Parts samples = {5, -5, 100, 7, 0, 32767, -32768, 1, 2, 3};
  // The ends are stored as 0 and the centre 7 is copied, so only the four elements between show
  // the NaN.
  EXPECT_EQ(kBlackman[k16s](firstOf(samples, 7), kNaN), (Parts{0, low, low, 7, low, low, 0}));
  EXPECT_EQ(kBlackman[k16sc](samples, kNaN), (Parts{0, 0, low, low, 0, 32767, low, low, 0, 0}));
  EXPECT_EQ(kKaiser[k16s](firstOf(samples, 7), kNaN), Parts(7, low));
  EXPECT_EQ(kKaiser[k16s](samples, kNaN), (Parts{low, low, low, low, 0, 0, low, low, low, low}));
  for (const Place place : {Place::apart, Place::inPlaceForm}) {
    EXPECT_EQ(kKaiser[k16sc](Parts(16, 9), kNaN, place), Parts(16, low));
  }
}

TEST(Window, Refusals) {
  for (int k = 0; k < kKindCount; ++k) {
    const std::pair<Window, int> shortest[] = {
        {kBartlett[k], 3},    {kHann[k], 3},        {kHamming[k], 3}, {kBlackman[k], 3},
        {kBlackmanStd[k], 3}, {kBlackmanOpt[k], 4}, {kKaiser[k], 1}};
    for (const auto& [window, len] : shortest) {
      EXPECT_EQ(window.refusal(false, true, len, 0), qelStatusNullPointer);
      EXPECT_EQ(window.refusal(true, false, len, 0), qelStatusNullPointer);
      EXPECT_EQ(window.refusal(true, true, len - 1, 0), qelStatusBadLength);
      // Subtracting 1 from this length would overflow, so the check must not depend on such a
      // step.
      EXPECT_EQ(window.refusal(true, true, INT32_MIN, 0), qelStatusBadLength);
      // Only the optimal Blackman window looks at the length first.
      EXPECT_EQ(window.refusal(false, false, len - 1, 0),
                len == 4 ? qelStatusBadLength : qelStatusNullPointer);
    }
    // These lengths put alpha = 1 exactly at the largest beta: 76 / 2 = 38 and 616 / 2 = 308. A
    // magnitude of 1.0001 goes just beyond and is refused, while 1 is accepted and still gives a
    // centre near 1.
    const int len = kKinds[k].bits == 32 ? 77 : 617;
    EXPECT_EQ(kKaiser[k].refusal(true, true, len, -1.0001), qelStatusKaiserAlphaTooLarge);
    EXPECT_NEAR(weightsOf(kKaiser[k], k, len, 1)[len / 2], 1, 2e-5);
  }
}

}  // namespace
}  // namespace qels::test
