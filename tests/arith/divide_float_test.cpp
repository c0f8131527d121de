// Floating-point quotients: real ones bit for bit, complex ones within their bound.
#include <bit>

#include "arith/forms.hpp"
#include "support/nans.hpp"

namespace qels::test {
namespace {

constexpr QelStatusCode kWarns = qelStatusZeroDivisorSeen;

template <class T>
T quotient(T d, T y) {
  using Limits = std::numeric_limits<T>;
  if (d != 0) return y / d;
  return y > 0 ? Limits::infinity() : y < 0 ? -Limits::infinity() : Limits::quiet_NaN();
}

// Special values in every pairing, then any bits: subnormal and huge divisors among them.
template <class T>
std::vector<T> anyFloats(Qel64u seed) {
  auto values = randomBits<T>(kSourceLen, seed);
  std::copy_n(awkwardFloats<T>(seed).begin(), 100, values.begin());
  return values;
}

template <class T>
void expectRealQuotients(OnArrays<T, T, T> f, OnArraysInPlace<T, T> inPlace) {
  const auto d = anyFloats<T>(1);
  const auto y = anyFloats<T>(2);
  const Sample<T, T, T> sample{d, y, mapped<T>(quotient<T>, d, y)};
  if constexpr (sizeof(T) == 4) {
    expectForm(f, sample);
    expectForm(inPlace, sample);
  } else {
    // Blocks of eight ordinary divisors round to four units in the last place.
    for (const auto& outcome : {run(f, d, y), run(inPlace, d, y)}) {
      for (std::size_t n = 0; n < d.size(); ++n) {
        const T expected = sample.expected[n];
        if (std::isfinite(expected) && expected != 0) {
          ASSERT_NEAR(outcome.values[n], expected,
                      6 * std::numeric_limits<T>::epsilon() * std::abs(expected) +
                          4 * std::numeric_limits<T>::denorm_min());
        } else {
          ASSERT_TRUE(haveSameValue(outcome.values[n], expected)) << n;
        }
      }
    }
  }
  expectRefusals(f);
  expectRefusals(inPlace);

  // A zero is reported wherever it stands, whatever its neighbours, and nothing else is.
  // (Inside a block of eight doubles a zero dividend's NaN takes its sign: see below.)
  std::vector<T> divisors(11, INFINITY);
  divisors[4] = NAN;
  const std::vector<T> dividends(11, sizeof(T) == 4 ? -0.0 : 0.0);
  EXPECT_EQ(run(f, divisors, dividends).status, qelStatusOk);
  for (std::size_t n = 0; n < divisors.size(); ++n) {
    auto withZero = divisors;
    withZero[n] = -0.0;
    const auto outcome = run(f, withZero, dividends);
    EXPECT_EQ(outcome.status, kWarns) << n;
    EXPECT_TRUE(haveSameBits(outcome.values[n], std::numeric_limits<T>::quiet_NaN())) << n;
  }
}

// A zero divisor inside a block of eight doubles: a zero dividend gives the quiet NaN with its
// sign, and a NaN dividend itself, quieted.
double quotientInBlock(double d, double y) {
  if (d != 0 || std::abs(y) > 0) return quotient(d, y);
  return y != y ? quieted(y) : std::copysign(std::numeric_limits<double>::quiet_NaN(), y);
}

// Doubles as the library divides them: the first alone while dst is 8 modulo 16, blocks of eight
// in which every step of the shared division, A, B, A B, R, B R, A R and the reciprocals, is a
// normal number share it, each quotient rounded to a multiple of four units in the last place; the
// rest divide exactly.
std::vector<double> sharedQuotients(const double* dst, const std::vector<double>& d,
                                    const std::vector<double>& y) {
  std::vector<double> q(d.size());
  std::size_t i = 0;
  const auto exactly = [&](std::size_t n, auto divide) {
    for (; n > 0; --n, ++i) q[i] = divide(d[i], y[i]);
  };
  if ((reinterpret_cast<std::uintptr_t>(dst) & 8) != 0) {
    exactly(std::min<std::size_t>(1, d.size()), quotient<double>);
  }
  for (; d.size() - i >= 8;) {
    bool ordinary = true;
    double u[8];
    for (std::size_t lane = 0; lane < 2; ++lane) {
      const double* e = &d[i + lane];
      const double a = fenced(e[0] * e[4]);
      const double b = fenced(e[2] * e[6]);
      const double p = fenced(a * b);
      const double r = fenced(1 / p);
      const double br = fenced(b * r);
      const double ar = fenced(a * r);
      u[lane] = fenced(e[4] * br);
      u[lane + 4] = fenced(e[0] * br);
      u[lane + 2] = fenced(e[6] * ar);
      u[lane + 6] = fenced(e[2] * ar);
      for (const double step :
           {a, b, p, r, br, ar, u[lane], u[lane + 2], u[lane + 4], u[lane + 6]}) {
        ordinary &= std::isnormal(step);
      }
    }
    if (!ordinary) {
      exactly(8, quotientInBlock);
      continue;
    }
    for (int k = 0; k < 8; ++k, ++i) {
      const double product = fenced(u[k] * y[i]);
      const auto bits = std::bit_cast<Qel64u>(product);
      const double rounded =
          std::bit_cast<double>((bits + (product != product ? 0 : 2)) & ~Qel64u{3});
      q[i] = std::isinf(rounded) && !std::isinf(product) ? product : rounded;
    }
  }
  exactly(d.size() - i, quotient<double>);
  return q;
}

TEST(DivFloat, DoublesShareOneDivisionInBlocksOfEight) {
  const std::vector<double> thirds(8, 1.0 / 3);
  const auto ones = std::vector<double>(15, 1);
  EXPECT_TRUE(
      sameBits(run(qelsDiv_64f, std::vector<double>(8, 3), std::vector<double>(8, 1)).values,
               std::vector(8, std::bit_cast<double>(0x3FD5555555555554))));
  EXPECT_TRUE(sameBits(
      run(qelsDiv_64f, {1, 2, 3, 4, 5, 6, 7, 8}, std::vector<double>(8, 1)).values,
      mapped<double>([](Qel64u bits) { return std::bit_cast<double>(bits); },
                     std::vector<Qel64u>{0x3FF0000000000000, 0x3FE0000000000000, 0x3FD5555555555558,
                                         0x3FD0000000000000, 0x3FC999999999999C, 0x3FC5555555555554,
                                         0x3FC2492492492494, 0x3FC0000000000000})));
  EXPECT_EQ(run(qelsDiv_64f, std::vector<double>(15, 3), ones).values[14], 1.0 / 3);
  // The largest magnitudes stay finite, and a NaN is only truncated.
  constexpr double kTop = std::numeric_limits<double>::max();
  const double nan = std::bit_cast<double>(Qel64u{0x7FF8000000000003});
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const std::vector<double> edges{kTop, -kTop, std::nextafter(kTop, 0), nan, kInf, -0.0, 1, 3};
  EXPECT_TRUE(sameBits(run(qelsDiv_64f, std::vector<double>(8, 1), edges).values,
                       {kTop, -kTop, edges[2], std::bit_cast<double>(Qel64u{0x7FF8000000000000}),
                        kInf, -0.0, 1, 3}));
  // The same for a NaN whose payload the rounding would carry into the sign bit, among quotients
  // that are all ordinary.
  for (const Qel64u payload : {0x7FFFFFFFFFFFFFFFU, 0xFFFFFFFFFFFFFFFEU}) {
    std::vector<double> dividends(8, 1);
    dividends[3] = std::bit_cast<double>(payload);
    auto expected = dividends;
    expected[3] = std::bit_cast<double>(payload & ~Qel64u{3});
    EXPECT_TRUE(sameBits(run(qelsDiv_64f, std::vector<double>(8, 1), dividends).values, expected));
  }
  auto d = noise<double>(200, 8, 0.5, 4);
  const auto y = noise<double>(200, 9, -1e300, 1e300);
  d[77] = 0x1p600;
  d[120] = 0;
  d[150] = 0x1p-1022;
  // A block whose A is 2^1022 shares the division; one whose reciprocal 1 / d[24] is subnormal
  // does not; one whose 1 / (A B) is subnormal does not either.
  d[16] = 0x1p1022;
  d[20] = 1;
  d[24] = 0x1.4cccccccccccdp1023;
  d[28] = 0x1p-100;
  d[41] = 0x1p1000;
  d[45] = 0x1p23;
  d[165] = -0x1p-1000;
  d[169] = 0x1p-23;
  std::vector<unsigned> modes(std::begin(kEveryRounding), std::end(kEveryRounding));
  modes.insert(modes.end(), {kFlushToZero, kFlushToZero | kDenormalsAreZero | kRoundUp});
  for (const unsigned rounding : modes) {
    for (const int len : {8, 15, 16, 33, 200}) {
      for (const int offset : {0, 8, 4}) {
        const std::vector<double> divisors(d.begin(), d.begin() + len);
        const std::vector<double> dividends(y.begin(), y.begin() + len);
        const Guarded<double> dst(len, offset);
        underModes(rounding, [&] {
          return qelsDiv_64f(Guarded(divisors, 1), Guarded(dividends, 2), dst, len);
        });
        const auto expected =
            inRounding(rounding, [&] { return sharedQuotients(dst, divisors, dividends); });
        ASSERT_TRUE(sameBits(dst.values(), expected))
            << "length " << len << ", at +" << offset << ", rounding 0x" << std::hex << rounding;
      }
    }
  }
}

// Where a reciprocal that the shared division would take is subnormal, the block divides exactly:
// under flush-to-zero the shared one would give 0.
TEST(DivFloat, DoublesDivideExactlyWhereAStepOfTheSharedDivisionIsNotNormal) {
  std::vector<double> d(8, 1);
  std::vector<double> y(8, 1);
  d[0] = 0x1.4cccccccccccdp1023;
  d[4] = 0x1p-100;
  y[0] = 0x1p100;
  for (const unsigned modes : {0U, kFlushToZero}) {
    const auto outcome = underModes(modes, [&] { return run(qelsDiv_64f, d, y); });
    EXPECT_EQ(outcome.values[0], 0x1.89d89d89d89d8p-924) << std::hex << modes;
  }
}

// Over a zero divisor a dividend of zero gives the quiet NaN, and a NaN dividend that NaN quieted,
// except inside a block of eight doubles, where the zero's sign and the NaN's own bits come out.
TEST(DivFloat, DoublesOverZeroInABlockKeepTheDividendsBits) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double negative = nanOf<double>(true, true, 0x12345);
  const double signalling = nanOf<double>(false, false, 0x54321);
  const std::pair<double, double> inBlock[] = {{-0.0, -kNaN},
                                               {0.0, kNaN},
                                               {negative, negative},
                                               {signalling, quieted(signalling)},
                                               {-2, -INFINITY}};
  // dst at 8 modulo 16: the first alone, a block of eight, the last seven one by one.
  for (const auto& [dividend, value] : inBlock) {
    for (int k = 1; k <= 8; ++k) {
      std::vector<double> d(16, 3);
      std::vector<double> y(16, 1);
      for (const int at : {0, k, 12}) {
        d[at] = at == k ? -0.0 : 0.0;
        y[at] = dividend;
      }
      const Guarded<double> dst(16, 8);
      EXPECT_EQ(qelsDiv_64f(Guarded(d), Guarded(y), dst, 16), kWarns);
      const double alone = dividend == -2 ? value : kNaN;
      auto expected = mapped<double>(quotient<double>, d, y);
      expected[0] = expected[12] = alone;
      expected[k] = value;
      EXPECT_TRUE(sameBits(dst.values(), expected)) << dividend << " at " << k;
    }
  }
}

TEST(DivFloat, GivesTheTrueQuotientOverTheWholeRange) {
  expectRealQuotients(qelsDiv_32f, qelsDiv_32f_I);
  expectRealQuotients(qelsDiv_64f, qelsDiv_64f_I);
}

TEST(DivFloat, DividesAConstant) {
  const auto d = anyFloats<Qel32f>(1);
  for (const Qel32f val : {1e38F, -1e-40F, 0.0F}) {
    const auto expected = mapped<Qel32f>(quotient<Qel32f>, d, std::vector(d.size(), val));
    EXPECT_TRUE(gives(run(qelsDivCRev_32f, d, {val}), expected, kWarns));
    expectForm(qelsDivCRev_32f_I, Sample<Qel32f, Qel32f, Qel32f>{d, {val}, expected});
  }
  EXPECT_TRUE(gives(run(qelsDivCRev_32f, {4}, {1}), {0.25F}));
  expectRefusals(qelsDivCRev_32f);
  expectRefusals(qelsDivCRev_32f_I);
}

template <class T>
void expectZeroRefused(OnConstant<T, T, int> f, OnConstantInPlace<T, T, int> inPlace, T zero) {
  const Guarded<T> array(1);
  EXPECT_EQ(f(array, zero, array, 1), qelStatusZeroDivisor);
  EXPECT_EQ(inPlace(zero, array, 1), qelStatusZeroDivisor);
  EXPECT_TRUE(array.untouched());
  expectRefusals(f);
  expectRefusals(inPlace);
}

template <class T>
void expectByConstant(OnConstant<T, T, int> f, OnConstantInPlace<T, T, int> inPlace) {
  const auto y = anyFloats<T>(1);
  const auto timesThird = mapped<T>([](T x) { return x * (1 / T{3}); }, y);
  expectForm(f, Sample<T, T, T>{y, {3}, timesThird});
  expectForm(inPlace, Sample<T, T, T>{y, {3}, timesThird});
  expectZeroRefused(f, inPlace, T{-0.0});

  // The reciprocal of this constant overflows, toward zero to a finite number.
  constexpr T kTiny = 6 * std::numeric_limits<T>::denorm_min();
  const std::vector<T> tiny{0, -kTiny, 2 * kTiny};
  const auto call = [&] { return run(inPlace, tiny, {kTiny}); };
  EXPECT_TRUE(gives(call(), {0, -1, 2}));
  EXPECT_TRUE(gives(underModes(kRoundTowardZero, call), {0, -1, 2}));
}

TEST(DivFloat, MultipliesByTheReciprocalOfAConstantIfThereIsOne) {
  expectByConstant(qelsDivC_32f, qelsDivC_32f_I);
  expectByConstant(qelsDivC_64f, qelsDivC_64f_I);
}

template <class T>
using PartLimits = std::numeric_limits<decltype(T::re)>;

// The largest error among the quotients, relative to each one's magnitude and in units of epsilon.
template <class T>
Real worstError(const std::vector<T>& q, const std::vector<T>& d, const std::vector<T>& y) {
  Real worst = 0;
  for (std::size_t n = 0; n < q.size(); ++n) {
    const ComplexReal divisor = exact(d[n % d.size()]);
    const ComplexReal expected = exact(y[n]) * std::conj(divisor) / std::norm(divisor);
    const Real error = std::sqrt(std::norm(exact(q[n]) - expected) / std::norm(expected));
    if (!(error <= worst)) worst = error;
    if (std::isnan(worst)) break;
  }
  return worst / PartLimits<T>::epsilon();
}

// Binary exponents from where the squared magnitude is subnormal to the top of the range.
template <class T>
std::vector<int> divisorExponents() {
  constexpr int kTop = PartLimits<T>::max_exponent;
  return {-kTop / 2 - 8, -kTop / 2, -kTop / 4 - 1, 0,   kTop / 4 + 1,
          kTop / 2 - 1,  kTop / 2,  kTop - 3,      kTop};
}

template <class T>
T timesPowerOfTwo(T z, int exponent) {
  return {std::ldexp(z.re, exponent), std::ldexp(z.im, exponent)};
}

template <class T>
void expectComplexQuotients(OnArrays<T, T, T> f, OnArraysInPlace<T, T> inPlace) {
  auto d = noise<T>(kSourceLen, 1, 0.5, 1);
  auto y = noise<T>(kSourceLen, 2);
  const auto exponents = divisorExponents<T>();
  for (std::size_t n = 0; n < 20 * exponents.size(); ++n) {
    const int exponent = exponents[n / 5 % exponents.size()];
    d[n] = timesPowerOfTwo(d[n], exponent);
    y[n] =
        timesPowerOfTwo(y[n], exponent > PartLimits<T>::max_exponent / 2 ? exponent : exponent / 2);
  }
  const auto outcome = run(f, d, y);
  EXPECT_EQ(outcome.status, qelStatusOk);
  EXPECT_LE(worstError(outcome.values, d, y), 5);

  // No element depends on its place, or on a neighbour that is zero, by underflow too, or infinite.
  auto expected = outcome.values;
  d[201] = {0, -0.0};
  d[210] = {PartLimits<T>::min(), 0};
  d[223] = {INFINITY, 1};
  expected[201] = expected[210] = expected[223] = {NAN, NAN};
  EXPECT_TRUE(gives(run(f, d, y), expected, kWarns));
  expectForm(f, Sample<T, T, T>{d, y, expected});
  expectForm(inPlace, Sample<T, T, T>{d, y, expected});
  EXPECT_EQ(run(f, {d[223]}, {y[223]}).status, qelStatusOk);
  expectRefusals(f);
  expectRefusals(inPlace);
}

// The instructions themselves, which return the first operand's NaN of two: written out, so that
// no compiler exchanges the operands.
inline float mulFirst(float a, float b) {
  asm("mulss %1, %0" : "+x"(a) : "x"(b));
  return a;
}
inline float addFirst(float a, float b) {
  asm("addss %1, %0" : "+x"(a) : "x"(b));
  return a;
}
inline float subFirst(float a, float b) {
  asm("subss %1, %0" : "+x"(a) : "x"(b));
  return a;
}
inline double mulFirst(double a, double b) {
  asm("mulsd %1, %0" : "+x"(a) : "x"(b));
  return a;
}
inline double addFirst(double a, double b) {
  asm("addsd %1, %0" : "+x"(a) : "x"(b));
  return a;
}
inline double subFirst(double a, double b) {
  asm("subsd %1, %0" : "+x"(a) : "x"(b));
  return a;
}

// The numerator (a·x + y·b, a·y - b·x) times w, each operation rounded in the current mode and
// keeping its first operand's NaN.
template <class T>
T timesConjugate(T d, T y, decltype(T::re) w) {
  return {mulFirst(addFirst(mulFirst(d.re, y.re), mulFirst(y.im, d.im)), w),
          mulFirst(subFirst(mulFirst(d.re, y.im), mulFirst(d.im, y.re)), w)};
}

template <class T>
decltype(T::re) normOf(T d) {
  return fenced(fenced(d.re * d.re) + fenced(d.im * d.im));
}

// The quotient as the estimate path takes it: m = a·a + b·b, and 1 / m from one Newton step on
// this processor's estimate r, (2 - m·r)·r.
Qel32fc estimatedQuotient(Qel32fc d, Qel32fc y) {
  const float m = normOf(d);
  const float r = fenced(_mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(m))));
  return timesConjugate(d, y, fenced(fenced(2 - fenced(m * r)) * r));
}

