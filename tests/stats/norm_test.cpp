/*
 * Checks norms of one array and of the difference of two against reference values computed here.
 * For 16-bit input the references are exact integer sums from ExactNorms, which Norms16 compares
 * first with the float results and then with the scaled integer ones. For floating-point input,
 * where the order of additions decides the last bits, l1Norm and l2Norm replay a layout of partial
 * sums through Partials, and expectNorm demands equality at many lengths and offsets. Its
 * two-array norms are modelled as one-array norms of the element differences.
 */
#include "partials.hpp"

namespace qels::test {
namespace {

struct ExactNorms {
  Qel64s inf = 0, l1 = 0, l2Sqr = 0;

  ExactNorms(const std::vector<Qel16s>& a, const std::vector<Qel16s>& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      // The subtraction is done in int, so -32768 minus 32767 gives 65535 without wrapping, and
      // the square below is taken in 64 bits. A b of zeros gives the norms of a alone; b must be
      // at least as long as a.
      const Qel64s magnitude = std::abs(a[i] - b[i]);
      inf = std::max(inf, magnitude);
      l1 += magnitude;
      l2Sqr += magnitude * magnitude;
    }
  }
};

template <class Result>
Result truncated(Qel64s norm, int scaleFactor) {
  return scaled<Result>(norm, scaleFactor, qelRoundTowardZero);
}

// The result is the root times 2^-scaleFactor, cut to an integer: squares of 25 at scale factor 1
// give 2.5, then 2. The limit comes before the cast because converting a double beyond the range
// of Qel32s is undefined.
Qel32s truncatedRoot(Qel64s squares, int scaleFactor) {
  const double root = std::ldexp(std::sqrt(squares), -std::clamp(scaleFactor, -200, 200));
  return static_cast<Qel32s>(std::min<double>(root, INT32_MAX));
}

// The floats, then the scaled results, for one array or for two.
template <class... Src>
struct Norms16 {
  QelStatusCode (*toFloat[3])(const Src*..., int, Qel32f*);     // Inf, L1, L2
  QelStatusCode (*to32s[3])(const Src*..., int, Qel32s*, int);  // Inf, L1, L2
  QelStatusCode (*to64s[2])(const Src*..., int, Qel64s*, int);  // L1, L2Sqr

  // The callable supplies the arrays, so one body serves both pointer signatures; the scale factor
  // reaches it only for the integer results.
  template <class Call>
  void expect(ExactNorms n, Call call) const {
    EXPECT_EQ(call(toFloat[0]), static_cast<float>(n.inf));
    EXPECT_EQ(call(toFloat[1]), static_cast<float>(n.l1));
    EXPECT_EQ(call(toFloat[2]), static_cast<float>(std::sqrt(n.l2Sqr)));
    for (const int sf : kScaleFactors) {
      ASSERT_EQ(call(to32s[0], sf), truncated<Qel32s>(n.inf, sf)) << sf;
      ASSERT_EQ(call(to32s[1], sf), truncated<Qel32s>(n.l1, sf)) << sf;
      ASSERT_EQ(call(to32s[2], sf), truncatedRoot(n.l2Sqr, sf)) << sf;
      ASSERT_EQ(call(to64s[0], sf), truncated<Qel64s>(n.l1, sf)) << sf;
      ASSERT_EQ(call(to64s[1], sf), truncated<Qel64s>(n.l2Sqr, sf)) << sf;
    }
  }

