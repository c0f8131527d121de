// Square and cube roots.
#include <emmintrin.h>

#include <bit>
#include <functional>
#include <optional>

#include "math/exact_roots.hpp"
#include "math/forms.hpp"
#include "support/nans.hpp"

namespace qels::test {
namespace {

template <class T>
void expectRealRoots(Apart<T, T> apart, InPlace<T> inPlace) {
  const auto sqrt = formsOf(apart, inPlace)();
  const auto src = mapped<T>([](T x) { return std::abs(x); }, ofEverySize<T>());
  sqrt.expectNear(
      src, [](T x) { return std::sqrt(Real{x}); }, byPrecision<T>(4e-7, 1.2e-16));
  sqrt.expect(
      {{4, 2}, {-1, kNaN<T>}, {0, 0}, {-0.0F, -0.0F}, {kInf<T>, kInf<T>}, {kNaN<T>, kNaN<T>}});

  sqrt.expectStatus(cycled<T>({1, -0.0F, -kNaN<T>}), qelStatusOk);
  for (const int at : {0, 21, 34}) {
    for (const T negative : {-kTiny<T>, T{-2}, -kInf<T>}) {
      std::vector<T> one(35, 2);
      one[at] = negative;
      EXPECT_TRUE(std::isnan(sqrt(one, qelStatusNegativeSqrtInput)[at]));
    }
  }
  sqrt.under(kDefaultModes | kDenormalsAreZero).expectStatus({-1}, qelStatusNegativeSqrtInput);
}

TEST(Sqrt, RealFloats) {
  expectRealRoots(qelsSqrt_32f, qelsSqrt_32f_I);
  expectRealRoots(qelsSqrt_64f, qelsSqrt_64f_I);
}

// A negative element raises the invalid flag, and the call reports it by its status instead: the
// real roots give the caller back its own invalid and zero-divide flags, and leave the inexact flag
// of their results raised.
TEST(Sqrt, LeavesTheInvalidFlagAsItFoundIt) {
  const Guarded<Qel32f> singles(std::vector<Qel32f>{-1, 2, kNaN<float>});
  const Guarded<Qel64f> doubles(std::vector<Qel64f>{-1, 3, 0});
  const Guarded<Qel32f> singlesOut(3);
  const Guarded<Qel64f> doublesOut(3);
  const std::function<void()> calls[] = {
      [&] { qelsSqrt_32f(singles, singlesOut, 3); },
      [&] { qelsSqrt_64f(doubles, doublesOut, 3); },
      [&] { qelsMagnitude_32f(singles, singles, singlesOut, 3); },
  };
  constexpr unsigned kInvalidAndZeroDivide = 0x5;
  constexpr unsigned kInexact = 0x20;
  for (const auto& call : calls) {
    for (const unsigned rounding : kEveryRounding) {
      for (const unsigned flags : {0U, kInvalidAndZeroDivide}) {
        const unsigned word = kDefaultModes | rounding | flags;
        EXPECT_EQ(wordAfter(word, call), word | kInexact) << std::hex << "caller at 0x" << word;
      }
    }
  }
}

TEST(Sqrt, SinglesNeverTrap) {
  formsOf(qelsSqrt_32f)().under(0).expect({{0, 0}, {-1, kNaN<float>}, {0x1p-140F, 0x1p-70F}});
}

// The step from the estimate rounds as written in every mode: rounding up or down, (s·0.5)·(3 -
// y·s) would differ from it by up to two units in the last place.
TEST(Sqrt, SinglesTakeTheEstimateInAlignedBlocksOfSixteen) {
  for (const unsigned rounding : kEveryRounding) {
    for (const int len : {5, 16, 20, 35, 100, 255, 256, 300}) {
      for (const int offset : {0, 4, 8, 12, 2, 5, 15}) {
        const auto x = radicands(len, len + offset);
        const Guarded<float> apart(len, offset);
        const Guarded<float> inPlace(x, offset);
        underModes(rounding, [&] {
          EXPECT_EQ(qelsSqrt_32f(Guarded(x, 1), apart, len), qelStatusOk);
          return qelsSqrt_32f_I(inPlace, len);
        });
        for (const Guarded<float>* dst : {&apart, &inPlace}) {
          std::vector<bool> exact(len);
          markExactRoots(*dst, x, 0, len, exact);
          expectRoots(x, dst->values(), exact, Shape{len, offset, 1}, rounding);
        }
      }
    }
  }
}

template <class Z>
void expectComplexRoots(Apart<Z, Z> apart, InPlace<Z> inPlace) {
  using T = Part<Z>;
  const auto sqrt = formsOf(apart, inPlace)();
  auto src = ofEverySize<Z>();
  src.insert(src.end(), {{kMax<T>, kMax<T>},
                         {-kMax<T>, 1},
                         {kTiny<T>, 0},
                         {0, -kTiny<T>},
                         {1e20F, 0},
                         {1e-30F, 0},
                         {-4, -kTiny<T>},
                         {0, 0}});
  // A zero below the cut has its own cases.
  for (Z& z : src) z.im += 0;
  sqrt.expectNear(
      src, [](Z z) { return std::sqrt(exact(z)); }, byPrecision<T>(1e-6, 2e-15));
  sqrt.expect({{{0, 0}, {0, 0}},
               {{kInf<T>, 1}, {kInf<T>, 0}},
               {{-kInf<T>, -1}, {0, -kInf<T>}},
               {{kNaN<T>, 0}, {kNaN<T>, kNaN<T>}}});
  sqrt.under(kNothingMasked).expectStatus(amongSilence<Z>(), qelStatusOk);
  if constexpr (sizeof(T) == 8) {
    sqrt.expectNear(
        cycled<Z>({{-4, -0.0F}}),
        [](Z) {
          return ComplexReal{0, 2};
        },
        1e-6);
  }
}

TEST(Sqrt, ComplexFloatsOfAnySize) {
  expectComplexRoots(qelsSqrt_32fc, qelsSqrt_32fc_I);
  expectComplexRoots(qelsSqrt_64fc, qelsSqrt_64fc_I);
}

// The processor's own root, which keeps a NaN's bits as the library's does.
double processorRoot(double x) {
  return fenced(_mm_cvtsd_f64(_mm_sqrt_sd(_mm_set_sd(x), _mm_set_sd(x))));
}

// The double-precision root of an element whose squares are in range, a literal model run in the
// caller's modes: a = re·0.5, b = im·0.5, m = sqrt(a·a + b·b), t = sqrt(m + |a|), w = |b|·(1/d)
// with d = t, or 1 where t is zero; (w, t) for re < 0, else (t, w); and the imaginary part
// multiplied by -1 where im < 0, else by 1, which keeps a NaN's sign and reads a subnormal as zero
// where denormals are zeros; the factor is hidden from the compiler, which may negate instead.
// Nothing, where the squares lose the root.
std::optional<Qel64fc> modelledDoubleRoot(Qel64fc z) {
  const double a = fenced(z.re * 0.5), b = fenced(z.im * 0.5);
  const double s = fenced(sumInOrder(fenced(a * a), fenced(b * b)));
  const bool zero = fenced(z.re) == 0 && fenced(z.im) == 0;
  const bool inRange =
      std::fabs(s) >= std::numeric_limits<double>::min() && std::fabs(s) < kMax<double>;
  if (std::isfinite(z.re) && std::isfinite(z.im) && !zero && !inRange) return std::nullopt;
  const double t = processorRoot(fenced(sumInOrder(processorRoot(s), std::fabs(a))));
  const double d = t == 0 ? 1.0 : t;
  const double w = fenced(productInOrder(std::fabs(b), fenced(1 / d)));
  Qel64fc root = fenced(z.re) < 0 ? Qel64fc{w, t} : Qel64fc{t, w};
  root.im = fenced(fenced(root.im) * fenced(fenced(z.im) < 0 ? -1.0 : 1.0));
  return root;
}

TEST(Sqrt, ComplexDoublesTakeTheSignOfImByAProduct) {
  const double nan = std::bit_cast<double>(Qel64u{0x7FF8000000000123});
  std::vector<Qel64fc> z = ofEverySize<Qel64fc>(7);
  // A NaN in either part, zeros of either sign, and imaginary parts of the root that are subnormal
  // (from 2e-235 / 1e75) and not. A NaN without its sign bit meets only its own bits on the way:
  // with the sign bit, |a| or |b| would meet it, and either may come out.
  const Qel64fc special[] = {
      {nan, -1},         {nan, 1},         {-1, nan},         {-2, nan},         {nan, -0.0},
      {-4, -0.0},        {4, -0.0},        {-0.0, -0.0},      {1e150, 2e-235},   {1e150, -2e-235},
      {-1e150, -2e-235}, {1e150, -3e-300}, {1e-300, -1e-310}, {-5e-310, 1e-300}, {3, -4}};
  for (std::size_t i = 0; i < z.size(); i += 3) z[i] = special[i / 3 % std::size(special)];
  for (const unsigned rounding : kEveryRounding) {
    for (const unsigned denormals : kDenormalModes) {
      const unsigned modes = rounding | denormals;
      if (!heldInThisBuild(modes)) continue;
      const auto roots = formsOf(qelsSqrt_64fc, qelsSqrt_64fc_I)().under(kDefaultModes | modes);
      std::vector<Qel64fc> src, expected;
      for (const Qel64fc x : z) {
        if (const auto root = inRounding(modes, [&] { return modelledDoubleRoot(x); })) {
          src.push_back(x);
          expected.push_back(*root);
        }
      }
      SCOPED_TRACE(testing::Message() << "modes 0x" << std::hex << modes);
      for (const auto& call : roots.calls) expectElementwiseBits(call, expected, src);
    }
  }
}

// The root of one element whose squares are in range, as the estimate path takes it: a = re/2 and
// b = im/2, m = (p·(-1/2))·(y·p - 3) with p = s·y for s = a² + b², then u = m + |a| and
// r = (y'·y'·u - 3)·(y'·(-1/2)), the root's parts u·r and r·|b|; every step rounded in this order.
Qel32fc steppedComplexRoot(Qel32fc z) {
  const auto estimate = [](float x) { return fenced(_mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x)))); };
  const float a = fenced(std::abs(z.re) * 0.5F);
  const float b = fenced(std::abs(z.im) * 0.5F);
  const float s = sumOfSquares(a, b);
  const float y = estimate(s);
  const float p = fenced(s * y);
  const float m = fenced(fenced(p * -0.5F) * fenced(fenced(y * p) - 3));
  const float u = fenced(m + a);
  const float y2 = estimate(u);
  const float r = fenced(fenced(fenced(fenced(y2 * y2) * u) - 3) * fenced(y2 * -0.5F));
  const float t = fenced(u * r);
  const float w = fenced(r * b);
  Qel32fc root = std::signbit(z.re) ? Qel32fc{w, t} : Qel32fc{t, w};
  if (std::signbit(z.im)) root.im = fenced(0 - root.im);
  return root;
}