// Double precision divides exactly: 1 / m, then the numerator times it.
template <class T>
T exactQuotient(T d, T y) {
  return timesConjugate(d, y, fenced(1 / normOf(d)));
}

TEST(DivComplex, TakesTheReciprocalsOfTheNormsAsWritten) {
  const auto singleDivisors = noise<Qel32fc>(37, 3, -1e3, 1e3);
  const auto singleDividends = noise<Qel32fc>(37, 4, -1e3, 1e3);
  const auto doubleDivisors = noise<Qel64fc>(37, 5, -1e3, 1e3);
  const auto doubleDividends = noise<Qel64fc>(37, 6, -1e3, 1e3);
  for (const unsigned rounding : kEveryRounding) {
    const auto singles =
        underModes(rounding, [&] { return run(qelsDiv_32fc, singleDivisors, singleDividends); });
    const auto doubles =
        underModes(rounding, [&] { return run(qelsDiv_64fc, doubleDivisors, doubleDividends); });
    const auto estimated = inRounding(rounding, [&] {
      return mapped<Qel32fc>(estimatedQuotient, singleDivisors, singleDividends);
    });
    const auto exact = inRounding(rounding, [&] {
      return mapped<Qel64fc>(exactQuotient<Qel64fc>, doubleDivisors, doubleDividends);
    });
    EXPECT_TRUE(sameBits(singles.values, estimated)) << std::hex << rounding;
    EXPECT_TRUE(sameBits(doubles.values, exact)) << std::hex << rounding;
    EXPECT_LE(worstError(singles.values, singleDivisors, singleDividends), 5);
    EXPECT_LE(worstError(doubles.values, doubleDivisors, doubleDividends), 5);
  }
}

