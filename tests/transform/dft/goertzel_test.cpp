/*
 * Checks the qelsGoertz functions, which evaluate one DFT bin at an arbitrary relative frequency,
 * against a sum taken directly in Real. Calls for a value go through run, which guards the samples
 * and the single result, so the tests differ only in signal, frequency and tolerance. Sweeps over
 * lengths and frequencies bound the error by norms of the signal. The later tests pin down what a
 * tolerance would hide: the offset of real samples, ties, saturation, rounding modes and the order
 * of the argument checks.
 */
#include "support/elementwise.hpp"
#include "support/fourier.hpp"
#include "support/modes.hpp"

namespace qels::test {
namespace {

constexpr Real kTwoPi = 2 * std::numbers::pi_v<Real>;
// At 0 and 0.5 the sine of the angle vanishes, which expectDouble has to allow for; 0.9999 lies
// just below 1, which is refused.
constexpr Qel32f kFrequencies[] = {0, 0.001F, 0.123F, 0.25F, 0.5F, 0.77F, 0.9999F};
constexpr int kLengths[] = {1, 2, 3, 4, 5, 6, 7, 8, 11, 64, 1001};

template <class Sample, class Result, class Frequency, class... More>
using Goertzel = QelStatusCode (*)(const Sample*, int, Result*, Frequency, More...);

// Only the function pointer and the samples deduce the types. The frequency and scale factor
// convert to what the function takes, so a plain 0 or a single-precision frequency can be passed
// to any of them.
template <class Sample, class Result, class Frequency, class... More>
Result run(Goertzel<Sample, Result, Frequency, More...> goertzel, const std::vector<Sample>& x,
           std::type_identity_t<Frequency> frequency, std::type_identity_t<More>... more) {
  // The offsets of 1 and 3 bytes put the result and the samples at odd addresses, so no alignment
  // may be assumed.
  const Guarded<Result> value(1, 1);
  EXPECT_EQ(goertzel(Guarded<Sample>(x, 3), static_cast<int>(x.size()), value, frequency, more...),
            qelStatusOk);
  return value.values()[0];
}

// The sum of x[n] exp(-2 pi i f (n - origin)), and the norms of x that bound its errors.
struct Reference {
  ComplexReal sum;
  Real absolute = 0, euclidean = 0;

