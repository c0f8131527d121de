/*
 * Checks the outputs and delay lines of the single-channel filters. Accuracy is measured against
 * the long double Reference, within a tolerance that follows the precision of the types. Other
 * tests demand equal bits from two library paths that should agree: in place and out of place, a
 * cascade and its separate sections, converted data and the state's own type. Filters and
 * references carry their delay lines from call to call, so a compared pair must get the same
 * signals in the same order. The last tests cover rounding, saturation and refused arguments.
 */
#include "filter/iir/filter.hpp"
#include "filter/iir/filters.hpp"
#include "filter/iir/numerator_pass.hpp"

namespace qels::test {
namespace {

// The relative share follows the coarsest floating type involved: 1e-5 for a single state, 1e-7
// for single data with a double state, 1e-13 otherwise. Integers add their rounding error: half a
// unit, or for complex values just over sqrt(0.5) = 0.7071, when both parts are off by a half.
Real tolerance(const Element& element, const Element& state, Real signalPeak) {
  const Real share = state.single() ? 1e-5L : element.single() ? 1e-7L : 1e-13L;
  return share * signalPeak + (!element.integer ? 0 : element.complex ? 0.7072L : 0.5L);
}

// One filter out of place and one in place, from a given delay line through calls of these lengths.
void expectFiltering(Kind kind, int n, std::initializer_list<int> lengths) {
  SCOPED_TRACE(kind.name() + ", n = " + std::to_string(n));
  const Types& types = kind.types;
  const Signal taps = stableTaps(kind, n, n);
  const Signal delay = kind.functions().delay.rounded(types.data.noise(kind.delayLen(n), 7));
  const int scaleFactor = types.data.integer ? 3 : 0;
  const Filter apart(kind, taps, delay);
  const Filter inPlace(kind, taps, delay);
  ASSERT_EQ(apart.status(), qelStatusOk);
  Reference reference(kind.form, taps, delay);
  // The peak is kept over the delay line and all calls so far, because errors made in a loud call
  // live on in the delay line through a quieter one.
  Real largest = peak(delay);
  for (const int len : lengths) {
    const Signal x = types.data.noise(len, len);
    const Signal expected = reference.run(x);
    largest = std::max(largest, peak(expected));
    const Real factor = std::ldexp(1.0L, -scaleFactor);
    const Signal y = apart.run(x, scaleFactor);
    ASSERT_TRUE(
        near(y, times(expected, factor), tolerance(types.data, types.state, largest * factor)));
    ASSERT_TRUE(near(apart.delay(), reference.delay(),
                     tolerance(kind.functions().delay, types.state, largest)))
        << "after " << len;
    // Both filters have seen the same calls, so their bits must agree; only the comparison with
    // the reference allows a tolerance.
    ASSERT_TRUE(equal(inPlace.runInPlace(x, scaleFactor), y));
    ASSERT_TRUE(equal(inPlace.delay(), apart.delay()));
  }
}

TEST(IirFiltering, FollowsTheRecursionOnBothSidesOfTheThresholdAndWithEveryTail) {
  for (const Kind kind : allKinds()) {
    for (const int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 14}) {
      if (kind.form != kArbitrary && n > 6) break;
      // Up to 4 * n samples go one by one and longer calls by blocks, so the delay line passes
      // between the two methods. The lengths from 4 * n + 1 to 4 * n + 4 leave each remainder
      // modulo 4: for n = 2 they are 9, 10, 11 and 12.
      expectFiltering(kind, n, {1, 4 * n, 4 * n + 1, 4 * n + 2, 3, 4 * n + 3, 4 * n + 4, 77});
    }
  }
}

TEST(IirFiltering, ContinuesAcrossBlocks) {
  // With blocks of 1024, the first call ends one sample into its third block and the second 26
  // samples into its second.
  for (const Kind kind : allKinds()) expectFiltering(kind, 3, {2049, 1050});
}

TEST(IirFiltering, ServesTheHighestOrderOfTheBlockMethodAndTheFirstBeyond) {
  // 1025 is above the threshold of 4 * 255 = 1020 samples, so order 255 goes by blocks.
  expectFiltering({typesNamed("32f"), kArbitrary}, 255, {1025});
  expectFiltering({typesNamed("64fc_16sc"), kArbitrary}, 256, {1024});
}

// A second-order Butterworth low-pass at 0.002 of the Nyquist frequency.
TEST(IirFiltering, HoldsANarrowBandInDoublePrecision) {
  const Types& types = typesNamed("64f");
  // The bilinear transform maps the cutoff to tan(w / 2). Here w = 0.002 pi, which gives tan(pi /
  // 1000), about 0.00314. The poles then lie close to 1 and b_0 is only about 9.8e-6, so rounding
  // errors weigh heavily.
  const Real k = std::tan(std::acos(-1.0L) / 1000);
  const Real damping = std::sqrt(2.0L) * k;
  const Real a0 = 1 + damping + k * k;
  // Rounded first, so that the reference and the library work with the same taps.
  const Signal taps = types.state.rounded({k * k / a0, 2 * k * k / a0, k * k / a0, 1,
                                           2 * (k * k - 1) / a0, (1 - damping + k * k) / a0});
  const Signal x = types.data.noise(3000);
  const Signal expected = Reference(kBiQuad, taps).run(x);
  for (const Form form : {kArbitrary, kBiQuad}) {
    EXPECT_TRUE(near(Filter({types, form}, taps).run(x), expected, 1e-10L * peak(expected)));
  }
}

TEST(IirFiltering, ACascadeGivesTheBitsOfItsSectionsOneAfterAnother) {
  for (const Kind kind : allKinds()) {
    // Where the data type differs from the state's, running a section alone would round its output
    // to the data type before the next one reads it, and the bits could differ from the cascade's.
    if (kind.form == kArbitrary || kind.types.state.bytes != kind.types.data.bytes) continue;
    if (kind.types.data.integer) continue;
    for (const int len : {40, 41, 42, 43}) {
      const Signal taps = stableTaps(kind, 5);
      const Signal x = kind.types.data.noise(len);
      Signal y = x;
      Signal delay;
      for (auto section = taps.begin(); section != taps.end(); section += 6) {
        const Filter alone(kind, {section, section + 6});
        y = alone.run(y);
        // A cascade's delay line is those of its sections, in order.
        for (const ComplexReal value : alone.delay()) delay.push_back(value);
      }
      const Filter cascade(kind, taps);
      EXPECT_TRUE(equal(cascade.run(x), y)) << kind.name();
      EXPECT_TRUE(equal(cascade.delay(), delay)) << kind.name();
    }
  }
}

// An output of the state's own type as the data type receives it: scaled, saturated and rounded
// to nearest, or narrowed.
Real received(const Element& data, Real y, int scaleFactor) {
  if (!data.integer) return data.single() ? static_cast<Qel32f>(y) : y;
  // The limits are whole numbers, so rounding after the clamp cannot leave the range. For 16 bits
  // and scale factor 3, 300000 becomes 37500 and then 32767, while 20 becomes 2.5 and rounds to
  // the even 2.
  return std::nearbyint(std::clamp(std::ldexp(y, -scaleFactor), -data.highest - 1, data.highest));
}

// Data of another type enter exactly: the outputs and the delay line are those of the state's own
// type, block after block, whole, split and in place.
TEST(IirConvertedData, EnterAsTheStatesOwnTypeAcrossBlocksAndInPlace) {
  for (const Kind kind : allKinds()) {
    const Types& types = kind.types;
    const std::string name = types.name;
    if (kind.form == kDF1 || name.find('_') == std::string::npos) continue;
    const Kind own{typesNamed(name.substr(0, name.find('_'))), kind.form};
    const int scaleFactor = types.data.integer ? 3 : 0;
    for (const int n : {1, 2, 3, 4, 5, 9}) {
      SCOPED_TRACE(kind.name() + ", n = " + std::to_string(n));
      const Signal taps = stableTaps(kind, n, n);
      const Signal delay = kind.functions().delay.rounded(types.data.noise(kind.delayLen(n), 5));
      // The reference here is a library filter of the state's own type, not the long double
      // recursion, so equal bits can be asked for.
      const Filter apart(kind, taps, delay), inPlace(kind, taps, delay),
          reference(own, taps, delay);
      // The short call of 3 goes sample by sample between calls that go by blocks, two of which
      // cross a block boundary.
      for (const int len : {4 * n + 1, 1025, 3, 2051, 4 * n + 3}) {
        const Signal x = types.data.noise(len, len);
        Signal expected = reference.run(x);
        // The reference ran unscaled in the state's type, so scaling and conversion are applied to
        // its outputs afterwards. Its delay line needs no conversion.
        for (ComplexReal& y : expected) {
          y = {received(types.data, y.real(), scaleFactor),
               received(types.data, y.imag(), scaleFactor)};
        }
        ASSERT_TRUE(equal(apart.run(x, scaleFactor), expected)) << len;
        ASSERT_TRUE(equal(inPlace.runInPlace(x, scaleFactor), expected)) << len;
        ASSERT_TRUE(equal(apart.delay(), reference.delay())) << len;
        ASSERT_TRUE(equal(inPlace.delay(), reference.delay())) << len;
      }
    }
  }
}

// The block kernels can also convert each input where the numerator pass reads it, once for every
// tap; that gives the same bits as converting the block first.
template <class T, class D>
void expectSameBitsWhereverConverted(QelStatusCode (*size)(int, int*),
                                     QelStatusCode (*init)(QelsIIRState**, const T*, int, const T*,
                                                           Qel8u*),
                                     QelStatusCode (*filter)(const D*, D*, int, QelsIIRState*, int),
                                     int count, bool biquad) {
  // The count is an order or a number of sections. In both cases n is the length of the delay
  // line: 5 for order 5, 6 for three sections.
  const int order = biquad ? 2 : count;
  const int sections = biquad ? count : 1;
  const int n = order * sections;
  std::vector<T> taps = noise<T>(2 * (order + 1) * sections, n, -0.2 / order, 0.2 / order);
  // Sets a_0 in each section, at index 6 * s + 3 for biquads. The other a_k sum to at most 0.2,
  // far below 1.5, which keeps the recursion stable.
  for (int s = 0; s < sections; ++s) taps[2 * (order + 1) * s + order + 1] = 1.5;
  int bytes = 0;
  ASSERT_EQ(size(count, &bytes), qelStatusOk);
  const Guarded<Qel8u> firstBlock(bytes), secondBlock(bytes);
  QelsIIRState* first = nullptr;
  QelsIIRState* second = nullptr;
  const std::vector<T> delay = noise<T>(n, 9);
  ASSERT_EQ(init(&first, taps.data(), count, delay.data(), firstBlock), qelStatusOk);
  ASSERT_EQ(init(&second, taps.data(), count, delay.data(), secondBlock), qelStatusOk);
  // These lengths all exceed 4 * n, so no call falls to the per-sample kernel. Both states carry
  // on from one length to the next.
  for (const int len : {4 * n + 1, 1030, 1473}) {
    std::vector<D> x(len);
    Random random(len);
    for (D& value : x) value = static_cast<D>(random.uniform(-8000, 8000));
    const Guarded<D> y(len), z(x);
    ASSERT_EQ(filter(Guarded(x), y, len, first, 2), qelStatusOk);
    // Calls the kernel directly on the second state, in place on a copy of x, with the same scale
    // factor of 2 as the public call above.
    iir::ownsIIRFilter<false>(z.data(), z.data(), len, iir::recordOf<T>(second),
                              iir::formOf<T, D>(second), 2);
    ASSERT_TRUE(sameBits(z.values(), y.values())) << len;
  }
}

TEST(IirConvertedData, GiveTheSameBitsConvertedFirstOrWhereTheNumeratorReads) {
  for (const int order : {1, 2, 3, 5, 8}) {
    SCOPED_TRACE(order);
    expectSameBitsWhereverConverted(qelsIIRGetStateSize64f_16s, qelsIIRInit64f_16s,
                                    qelsIIR64f_16s_Sfs, order, false);
    expectSameBitsWhereverConverted(qelsIIRGetStateSize64f_32s, qelsIIRInit64f_32s,
                                    qelsIIR64f_32s_Sfs, order, false);
    expectSameBitsWhereverConverted(qelsIIRGetStateSize32f_16s, qelsIIRInit32f_16s,
                                    qelsIIR32f_16s_Sfs, order, false);
  }
  for (const int sections : {1, 2, 3}) {
    SCOPED_TRACE(sections);
    expectSameBitsWhereverConverted(qelsIIRGetStateSize64f_BiQuad_16s, qelsIIRInit64f_BiQuad_16s,
                                    qelsIIR64f_16s_Sfs, sections, true);
    expectSameBitsWhereverConverted(qelsIIRGetStateSize64f_BiQuad_32s, qelsIIRInit64f_BiQuad_32s,
                                    qelsIIR64f_32s_Sfs, sections, true);
    expectSameBitsWhereverConverted(qelsIIRGetStateSize32f_BiQuad_16s, qelsIIRInit32f_BiQuad_16s,
                                    qelsIIR32f_16s_Sfs, sections, true);
  }
}

// Runs `x` (real and imaginary part alike) through a plain gain, by the per-sample kernel and at
// every place of a block.
void expectConverted(Kind kind, Real x, Real gain, int scaleFactor, Real expected,
                     unsigned modes = 0) {
  const ComplexReal unit(1, kind.types.data.complex ? 1 : 0);
  // The taps have order 1 or one section, so a single sample goes through the per-sample kernel,
  // while 9 is above the threshold of 4.
  for (const int len : {1, 9}) {
    // Built before the rounding mode changes, so the mode acts on the run alone.
    const Filter filter(kind, gainTaps(kind.form, gain));
    const Signal y =
        underModes(modes, [&] { return filter.run(Signal(len, x * unit), scaleFactor); });
    EXPECT_TRUE(equal(y, Signal(len, {expected, unit.imag() == 0 ? 0 : expected})))
        << kind.name() << ": " << x << " times " << gain << ", scale factor " << scaleFactor;
  }
}

TEST(IirIntegerOutput, RoundsInTheCallersModeAndSaturatesAtAnyScaleFactor) {
  for (const Kind kind : allKinds()) {
    if (!kind.types.data.integer) continue;
    const Real highest = kind.types.data.highest;
    const Real lowest = -highest - 1;
    // The largest exponent of a finite number in the state's type; 2^edge is its largest finite
    // power of two.
    const int edge = kind.types.state.single() ? 127 : 1023;
    const Real huge = std::ldexp(1.0L, edge - 3);
    // Ties show the mode: 5 and 7 halved are 2.5 and 3.5, which go to the even 2 and 4 by default.
    // The output 4 * huge is 2^(edge - 1), so scale factor edge - 1 gives 1 and edge gives 0.5,
    // rounded to 0. Scale factors below -edge act as -edge: 3 / huge gives 3 * 2^3 = 24 for both
    // -edge and -edge - 1. NaN ends at the lowest value for a single state and at the highest for
    // a double one.
    const struct {
      Real x, gain;
      int scaleFactor;
      Real expected;
      unsigned modes = 0;
    } cases[] = {{5, 1, 1, 2},
                 {7, 1, 1, 4},
                 {-5, 1, 1, -2},
                 {5, 1, 1, 3, kRoundUp},
                 {7, 1, 1, 3, kRoundTowardZero},
                 {-5, 1, 1, -3, kRoundDown},
                 {5, 1, -3, 40},
                 {highest, 1, 0, highest},
                 {lowest, 1, 0, lowest},
                 {lowest, -1, 0, highest},
                 {highest, 0x1p40L, 0, highest},
                 {highest, -0x1p40L, 0, lowest},
                 {4, huge, edge - 1, 1},
                 {4, huge, edge, 0},
                 {4, huge, edge + 130, 0},
                 {4, huge, INT32_MAX, 0},
                 {3, 1 / huge, -edge, 24},
                 {3, 1 / huge, -edge - 1, 24},
                 {9, 1, INT32_MIN, highest},
                 {-9, 1, -edge - 2, lowest},
                 {0, 1, -edge - 1, 0},
                 {1, NAN, 0, kind.types.state.single() ? lowest : highest}};
    for (const auto& c : cases) {
      expectConverted(kind, c.x, c.gain, c.scaleFactor, c.expected, c.modes);
    }
  }
}

TEST(IirNarrowedOutput, RoundsInTheCallersModeAndOverflowsToInfinity) {
  for (const char* name : {"64f_32f", "64fc_32fc"}) {
    for (const Form form : {kArbitrary, kBiQuad}) {
      const Kind kind{typesNamed(name), form};
      // 1 + 2^-30 is exact in double but lies between the floats 1 and 1 + 2^-23, so the rounding
      // mode picks one of them. 2^200 is beyond the range of float and becomes infinite.
      expectConverted(kind, 1, 1 + 0x1p-30L, 0, 1);
      expectConverted(kind, 1, 1 + 0x1p-30L, 0, 1 + 0x1p-23L, kRoundUp);
      expectConverted(kind, -1, 0x1p200L, 0, -INFINITY);
    }
  }
}

TEST(IirFiltering, RefusesNullThenLengthThenOtherTypes) {
  for (const Types& types : allTypes()) {
    SCOPED_TRACE(types.name);
    expectNullThenLength(types.filter, 2);
    expectNullThenLength(types.filterInPlace, 1);
  }
  // 16 bytes hold one element of the widest type, so the length of 1 is valid for every function
  // and the type of the state is the one thing to refuse.
  const Guarded<Qel8u> data(16);
  for (const Kind kind : allKinds()) {
    const Filter filter(kind, gainTaps(kind.form, 1));
    for (const Types& other : allTypes()) {
      if (&other == &kind.types) continue;
      EXPECT_EQ(other.filter(data.data(), data.data(), 1, filter.state(), 0), qelStatusWrongRecord)
          << kind.name() << " given to " << other.name;
    }
  }
  EXPECT_TRUE(data.untouched());
}

}  // namespace
}  // namespace qels::test