TEST(DivComplex, IsAccurateForAnyFiniteDivisor) {
  expectComplexQuotients(qelsDiv_32fc, qelsDiv_32fc_I);
  expectComplexQuotients(qelsDiv_64fc, qelsDiv_64fc_I);
}

// y / d for a zero d as the arithmetic goes: (dr yr + yi di, dr yi - di yr), each part times the
// quiet NaN.
template <class T>
T overZero(T d, T y) {
  const auto nan = std::numeric_limits<decltype(T::re)>::quiet_NaN();
  return {mulFirst(addFirst(mulFirst(d.re, y.re), mulFirst(y.im, d.im)), nan),
          mulFirst(subFirst(mulFirst(d.re, y.im), mulFirst(d.im, y.re)), nan)};
}

// Over a zero divisor each part is its part of the numerator times the quiet NaN: the dividend's
// NaN, quieted with sign and payload, where the products pass one on, or the default NaN of a zero
// times an infinity, the first of two; only a dividend that gives neither gets the quiet NaN.
template <class T>
void expectDividendsNaNKept(OnArrays<T, T, T> f, OnArraysInPlace<T, T> inPlace) {
  using Part = decltype(T::re);
  const Part a = nanOf<Part>(false, true, 0x12345);
  const Part b = nanOf<Part>(true, true, 0x54321);
  const Part signalling = nanOf<Part>(false, false, 0x12345);
  const Part negativeSignalling = nanOf<Part>(true, false, 1);
  const Part byDefault = nanOf<Part>(true, true, 0);
  const Part quiet = std::numeric_limits<Part>::quiet_NaN();
  const T dividends[] = {
      {a, 1},         {1, b},         {a, b},          {signalling, negativeSignalling},
      {1, 1},         {0, 0},         {INFINITY, 1},   {INFINITY, b},
      {1, -INFINITY}, {-INFINITY, a}, {INFINITY, -0.0}};
  // Over (0, 0): the worked values, which the model must give too.
  const std::pair<T, T> worked[] = {{{a, 1}, {a, a}},
                                    {{1, b}, {b, b}},
                                    {{a, b}, {a, b}},
                                    {{1, 1}, {quiet, quiet}},
                                    {{INFINITY, 1}, {byDefault, byDefault}},
                                    {{INFINITY, b}, {byDefault, b}}};
  // An emulated processor may pick another NaN of two than the hardware's first operand.
  for (const auto& [dividend, quotient] : worked) {
    if (!keepsFirstNaN()) break;
    ASSERT_TRUE(sameBits(std::vector{overZero(T{0, 0}, dividend)}, std::vector{quotient}));
  }
  // Zero, and parts whose squares underflow; between them an ordinary quotient, (2 + 4i) / (1 + i),
  // which takes the estimate in single precision and an exact division beside a zero in double.
  T ordinary{3, 1};
  if constexpr (sizeof(T) == 8) ordinary = estimatedQuotient({1, 1}, {2, 4});
  const Part tiny = std::sqrt(std::numeric_limits<Part>::denorm_min()) / 4;
  const T zeros[] = {{0, 0}, {-0.0, 0}, {tiny, -tiny}};
  std::vector<T> d;
  std::vector<T> y;
  std::vector<T> expected;
  for (const T zero : zeros) {
    for (const T dividend : dividends) {
      d.insert(d.end(), {zero, {1, 1}});
      y.insert(y.end(), {dividend, {2, 4}});
      expected.insert(expected.end(), {overZero(zero, dividend), ordinary});
    }
  }
  const auto outcome = run(f, d, y);
  EXPECT_EQ(outcome.status, kWarns);
  EXPECT_TRUE(sameBits(outcome.values, expected));
  const auto inPlaceOutcome = run(inPlace, d, y);
  EXPECT_EQ(inPlaceOutcome.status, kWarns);
  EXPECT_TRUE(sameBits(inPlaceOutcome.values, expected));
  // Alone, the last of an odd number of doubles gives the quiet NaN whatever its dividend.
  for (std::size_t n = 0; n < d.size(); n += 2) {
    const T alone = sizeof(Part) == 8 ? T{quiet, quiet} : expected[n];
    EXPECT_TRUE(gives(run(f, {d[n]}, {y[n]}), {alone}, kWarns)) << n;
    EXPECT_TRUE(sameBits(run(f, {d[n]}, {y[n]}).values, {alone})) << n;
  }
}