TEST(Sqrt, ComplexSinglesStepFromTheEstimateInTheCallersRounding) {
  const auto z = noise<Qel32fc>(40, 9, -1000, 1000);
  for (const unsigned rounding : kEveryRounding) {
    const auto roots = underModes(rounding, [&] { return formsOf(qelsSqrt_32fc)()(z); });
    const auto expected =
        inRounding(rounding, [&] { return mapped<Qel32fc>(steppedComplexRoot, z); });
    EXPECT_TRUE(sameBits(roots, expected)) << "rounding 0x" << std::hex << rounding;
  }
}

// The single-precision root as its blocks take it, a literal model: the element before dst's
// 16-byte boundary alone, when dst has address bit 3 set; then blocks of eight, the last one to
// seven as a block of their own. A block takes the estimate unless the norm of the halves of one of
// its elements is below 2^-126, infinite or NaN; then every element gets exact roots and division.
// Elements whose squares lost the root, by the shared rule, come within the bound of the true one.
struct ComplexRootModel {
  static float half(float x) { return fenced(x * 0.5F); }
  static float normOfHalves(Qel32fc z) { return sumOfSquares(half(z.re), half(z.im)); }
  static bool isLost(Qel32fc z) {
    const float s = normOfHalves(z);
    return std::isfinite(z.re) && std::isfinite(z.im) && !(z.re == 0 && z.im == 0) &&
           !(s >= std::numeric_limits<float>::min() && s < kMax<float>);
  }
  // m = sqrt(s), t = sqrt(m + |a|), w = |b| / d with d = t, or 1/2 where t is 0. The sign bits of
  // the parts decide, and 0 - w leaves no -0.
  static Qel32fc exactRoot(Qel32fc z) {
    const float a = std::abs(half(z.re)), b = std::abs(half(z.im));
    const float t = correctRoot(fenced(correctRoot(normOfHalves(z)) + a));
    const float w = fenced(b / (t == 0 ? 0.5F : t));
    Qel32fc root = std::signbit(z.re) ? Qel32fc{w, t} : Qel32fc{t, w};
    if (std::signbit(z.im)) root.im = fenced(0 - root.im);
    return root;
  }
  // Alone: a zero or NaN norm for both parts; else exact roots with w = |b| / t, and a part counts
  // as negative when it is below zero.
  static Qel32fc rootAlone(Qel32fc z) {
    const float s = normOfHalves(z);
    if (s == 0 || std::isnan(s)) return {s, s};
    const float a = std::abs(half(z.re)), b = std::abs(half(z.im));
    const float t = correctRoot(fenced(correctRoot(s) + a));
    const float w = fenced(b / t);
    Qel32fc root = z.re < 0 ? Qel32fc{w, t} : Qel32fc{t, w};
    if (z.im < 0) root.im = fenced(0 - root.im);
    return root;
  }
  static std::vector<Qel32fc> roots(const Qel32fc* dst, const std::vector<Qel32fc>& z) {
    std::vector<Qel32fc> roots(z.size());
    std::size_t i = 0;
    if ((reinterpret_cast<std::uintptr_t>(dst) & 8) != 0) {
      roots[0] = rootAlone(z[0]);
      i = 1;
    }
    for (; i < z.size(); i += 8) {
      const std::size_t end = std::min(i + 8, z.size());
      bool exact = false;
      for (std::size_t k = i; k < end; ++k) {
        const float s = normOfHalves(z[k]);
        exact |= !(s >= std::numeric_limits<float>::min() && s <= kMax<float>);
      }
      for (std::size_t k = i; k < end; ++k) {
        roots[k] = exact ? exactRoot(z[k]) : steppedComplexRoot(z[k]);
      }
    }
    return roots;
  }
};

