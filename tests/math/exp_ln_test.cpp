// Exponentials, logarithms, their sum, and arctangents.
#include "math/forms.hpp"

namespace qels::test {
namespace {

template <class T>
void expectFloatForms(const Forms<T>& exp, const Forms<T>& ln, const Forms<T>& arctan) {
  const Real bound = 4 * std::numeric_limits<T>::epsilon();
  const auto src = noise<T>(kSourceLen, 1, 0.01, 80);
  exp.expectNear(
      src, [](T x) { return std::exp(Real{x}); }, bound);
  ln.expectNear(
      src, [](T x) { return std::log(Real{x}); }, bound);
  arctan.expectNear(
      src, [](T x) { return std::atan(Real{x}); }, bound);

  exp.expectStatus({-1000, 0, 1000, 0}, qelStatusOverflowSeen);
  exp.expectStatus({1000, 0, -1000, 0}, qelStatusUnderflowSeen);
  ln.expect({{1, 0}, {-0.0F, -kInf<T>}, {-1, kNaN<T>}, {kInf<T>, kInf<T>}});
  ln.expectStatus({1, 0, -1}, qelStatusLogOfNegative);
  ln.expectStatus({-1, 0, 1}, qelStatusLogOfZero);
  ln.under(kDefaultModes | kDenormalsAreZero).expectStatus({-kTiny<T>}, qelStatusLogOfNegative);
  ln.expectStatus({-kNaN<T>}, qelStatusOk);
}

TEST(Elementary, FloatsReportTheirLastSpecialElement) {
  expectFloatForms(formsOf(qelsExp_32f, qelsExp_32f_I)(), formsOf(qelsLn_32f, qelsLn_32f_I)(),
                   formsOf(qelsArctan_32f, qelsArctan_32f_I)());
  expectFloatForms(formsOf(qelsExp_64f, qelsExp_64f_I)(), formsOf(qelsLn_64f, qelsLn_64f_I)(),
                   formsOf(qelsArctan_64f, qelsArctan_64f_I)());
}

template <class T>
void expectScaledExp(Apart<T, T, int> apart, InPlace<T, int> inPlace) {
  const auto exp = formsOf(apart, inPlace);
  auto scales = scaleFactors(-33, 33);
  scales.insert(scales.end(), {-961, -960, 960, 961, -20000, 20000});
  for (const int sf : scales) {
    SCOPED_TRACE(sf);
    // ln 2 in two parts, the first of 32 bits.
    const auto reduced = [sf](T x) {
      return (x - sf * 0x1.62e42feep-1L) - sf * 0x1.a39ef35793c7673p-33L;
    };
    const auto oracle = [=](T x) {
      const Real value =
          x == 0 ? timesScale(Real{1}, sf) : std::exp(std::min(reduced(x), Real{30}));
      return static_cast<T>(std::min<Real>(value + 0.5L, kMax<T>));
    };
    std::vector<T> src{0, kMax<T>, -kMax<T> - 1};
    const auto centre = static_cast<Exact>(sf * 0.6931471805599453);
    for (int step = -4; step < 26; ++step) src.push_back(saturated<T>(centre + step));
    exp(sf).expect(src, mapped<T>(oracle, src));
  }
}

TEST(Exp, IntegersRoundHalfUpAtEveryScale) {
  expectScaledExp(qelsExp_16s_Sfs, qelsExp_16s_ISfs);
  expectScaledExp(qelsExp_32s_Sfs, qelsExp_32s_ISfs);
}

// Integers of every size, and those on both sides of each e^(k / 2).
template <class T>
std::vector<T> logarithmArguments() {
  auto src = edgyIntegers<T>(kSourceLen);
  for (int k = 0; std::exp(k / 2.0) < kMax<T>; ++k) {
    const auto below = static_cast<T>(std::exp(k / 2.0));
    src.insert(src.end(), {below, static_cast<T>(below + 1)});
  }
  src.insert(src.end(), {3, 5, 6});
  return src;
}

template <class T>
void expectScaledLn(Apart<T, T, int> apart, InPlace<T, int> inPlace) {
  constexpr T kUndefined = std::numeric_limits<T>::min();
  constexpr double kTop = sizeof(T) == 2 ? 32767 : 2147483520;
  const auto ln = formsOf(apart, inPlace);
  const auto src = logarithmArguments<T>();
  for (const int sf : scaleFactors(-33, 6)) {
    SCOPED_TRACE(sf);
    const auto unrounded = [sf](T x) -> double {
      if (x <= 0) return kUndefined;
      if (sizeof(T) == 4 && sf >= 0) return std::floor(timesScale(std::round(std::log(x)), sf));
      return std::min(timesScale(std::log(x), sf), double{kTop});
    };
    if (sf >= 0 || (sizeof(T) == 2 && sf < -13)) {
      const auto expected = mapped<T>([=](T x) { return nearest<T>(unrounded(x)); }, src);
      ln(sf).under(kDefaultModes | kRoundDown).expect(src, expected);
    } else {
      ln(sf).expectNear(src, unrounded, 1.5e-7, 0.5);
    }
    std::vector<T> special(21, 5);
    ln(sf).expectStatus(special, qelStatusOk);
    special[20] = 0;
    ln(sf).expectStatus(special, qelStatusLogOfZero);
    special[10] = -3;
    ln(sf).expectStatus(special, qelStatusLogOfNegative);
    special[9] = 0;
    ln(sf).expectStatus(special, qelStatusLogOfZero);
  }
}

TEST(Ln, IntegersAtEveryScaleReportTheirFirstSpecialElement) {
  expectScaledLn(qelsLn_16s_Sfs, qelsLn_16s_ISfs);
  expectScaledLn(qelsLn_32s_Sfs, qelsLn_32s_ISfs);
  formsOf(qelsLn_32s_Sfs)(-31).expect({{1, 0}, {2, 1488522240}, {3, 2147483520}});
}

template <class T, class Sum>
void expectSumLn(QelStatusCode (*function)(const T*, int, Sum*)) {
  expectNullThenLength(function, 1);
  const auto sumLn = [function](const std::vector<T>& src, QelStatusCode status = qelStatusOk) {
    const Guarded<Sum> sum(1, 1);
    EXPECT_EQ(function(Guarded<T>(src, 3), static_cast<int>(src.size()), sum), status);
    return sum.values()[0];
  };
  const auto expectSum = [&](const std::vector<T>& src) {
    Real sum = 0;
    Real size = static_cast<Real>(src.size());
    for (const Real x : src) {
      sum += std::log(x);
      size += std::abs(std::log(x));
    }
    EXPECT_LE(std::abs(sumLn(src) - sum), byPrecision<Sum>(1e-7, 2e-15) * size) << src.size();
  };
  for (const int len : {1, 3, 8, 31, 512, 513, 1100}) expectSum(noise<T>(len, len, 1, 30000));
  for (int j = 0; j < 128; ++j) expectSum({static_cast<T>(128 + j)});
  expectSum(std::vector<T>(600, kMax<T>));
  EXPECT_EQ(sumLn(std::vector<T>(600, 1)), 0);

  // Two special elements in a later block, and what they make of the sum.
  const auto expectDecided = [&](T first, T second, Sum result, QelStatusCode status) {
    std::vector<T> src(1100, 2);
    src[550] = first;
    for (const int at : {551, 1099}) {
      src[at] = second;
      EXPECT_TRUE(sameBits<Sum>({sumLn(src, status)}, {result})) << first << ", " << second;
      src[at] = 2;
    }
  };
  expectDecided(0, -1, -kInf<Sum>, qelStatusLogOfZero);
  expectDecided(-1, 0, -kNaN<Sum>, qelStatusLogOfNegative);
  if constexpr (std::is_floating_point_v<T>) {
    expectDecided(-0.0F, 0, -kNaN<Sum>, qelStatusLogOfNegative);
    expectDecided(-kNaN<T>, 0, -kNaN<Sum>, qelStatusLogOfNegative);
    expectDecided(kNaN<T>, 0, kNaN<Sum>, qelStatusOk);
    expectDecided(std::numeric_limits<T>::signaling_NaN(), 0, kNaN<Sum>, qelStatusOk);
    expectDecided(kInf<T>, 2, kInf<Sum>, qelStatusOk);
    expectDecided(kInf<T>, 0, -kInf<Sum>, qelStatusLogOfZero);
    expectSum({kTiny<T>, 3, 12345 * kTiny<T>});
    expectSum(std::vector<T>(600, std::numeric_limits<T>::min()));
  }
}

// The product whose logarithm the sum of logarithms takes, as a literal model, with its exponents
// as one double. Elements go one at a time before the 16-byte boundary (when src is
// element-aligned), after the last whole pass, and everywhere in arrays shorter than a pass, each
// significand into the next lane of the product in turn. In a pass, floats multiply the
// significands of elements i and i + 4 (in double precision for a double sum), then products k and
// k + 2 of those, and these into two lanes of doubles; doubles multiply elements i and i + 2 of a
// pass of four, and those into two lanes; 16-bit elements form x[i]·x[i + 8] exactly, multiply
// positions i and i + 4 in single precision and the four significands of those into four lanes of
// singles, which meet as (0, 2) and (1, 3) in double precision.
template <class T, class Sum>
double productOfLogarithm(const T* place, int len) {
  // The elements may lie where no T may be read, and are read from a copy.
  std::vector<T> elements(len);
  std::memcpy(elements.data(), place, sizeof(T) * len);
  const T* const src = elements.data();
  using Lane = std::conditional_t<std::is_integral_v<T>, float, double>;
  constexpr int kLanes = std::is_integral_v<T> ? 4 : 2;
  constexpr int kPass = std::is_integral_v<T> ? 16 : 32 / sizeof(T);
  Lane lanes[kLanes] = {1, 1};
  std::fill(lanes, lanes + kLanes, Lane{1});
  int turn = 0;
  int exponent = 0;
  const auto split = [&](auto x) {
    int e = 0;
    const auto m = std::frexp(x, &e);
    exponent += e - 1;
    return 2 * m;
  };
  const auto single = [&](int i) {
    const auto x = std::is_integral_v<T> ? static_cast<float>(src[i]) : src[i];
    lanes[turn++ % kLanes] *= static_cast<Lane>(split(x));
  };
  const auto pass = [&](int i) {
    if constexpr (std::is_integral_v<T>) {
      float pairs[8], quads[4];
      for (int k = 0; k < 8; ++k) pairs[k] = static_cast<float>(src[i + k] * src[i + k + 8]);
      for (int k = 0; k < 4; ++k) quads[k] = fenced(pairs[k] * pairs[k + 4]);
      for (int k = 0; k < 4; ++k) lanes[k] = fenced(lanes[k] * split(quads[k]));
    } else if constexpr (sizeof(T) == 4) {
      double pairs[4];
      for (int k = 0; k < 4; ++k) {
        const float a = split(src[i + k]), b = split(src[i + k + 4]);
        pairs[k] = sizeof(Sum) == 8 ? fenced(double{a} * b) : fenced(a * b);
      }
      for (int k = 0; k < 2; ++k) lanes[k] = fenced(lanes[k] * fenced(pairs[k] * pairs[k + 2]));
    } else {
      const double m[4] = {split(src[i]), split(src[i + 1]), split(src[i + 2]), split(src[i + 3])};
      for (int k = 0; k < 2; ++k) lanes[k] = fenced(lanes[k] * fenced(m[k] * m[k + 2]));
    }
  };
  int i = 0;
  if (len >= kPass) {
    const auto address = reinterpret_cast<std::uintptr_t>(place);
    const int head =
        address % sizeof(T) != 0 ? 0 : static_cast<int>((16 - address % 16) % 16 / sizeof(T));
    for (; i < head; ++i) single(i);
    for (; len - i >= kPass; i += kPass) pass(i);
  }
  for (; i < len; ++i) single(i);
  const double product =
      kLanes == 4 ? fenced(double{lanes[0]} * lanes[2]) * fenced(double{lanes[1]} * lanes[3])
                  : fenced(double{lanes[0]} * lanes[1]);
  return std::ldexp(product, exponent);
}

// The logarithm itself is that of one double alone, whose product is the double.
template <class T, class Sum>
void expectSumLnOfTheModelsProduct(QelStatusCode (*function)(const T*, int, Sum*), Real low,
                                   Real high, std::initializer_list<int> offsets) {
  for (const int len : {1, 3, 5, 7, 8, 9, 12, 15, 16, 17, 23, 31, 40, 67}) {
    for (const int offset : offsets) {
      const Guarded<T> src(noise<T>(len, len + offset, low, high), offset);
      const Guarded<Sum> sum(1);
      ASSERT_EQ(function(src, len, sum), qelStatusOk);
      const double product = productOfLogarithm<T, Sum>(src.data(), len);
      double logarithm = 0;
      ASSERT_EQ(qelsSumLn_64f(&product, 1, &logarithm), qelStatusOk);
      ASSERT_TRUE(sameBits(sum.values(), {static_cast<Sum>(logarithm)}))
          << len << " elements at +" << offset << ": " << sum.values()[0] << ", not "
          << static_cast<Sum>(logarithm);
    }
  }
}

// 1 + 2^-23 and 1 - 2^-24 have a product that single precision holds only as 1 or 1 + 2^-23, and
// they meet in one pass only where the model says.
TEST(SumLn, MultipliesAsItsPassesDo) {
  expectSumLnOfTheModelsProduct(qelsSumLn_32f, 0.6, 3.5, {0, 4, 8, 12, 3});
  expectSumLnOfTheModelsProduct(qelsSumLn_32f64f, 0.6, 3.5, {0, 4, 8, 12, 3});
  expectSumLnOfTheModelsProduct(qelsSumLn_64f, 0.6, 3.5, {0, 8, 3});
  expectSumLnOfTheModelsProduct(qelsSumLn_16s32f, 1, 32767, {0, 2, 6, 14, 1});

  constexpr float kUp = 1 + 0x1p-23F, kDown = 1 - 0x1p-24F;
  const float trueSum = static_cast<float>(std::log1p(0x1p-23L) + std::log1p(-0x1p-24L));
  struct Case {
    int len, offset, up, down;
  };
  // Alone, in a short array, as a head, as a tail, and in two passes.
  for (const Case c :
       {Case{5, 0, 0, 4}, {2, 0, 0, 1}, {13, 4, 0, 4}, {13, 0, 8, 12}, {16, 0, 3, 11}}) {
    std::vector<float> x(c.len, 1);
    x[c.up] = kUp;
    x[c.down] = kDown;
    const Guarded<float> sum(1);
    ASSERT_EQ(qelsSumLn_32f(Guarded(x, c.offset), c.len, sum), qelStatusOk);
    EXPECT_TRUE(sameBits(sum.values(), {trueSum})) << c.len << " at +" << c.offset;
  }
}

// Far below 0 the scale factor leaves only arguments up to 7 unsaturated, whose results come from a
// table in any mode of the caller's, with no flag raised.
TEST(Ln, LargeNegativeScalesLookTheirResultsUp) {
  const Guarded<Qel16s> x(std::vector<Qel16s>{2, 3, 7, 8, 1, 0});
  const Guarded<Qel16s> logarithms(6);
  for (const unsigned rounding : kEveryRounding) {
    for (const int sf : {-14, -15, -16, INT32_MIN}) {
      const unsigned word = kDefaultModes | rounding;
      EXPECT_EQ(wordAfter(word, [&] { qelsLn_16s_Sfs(x, logarithms, 6, sf); }), word) << sf;
    }
  }
  formsOf(qelsLn_16s_Sfs)(-14).expect({{2, 11357}, {3, 18000}, {7, 31882}, {8, 32767}, {1, 0}});
}

TEST(SumLn, SumsAnySizesAndStopsAtTheFirstSpecialElement) {
  expectSumLn(qelsSumLn_16s32f);
  expectSumLn(qelsSumLn_32f);
  expectSumLn(qelsSumLn_32f64f);
  expectSumLn(qelsSumLn_64f);
}

}  // namespace
}  // namespace qels::test
