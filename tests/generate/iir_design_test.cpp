/*
 * Checks IIR designs against poles and gains recomputed here, then the pieces beneath them: pole
 * sections, matrix inversion and eigenvalues. design() picks the lowpass or highpass export, whose
 * taps are order + 1 numerator coefficients followed by order + 1 denominator ones. expectDesign()
 * compares the denominator with denominatorOf(), then derives the numerator it expects from the
 * denominator actually returned. Other tests run the taps through the IIR filter to see whether
 * they are stable, and fix the order in which bad arguments are reported.
 */
#include "generate/matrix.hpp"
#include "generate/parts.hpp"
#include "generate/state_space.hpp"

namespace qels::test {
namespace {

// What the size query answers for order 12, the highest accepted; the tests use it for lower
// orders as well.
constexpr int kBufferSize = 16800;
constexpr auto kButterworth = qelIIRDesignButterworth;
constexpr auto kChebyshev = qelIIRDesignChebyshev1;

struct Filter {
  bool highpass;
  QelIIRDesign type;
  int order;
  double rFreq, ripple;
};

QelStatusCode design(Filter f, double* taps, Qel8u* buffer) {
  return (f.highpass ? qelsIIRGenHighpass_64f : qelsIIRGenLowpass_64f)(f.rFreq, f.ripple, f.order,
                                                                       taps, f.type, buffer);
}

// From the closed form of the poles in the z-plane.
Parts denominatorOf(Filter f) {
  constexpr Real kLongPi = std::numbers::pi_v<Real>;
  // expm1 keeps tiny ripples that 10^x - 1 would round to zero. The tests give Butterworth filters
  // a ripple of -1, which makes mu NaN, but width and height then do not use it.
  const Real mu = std::asinh(1 / std::sqrt(std::expm1(f.ripple * std::log(10.0L) / 10))) / f.order;
  const Real width = f.type == kChebyshev ? std::sinh(mu) : 1;
  const Real height = f.type == kChebyshev ? std::cosh(mu) : 1;
  std::vector<ComplexReal> product(f.order + 1);
  product[0] = 1;
  for (int j = 0; j < f.order; ++j) {
    // The angles lie symmetrically about zero, so the poles are real or come in conjugate pairs:
    // order 3 gives -pi / 3, 0 and pi / 3.
    const Real angle = (2 * j + 1 - f.order) * kLongPi / (2 * f.order);
    const ComplexReal pole(-width * std::cos(angle), height * std::sin(angle));
    // The tangent makes up for the frequency warping of the bilinear transform; a highpass takes
    // the reciprocal pole.
    const ComplexReal q = std::tan(kLongPi * f.rFreq) * (f.highpass ? 1.0L / pole : pole);
    // Multiplies the polynomial by one factor 1 - p / z in place. k falls so that product[k] is
    // still the old coefficient when product[k + 1] needs it.
    for (int k = j; k >= 0; --k) product[k + 1] -= (1.0L + q) / (1.0L - q) * product[k];
  }
  return mapped<double>([](ComplexReal c) { return c.real(); }, product);
}

void expectDesign(Filter f, double bound) {
  SCOPED_TRACE(testing::Message() << (f.highpass ? "highpass" : "lowpass") << ", order " << f.order
                                  << " at " << f.rFreq << ", ripple " << f.ripple);
  const Guarded<double> taps(2 * f.order + 2, 5);
  ASSERT_EQ(design(f, taps, Guarded<Qel8u>(kBufferSize, 1)), qelStatusOk);
  const Parts all = taps.values();
  const Parts denominator(all.begin() + f.order + 1, all.end());
  EXPECT_EQ(denominator[0], 1);
  EXPECT_TRUE(within(denominator, denominatorOf(f), bound * peak(denominator)));

  // Binomial coefficients, scaled by the denominator as it was rounded.
  const double z = f.highpass ? -1 : 1;
  // An even-order Chebyshev response starts at the bottom of its ripple, at -ripple decibels, not
  // at 1.
  const double gain = f.type == kChebyshev && f.order % 2 == 0 ? std::pow(10, -f.ripple / 20) : 1;
  Real sum = 0;
  // Horner's rule at the point where the gain is fixed: frequency 0 for a lowpass, half the
  // sampling rate for a highpass.
  for (int k = f.order; k >= 0; --k) sum = sum * z + denominator[k];
  std::vector<Real> numerator = {gain * sum / (1 << f.order)};
  // Each binomial follows from the last: order 3 has the factors 3, 1 and 1 / 3, hence 1, 3, 3, 1,
  // with alternating signs for a highpass.
  for (int k = 0; k < f.order; ++k) numerator.push_back(numerator[k] * z * (f.order - k) / (k + 1));
  EXPECT_TRUE(within(firstOf(all, f.order + 1), numerator, 1e-15 * peak(denominator)));
}

TEST(IirDesign, EveryOrderHasThePolesOfItsPrototype) {
  for (int order = 1; order <= 12; ++order) {
    for (const double rFreq : {0.01, 0.137, 0.25, 0.49}) {
      for (const bool highpass : {false, true}) {
        expectDesign({highpass, kButterworth, order, rFreq, -1}, 5e-14);
        expectDesign({highpass, kChebyshev, order, rFreq, 0.5}, 2e-12);
        expectDesign({highpass, kChebyshev, order, rFreq, 29}, 1e-11);
      }
    }
  }
}

// The exact design's numerator is K C(n, k), with K = the product over the poles q of
// -q / (1 - q), which keeps its digits. The design's is the rounded denominator's sum over 2^n,
// which loses them where that sum is small beside the taps.
TEST(IirDesign, NumeratorLeavesTheExactDesignAtHighOrdersAndLowCutOffs) {
  constexpr Real kLongPi = std::numbers::pi_v<Real>;
  const auto departure = [&](int order, double rFreq) {
    const Guarded<double> taps(2 * order + 2, 3);
    EXPECT_EQ(design({false, kButterworth, order, rFreq, -1}, taps, Guarded<Qel8u>(kBufferSize, 1)),
              qelStatusOk);
    ComplexReal gain = 1;
    for (int j = 0; j < order; ++j) {
      const Real angle = (2 * j + 1 - order) * kLongPi / (2 * order);
      const ComplexReal q =
          std::tan(kLongPi * rFreq) * ComplexReal(-std::cos(angle), std::sin(angle));
      gain *= -q / (1.0L - q);
    }
    // C(n, 0) is 1, so the exact first tap is K itself and one tap is enough to compare.
    return taps.values()[0] / gain.real() - 1;
  };
  for (int order = 1; order <= 7; ++order) EXPECT_LT(std::abs(departure(order, 0.01)), 1e-6L);
  EXPECT_NEAR(departure(8, 0.01), 3.2e-5, 0.1e-5);
  EXPECT_NEAR(departure(10, 0.01), -0.049, 0.001);
  EXPECT_NEAR(departure(12, 0.01), 28.4, 0.1);  // 29.4 times the exact numerator
  // Yet the taps as rounded keep their gain at 0 near 1, where the exact numerator would not.
  const Guarded<double> taps(26, 3);
  ASSERT_EQ(design({false, kButterworth, 12, 0.01, -1}, taps, Guarded<Qel8u>(kBufferSize, 1)),
            qelStatusOk);
  const auto t = taps.values();
  Real numerator = 0, denominator = 0;
  for (int k = 0; k <= 12; ++k) {
    numerator += t[k];
    denominator += t[13 + k];
  }
  EXPECT_NEAR(numerator / denominator, 1.021, 0.001);
  // Dividing by 29.4 brings back the exact numerator: 1.021 / 29.4 is about 0.035.
  EXPECT_NEAR(numerator / (departure(12, 0.01) + 1) / denominator, 0.035, 0.001);
  for (int order = 1; order <= 12; ++order) EXPECT_LT(std::abs(departure(order, 0.1)), 1e-10L);
}

// Whether the taps as rounded are stable: the impulse response of 20,000 samples dies away, or
// it grows without bound. No status tells the two apart.
TEST(IirDesign, TapsRoundedToSinglePrecisionBecomeUnstableSooner) {
  const auto lateResponse = [](int order, double rFreq, bool single) {
    const Guarded<double> taps(2 * order + 2, 3);
    EXPECT_EQ(design({false, kButterworth, order, rFreq, -1}, taps, Guarded<Qel8u>(kBufferSize, 1)),
              qelStatusOk);
    constexpr int kLen = 20000;
    std::vector<double> x(kLen), y(kLen);
    x[0] = 1;
    int size = 0;
    QelsIIRState* state = nullptr;
    const auto values = taps.values();
    if (single) {
      const std::vector<float> rounded(values.begin(), values.end());
      EXPECT_EQ(qelsIIRGetStateSize_32f(order, &size), qelStatusOk);
      const Guarded<Qel8u> block(size, 1);
      EXPECT_EQ(qelsIIRInit_32f(&state, rounded.data(), order, nullptr, block), qelStatusOk);
      std::vector<float> in(x.begin(), x.end()), out(kLen);
      EXPECT_EQ(qelsIIR_32f(in.data(), out.data(), kLen, state), qelStatusOk);
      y.assign(out.begin(), out.end());
    } else {
      EXPECT_EQ(qelsIIRGetStateSize_64f(order, &size), qelStatusOk);
      const Guarded<Qel8u> block(size, 1);
      EXPECT_EQ(qelsIIRInit_64f(&state, values.data(), order, nullptr, block), qelStatusOk);
      EXPECT_EQ(qelsIIR_64f(x.data(), y.data(), kLen, state), qelStatusOk);
    }
    // A NaN, which an overflowing response can end in, fails the comparison and so counts as
    // unstable.
    return std::abs(y.back()) < 1e-20 ? 0.0 : std::numeric_limits<double>::infinity();
  };
  // Each limit is tested from both sides: at 0.01 order 4 must die away and order 5 must not.
  for (const auto& [rFreq, firstUnstable] : {std::pair{0.01, 5}, {0.02, 6}, {0.05, 9}}) {
    EXPECT_EQ(lateResponse(firstUnstable - 1, rFreq, true), 0) << rFreq;
    EXPECT_NE(lateResponse(firstUnstable, rFreq, true), 0) << rFreq;
  }
  EXPECT_EQ(lateResponse(9, 0.01, false), 0);
  EXPECT_NE(lateResponse(10, 0.01, false), 0);
}

TEST(IirDesign, RipplesTooSmallToShowBesideOne) {
  // A ripple of 1e-17 makes 10^(ripple / 10) exceed 1 by about 2.3e-18, far below the spacing of
  // doubles at 1; 1e-310 is itself subnormal.
  for (const double ripple : {1e-17, 1e-60, 1e-310}) {
    for (const int order : {1, 2, 5, 12}) {
      expectDesign({false, kChebyshev, order, 0.1, ripple}, 1e-13);
      expectDesign({true, kChebyshev, order, 0.1, ripple}, 1e-13);
    }
  }
}

// A pair (u, v) makes a section with -d1 = -((-Re u) - Re v) on its diagonal: rounded up or down,
// that is not Re u + Re v. Here Re u and Re v differ, as the rounded poles of a Chebyshev design
// do.
Parts sectionsOf(std::vector<Split<double>> poles) {
  const int n = static_cast<int>(poles.size());
  // Filled with NaN, so that an element left unwritten shows in the comparison with the expected
  // values.
  Parts a(n * n, kNaN);
  ownsIIRGenPolesToStateSpace_64f(poles.data(), {a.data(), n});
  return a;
}

// The same for the pair (u, v) after a real pole p, or alone.
[[gnu::noinline]] Parts sectionsByTheirSteps(Split<double> u, Split<double> v, double p, int n) {
  const double d1 = (-fenced(u.re)) - fenced(v.re);
  const double d2 = fenced(u.re) * v.re - fenced(u.im) * v.im;
  const double w = std::sqrt(std::abs(d2));
  const double r = 1 / w;
  // Rows of a matrix with trace -d1 and determinant r d2 w = d2, so its eigenvalues are the
  // pair's.
  if (n == 2) return {-d1, -(r * d2), w, 0};
  // The real pole has a row of its own and feeds the section through the 1 below it; being block
  // triangular, the matrix keeps p and the pair as eigenvalues.
  return {p, 0, 0, 1, -d1, -(r * d2), 0, w, 0};
}

TEST(IirDesign, ASectionsDiagonalIsTheNegatedCoefficientOfItsPair) {
  const Split<double> u{-1, -1};
  // d1 is 1 + 2^-60, which no double holds. Rounded up it is 1 + 2^-52, so the diagonal is -(1 +
  // 2^-52), whereas Re u + Re v rounded up is -1.
  const Split<double> v{-0x1p-60, 1};
  for (const unsigned rounding : kEveryRounding) {
    if (!heldInThisBuild(rounding)) continue;
    const auto under = [rounding](auto compute) { return inRounding(rounding, compute); };
    EXPECT_TRUE(sameBits(under([&] {
                           return sectionsOf({v, u});
                         }),
                         under([&] { return sectionsByTheirSteps(u, v, 0, 2); })))
        << "rounding " << rounding;
    // A pole with an imaginary part of only 1e-17 must count as real, and its row comes first
    // though it stands between the pair.
    EXPECT_TRUE(sameBits(under([&] {
                           return sectionsOf({v, {-0.5, 1e-17}, u});
                         }),
                         under([&] { return sectionsByTheirSteps(u, v, -0.5, 3); })))
        << "rounding " << rounding;
  }
}

// Calls carry later faults as well, so the status shows which check comes first: pointers,
// frequency, order, then type and ripple.
TEST(IirDesign, RefusalsComeInOrder) {
  const Guarded<double> taps(26);
  const Guarded<Qel8u> buffer(kBufferSize);
  const auto unknown = static_cast<QelIIRDesign>(-1);
  for (const bool high : {false, true}) {
    EXPECT_EQ(design({high, unknown, 0, 0, 0}, nullptr, buffer), qelStatusNullPointer);
    EXPECT_EQ(design({high, unknown, 0, 0, 0}, taps, nullptr), qelStatusNullPointer);
    for (const double rFreq : {0.0, 0.5, kNaN}) {
      EXPECT_EQ(design({high, unknown, 0, rFreq, 0}, taps, buffer), qelStatusBadDesignFreq);
    }
    for (const int order : {0, 13}) {
      EXPECT_EQ(design({high, kChebyshev, order, 0.1, 40}, taps, buffer), qelStatusBadDesignOrder);
    }
    for (const double ripple : {-1.0, 0.0, 5e-324, 29.001, kNaN}) {
      EXPECT_EQ(design({high, kChebyshev, 2, 0.1, ripple}, taps, buffer),
                qelStatusBadPassbandDecibels);
    }
    EXPECT_EQ(design({high, unknown, 2, 0.1, 0}, taps, buffer), qelStatusBadArgument);
  }
  // The determinant overflows.
  EXPECT_EQ(design({false, kChebyshev, 12, std::nextafter(0.5, 0.0), 1e-300}, taps, buffer),
            qelStatusBadArgument);
  EXPECT_TRUE(taps.untouched());

  int size = 0;
  EXPECT_EQ(qelsIIRGenGetBufferSize(0, nullptr), qelStatusNullPointer);
  EXPECT_EQ(qelsIIRGenGetBufferSize(0, &size), qelStatusBadDesignOrder);
  EXPECT_EQ(qelsIIRGenGetBufferSize(13, &size), qelStatusBadDesignOrder);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(qelsIIRGenGetBufferSize(12, &size), qelStatusOk);
  EXPECT_EQ(size, kBufferSize);
}

TEST(Matrix, InversesAndSingularMatrices) {
  // An empty inverse marks a matrix that must be reported as singular: besides the one of rank
  // one, those whose determinant is tiny, such as 1e-18, or overflows, such as 1e400.
  const struct {
    int n;
    Parts matrix, inverse;
  } cases[] = {{1, {4}, {0.25}},
               {2, {0, 1, 1, 0}, {0, 1, 1, 0}},
               {3, {0, 2, 0, 0, 0, 4, 8, 0, 0}, {0, 0, 0.125, 0.5, 0, 0, 0, 0.25, 0}},
               {3, {1, 2, 3, 0, 1, 4, 5, 6, 0}, {-24, 18, 5, 20, -15, -4, -5, 4, 1}},
               {1, {1e-16}, {}},
               {2, {1e-9, 0, 0, 1e-9}, {}},
               {2, {1e200, 0, 0, 1e200}, {}},
               {2, {1, 2, 2, 4}, {}}};
  for (const auto& [n, matrix, inverse] : cases) {
    // Read and written by columns, which inverts the transpose and transposes back.
    const Guarded<double> dst(n * n);
    const auto status =
        ownsIIRGenSolve_64f(matrix.data(), 8, 8 * n, Guarded<double>(n * n), dst, 8, 8 * n, n);
    EXPECT_EQ(status, inverse.empty() ? qelStatusSingularMatrix : qelStatusOk);
    EXPECT_TRUE(inverse.empty() ? dst.untouched() : within(dst.values(), inverse, 1e-12));
  }
  double x = 1;
  EXPECT_EQ(ownsIIRGenSolve_64f(&x, 0, 0, nullptr, &x, 0, 0, 0), qelStatusNullPointer);
  EXPECT_EQ(ownsIIRGenSolve_64f(&x, 0, 0, &x, &x, 0, 0, 0), qelStatusBadLength);
  // Strides are in bytes: 12 is not a multiple of a double's size, and zero and negative ones are
  // refused too.
  for (const int stride : {12, 0, -8}) {
    EXPECT_EQ(ownsIIRGenSolve_64f(&x, 8, 8, &x, &x, 8, stride, 1), qelStatusBadStride);
  }
}

TEST(Matrix, EigenvaluesLandWhereTheyDeflate) {
  // Eigenvalues are expected in the order of their places, not sorted: the triangular matrix gives
  // its diagonal as 3, 1, 2.
  const struct {
    Parts matrix, re, im;
  } cases[] = {{{7}, {7}, {0}},
               {{0, -1, 1, 0}, {0, 0}, {-1, 1}},
               {{2, 1, 1, 2}, {3, 1}, {0, 0}},
               {{3, 9, 9, 0, 1, 9, 0, 0, 2}, {3, 1, 2}, {0, 0, 0}}};
  for (auto [matrix, re, im] : cases) {
    const Guarded<double> wr(re.size());
    const Guarded<double> wi(re.size());
    EXPECT_EQ(ownsIIRGenEigen_64f(matrix.data(), static_cast<int>(re.size()), wr, wi), qelStatusOk);
    EXPECT_EQ(wr.values(), re);
    EXPECT_EQ(wi.values(), im);
  }
}

TEST(Matrix, AnIterationThatCannotConvergeEnds) {
  // Sweeps only permute a cyclic permutation.
  for (Parts matrix : {Parts{0, 0, 1, 1, 0, 0, 0, 1, 0}, Parts(9, kNaN)}) {
    // The cyclic matrix has the cube roots of unity as eigenvalues yet stays a permutation, and
    // NaN fails any convergence test; both must end in a status, not a loop.
    EXPECT_EQ(ownsIIRGenEigen_64f(matrix.data(), 3, Guarded<double>(3), Guarded<double>(3)),
              qelStatusBadArgument);
  }
}

}  // namespace
}  // namespace qels::test