TEST(Sqrt, ComplexSinglesTakeOneAloneThenBlocksOfEight) {
  constexpr Qel32fc kSpecial[] = {{0, 0},
                                  {-4, -0.0F},
                                  {4, -0.0F},
                                  {1e-30F, 0},
                                  {kInf<float>, 1},
                                  {-kInf<float>, -1},
                                  {kNaN<float>, 2},
                                  {1e20F, -3},
                                  {-3e-40F, 1e-41F},
                                  {0x1.fffffep64F, 0x1p41F},
                                  {-2e-23F, 5e-23F},
                                  {-0.0F, -0.0F}};
  Random random(5);
  for (const unsigned rounding : kEveryRounding) {
    for (const int len : {1, 2, 7, 8, 9, 15, 16, 17, 40, 127}) {
      for (const int offset : {0, 8, 4, 12, 1}) {
        auto z = noise<Qel32fc>(len, len + offset, -1000, 1000);
        for (Qel32fc& x : z) {
          if (random.bits() % 7 == 0) x = kSpecial[random.bits() % std::size(kSpecial)];
        }
        const Guarded<Qel32fc> apart(len, offset);
        const Guarded<Qel32fc> inPlace(z, offset);
        underModes(rounding, [&] {
          EXPECT_EQ(qelsSqrt_32fc(Guarded(z, 3), apart, len), qelStatusOk);
          return qelsSqrt_32fc_I(inPlace, len);
        });
        for (const Guarded<Qel32fc>* dst : {&apart, &inPlace}) {
          const auto expected =
              inRounding(rounding, [&] { return ComplexRootModel::roots(*dst, z); });
          const auto roots = dst->values();
          for (int i = 0; i < len; ++i) {
            if (inRounding(rounding, [&] { return ComplexRootModel::isLost(z[i]); })) {
              const auto root = std::sqrt(exact(z[i]));
              ASSERT_LE(std::abs(exact(roots[i]) - root), 1.2e-7L * std::abs(root) + 0x1p-149L)
                  << i << "; " << Shape{len, offset, 3} << ", rounding 0x" << std::hex << rounding;
            } else {
              ASSERT_TRUE(sameBits(std::vector{roots[i]}, std::vector{expected[i]}))
                  << "root " << i << " of (" << z[i].re << ", " << z[i].im << ") is ("
                  << roots[i].re << ", " << roots[i].im << "), not (" << expected[i].re << ", "
                  << expected[i].im << "); " << Shape{len, offset, 3} << ", rounding 0x" << std::hex
                  << rounding;
            }
          }
        }
      }
    }
  }
}