  void expectRefusals() const {
    for (const auto function : toFloat) expectNullThenLength(function, sizeof...(Src));
    for (const auto function : to32s) expectNullThenLength(function, sizeof...(Src));
    for (const auto function : to64s) expectNullThenLength(function, sizeof...(Src));
  }
};

const Norms16<Qel16s> kOfOne{
    {qelsNorm_Inf_16s32f, qelsNorm_L1_16s32f, qelsNorm_L2_16s32f},
    {qelsNorm_Inf_16s32s_Sfs, qelsNorm_L1_16s32s_Sfs, qelsNorm_L2_16s32s_Sfs},
    {qelsNorm_L1_16s64s_Sfs, qelsNorm_L2Sqr_16s64s_Sfs}};

const Norms16<Qel16s, Qel16s> kOfTwo{
    {qelsNormDiff_Inf_16s32f, qelsNormDiff_L1_16s32f, qelsNormDiff_L2_16s32f},
    {qelsNormDiff_Inf_16s32s_Sfs, qelsNormDiff_L1_16s32s_Sfs, qelsNormDiff_L2_16s32s_Sfs},
    {qelsNormDiff_L1_16s64s_Sfs, qelsNormDiff_L2Sqr_16s64s_Sfs}};

void expect16Bit(const std::vector<Qel16s>& a, const std::vector<Qel16s>& b) {
  SCOPED_TRACE(a.size());
  kOfOne.expect({a, std::vector<Qel16s>(a.size())},
                [&](auto function, auto... sf) { return of(function, a, 1, sf...); });
  kOfTwo.expect({a, b}, [&](auto function, auto... sf) { return of(function, a, 2, b, 5, sf...); });
}

TEST(Norm, SixteenBitFormsAreExactAndTruncate) {
  for (const int len : layoutLengths()) {
    expect16Bit(edgyIntegers<Qel16s>(len, len), edgyIntegers<Qel16s>(len, -len));
  }
  expect16Bit({0, 0}, {0, 0});
  // The L1 sums are 32768 * 65537 = 2147516416 for one array and 65535 * 65537 = 4294967295 for
  // the difference, both past INT32_MAX before scaling.
  expect16Bit(std::vector<Qel16s>(65'537, -32768), std::vector<Qel16s>(65'537, 32767));
  kOfOne.expectRefusals();
  kOfTwo.expectRefusals();
}

TEST(Norm, SixteenBitSquaresOfTheUnrolledLengths) {
  for (const int len : {39, 40, 41, 59, 60, 61, 79, 80, 81}) {
    // The square of -32768 is 2^30, so just two of them overflow a signed 32-bit sum.
    for (const auto& a : {edgyIntegers<Qel16s>(len, len), std::vector<Qel16s>(len, -32768)}) {
      const Qel64s squares = ExactNorms(a, std::vector<Qel16s>(len)).l2Sqr;
      for (const int at : {0, 2, 1, 6}) {
        ASSERT_EQ(of(qelsNorm_L2Sqr_16s64s_Sfs, a, at, 0), squares) << len << " at +" << at;
      }
    }
  }
}

// Shifted left, a 64-bit norm saturates as soon as its bit length and the shift pass 63.
TEST(Norm, SixteenBitLongNormsSaturateByBitLength) {
  const auto bitLength = [](Qel64s v) {
    int length = 0;
    for (; v != 0; v /= 2) ++length;
    return length;
  };
  for (const auto& a : std::vector<std::vector<Qel16s>>{
           {1}, {3, 4}, {-128}, {255}, {256}, {-32768}, std::vector<Qel16s>(65'537, -32768)}) {
    const ExactNorms exact(a, std::vector<Qel16s>(a.size()));
    for (const Qel64s norm : {exact.l1, exact.l2Sqr}) {
      const auto to64s = norm == exact.l1 ? qelsNorm_L1_16s64s_Sfs : qelsNorm_L2Sqr_16s64s_Sfs;
      // Starts one shift below the last that fits. For {3, 4} the squares sum to 25, five bits
      // long: shifts 57 and 58 fit, and from 59 on INT64_MAX is expected.
      for (int shift = 64 - bitLength(norm) - 2; shift <= 64; ++shift) {
        const Qel64s expected =
            bitLength(norm) + std::min(shift, 63) <= 63 ? norm << shift : INT64_MAX;
        ASSERT_EQ(of(to64s, a, 1, -shift), expected) << norm << " shifted by " << shift;
      }
    }
  }
}

template <std::floating_point T>
T power(T x) {
  return x * x;
}

template <HasParts T>
auto power(T z) {
  return z.re * z.re + z.im * z.im;
}

// The complex case squares the parts directly, unlike std::hypot, so a modulus that fits its type
// can still come out infinite.
template <class T>
auto magnitude(T x) {
  if constexpr (HasParts<T>) {
    return std::sqrt(power(x));
  } else {
    return std::abs(x);
  }
}

template <class T>
T sumOfReals(const std::vector<T>& terms, int at) {
  Partials s(terms);
  // For floats at offset 4 the lead-in is three terms, dealt to partials 0, 1 and 0. Of 14 terms,
  // eight then fill partials 0 to 7 and the last three go to 0, 1 and 0 again. Doubles leave
  // partials 4 to 7 at zero, so the first fold changes nothing for them.
  const int head = leadIn<T>(at, 0);
  if (s.left() > head) s.deal({0, 1}, head).deal({0}, head % 2);
  if (sizeof(T) == 4) s.deal(upTo(8));
  s.deal(upTo(4)).deal({0, 1}).deal({0});
  return s.fold(0, 4, 4).fold(0, 2, 2).fold(0, 1)[0];
}

// The factor 1.0 widens float partials before they are added, so these additions round in double
// precision.
template <class T>
double foldInDouble(Partials<T> s) {
  return (1.0 * s[0] + s[2]) + (1.0 * s[1] + s[3]);
}

template <class T>
double infinityNorm(const std::vector<T>& x, int /*at*/) {
  double largest = 0;
  // The order of arguments matters: std::max returns its first when the comparison is false, so a
  // NaN leaves the running maximum alone.
  for (const T value : x) largest = std::max<double>(largest, magnitude(value));
  return largest;
}

template <class T>
double l1Norm(const std::vector<T>& x, int at) {
  const auto terms = mapped<decltype(part(x[0], 0))>(magnitude<T>, x);
  if constexpr (HasParts<T>) {
    // This gives four partials for Qel32fc and two for Qel64fc, with all leftovers going to
    // partial 0 whatever the address.
    return foldInDouble(Partials(terms).deal(upTo(32 / sizeof(T))).deal({0}));
  } else {
    return sumOfReals(terms, at);
  }
}

template <class T>
double l2Norm(const std::vector<T>& x, int at) {
  if constexpr (std::is_same_v<T, Qel32fc>) {
    // Reads the complex values as a flat run of floats, which needs re and im adjacent and x not
    // empty. With five values, eight squares fill the eight partials, then the last re goes to
    // partial 0 and its im to partial 4.
    const std::vector<float> parts(&x[0].re, &x[0].re + 2 * x.size());
    Partials s(mapped<float>(power<float>, parts));
    return std::sqrt(foldInDouble(s.deal(upTo(8)).deal({0, 4}).fold(0, 4, 4)));
  } else if constexpr (HasParts<T>) {
    return std::sqrt(foldInDouble(Partials(mapped<double>(power<T>, x)).deal({0, 1}).deal({0})));
  } else {
    return std::sqrt(sumOfReals(mapped<T>(power<T>, x), at));
  }
}

template <class T>
T difference(T a, T b) {
  if constexpr (HasParts<T>) {
    return {a.re - b.re, a.im - b.im};
  } else {
    return a - b;
  }
}

// The type_identity_t keeps the model out of deduction: T comes from the function pointers, which
// lets a bare template name such as l1Norm be passed. The second array stays at offset 4 while the
// first moves, and the model is told only the first one's offset.
template <class T, class Result>
void expectNorm(QelStatusCode (*ofOne)(const T*, int, Result*),
                QelStatusCode (*ofTwo)(const T*, const T*, int, Result*),
                std::type_identity_t<double (*)(const std::vector<T>&, int)> model) {
  expectEveryPlacing([&](int len, int at) {
    const auto a = noise<T>(len, len);
    const auto b = noise<T>(len, -len);
    return of(ofOne, a, at) == model(a, at) &&
           of(ofTwo, a, at, b, 4) == model(mapped<T>(difference<T>, a, b), at);
  });
  expectNullThenLength(ofOne, 1);
  expectNullThenLength(ofTwo, 2);
}

TEST(Norm, FloatingPointFormsKeepTheirLayouts) {
  expectNorm(qelsNorm_Inf_32f, qelsNormDiff_Inf_32f, infinityNorm);
  expectNorm(qelsNorm_Inf_64f, qelsNormDiff_Inf_64f, infinityNorm);
  expectNorm(qelsNorm_Inf_32fc32f, qelsNormDiff_Inf_32fc32f, infinityNorm);
  expectNorm(qelsNorm_Inf_64fc64f, qelsNormDiff_Inf_64fc64f, infinityNorm);
  expectNorm(qelsNorm_L1_32f, qelsNormDiff_L1_32f, l1Norm);
  expectNorm(qelsNorm_L1_64f, qelsNormDiff_L1_64f, l1Norm);
  expectNorm(qelsNorm_L1_32fc64f, qelsNormDiff_L1_32fc64f, l1Norm);
  expectNorm(qelsNorm_L1_64fc64f, qelsNormDiff_L1_64fc64f, l1Norm);
  expectNorm(qelsNorm_L2_32f, qelsNormDiff_L2_32f, l2Norm);
  expectNorm(qelsNorm_L2_64f, qelsNormDiff_L2_64f, l2Norm);
  expectNorm(qelsNorm_L2_32fc64f, qelsNormDiff_L2_32fc64f, l2Norm);
  expectNorm(qelsNorm_L2_64fc64f, qelsNormDiff_L2_64fc64f, l2Norm);
}

TEST(Norm, ComplexL1SurvivesSubnormalAndInfiniteSquares) {
  // In single precision 1e-20 squares to a subnormal and 1e30 to infinity. The tiny modulus
  // vanishes beside the three fives, leaving 15, while the infinite one must carry through to the
  // sum.
  EXPECT_EQ(of(qelsNorm_L1_32fc64f, {{3, 4}, {1e-20F, 0}, {3, 4}, {3, 4}}, 0), 15);
  EXPECT_EQ(of(qelsNormDiff_L1_32fc64f, {{3, 4}, {1e30F, 0}, {3, 4}, {3, 4}}, 0,
               std::vector<Qel32fc>(4), 0),
            kInf);
}

TEST(Norm, InfinityNormsSkipNaNs) {
  for (int at = 0; at < 21; ++at) {
    std::vector<float> x(21, kNaN);
    x[at] = -3;
    EXPECT_EQ(of(qelsNorm_Inf_32f, x, 0), 3);
    // Elsewhere re is NaN and im is 4, so a result must come from the one whole value, (-3, 4),
    // with modulus 5.
    const auto z = mapped<Qel64fc>([](float re) { return Qel64fc{re, 4}; }, x);
    EXPECT_EQ(of(qelsNorm_Inf_64fc64f, z, 0), 5);
  }
}

}  // namespace
}  // namespace qels::test