  template <class Sample>
  Reference(const std::vector<Sample>& x, Real frequency, int origin = 0) {
    const ComplexReal step = std::polar(Real{1}, -kTwoPi * frequency);
    // An origin of len turns the first phase forward by len steps. With length 4 and frequency
    // 0.25 it starts at 1, and the last sample, one step before the origin, is multiplied by i.
    ComplexReal phase = std::polar(Real{1}, kTwoPi * frequency * origin);
    for (const Sample& sample : x) {
      sum += plainProduct(exact(sample), phase);
      phase = plainProduct(phase, step);
      absolute += std::sqrt(std::norm(exact(sample)));
      // Holds the sum of squares until the loop ends; only the root taken after it is the norm.
      euclidean += std::norm(exact(sample));
    }
    euclidean = std::sqrt(euclidean);
  }
};

template <class Check>
void forEachCase(Check check) {
  for (const int len : kLengths) {
    for (const Qel32f frequency : kFrequencies) {
      SCOPED_TRACE(testing::Message() << "length " << len << ", frequency " << frequency);
      check(len, frequency);
    }
  }
}

template <class Sample>
void expectSingle(Goertzel<Sample, Qel32fc, Qel32f> goertzel) {
  forEachCase([&](int len, Qel32f frequency) {
    const auto x = noise<Sample>(len, len);
    const Reference expected(x, frequency);
    // The first term grows with the rounding of the sum, the second leaves room for the offset of
    // about 1e-7 a sample that real input carries.
    EXPECT_LE(std::abs(exact(run(goertzel, x, frequency)) - expected.sum),
              0x1p-23 * (2 + len / 16.0) * expected.absolute + 1e-7 * len);
  });
}

template <class Sample>
void expectScaled(Goertzel<Sample, Qel16sc, Qel32f, int> goertzel) {
  forEachCase([&](int len, Qel32f frequency) {
    const auto x = noise<Sample>(len, len, -32768, 32767);
    // The reference does not saturate, so the scaled sum has to fit 16 bits. Eleven complex
    // samples of magnitude up to 46341 reach at most about 31860 after division by 16, and 64 of
    // them about 23170 after division by 128. At 1001 the fit relies on noise cancelling.
    const int scaleFactor = len < 64 ? 4 : 7;
    const Real factor = std::ldexp(Real{1}, -scaleFactor);
    const Reference expected(x, frequency);
    const ComplexReal error =
        exact(run(goertzel, x, frequency, scaleFactor)) - expected.sum * factor;
    // The 0.5 is the rounding to an integer, which applies to each part by itself, hence the
    // larger part and not the magnitude.
    EXPECT_LE(std::max(std::abs(error.real()), std::abs(error.imag())),
              0x1p-23 * (3 + len / 4.0) * expected.absolute * factor + 0.5);
  });
}

// These count the phase from the signal's end.
template <class Sample>
void expectDouble(Goertzel<Sample, Qel64fc, Qel64f> goertzel) {
  forEachCase([&](int len, Qel32f frequency) {
    const auto x = noise<Sample>(len, len);
    const Reference expected(x, frequency, len);
    // The bound grows as the sine shrinks. The floor of 1 / len keeps it finite at frequencies 0
    // and 0.5, where the sine vanishes.
    const Real sine = std::max(std::abs(std::sin(kTwoPi * frequency)), Real{1} / len);
    EXPECT_LE(std::abs(exact(run(goertzel, x, frequency)) - expected.sum),
              8 * 0x1p-52 * len * expected.euclidean / sine);
  });
}

TEST(Goertzel, MatchesTheSumAtAnyFrequency) {
  expectSingle(qelsGoertz_32f);
  expectSingle(qelsGoertz_32fc);
  expectScaled(qelsGoertz_16s_Sfs);
  expectScaled(qelsGoertz_16sc_Sfs);
  expectDouble(qelsGoertz_64f);
  expectDouble(qelsGoertz_64fc);
}

TEST(Goertzel, RealSamplesCarryTheirOffsetExceptTheFirstOfAnOddLength) {
  for (const int len : {1, 2, 3, 4, 5}) {
    // Negative zero counts as zero and is not refused as a negative frequency.
    const Qel32fc y = run(qelsGoertz_32f, std::vector<Qel32f>(len), -0.0F);
    EXPECT_EQ(y.re, 0);
    // The integer division drops the odd sample: length 5 gives 4e-7 and length 1 gives exactly 0.
    EXPECT_FLOAT_EQ(y.im, 1e-7F * static_cast<Qel32f>(len / 2 * 2)) << len;
  }
  EXPECT_EQ(run(qelsGoertz_64f, std::vector<Qel64f>(2), 0).im, 0);
}

TEST(Goertzel, ScalesToEvenInAnyModeAndSaturates) {
  // With one sample at frequency 0 the sum is the sample itself, so 5, 7 and -5 halved are the
  // ties 2.5, 3.5 and -2.5. In the last case the samples are zeros, and only their offset of 8e-7,
  // multiplied by 2 to the 127, saturates the imaginary part.
  const struct {
    std::vector<Qel16s> x;
    int scaleFactor;
    Qel16sc expected;
  } cases[] = {
      {{5}, 1, {2, 0}},
      {{7}, 1, {4, 0}},
      {{-5}, 1, {-2, 0}},
      {{-30000, -30000}, 0, {-32768, 0}},
      {{30000}, INT32_MAX, {0, 0}},
      {{30000}, INT32_MIN, {32767, 0}},
      {std::vector<Qel16s>(8), -127, {0, 32767}},
  };
  for (const unsigned modes : {0U, kRoundUp, kRoundDown, kRoundTowardZero}) {
    for (const auto& c : cases) {
      const Qel16sc y =
          underModes(modes, [&] { return run(qelsGoertz_16s_Sfs, c.x, 0, c.scaleFactor); });
      EXPECT_TRUE(haveSameBits(y, c.expected)) << shown(y) << " for " << c.x[0];
    }
  }
}

// The rotation by theta is (c, -s) with s already rounded to single precision: rounded up or down,
// the single nearest -s the caller's way is not the negated s. (0, 1) after (0, 0) gives (s, c).
TEST(Goertzel, RotationsNegateTheRoundedSine) {
  constexpr Qel32f kFrequency = 0.1F;
  const double theta = static_cast<double>(kFrequency) * (2 * std::numbers::pi);
  const std::vector<Qel32fc> x = {{0, 0}, {0, 1}};
  for (const unsigned rounding : kEveryRounding) {
    if (!heldInThisBuild(rounding)) continue;
    const Qel32fc y = underModes(rounding, [&] { return run(qelsGoertz_32fc, x, kFrequency); });
    // The sine and cosine are computed in double before the mode is set; only their narrowing to
    // single takes place in it.
    const auto rounded = [&](double value) {
      return inRounding(rounding, [=] { return static_cast<Qel32f>(fenced(value)); });
    };
    EXPECT_TRUE(haveSameBits(y, Qel32fc{rounded(std::sin(theta)), rounded(std::cos(theta))}))
        << shown(y) << " rounding " << rounding;
  }
}

template <class Sample, class Result, class Frequency, class... More>
void expectChecks(Goertzel<Sample, Result, Frequency, More...> goertzel) {
  expectNullThenLength(goertzel, 1);
  const Sample sample{};
  const Guarded<Result> value(1);
  // The accepted range is 0 up to but not including 1. A length of 0 is reported ahead of any of
  // these frequencies.
  for (const Frequency frequency : {-1e-30F, 1.0F, INFINITY, NAN}) {
    EXPECT_EQ(goertzel(&sample, 0, value, frequency, More{}...), qelStatusBadLength);
    EXPECT_EQ(goertzel(&sample, 1, value, frequency, More{}...), qelStatusBadRelFreq) << frequency;
  }
  EXPECT_TRUE(value.untouched());
}

TEST(Goertzel, RefusesFrequenciesOutOfRangeAndNaN) {
  expectChecks(qelsGoertz_16s_Sfs);
  expectChecks(qelsGoertz_16sc_Sfs);
  expectChecks(qelsGoertz_32f);
  expectChecks(qelsGoertz_32fc);
  expectChecks(qelsGoertz_64f);
  expectChecks(qelsGoertz_64fc);
}

}  // namespace
}  // namespace qels::test