TEST(DivComplex, KeepsTheDividendsNaNOverAZeroDivisor) {
  expectDividendsNaNKept(qelsDiv_32fc, qelsDiv_32fc_I);
  expectDividendsNaNKept(qelsDiv_64fc, qelsDiv_64fc_I);
}

template <class T>
testing::AssertionResult sameElement(T actual, T expected) {
  return sameBits(std::vector{actual}, std::vector{expected});
}

// The last element of an odd number of doubles has the quiet NaN in both parts over a zero norm,
// which is a zero divisor, and over a NaN one, which is not; paired, each divides as usual.
TEST(DivComplex, TheLastOfAnOddNumberOfDoublesGivesTheQuietNaNOverAZeroOrNaNNorm) {
  constexpr double kQuiet = std::numeric_limits<double>::quiet_NaN();
  const double a = nanOf<double>(true, true, 0x12345);
  const double b = nanOf<double>(false, true, 0x54321);
  const std::vector<Qel64fc> ordinary(2, {1, 1});
  const std::vector<Qel64fc> dividends{{2, 4}, {b, a}, {a, b}};
  const Qel64fc kQuietPair{kQuiet, kQuiet};
  for (const Qel64fc divisor : {Qel64fc{0, -0.0}, Qel64fc{a, 1}, Qel64fc{1, b}}) {
    const bool zero = divisor.re == 0;
    const QelStatusCode status = zero ? kWarns : qelStatusOk;
    auto divisors = ordinary;
    divisors.push_back(divisor);
    auto quotients = run(qelsDiv_64fc, divisors, dividends);
    EXPECT_EQ(quotients.status, status);
    EXPECT_TRUE(sameElement(quotients.values[2], kQuietPair));
    // Paired with an ordinary divisor, the same divisor passes a NaN of the operands on.
    std::swap(divisors[1], divisors[2]);
    quotients = run(qelsDiv_64fc, divisors, dividends);
    EXPECT_EQ(quotients.status, status);
    EXPECT_TRUE(std::isnan(quotients.values[1].re) && std::isnan(quotients.values[1].im));
    EXPECT_FALSE(sameElement(quotients.values[1], kQuietPair));
    EXPECT_TRUE(sameElement(quotients.values[2], exactQuotient<Qel64fc>({1, 1}, {a, b})) ||
                !keepsFirstNaN());
  }
}

