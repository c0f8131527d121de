/*
 * Sets generators of random numbers, tones, windows, filter taps and slopes against peers from the
 * standard library, SLEEF, liquid-dsp and plain loops. A kernel of source, destination and length
 * becomes a Side through onNoise, and the tones and random draws ignore the source. The random
 * sides build their generator first and then run the wrapped kernel themselves. The two filter
 * designs call repeat directly, as they have no samples to feed.
 */
#include <pmmintrin.h>
#include <sleef.h>

#include <complex>
#include <numbers>
#include <random>

// liquid-dsp chooses its complex type by what has been included before it.
#include <liquid/liquid.h>

#include "support/comparison.hpp"

namespace qels::bench {
namespace {

constexpr int kKaiserLen = 1024;
constexpr float kTurn = 2 * std::numbers::pi_v<float>;
constexpr float kFrequency = 0.0037F;  // keeps the peer's angles on its fastest path
constexpr float kBeta = 8;

template <class Record>
Side drawing(QelStatusCode (*getSize)(int*), QelStatusCode (*init)(Record*, float, float, unsigned),
             QelStatusCode (*generate)(float*, int, Record*)) {
  return [=](State& state) {
    int size = 0;
    getSize(&size);
    const Buffer<Qel8u> record(size);
    init(record.as<Record>(), 0, 1, 1);
    // onNoise returns a Side that is run at once, so the captured reference to record stays valid
    // throughout. Every turn works on the one record set up above.
    onNoise([&](auto*, auto* dst, int len) { generate(dst, len, record.as<Record>()); })(state);
  };
}

template <class Distribution>
void drawFrom(State& state) {
  // Built outside the repeated kernel, so seeding is no part of a turn and the sequence runs on
  // from one turn to the next.
  std::mt19937 engine;
  // The pair is the range 0 to 1 for the uniform distribution, but mean 0 and deviation 1 for the
  // normal one.
  Distribution distribution(opaque(0.0F), opaque(1.0F));
  onNoise([&](auto*, auto* dst, int len) {
    for (int n = 0; n < len; ++n) dst[n] = distribution(engine);
  })(state);
}

const Comparison kUniform{
    "qelsRandUniform_32f, 4096",
    drawing(qelsRandUniformGetSize_32f, qelsRandUniformInit_32f, qelsRandUniform_32f),
    "std::mt19937, uniform", drawFrom<std::uniform_real_distribution<float>>, 2.5};

const Comparison kGauss{"qelsRandGauss_32f, 4096",
                        drawing(qelsRandGaussGetSize_32f, qelsRandGaussInit_32f, qelsRandGauss_32f),
                        "std::mt19937, normal", drawFrom<std::normal_distribution<float>>, 1.25};

void fastTone(const float* /*src*/, float* dst, int len) {
  // Passed by address, so it is set afresh on each call to start every turn at the same phase.
  float phase = 1;
  qelsTone_32f(dst, len, 2, kFrequency, &phase, qelPreferSpeed);
}

void fastDoubleTone(const double* /*src*/, double* dst, int len) {
  double phase = 1;
  qelsTone_64f(dst, len, 2, kFrequency, &phase, qelPreferSpeed);
}

void sleefTone(const float* /*src*/, float* dst, int len) {
  const float step = kTurn * opaque(kFrequency);
  __m128 index = _mm_setr_ps(0, 1, 2, 3);
  // Four samples a step, so len must be a multiple of 4 or the last store runs past dst. Each
  // angle comes from its index and not from a running sum, so rounding does not build up; at
  // sample 4095 it is about 96.2 radians, phase included.
  for (int n = 0; n < len; n += 4, index += 4) {
    _mm_storeu_ps(dst + n, Sleef_cosf4_u35sse2(index * step + 1) * 2);
  }
}

void sleefDoubleTone(const double* /*src*/, double* dst, int len) {
  const double step = kTurn * opaque(static_cast<double>(kFrequency));
  __m128d index = _mm_setr_pd(0, 1);
  for (int n = 0; n < len; n += 2, index += 2) {
    _mm_storeu_pd(dst + n, Sleef_cosd2_u35sse2(index * step + 1) * 2);
  }
}

const Comparison kTone{"qelsTone_32f, fast, 4096", onNoise(fastTone), "SLEEF cosf4_u35",
                       onNoise(sleefTone), 3};
const Comparison kDoubleTone{"qelsTone_64f, fast, 4096", onNoise<Qel64f>(-1, 1, fastDoubleTone),
                             "SLEEF cosd2_u35", onNoise<Qel64f>(-1, 1, sleefDoubleTone), 3};

void plainHann(const float* src, float* dst, int len) {
  // Dividing by len - 1 puts a zero weight at both ends: a len of 5 gives 0, 0.5, 1, 0.5, 0. A len
  // of 1 would divide by zero.
  const float theta = kTurn / (len - 1);
  for (int n = 0; n < len; ++n) dst[n] = src[n] * (0.5F - 0.5F * std::cos(n * theta));
}

const Comparison kHann{"qelsWinHann_32f, 4096", onNoise(qelsWinHann_32f), "loop with cosf",
                       onNoise(plainHann), 4};

void ourKaiser(const float* src, float* dst, int len) {
  // Beta is rescaled by the length: 16 / 1023 is about 0.01564, and that times half the span,
  // 511.5, is 8 again.
  qelsWinKaiser_32f(src, dst, len, 2 * kBeta / (len - 1));
}

void liquidKaiser(const float* src, float* dst, int len) {
  for (int n = 0; n < len; ++n) dst[n] = src[n] * liquid_kaiser(n, len, kBeta);
}

const Comparison kKaiser{"qelsWinKaiser_32f, 1024", onNoise(ourKaiser, kKaiserLen),
                         "liquid_kaiser loop", onNoise(liquidKaiser, kKaiserLen), 10};

void ourKaiserDouble(const double* src, double* dst, int len) {
  qelsWinKaiser_64f(src, dst, len, 2 * kBeta / (len - 1));
}

void liquidKaiserDouble(const double* src, double* dst, int len) {
  for (int n = 0; n < len; ++n) dst[n] = src[n] * liquid_kaiser(n, len, kBeta);
}

const Comparison kKaiserDouble{
    "qelsWinKaiser_64f, 1024", onNoise<Qel64f>(-1, 1, ourKaiserDouble, kKaiserLen),
    "liquid_kaiser loop", onNoise<Qel64f>(-1, 1, liquidKaiserDouble, kKaiserLen), 1};

// The 16-bit window at a beta of 8, and at 84, where the largest weights' exponentials near the top
// of single precision.
template <int kBetaOf16s>
void ourKaiser16s(const Qel16s* src, Qel16s* dst, int len) {
  // The 2.0F keeps this out of integer division, which would turn 16 / 1023 into 0. At beta 84, e
  // to the 84th is about 3e36, against a float limit of about 3.4e38.
  qelsWinKaiser_16s(src, dst, len, 2.0F * kBetaOf16s / (len - 1));
}

template <int kBetaOf16s>
void liquidKaiser16s(const Qel16s* src, Qel16s* dst, int len) {
  for (int n = 0; n < len; ++n) {
    // lrint rounds to nearest in the default mode, where a bare cast would cut toward zero. Kaiser
    // weights do not exceed 1, so inputs within 20000 still fit 16 bits.
    dst[n] = static_cast<Qel16s>(std::lrint(src[n] * liquid_kaiser(n, len, kBetaOf16s)));
  }
}

const Comparison kKaisers16s[] = {
    {"qelsWinKaiser_16s, beta 8, 1024", onNoise<Qel16s>(-20000, 20000, ourKaiser16s<8>, kKaiserLen),
     "liquid_kaiser loop", onNoise<Qel16s>(-20000, 20000, liquidKaiser16s<8>, kKaiserLen), 1},
    {"qelsWinKaiser_16s, beta 84, 1024",
     onNoise<Qel16s>(-20000, 20000, ourKaiser16s<84>, kKaiserLen), "liquid_kaiser loop",
     onNoise<Qel16s>(-20000, 20000, liquidKaiser16s<84>, kKaiserLen), 1}};

// A Chebyshev design of order 8, which prewarps, places poles and rounds a gain.
constexpr int kDesignOrder = 8;

void ourDesign(State& state) {
  int size = 0;
  qelsIIRGenGetBufferSize(kDesignOrder, &size);
  const Buffer<Qel8u> buffer(size);
  // Order 8 has 9 numerator and 9 denominator coefficients, 18 in all; the peer gets an array for
  // each set.
  const Buffer<Qel64f> taps(2 * (kDesignOrder + 1));
  repeat(state, [&] {
    return qelsIIRGenLowpass_64f(opaque(0.1), 1, kDesignOrder, taps, qelIIRDesignChebyshev1,
                                 buffer);
  });
}

void liquidDesign(State& state) {
  const Buffer<float> b(kDesignOrder + 1), a(kDesignOrder + 1);
  repeat(state, [&] {
    // Cutoff 0.1 and ripple 1 match our call. The centre frequency 0 and the stopband 60 play no
    // part in a lowpass Chebyshev design of the first kind.
    return liquid_iirdes(LIQUID_IIRDES_CHEBY1, LIQUID_IIRDES_LOWPASS, LIQUID_IIRDES_TF,
                         kDesignOrder, opaque(0.1F), 0, 1, 60, b, a);
  });
}

const Comparison kDesign{"qelsIIRGenLowpass_64f, Chebyshev, order 8", ourDesign, "liquid_iirdes",
                         liquidDesign, 0.01};

void ourSlope(const float* src, float* dst, int len) {
  qelsVectorSlope_32f(dst, len, src[0], src[1]);
}

void plainSlope(const float* src, float* dst, int len) {
  const double offset = src[0];
  const double slope = src[1];
  // Each value is computed from n and rounded once to float, so no error accumulates: offset 0.5
  // and slope 0.25 give 1.25 at n = 3.
  for (int n = 0; n < len; ++n) dst[n] = static_cast<float>(offset + slope * n);
}

const Comparison kSlope{"qelsVectorSlope_32f, 4096", onNoise(ourSlope), "plain loop in double",
                        onNoise(plainSlope), 1.0};

}  // namespace
}  // namespace qels::bench