// A double holds these roots closely enough to round as they do.
template <class From, class To>
void expectScaledRoots(const std::function<Forms<From, To>(int)>& sqrt,
                       const std::vector<From>& src, int highestScale) {
  const auto roots = mapped<double>([](double x) { return std::sqrt(std::max(x, 0.0)); }, src);
  for (const int sf : scaleFactors(-17, highestScale)) {
    SCOPED_TRACE(sf);
    const double factor = timesScale(1.0, sf);
    const auto expected =
        mapped<To>([=](double root) { return nearest<To>(root * factor); }, roots);
    const auto status = std::is_signed_v<From> ? qelStatusNegativeSqrtInput : qelStatusOk;
    const unsigned rounding = sf % 2 == 0 ? kRoundUp : kRoundDown;
    ASSERT_TRUE(sameBits(sqrt(sf).under(kDefaultModes | rounding)(src, status), expected));
    sqrt(sf).expect(firstOf(src, 256), firstOf(expected, 256));
    sqrt(sf).expectStatus({0, 1, 2}, qelStatusOk);
  }
}

TEST(Sqrt, EveryShortIntegerAtEveryScale) {
  expectScaledRoots<Qel8u, Qel8u>(formsOf(qelsSqrt_8u_Sfs, qelsSqrt_8u_ISfs), everyValue<Qel8u>(),
                                  6);
  expectScaledRoots<Qel16u, Qel16u>(formsOf(qelsSqrt_16u_Sfs, qelsSqrt_16u_ISfs),
                                    everyValue<Qel16u>(), 9);
  expectScaledRoots<Qel16s, Qel16s>(formsOf(qelsSqrt_16s_Sfs, qelsSqrt_16s_ISfs),
                                    everyValue<Qel16s>(), 9);
}