// Every element whose divisor's norm is normal, and in single precision the norm's refined
// reciprocal estimate too, takes that path: the same bits whatever its neighbours, a NaN of its
// dividend passed on in the formula's order; the others divide exactly.
template <class T>
void expectUsualPathKept(OnArrays<T, T, T> f, T (*usual)(T, T)) {
  using Part = decltype(T::re);
  const Part a = nanOf<Part>(true, true, 0x12345);
  const Part b = nanOf<Part>(false, true, 0x54321);
  const T nanDividends[] = {{a, b}, {b, 1}, {1, a}};
  const T unusual[] = {{0, 0}, {PartLimits<T>::max(), 1}, {PartLimits<T>::min(), 0}, {INFINITY, 1}};
  for (const T dividend : nanDividends) {
    for (const T neighbour : unusual) {
      for (int at = 0; at < 4; ++at) {
        std::vector<T> d(4, neighbour);
        std::vector<T> y(4, {3, -2});
        d[at] = {1, 2};
        y[at] = dividend;
        const T expected = usual(d[at], y[at]);
        EXPECT_TRUE(sameElement(run(f, d, y).values[at], expected) || !keepsFirstNaN()) << at;
        if (keepsFirstNaN()) {
          EXPECT_TRUE(sameElement(
              expected, T{quieted(dividend.re != dividend.re ? dividend.re : dividend.im),
                          quieted(dividend.im != dividend.im ? dividend.im : dividend.re)}));
        }
      }
    }
  }
}

