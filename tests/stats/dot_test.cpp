/*
 * Checks dot products against sums rebuilt here from the same operands. Where the answer depends
 * on the order of rounding, a layout function deals the products to partial sums and folds those
 * in a set order, and the library's result must equal the outcome exactly. The offsets and the
 * length steer the layout, so the cases vary both. The 16-bit forms are compared with a 64-bit
 * integer total, which has no order to respect, and the scaled 32-bit forms with a layout summed
 * in double and then scaled.
 */
#include "partials.hpp"

namespace qels::test {
namespace {

// A layout adds up the terms for arrays at these two offsets.
template <class T>
using Layout = T (*)(Partials<T>, int, int);

template <class T>
int leadInOfPair(int a, int b) {
  return leadIn<T>(b, leadIn<T>(a, INT32_MAX));
}

float layout32f(Partials<float> s, int a, int b) {
  if (s.left() < 16) return s.deal({0, 1}).deal({1}).fold(0, 1)[0];
  s.deal({0}, leadInOfPair<float>(a, b)).deal(upTo(16)).deal({0, 1}).deal({0});
  // Floating-point addition is not associative, so the order of the folds is part of the
  // expectation: blocks of four bring sixteen partials to eight and then four, a block of two
  // leaves two, and the last fold leaves one.
  return s.fold(0, 4, 4).fold(8, 12, 4).fold(0, 8, 4).fold(0, 2, 2).fold(0, 1)[0];
}

double layout32f64f(Partials<double> s, int, int) {
  return s.deal({0, 1, 2, 3, 0, 1}).deal({2}).fold(0, 2, 2).fold(0, 1)[0];
}

double layout64f(Partials<double> s, int a, int b) {
  s.deal({0}, leadInOfPair<double>(a, b));
  // Equal offsets give eight partials and then pairs, unequal ones six. The folds below serve
  // both, so after upTo(6) the fold of 4 and 6 meets partials that were dealt nothing.
  a == b ? s.deal(upTo(8)).deal({0, 1}) : s.deal(upTo(6));
  return s.deal({0}).fold(0, 2, 2).fold(4, 6, 2).fold(0, 4, 2).fold(0, 1)[0];
}

float layout32f32fc(Partials<float> s, int a, int b) {
  if (b == 8) s.deal({0}, 1);
  // The count is taken after the single term above has gone and is cut to a multiple of 12: with b
  // at 8, a at 0 and 26 terms, 25 are left, 24 are dealt here and the last one by the next line.
  b == 0 || (b == 8 && a % 4 == 0) ? s.deal(upTo(4), s.left() / 12 * 12)
                                   : s.deal({0, 1, 2, 3, 0, 1});
  return s.deal({0}).fold(0, 2, 2).fold(0, 1)[0];
}

double layout32f32fc64fc(Partials<double> s, int a, int) {
  return s.deal({0}, (a & 4) / 4).deal({0, 1, 0, 1}).deal({1}).fold(0, 1)[0];
}

double layout64f64fc(Partials<double> s, int, int b) {
  b == 0 ? s.deal(upTo(4)) : s.deal({2, 3, 2});
  return s.deal({0}).fold(0, 1).fold(2, 3).fold(0, 2)[0];
}

double layout32s(Partials<double> s, int, int) {
  return s.deal({0, 1, 2, 3, 0, 1}, s.left() - 6).deal({0}).fold(0, 2, 2).fold(0, 1)[0];
}

double layout16s32s(Partials<double> s, int a, int) {
  s.deal({0}, leadIn<Qel16s>(a, INT32_MAX)).deal({0, 1, 2, 3, 0, 1, 2, 3});
  return s.deal({0}).fold(0, 2, 2).fold(0, 1)[0];
}

// Each part becomes a Sum before the multiplication, so the product is formed in the type of the
// sum: two floats multiply exactly in double, and 16-bit operands cannot overflow in Qel64s.
template <class Sum, class A, class B>
std::vector<Sum> products(const std::vector<A>& a, int partA, const std::vector<B>& b, int partB) {
  return mapped<Sum>([=](A x, B y) { return Sum(part(x, partA)) * Sum(part(y, partB)); }, a, b);
}

template <class Check>
void forEveryPlacing(Check check) {
  for (const int len : layoutLengths()) {
    for (const int a : kOffsets) {
      for (const int b : kOffsets) {
        ASSERT_TRUE(check(len, a, b)) << "length " << len << " at +" << a << " and +" << b;
      }
    }
  }
}

// Part 0 of a serves both sums, while parts 0 and 1 of b lead to parts 0 and 1 of the result. The
// comparison is by ==, with no tolerance.
template <class A, class B, class Result, class Sum>
void expectLayout(QelStatusCode (*dot)(const A*, const B*, int, Result*), Layout<Sum> layout) {
  forEveryPlacing([&](int len, int atA, int atB) {
    const auto a = roughNoise<A>(len, len);
    const auto b = roughNoise<B>(len, -len);
    const Result result = of(dot, a, atA, b, atB);
    return part(result, 0) == layout(Partials(products<Sum>(a, 0, b, 0)), atA, atB) &&
           part(result, 1) == layout(Partials(products<Sum>(a, 0, b, 1)), atA, atB);
  });
  expectNullThenLength(dot, 2);
}

TEST(DotProd, RealOperandsKeepTheirLayouts) {
  expectLayout(qelsDotProd_32f, layout32f);
  expectLayout(qelsDotProd_32f64f, layout32f64f);
  expectLayout(qelsDotProd_64f, layout64f);
  expectLayout(qelsDotProd_32f32fc, layout32f32fc);
  expectLayout(qelsDotProd_32f32fc64fc, layout32f32fc64fc);
  expectLayout(qelsDotProd_64f64fc, layout64f64fc);
}

template <class T, class Result>
void expectComplexLayout(QelStatusCode (*dot)(const T*, const T*, int, Result*)) {
  using Sum = decltype(Result::re);
  constexpr bool kTwoPartials = std::is_same_v<Sum, float>;
  forEveryPlacing([&](int len, int atA, int atB) {
    const auto a = roughNoise<T>(len, len);
    const auto b = roughNoise<T>(len, -len);
    // One term goes ahead for float sums when both offsets are non-zero and at least one is 8:
    // offsets 4 and 8 give 1, offsets 8 and 0 give 0.
    const int head = kTwoPartials && atA != 0 && atB != 0 && (atA == 8 || atB == 8);
    auto crossed = std::pair{products<Sum>(a, 0, b, 1), products<Sum>(a, 1, b, 0)};
    // With b at 8 and a elsewhere, the two cross products change places after the first term. The
    // exact total stays the same, but in float each partial now rounds differently.
    if (head && atA != 8) {
      std::swap_ranges(crossed.first.begin() + 1, crossed.first.end(), crossed.second.begin() + 1);
    }
    const auto sum = [&](std::vector<Sum> terms) {
      return Partials(terms).deal({0}, head).deal({0, kTwoPartials}).deal({0});
    };
    auto rr = sum(products<Sum>(a, 0, b, 0)), ii = sum(products<Sum>(a, 1, b, 1));
    auto ri = sum(crossed.first), ir = sum(crossed.second);
    const Result result = of(dot, a, atA, b, atB);
    // The subtraction is done within each partial before the two differences are added; adding
    // rr[0] and rr[1] first could round differently.
    return result.re == (rr[0] - ii[0]) + (rr[1] - ii[1]) &&
           result.im == (ri[0] + ir[0]) + (ri[1] + ir[1]);
  });
  expectNullThenLength(dot, 2);
}

TEST(DotProd, ComplexOperandsKeepTheirLayouts) {
  expectComplexLayout(qelsDotProd_32fc);
  expectComplexLayout(qelsDotProd_32fc64fc);
  expectComplexLayout(qelsDotProd_64fc);
}

template <class A, class B>
Qel64s exactDot(const std::vector<A>& a, int partA, const std::vector<B>& b, int partB) {
  Qel64s total = 0;
  for (const Qel64s product : products<Qel64s>(a, partA, b, partB)) total += product;
  return total;
}

void expectExact(const std::vector<Qel16sc>& z, const std::vector<Qel16sc>& w) {
  const auto x = mapped<Qel16s>([](Qel16sc v) { return v.re; }, z);
  const auto y = mapped<Qel16s>([](Qel16sc v) { return v.re; }, w);
  const Qel64s total = exactDot(x, 0, y, 0);
  EXPECT_EQ(of(qelsDotProd_16s64s, x, 1, y, 2), total);
  EXPECT_EQ(of(qelsDotProd_16s32f, x, 0, y, 0), static_cast<float>(total));
  for (const int sf : kScaleFactors) {
    EXPECT_EQ(of(qelsDotProd_16s32s_Sfs, x, 6, y, 1, sf),
              scaled<Qel32s>(total, std::clamp(sf, -31, 31)));
  }
  const Qel64sc mixed = of(qelsDotProd_16s16sc64sc, x, 3, w, 2);
  EXPECT_EQ(mixed.re, total);
  EXPECT_EQ(mixed.im, exactDot(x, 0, w, 1));
  const Qel64sc both = of(qelsDotProd_16sc64sc, z, 2, w, 5);
  EXPECT_EQ(both.re, total - exactDot(z, 1, w, 1));
  EXPECT_EQ(both.im, exactDot(z, 0, w, 1) + exactDot(z, 1, w, 0));
}

TEST(DotProd, SixteenBitFormsAreExact) {
  for (const int len : layoutLengths()) {
    SCOPED_TRACE(len);
    expectExact(edgyIntegers<Qel16sc>(len, len), edgyIntegers<Qel16sc>(len, -len));
  }
  // The short scaled form's blocks of 16, 8 and 4 and its single products, up to its longest.
  for (const int len : {4, 7, 12, 15, 28, 253, 256, 257}) {
    SCOPED_TRACE(len);
    // Per element the real part is 2^30 + 32768 * 32767 = 2147450880, just under 2^31, while the
    // imaginary part cancels to 32768.
    expectExact(std::vector<Qel16sc>(len, {-32768, -32768}),
                std::vector<Qel16sc>(len, {-32768, 32767}));
    expectExact(edgyIntegers<Qel16sc>(len, len), edgyIntegers<Qel16sc>(len, -len));
  }
  // The extreme pair sums, and zeros, over more than one block.
  const std::vector<Qel16sc> lowest(70'001, {-32768, -32768});
  // Two products of -32768 by itself add to 2^31, one more than a signed 32-bit integer holds; the
  // first choice meets that in the imaginary part.
  for (const Qel16sc other : {Qel16sc{-32768, -32768}, {32767, 32767}, {-32768, 32767}, {0, 0}}) {
    expectExact(lowest, std::vector(lowest.size(), other));
  }
  expectNullThenLength(qelsDotProd_16s64s, 2);
  expectNullThenLength(qelsDotProd_16s32f, 2);
  expectNullThenLength(qelsDotProd_16s32s_Sfs, 2);
  expectNullThenLength(qelsDotProd_16s16sc64sc, 2);
  expectNullThenLength(qelsDotProd_16sc64sc, 2);
}

template <class A>
void expectScaled(QelStatusCode (*dot)(const A*, const Qel32s*, int, Qel32s*, int),
                  Layout<double> layout, int longLen) {
  const auto expectFor = [&](const std::vector<A>& a, int atA, const std::vector<Qel32s>& b) {
    const auto total = static_cast<Exact>(layout(Partials(products<double>(a, 0, b, 0)), atA, 0));
    for (const int sf : kScaleFactors) {
      // The call runs with the caller rounding up, while the expected value is worked out outside
      // those modes, so a function that kept the caller's rounding would differ.
      ASSERT_EQ(underModes(kRoundUp, [&] { return of(dot, a, atA, b, 1, sf); }),
                scaled<Qel32s>(total, std::clamp(sf, -31, 93)))
          << "length " << a.size() << " at +" << atA << ", scale factor " << sf;
    }
  };
  for (const int len : layoutLengths()) {
    expectFor(edgyIntegers<A>(len, len), kOffsets[len % 6], edgyIntegers<Qel32s>(len, -len));
  }
  // Sums that pass 2^53 and then cancel leave only their rounding errors, which show the layout.
  for (const int half : {longLen, longLen + 1, longLen + 2}) {
    // The lower bound of 0 keeps INT32_MIN out of b, which std::negate could not negate without
    // overflow. Products of 32-bit pairs reach nearly 2^62 and pass 2^53 at once; 16-bit by 32-bit
    // ones stay below 2^46 and need far longer arrays.
    auto a = noise<A>(2 * half, 1, 0, std::numeric_limits<A>::max());
    auto b = noise<Qel32s>(2 * half, 2, 0, INT32_MAX);
    std::copy_n(a.begin(), half, a.begin() + half);
    std::transform(b.begin(), b.begin() + half, b.begin() + half, std::negate{});
    expectFor(a, kOffsets[half % 6], b);
  }
  expectNullThenLength(dot, 2);
}

TEST(DotProd, ThirtyTwoBitFormsSumInDoubleAndRoundToNearest) {
  expectScaled(qelsDotProd_32s_Sfs, layout32s, 20);
  expectScaled(qelsDotProd_16s32s32s_Sfs, layout16s32s, 3002);
}

TEST(DotProd, ThirtyTwoBitFormsGiveBackTheCallersWholeWord) {
  const Guarded<Qel16s> a(std::vector<Qel16s>{3});
  const Guarded<Qel32s> b(std::vector<Qel32s>{1});
  Qel32s dot = 0;
  expectFlagsAfter(Afterwards::kCallersWord, 0, [&] { qelsDotProd_32s_Sfs(b, b + 0, 1, &dot, 1); });
  expectFlagsAfter(Afterwards::kCallersWord, 0,
                   [&] { qelsDotProd_16s32s32s_Sfs(a, b, 1, &dot, 1); });
}

TEST(DotProd, SinglePrecisionOfIntegersRoundsInTheCallersMode) {
  // 4096 * 4096 + 1 is 2^24 + 1, halfway between the neighbouring floats 2^24 and 2^24 + 2:
  // rounding to nearest takes the even one, 2^24, and rounding up takes 2^24 + 2.
  const auto dot = [] { return of(qelsDotProd_16s32f, {4096, 1}, 0, {4096, 1}, 0); };
  EXPECT_EQ(dot(), 0x1p24F);
  EXPECT_EQ(underModes(kRoundUp, dot), 0x1p24F + 2);
}

}  // namespace
}  // namespace qels::test
