/*
 * Compares designed FIR taps with their definition: an ideal response sampled around the centre,
 * times a window, and on request divided by the gain at one reference frequency. A Filter holds
 * the arguments; designed() asks for the buffer size, runs design() and returns the taps, while
 * expectTaps() builds the same taps from idealTap() and weightAt(). Further tests cover filters
 * without gain, buffer sizes and refusals.
 */
#include "generate/parts.hpp"

namespace qels::test {
namespace {

// The order counts: design() and the refusals take the shapes from kBandpass on as having two
// edges, and expectTaps() indexes its references by shape.
enum Shape { kLowpass, kHighpass, kBandpass, kBandstop };

// The filters with one edge use `low`.
struct Filter {
  Shape shape;
  int len;
  double low, high;
  int window = -1, normalise = 0;
};

QelStatusCode design(Filter f, double* taps, Qel8u* buffer) {
  const auto window = static_cast<QelDesignWindow>(f.window);
  if (f.shape >= kBandpass) {
    return (f.shape == kBandpass ? qelsFIRGenBandpass_64f : qelsFIRGenBandstop_64f)(
        f.low, f.high, taps, f.len, window, f.normalise, buffer);
  }
  return (f.shape == kLowpass ? qelsFIRGenLowpass_64f : qelsFIRGenHighpass_64f)(
      f.low, taps, f.len, window, f.normalise, buffer);
}

Parts designed(Filter f) {
  int size = 0;
  EXPECT_EQ(qelsFIRGenGetBufferSize(f.len, &size), qelStatusOk);
  const Guarded<double> taps(f.len, 3);
  EXPECT_EQ(design(f, taps, Guarded<Qel8u>(size, 1)), qelStatusOk);
  return taps.values();
}

// t is the distance before the centre.
double idealTap(Filter f, double t) {
  const auto lowpass = [t](double edge) {
    // At the centre, which only odd lengths sample, the quotient has the limit 2 edge.
    return t == 0 ? 2 * edge : std::sin(2 * kPi * edge * t) / (kPi * t);
  };
  if (f.shape == kLowpass) return lowpass(f.low);
  if (f.shape == kBandpass) return lowpass(f.high) - lowpass(f.low);
  if (f.shape == kBandstop) return lowpass(0.5) - lowpass(f.high) + lowpass(f.low);
  // An even length puts t at half-integers, such as 2.5, 1.5 and 0.5 for six taps, so t is not
  // zero in this division; the taps are then antisymmetric.
  return f.len % 2 != 0 ? lowpass(0.5) - lowpass(f.low) : std::cos(2 * kPi * f.low * t) / (kPi * t);
}

double weightAt(Filter f, int n) {
  const double theta = 2 * kPi / (f.len - 1);
  const double cosine = std::cos(n * theta);
  // This alpha makes the weight at n = 1 zero whatever the length. For five taps theta is pi / 2
  // and alpha is -0.5, so that weight is 1 / 2 - 0.5 = 0.
  const double alpha = -0.25 / std::pow(std::cos(theta / 2), 2);
  const double weights[] = {1 - std::abs(n * theta / kPi - 1),
                            (1 - cosine) / 2 + alpha * (1 - cosine * cosine), 0.54 - 0.46 * cosine,
                            0.5 - 0.5 * cosine};
  return f.window >= 0 && f.window < 4 ? weights[f.window] : 1;
}

void expectTaps(Filter f) {
  // Where the gain is measured: at 0, at half the sampling rate, at mid-band, and at 0 again.
  const double references[] = {0, 0.5, (f.low + f.high) / 2, 0};
  Parts expected;
  std::complex<double> response;
  for (int n = 0; n < f.len; ++n) {
    expected.push_back(idealTap(f, (f.len - 1) / 2.0 - n) * weightAt(f, n));
    response += expected[n] * std::polar(1.0, 2 * kPi * references[f.shape] * n);
  }
  for (double& tap : expected) tap /= f.normalise != 0 ? std::abs(response) : 1;
  EXPECT_TRUE(within(designed(f), expected, 1e-11))
      << "shape " << f.shape << ", length " << f.len << ", window " << f.window << ", " << f.low;
}

TEST(FirDesign, EveryShapeIsItsWindowedIdealResponse) {
  for (const Shape shape : {kLowpass, kHighpass, kBandpass, kBandstop}) {
    for (const int len : {5, 6, 7, 8, 10, 101, 256}) {
      for (int window = -1; window <= 4; ++window) {
        expectTaps({shape, len, 0.07, 0.21, window, 0});
        expectTaps({shape, len, 0.25, 0.43, window, -7});
      }
    }
  }
}

TEST(FirDesign, EdgesWhoseStartPhaseRoundsToAWholeTurn) {
  // In double, 0.35 - 0.1 is the value just below 0.25.
  for (const double edge : {0.35 - 0.1, std::nextafter(0.5, 0.0)}) {
    for (const int len : {15, 16}) {
      expectTaps({kLowpass, len, edge, 0});
      expectTaps({kBandpass, len, 0.1, edge});
      expectTaps({kBandstop, len, 0.1, edge});
    }
  }
  expectTaps({kBandstop, 15, 0.35 - 0.1, 0.4});
}

TEST(FirDesign, AFilterWithoutGainIsNotNormalised) {
  // For some neighbouring edges the two tones cancel exactly.
  int withoutGain = 0;
  for (int i = 1; i < 500; ++i) {
    const double low = i / 1000.0;
    Filter filter{kBandpass, 6, low, std::nextafter(low, 1.0)};
    const Parts plain = designed(filter);
    if (peak(plain) != 0) continue;
    ++withoutGain;
    filter.normalise = 1;
    // These taps are zero, and dividing them by their zero gain would give NaN, which compares
    // unequal.
    EXPECT_EQ(designed(filter), plain);
  }
  EXPECT_GT(withoutGain, 0);
}

TEST(FirDesign, BufferSizes) {
  // Each size is 32 (len / 4 + 1) + 16 in integer division: 7 gives 80 and 8 gives 112. At 2^28 -
  // 5 that is 2^31 - 16; one tap more would pass INT32_MAX.
  const std::pair<int, int> sizes[] = {{5, 80},   {7, 80},   {8, 112},
                                       {11, 112}, {12, 144}, {(1 << 28) - 5, INT32_MAX - 15}};
  int size = 0;
  for (const auto& [len, expected] : sizes) {
    EXPECT_EQ(qelsFIRGenGetBufferSize(len, &size), qelStatusOk);
    EXPECT_EQ(size, expected);
  }
  for (const int len : {INT32_MIN, 4, (1 << 28) - 4, INT32_MAX}) {
    EXPECT_EQ(qelsFIRGenGetBufferSize(len, &size), qelStatusBadLength);
  }
  EXPECT_EQ(qelsFIRGenGetBufferSize(4, nullptr), qelStatusNullPointer);
}

TEST(FirDesign, Refusals) {
  const Guarded<double> taps(5);
  const Guarded<Qel8u> buffer(80);
  for (const Shape shape : {kLowpass, kHighpass, kBandpass, kBandstop}) {
    // Length and edges are bad as well, so the null pointer must be found first.
    EXPECT_EQ(design({shape, 4, 0, 0}, nullptr, buffer), qelStatusNullPointer);
    EXPECT_EQ(design({shape, 4, 0, 0}, taps, nullptr), qelStatusNullPointer);
    EXPECT_EQ(design({shape, 4, 0.1, 0.2}, taps, buffer), qelStatusBadLength);
    for (const double bad : {0.0, 0.5, kNaN}) {
      EXPECT_EQ(design({shape, 5, bad, 0.2}, taps, buffer), qelStatusBadLength);
    }
    if (shape < kBandpass) continue;
    for (const double bad : {0.1, 0.5, kNaN}) {
      EXPECT_EQ(design({shape, 5, 0.1, bad}, taps, buffer), qelStatusBadLength);
    }
  }
  EXPECT_TRUE(taps.untouched());
}

}  // namespace
}  // namespace qels::test
