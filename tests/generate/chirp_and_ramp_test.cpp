/*
 * Checks the chirp and ramp generators against references computed element by element.
 * expectJaehne and expectRamp take the function under test, run it through generated() and compare
 * the whole output with the reference: within a bound for the chirp, bit for bit for the ramp.
 * Where the ramp's reference does not apply, as for a zero or an infinite slope, the expected
 * values are written out.
 */
#include "generate/parts.hpp"

namespace qels::test {
namespace {

// Arg is deduced from the function alone, so that plain literals convert to its parameter types.
template <class T, class... Arg>
std::vector<T> generated(QelStatusCode (*function)(T*, int, Arg...), int len,
                         std::type_identity_t<Arg>... arguments) {
  const Guarded<T> dst(len, len % 5);
  EXPECT_EQ(function(dst, len, arguments...), qelStatusOk);
  return dst.values();
}

template <class T>
double clamped(double x) {
  return std::clamp<double>(x, std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max());
}

// The reference forms its phase in the same precision P, so the bound is that of the sine.
template <class P, class T>
void expectJaehne(QelStatusCode (*function)(T*, int, T), std::type_identity_t<T> magn, Real bound) {
  for (const int len : {1, 7, 256, 777}) {
    Parts expected;
    for (int n = 0; n < len; ++n) {
      // Multiplied from left to right and rounded to P at each step; another grouping could give
      // another phase.
      const P phase = static_cast<P>(kPi / 2 / len) * static_cast<P>(n) * static_cast<P>(n);
      const auto sine = static_cast<double>(std::sin(Real{phase}));
      // Unsigned types get the sine lifted by one: at a magnitude of 200 the values span 0 to 400,
      // so 8u saturates at 255.
      expected.push_back(clamped<T>(magn * (sine + std::is_unsigned_v<T>)));
    }
    EXPECT_TRUE(within(generated(function, len, magn), expected, bound)) << len;
  }
  EXPECT_TRUE(within(generated(function, 9, 0), Parts(9), 0));
  expectNullThenLength(function, 1);
  if constexpr (std::is_signed_v<T>) {
    const Guarded<T> dst(1);
    // With both arguments bad the length is reported, so it is checked first.
    EXPECT_EQ(function(dst, 0, -1), qelStatusBadLength);
    EXPECT_EQ(function(dst, 1, -1), qelStatusNegativeMagnitude);
    EXPECT_TRUE(dst.untouched());
  }
}

TEST(Jaehne, FollowsTheChirpAndSaturates) {
  expectJaehne<float>(qelsVectorJaehne_8u, 200, 0.501);
  expectJaehne<float>(qelsVectorJaehne_16u, 40000, 0.52);
  expectJaehne<float>(qelsVectorJaehne_16s, 32767, 0.51);
  expectJaehne<double>(qelsVectorJaehne_32s, INT32_MAX, 0.501);
  expectJaehne<float>(qelsVectorJaehne_32f, 3, 3e-7);
  expectJaehne<double>(qelsVectorJaehne_64f, 3, 1e-15);
}

template <class T, class P>
void expectRamp(QelStatusCode (*function)(T*, int, P, P), int len, std::type_identity_t<P> offset,
                std::type_identity_t<P> slope) {
  std::vector<T> expected(len);
  for (int n = 0; n < len; ++n) {
    const double x = offset + static_cast<double>(slope) * n;
    // Clamping comes first because converting an out-of-range value to an integer is undefined.
    // Ties follow the rounding mode, by default to even: 0.5, 1.5 and 2.5 give 0, 2 and 2.
    expected[n] = static_cast<T>(std::is_integral_v<T> ? std::rint(clamped<T>(x)) : x);
  }
  EXPECT_TRUE(sameBits(generated(function, len, offset, slope), expected))
      << offset << " + " << slope << " n";
}

template <class T, class P>
void expectRamps(QelStatusCode (*function)(T*, int, P, P)) {
  const P span = std::is_integral_v<T> ? std::numeric_limits<T>::max() : 1000;
  for (const int len : {1, 7, 16, 45}) {
    expectRamp(function, len, 0.5, 1);  // all ties
    // For integers at length 45 this climbs from below the range to above it: the last element is
    // (-1.3 + 44 / 13) span, about 2.08 span.
    expectRamp(function, len, -1.3 * span, span / 13);
    expectRamp(function, len, 1.3 * span, -span / 13);
    expectRamp(function, len, 100, 1e10);
    expectRamp(function, len, 100, -1e30);
  }
  expectNullThenLength(function, 1);
}

TEST(Slope, EveryElementIsRoundedOnceAndSaturated) {
  expectRamps(qelsVectorSlope_8u);
  expectRamps(qelsVectorSlope_16u);
  expectRamps(qelsVectorSlope_16s);
  expectRamps(qelsVectorSlope_32u);
  expectRamps(qelsVectorSlope_32s);
  expectRamps(qelsVectorSlope_32f);
  expectRamps(qelsVectorSlope_64f);
  // In double the offset lies just above the tie and gives 1; narrowed to single it would be 0.5
  // and give 0.
  expectRamp(qelsVectorSlope_32u, 3, 0.5 + 1e-12, 2);
  // Infinity times n = 0 is NaN in the reference, yet the first element must be the offset.
  EXPECT_EQ(generated(qelsVectorSlope_8u, 2, 100, INFINITY), (std::vector<Qel8u>{100, 255}));
}

TEST(Slope, LongRampsNeitherStallNorDrift) {
  // Near 30000 floats are 2^-9 apart, so a running sum in single precision would swallow each step
  // of 5e-5.
  expectRamp(qelsVectorSlope_16s, 100000, 30000, 5e-5F);
  expectRamp(qelsVectorSlope_32f, 1000001, 0, 0.1F);
}

TEST(Slope, AZeroSlopeRoundsHalfAwayAndOthersInTheCallersMode) {
  EXPECT_EQ(generated(qelsVectorSlope_16s, 9, 2.5, 0), std::vector<Qel16s>(9, 3));
  EXPECT_EQ(generated(qelsVectorSlope_32s, 9, -2.5, 0), std::vector<Qel32s>(9, -3));
  EXPECT_EQ(generated(qelsVectorSlope_8u, 9, 300, 0), std::vector<Qel8u>(9, 255));
  EXPECT_EQ(generated(qelsVectorSlope_16u, 9, -3, 0), std::vector<Qel16u>(9, 0));
  EXPECT_EQ(generated(qelsVectorSlope_32u, 9, 5e9, 0), std::vector<Qel32u>(9, UINT32_MAX));
  EXPECT_EQ(generated(qelsVectorSlope_32s, 9, kNaN, 0), std::vector<Qel32s>(9, 0));
  EXPECT_EQ(underModes(kRoundUp, [] { return generated(qelsVectorSlope_16s, 2, -1.75, 2); }),
            (std::vector<Qel16s>{-1, 1}));
  EXPECT_EQ(
      underModes(kRoundTowardZero, [] { return generated(qelsVectorSlope_32u, 2, 1.75, 3e9); }),
      (std::vector<Qel32u>{1, 3000000001}));
}

TEST(Slope, Unsigned32BitRampsLeaveTheInvalidFlagAsTheyFoundIt) {
  constexpr unsigned kInvalid = 0x1;
  const std::pair<double, double> arguments[] = {{kNaN, 1},   {1, kNaN},   {kNaN, kNaN},
                                                 {-kNaN, -3}, {5e9, -1e9}, {-1, 1}};
  // Starting with the flag clear shows that it is not raised, and starting with it set that it is
  // not cleared.
  for (const unsigned flag : {0U, kInvalid}) {
    for (const auto& [offset, slope] : arguments) {
      const unsigned saved = _mm_getcsr();
      _mm_setcsr(kDefaultModes | flag);
      const Guarded<Qel32u> dst(13, 1);
      const auto status = qelsVectorSlope_32u(dst, 13, offset, slope);
      const unsigned after = _mm_getcsr();
      // Restored before the checks, so that they run in the mode of the rest of the test.
      _mm_setcsr(saved);
      EXPECT_EQ(status, qelStatusOk);
      EXPECT_EQ(after & kInvalid, flag) << offset << " + " << slope << " n";
    }
  }
}

}  // namespace
}  // namespace qels::test