TEST(DivComplex, KeepsAnElementsPathWhateverItsNeighbours) {
  expectUsualPathKept<Qel32fc>(qelsDiv_32fc, estimatedQuotient);
  expectUsualPathKept<Qel64fc>(qelsDiv_64fc, exactQuotient<Qel64fc>);
}

// In single precision the estimate serves squared magnitudes up to where its refined reciprocal is
// no longer normal, about 2^126; beyond, the quotient keeps to its bound.
TEST(DivComplex, SinglesTakeTheEstimateWhereItsStepsAreNormal) {
  std::vector<Qel32fc> divisors;
  const auto dividends = noise<Qel32fc>(64, 9, 0x1p59F, 0x1p61F);
  for (int n = 0; n < 64; ++n) {
    // Squared magnitudes from 2^124 to just below 2^126.
    const float re = std::ldexp(1 + n / 64.0F, 62) * (n % 2 == 0 ? 1 : -1);
    divisors.push_back({re, n == 63 ? std::sqrt(0x1p126F - re * re) : 0x1p40F});
  }
  for (const unsigned rounding : kEveryRounding) {
    const auto outcome =
        underModes(rounding, [&] { return run(qelsDiv_32fc, divisors, dividends); });
    EXPECT_LE(worstError(outcome.values, divisors, dividends), 5);
    inRounding(rounding, [&] {
      for (std::size_t n = 0; n < divisors.size(); ++n) {
        const float m = normOf(divisors[n]);
        const float r = fenced(_mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(m))));
        if (fenced(fenced(2 - fenced(m * r)) * r) >= 0x1p-126F) {
          EXPECT_TRUE(sameElement(outcome.values[n], estimatedQuotient(divisors[n], dividends[n])))
              << n << std::hex << ", rounding 0x" << rounding;
        }
      }
      return 0;
    });
  }
}

template <class T>
void expectByComplexConstant(OnConstant<T, T, int> f, OnConstantInPlace<T, T, int> inPlace) {
  for (const int exponent : divisorExponents<T>()) {
    const std::vector<T> val{timesPowerOfTwo(T{0.6F, -0.7F}, exponent)};
    const auto y = mapped<T>([=](T z) { return timesPowerOfTwo(z, exponent / 2); }, noise<T>(37));
    const auto outcome = run(f, y, val);
    EXPECT_LE(worstError(outcome.values, val, y), 5) << exponent;
    EXPECT_TRUE(gives(run(inPlace, y, val), outcome.values));
  }
  expectZeroRefused(f, inPlace, T{0, PartLimits<T>::min()});
}

TEST(DivComplex, IsAccurateForAnyFiniteConstant) {
  expectByComplexConstant(qelsDivC_32fc, qelsDivC_32fc_I);
  expectByComplexConstant(qelsDivC_64fc, qelsDivC_64fc_I);
}

}  // namespace
}  // namespace qels::test
