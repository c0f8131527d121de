// Floating-point sums, differences and products, held bit for bit against scalar IEEE arithmetic.
#include <functional>

#include "arith/forms.hpp"

namespace qels::test {
namespace {

// Scalar functions act as oracles for the exports: helpers map one over generated operands, pack
// operands and expected results in a Sample, and hand it to expectForm with the
// separate-destination and the in-place form. The array and constant helpers then check how the
// same exports refuse bad arguments. An oracle takes its operands in the order of the export's two
// sources, or the element first and the constant second. Further tests set the rounding mode,
// plant operands where two evaluation orders part, or lengthen the arrays, and work out their
// expected values to match.
template <class T>
using Oracle = T (*)(T, T);

template <class T>
T sum(T a, T b) {
  return onParts(std::plus<>{}, a, b);
}

template <class T>
T difference(T a, T b) {
  return onParts(std::minus<>{}, a, b);
}

// The two-array exports take the first source from the second: a = 1 and b = 3 give 2. The
// reversed constant forms fit the same function, with the element as a and the constant as b.
template <class T>
T secondMinusFirst(T a, T b) {
  return difference(b, a);
}

template <class T>
T product(T a, T b) {
  if constexpr (HasParts<T>) {
    // The plain formula has no rescue for infinities, so a NaN from infinity times 0 stays in the
    // result. For example, (1, 2) times (3, 4) gives (3 - 8, 6 + 4), which is (-5, 10).
    return {a.re * b.re - a.im * b.im, a.im * b.re + a.re * b.im};
  } else {
    return a * b;
  }
}

template <class T>
void expectArrays(Oracle<T> oracle, OnArrays<T, T, T> f, OnArraysInPlace<T, T> inPlace) {
  const auto a = awkwardFloats<T>(1);
  const auto b = awkwardFloats<T>(2);
  const Sample<T, T, T> sample{a, b, mapped<T>(oracle, a, b)};
  expectForm(f, sample);
  expectForm(inPlace, sample);

  // One array is both source and destination here, so an element must be read for both operands
  // before it is overwritten.
  const Guarded<T> both(a);
  EXPECT_EQ(inPlace(both, both, kSourceLen), qelStatusOk);
  EXPECT_TRUE(sameValues(both.values(), mapped<T>(oracle, a, a)));
  // Complex sums and differences look at the length first, so a null pointer with length 0 is a
  // bad length there. Comparing function pointers keeps the complex product on the ordinary path,
  // along with the real types.
  if (HasParts<T> && oracle != product<T>) return expectLengthFirst(f, inPlace);
  expectRefusals(f);
  expectRefusals(inPlace);
}

// `more` are constants that take no shortcut either.
template <class T, class Len, class InPlaceLen>
void expectConstant(Oracle<T> oracle, OnConstant<T, T, Len> f,
                    OnConstantInPlace<T, T, InPlaceLen> inPlace, std::vector<T> more = {}) {
  const auto a = awkwardFloats<T>(1);
  // The last element lies past the 64 special parts at the front, so it is an ordinary value
  // between -4 and 4.
  std::vector<T> constants = {a.back()};
  constants.insert(constants.end(), more.begin(), more.end());
  // With complex types, 0 and 1 go through the full arithmetic: (infinity, 1) times (0, 0) has NaN
  // parts, where a clearing shortcut would store 0.
  if constexpr (HasParts<T>) constants.insert(constants.end(), {{0, 0}, {1, 0}});  // no shortcuts
  for (const T val : constants) {
    // The sample carries the constant once, but the oracle needs a partner for each element and so
    // gets an array filled with it.
    const Sample<T, T, T> sample{a, {val}, mapped<T>(oracle, a, std::vector(a.size(), val))};
    expectForm(f, sample);
    expectForm(inPlace, sample);
  }
  expectRefusals(f);
  expectRefusals(inPlace);
}

TEST(Float, Adds) {
  expectArrays<Qel32f>(sum, qelsAdd_32f, qelsAdd_32f_I);
  expectArrays<Qel64f>(sum, qelsAdd_64f, qelsAdd_64f_I);
  expectArrays<Qel32fc>(sum, qelsAdd_32fc, qelsAdd_32fc_I);
  expectArrays<Qel64fc>(sum, qelsAdd_64fc, qelsAdd_64fc_I);
  expectConstant<Qel32f>(sum, qelsAddC_32f, qelsAddC_32f_I);
  expectConstant<Qel64f>(sum, qelsAddC_64f, qelsAddC_64f_I);
  expectConstant<Qel32fc>(sum, qelsAddC_32fc, qelsAddC_32fc_I);
  expectConstant<Qel64fc>(sum, qelsAddC_64fc, qelsAddC_64fc_I);
}

TEST(Float, Subtracts) {
  expectArrays<Qel32f>(secondMinusFirst, qelsSub_32f, qelsSub_32f_I);
  expectArrays<Qel64f>(secondMinusFirst, qelsSub_64f, qelsSub_64f_I);
  expectArrays<Qel32fc>(secondMinusFirst, qelsSub_32fc, qelsSub_32fc_I);
  expectArrays<Qel64fc>(secondMinusFirst, qelsSub_64fc, qelsSub_64fc_I);
  // With a constant the operands keep their written order, element minus constant, unlike the
  // array forms above.
  expectConstant<Qel32f>(difference, qelsSubC_32f, qelsSubC_32f_I);
  expectConstant<Qel64f>(difference, qelsSubC_64f, qelsSubC_64f_I);
  expectConstant<Qel32fc>(difference, qelsSubC_32fc, qelsSubC_32fc_I);
  expectConstant<Qel64fc>(difference, qelsSubC_64fc, qelsSubC_64fc_I);
  // Taking from 0 is a subtraction like any other: it turns -0 into +0.
  expectConstant<Qel32f>(secondMinusFirst, qelsSubCRev_32f, qelsSubCRev_32f_I, {0, -0.0F});
  // A mere sign flip would give -0 for an element of +0, where 0 - 0 is +0. The constant -0 tells
  // the zeros apart: it gives -0 for +0 and +0 for -0.
  expectConstant<Qel64f>(secondMinusFirst, qelsSubCRev_64f, qelsSubCRev_64f_I, {0, -0.0});
  expectConstant<Qel32fc>(secondMinusFirst, qelsSubCRev_32fc, qelsSubCRev_32fc_I);
  expectConstant<Qel64fc>(secondMinusFirst, qelsSubCRev_64fc, qelsSubCRev_64fc_I);
}

TEST(Float, Multiplies) {
  expectArrays<Qel32f>(product, qelsMul_32f, qelsMul_32f_I);
  expectArrays<Qel64f>(product, qelsMul_64f, qelsMul_64f_I);
  expectArrays<Qel32fc>(product, qelsMul_32fc, qelsMul_32fc_I);
  expectArrays<Qel64fc>(product, qelsMul_64fc, qelsMul_64fc_I);
  expectConstant<Qel32f>(product, qelsMulC_32f, qelsMulC_32f_I);
  expectConstant<Qel64f>(product, qelsMulC_64f, qelsMulC_64f_I);
  expectConstant<Qel32fc>(product, qelsMulC_32fc, qelsMulC_32fc_I);
  expectConstant<Qel64fc>(product, qelsMulC_64fc, qelsMulC_64fc_I);
  // The two forms have separate length types, so an _L form can be paired with an in-place form
  // that takes an int.
  expectConstant<Qel32f>(product, qelsMulC_32f_L, qelsMulC_32f_I);
  expectConstant<Qel64f>(product, qelsMulC_64f_L, qelsMulC_64f_I_L);
  expectConstant<Qel32fc>(product, qelsMulC_32fc_L, qelsMulC_32fc_I_L);
  expectConstant<Qel64fc>(product, qelsMulC_64fc_L, qelsMulC_64fc_I_L);
}

// Rounding up or down, -(a * b) and a * -b differ, and a sum with a negated product differs from
// the difference, so no negation may be folded: the values are fenced.
// A complex constant v multiplies as a sum with its imaginary part negated first:
// (x.re v.re + x.im (-v.im), x.im v.re + x.re v.im).
template <class T>
T constantProduct(T x, T v) {
  // Without the fence the compiler could turn the sum with a negated factor into a difference,
  // which gives another result when rounding up or down.
  return {x.re * v.re + x.im * fenced(-v.im), x.im * v.re + x.re * v.im};
}

// A division by a constant multiplies by conj(v) / |v|^2, formed once.
template <class T>
T byReciprocal(T x, T v) {
  // Dividing each element directly would round differently, so the oracle also takes one
  // reciprocal and multiplies by it.
  const auto factor = 1 / (v.re * v.re + v.im * v.im);
  // The inner fence keeps factor * v.im rounded before its sign changes. For v = (3, 4) the factor
  // is 1/25 and the constant about (0.12, -0.16), so x = (3, 4) comes to about (1, 0).
  return constantProduct(x, T{v.re * factor, fenced(-fenced(factor * v.im))});
}

template <class T, class... Forms>
void expectInEveryRounding(T (*oracle)(T, T), const std::vector<T>& x, T val, Forms... forms) {
  for (const unsigned rounding : kEveryRounding) {
    underModes(rounding, [&] {
      // The expectation is computed inside the lambda so that the oracle rounds in the same mode
      // as the forms under test.
      const Sample<T, T, T> sample{x, {val}, mapped<T>(oracle, x, std::vector(x.size(), val))};
      (expectForm(forms, sample), ...);
      return 0;
    });
  }
}

template <class T>
void expectComplexConstantsRoundedAsSums(OnConstant<T, T, int> mulC,
                                         OnConstantInPlace<T, T, int> mulC_I,
                                         OnConstant<T, T, QelSizeL> mulC_L,
                                         OnConstantInPlace<T, T, QelSizeL> mulC_I_L,
                                         OnConstant<T, T, int> divC,
                                         OnConstantInPlace<T, T, int> divC_I) {
  constexpr auto kUlp = std::numeric_limits<decltype(T::re)>::epsilon();
  auto x = awkwardFloats<T>(1);
  // With the constant (1 + ulp, 1 + ulp) this element makes the sum and the difference part when
  // rounding down. It replaces ordinary noise, as the special values end well before it.
  x[100] = {3, 1 + kUlp};
  for (const T val : {T{1 + kUlp, 1 + kUlp}, x.back()}) {
    expectInEveryRounding<T>(constantProduct<T>, x, val, mulC, mulC_I, mulC_L, mulC_I_L);
    expectInEveryRounding<T>(byReciprocal<T>, x, val, divC, divC_I);
  }
}

TEST(Float, MultipliesByAComplexConstantInTheCallersRounding) {
  // The sum rounded down is 2 - 2^-23; the difference would be 2.
  const auto call = [] {
    return run(qelsMulC_32fc, {{3, 1 + 0x1p-23F}}, {{1 + 0x1p-23F, 1 + 0x1p-23F}});
  };
  // With u = 2^-23, 3 * (1 + u) rounds down to 3 + 2u, and -(1 + u)^2 rounds down to -(1 + 3u), so
  // the real part is 2 - u. The imaginary part is (1 + 2u) + (3 + 2u), or 4 + 4u.
  EXPECT_TRUE(gives(underModes(kRoundDown, call), {{0x1.fffffep+0F, 0x1.000002p+2F}}));
  expectComplexConstantsRoundedAsSums(qelsMulC_32fc, qelsMulC_32fc_I, qelsMulC_32fc_L,
                                      qelsMulC_32fc_I_L, qelsDivC_32fc, qelsDivC_32fc_I);
  expectComplexConstantsRoundedAsSums(qelsMulC_64fc, qelsMulC_64fc_I, qelsMulC_64fc_L,
                                      qelsMulC_64fc_I_L, qelsDivC_64fc, qelsDivC_64fc_I);
}

TEST(Float, MultipliesRealByComplex) {
  const auto x = awkwardFloats<Qel32f>(1);
  const auto z = awkwardFloats<Qel32fc>(2);
  // Widening the real factor to (a, 0) would not do: 2 times (1, infinity) is (2, infinity) here,
  // but a full complex product would put 0 * infinity, a NaN, into the real part.
  const auto oracle = [](Qel32f a, Qel32fc b) { return Qel32fc{a * b.re, a * b.im}; };
  const Sample<Qel32f, Qel32fc, Qel32fc> sample{x, z, mapped<Qel32fc>(oracle, x, z)};
  expectForm(qelsMul_32f32fc, sample);
  expectForm(qelsMul_32f32fc_I, sample);
  expectRefusals(qelsMul_32f32fc);
  expectRefusals(qelsMul_32f32fc_I);
}

// With this constant every element keeps its bits, or else becomes +0.
template <class T>
void expectShortcut(OnConstant<T, T, int> f, OnConstantInPlace<T, T, int> inPlace, T val,
                    bool keeps) {
  auto data = awkwardFloats<T>(1);
  // Arithmetic would quiet a signaling NaN and so change its bits. Only a plain copy keeps it, and
  // only a plain clear turns it into +0.
  data.back() = std::numeric_limits<T>::signaling_NaN();
  const auto expected = keeps ? data : std::vector<T>(kSourceLen);
  const Guarded<T> src(data, 1);
  const Guarded<T> dst(kSourceLen, 3);
  EXPECT_EQ(f(src, val, dst, kSourceLen), qelStatusOk);
  EXPECT_TRUE(sameBits(dst.values(), expected));
  // The in-place call comes last because it overwrites the source that the first call reads.
  EXPECT_EQ(inPlace(val, src, kSourceLen), qelStatusOk);
  EXPECT_TRUE(sameBits(src.values(), expected));
}

TEST(Float, TrivialRealConstantsCopyOrClear) {
  // Adding +0 by IEEE rules would turn -0 into +0, so this case passes only if the elements are
  // copied.
  expectShortcut(qelsAddC_32f, qelsAddC_32f_I, 0.0F, true);
  expectShortcut(qelsAddC_64f, qelsAddC_64f_I, -0.0, true);
  expectShortcut(qelsSubC_32f, qelsSubC_32f_I, -0.0F, true);
  expectShortcut(qelsDivC_64f, qelsDivC_64f_I, 1.0, true);
  // Division would leave signed zeros, and NaN for infinite elements, but the whole result must be
  // +0.
  expectShortcut(qelsDivC_32f, qelsDivC_32f_I, -INFINITY, false);
  expectShortcut(qelsMulC_32f, qelsMulC_32f_I, 1.0F, true);
  expectShortcut(qelsMulC_64f, qelsMulC_64f_I, -0.0, false);
}

TEST(Float, ScaledProductsRoundToNearestAndSaturate) {
  auto x = awkwardFloats<Qel32f>(1);
  // The product is rounded to single precision before it is rounded to an integer, so 1/6 times 3
  // is exactly 0.5 and goes to 0, while 3/6 times 3 is 1.5 and goes to 2.
  for (int n = 0; n < 32; ++n) x[100 + n] = static_cast<Qel32f>(n - 16) / 6;  // ties, times 3
  // This element and the next give small results at the extreme scales: 2^-125 times 3 * 2^127 is
  // 12, and 2^127 times 3 * 2^-126 is 6.
  x[140] = 0x1p-125F;
  x[141] = 0x1p127F;
  // From -127 down, the scaled constant is beyond single precision.
  for (const int scaleFactor : {INT32_MIN, -127, -126, -13, 0, 1, 126, INT32_MAX}) {
    // Clamping comes before the negation, which would overflow for INT32_MIN.
    const double factor = std::ldexp(3, -std::clamp(scaleFactor, -127, 126));
    const auto oracle = [factor](Qel32f a) {
      const double p =
          std::isinf(static_cast<Qel32f>(factor)) ? a * factor : a * static_cast<Qel32f>(factor);
      // NaN is sorted out first, since it has no integer value to convert to. Clamping before the
      // cast keeps the result within 16 bits.
      return static_cast<Qel16s>(p != p ? 32767 : std::nearbyint(std::clamp(p, -32768.0, 32767.0)));
    };
    const Sample<Qel32f, Qel32f, Qel16s> sample{x, {3}, mapped<Qel16s>(oracle, x)};
    expectForm(qelsMulC_32f16s_Sfs, sample, scaleFactor);
    const auto call = [&] { return run(qelsMulC_32f16s_Sfs, x, {3}, scaleFactor); };
    // The expected values were rounded to nearest outside this call, so the caller's upward
    // rounding must not show.
    EXPECT_TRUE(gives(underModes(kRoundUp, call), sample.expected)) << scaleFactor;
  }
  const auto bySubnormal = [] {
    return run(qelsMulC_32f16s_Sfs, std::vector{0x1p127F, -INFINITY}, {0x1p-127F}, 0);
  };
  // The constant 2^-127 is subnormal but must still count: 2^127 times it is 1. Taken as 0, it
  // would give 0 and, through a NaN, 32767.
  EXPECT_TRUE(gives(underModes(kFlushToZero, bySubnormal), {1, -32768}));
  expectRefusals(qelsMulC_32f16s_Sfs);
}

TEST(Float, UnclampedProductsFollowTheCallersMode) {
  const std::vector<Qel32f> x{1.25F, -1.25F, 0x1p15F, -0x1p15F, 0x1p30F, INFINITY, NAN, 1.75F, 50};
  const auto call = [&] { return run(qelsMulC_Low_32f16s, x, {2}); };
  // 2.5 goes to the even 2. 2^15 doubled is 65536 and clamps to 32767, but 2^30 doubled is 2^31,
  // past a signed 32-bit integer, and gives -32768 like infinity and NaN.
  EXPECT_TRUE(gives(call(), {2, -2, 32767, -32768, -32768, -32768, -32768, 4, 100}));
  EXPECT_TRUE(
      gives(underModes(kRoundDown, call), {2, -3, 32767, -32768, -32768, -32768, -32768, 3, 100}));
  expectRefusals(qelsMulC_Low_32f16s);
}

template <class T>
T accumulatedFirst(T x, T y, T z) {
  if constexpr (HasParts<T>) {
    // The accumulator goes in between the two products of each part, so it can be lost against the
    // first one before the second cancels that.
    return {x.re * y.re + z.re - x.im * y.im, x.im * y.re + z.im + x.re * y.im};
  } else {
    return x * y + z;
  }
}

template <class T>
void expectAddProduct(OnArrays<T, T, T> f) {
  const auto x = awkwardFloats<T>(1);
  const auto y = awkwardFloats<T>(2);
  const auto z = noise<T>(kSourceLen, 3);
  expectInPlace(f, mapped<T>(accumulatedFirst<T>, x, y, z), z, x, y);
  expectRefusals(f);
}

template <class T>
void expectAddProductC(OnConstant<T, T, int> f) {
  const auto x = awkwardFloats<T>(1);
  const auto z = noise<T>(kSourceLen, 3);
  // A constant of 0 takes no shortcut either: an infinite element still makes the sum NaN.
  for (const T val : {T{0}, x.back()}) {
    // Binding the constant in a lambda leaves the pointers and length that expectInPlace passes.
    expectInPlace([=](T* src, T* srcDst, int len) { return f(src, val, srcDst, len); },
                  mapped<T>(accumulatedFirst<T>, x, std::vector(x.size(), val), z), z, x);
  }
  expectRefusals(f);
}

TEST(Float, AccumulatesRoundedProducts) {
  expectAddProduct(qelsAddProduct_32f);
  expectAddProduct(qelsAddProduct_64f);
  expectAddProduct(qelsAddProduct_64fc);
  expectAddProductC(qelsAddProductC_32f);
  expectAddProductC(qelsAddProductC_64f);
}

TEST(Float, AddProduct32fcFinishesTheProductFirstInUnalignedBlocks) {
  // The two orders part here: the accumulator is absorbed by 2^24 only if it is added first.
  const Qel32fc x{0x1p12F, 0x1p12F};
  const Qel32fc z{1, 0};
  // Elements from blocksBegin up to blocksEnd finish the product first, and the others add the
  // accumulator first. An empty range means the latter throughout; the others span 4, 4, 68 and 68
  // elements.
  const struct {
    Shape shape;
    int blocksBegin, blocksEnd;
  } cases[] = {{{70, 0, 0}, 0, 0}, {{70, 8, 8}, 0, 0},  {{4, 0, 8}, 0, 0},  {{5, 8, 0}, 1, 5},
               {{7, 0, 8}, 0, 4},  {{71, 8, 0}, 1, 69}, {{71, 4, 4}, 0, 68}};
  for (const auto& [shape, begin, end] : cases) {
    const Guarded<Qel32fc> src(std::vector(shape.len, x), shape.srcOffset);
    const Guarded<Qel32fc> srcDst(std::vector(shape.len, z), shape.dstOffset);
    // Accumulator first, the real part is 2^24 + 1, which rounds to 2^24, minus 2^24, giving 0.
    // Product first, it is 0 + 1.
    std::vector expected(shape.len, accumulatedFirst(x, x, z));
    std::fill(expected.begin() + begin, expected.begin() + end, sum(product(x, x), z));
    EXPECT_EQ(qelsAddProduct_32fc(src, src, srcDst, shape.len), qelStatusOk);
    EXPECT_TRUE(sameBits(srcDst.values(), expected)) << shape;
  }
  expectRefusals(qelsAddProduct_32fc);
}

// Beyond 1 MiB the walks stream or prefetch.
template <class T>
void expectLongCall(Oracle<T> oracle, OnArrays<T, T, T> f, OnConstantInPlace<T, T, int> inPlace) {
  // For a 4-byte type this is 262181 elements, or 1048724 bytes, just over 1 MiB. The extra 37
  // leave an uneven tail.
  constexpr int kLen = (1 << 20) / sizeof(T) + 37;
  const auto a = noise<T>(kLen);
  // An array filled with a[0] lets the array form and the constant form share one expectation.
  const auto val = std::vector(kLen, a[0]);
  const auto expected = mapped<T>(oracle, a, val);
  const int offset = sizeof(T) % 16;
  const Guarded<T> src(a, offset);
  const Guarded<T> dst(kLen, offset);
  EXPECT_EQ(f(src, Guarded(val, offset), dst, kLen), qelStatusOk);
  EXPECT_TRUE(sameBits(dst.values(), expected));
  EXPECT_EQ(inPlace(a[0], src, kLen), qelStatusOk);
  EXPECT_TRUE(sameBits(src.values(), expected));
}

TEST(Float, LongCallsGiveTheSameResults) {
  expectLongCall<Qel32f>(sum, qelsAdd_32f, qelsAddC_32f_I);
  expectLongCall<Qel64f>(product, qelsMul_64f, qelsMulC_64f_I);
  expectLongCall<Qel32fc>(product, qelsMul_32fc, qelsMulC_32fc_I);
}

}  // namespace
}  // namespace qels::test