TEST(Sqrt, LongIntegersAroundEveryKindOfMidpoint) {
  auto src = edgyIntegers<Qel32s>(2000);
  for (int odd = 1; odd < 46340; odd += 2 * (odd / 16 + 1)) {
    for (int root = odd; root <= 46340; root *= 2) {
      const int square = root * root;
      src.insert(src.end(), {square - 1, square, square + 1, square - root, square - root + 1});
    }
  }
  expectScaledRoots<Qel32s, Qel16s>(formsOf(qelsSqrt_32s16s_Sfs), src, 18);
}

TEST(Sqrt, ComplexIntegers) {
  const auto sqrt = formsOf(qelsSqrt_16sc_Sfs, qelsSqrt_16sc_ISfs);
  auto src = edgyIntegers<Qel16sc>(700);
  src.insert(src.end(), {{-32768, -32768}, {-32768, 1}, {32767, -1}, {9, 0}, {-25, 0}, {0, 0}});
  const auto roots = mapped<ComplexReal>([](Qel16sc z) { return std::sqrt(exact(z)); }, src);
  for (const int sf : scaleFactors(-25, 10)) {
    SCOPED_TRACE(sf);
    const Real factor = timesScale(Real{1}, sf);
    const auto rounded = [=](ComplexReal root) {
      return Qel16sc{nearest<Qel16s>(root.real() * factor), nearest<Qel16s>(root.imag() * factor)};
    };
    const auto expected = mapped<Qel16sc>(rounded, roots);
    if (sf < -16 && sf > -24) {
      EXPECT_TRUE(within(sqrt(sf)(src), expected, 1));
    } else {
      sqrt(sf).expect(src, expected);
    }
  }
  sqrt(-23).expect({{{-32768, 1}, {23170, 32767}}, {{32767, 1}, {32767, 23171}}});
}

TEST(Cubrt, Floats) {
  const auto cubrt = formsOf(qelsCubrt_32f)();
  cubrt.expectNear(
      ofEverySize<float>(), [](float x) { return std::cbrt(Real{x}); }, 4e-7);
  cubrt.expect({{-0.0F, -0.0F}, {-kInf<float>, -kInf<float>}});
}

TEST(Cubrt, IntegersAtEveryScale) {
  const auto cubrt = formsOf(qelsCubrt_32s16s_Sfs);
  for (const int sf : {INT32_MIN, -128, -15, -5, 0, 3, 11, 12, INT32_MAX}) {
    SCOPED_TRACE(sf);
    const auto oracle = [sf](Qel32s x) {
      return std::clamp<Real>(timesScale(std::cbrt(static_cast<Real>(x)), sf), -32768, 32767);
    };
    cubrt(sf).expectNear(edgyIntegers<Qel32s>(600), oracle, 4e-7, 0.5);
  }
}

}  // namespace
}  // namespace qels::test
