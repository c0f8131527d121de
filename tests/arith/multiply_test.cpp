// Integer products and accumulated products, against exact arithmetic.
#include "arith/scaled.hpp"

namespace qels::test {
namespace {

// Integer oracles work in the wide type Exact and scale by 2^-scaleFactor at the end, and the
// tests hold the exports to them over generated operands. Two local helpers add refusal checks or
// a set of constants to the shared scaled checks. Forms that compute in doubles get oracles that
// first cut their values to 53 bits, so that the double rounding is expected too. The remaining
// tests cover overlapping operands, long arrays, the rounding mode and floating-point flags, and
// constants given as doubles.
template <class A, class B = A, class Dst = B>
Dst product(A a, B b, int scaleFactor) {
  if constexpr (HasParts<Dst>) {
    using Part = decltype(Dst::re);
    // Both products are joined exactly before the one rounding. With 32-bit parts of -2^31 the
    // imaginary sum is 2^63, one more than a signed 64-bit integer holds, hence the wide type.
    return {scaled<Part>(Exact{a.re} * b.re - Exact{a.im} * b.im, scaleFactor),
            scaled<Part>(Exact{a.re} * b.im + Exact{a.im} * b.re, scaleFactor)};
  } else {
    return scaled<Dst>(Exact{a} * b, scaleFactor);
  }
}

// What is left of an integer in a double.
Exact to53Bits(Exact x) { return static_cast<Qel64s>(static_cast<double>(static_cast<Qel64s>(x))); }

// A 32-bit product can need more than the 53 bits of a double, so it is rounded once to fit and
// again by the scaling. The second rounding can then meet a tie that the exact product does not
// have.
Qel32s productInDoubles(Qel32s a, Qel32s b, int scaleFactor) {
  return scaled<Qel32s>(to53Bits(Exact{a} * b), scaleFactor);
}

template <class A, class B, class Dst, class... Export>
void expectArrays(ScaledOracle<A, B, Dst> oracle, Export... forms) {
  expectScaled(oracle, forms...);
  (expectRefusals(forms), ...);
}

template <class T, class... Export>
void expectConstant(Export... forms) {
  expectScaledConstant(constantsFor<T>(), product<T>, forms...);
}

TEST(Mul, FollowsTheRuleAtEveryScaleFactor) {
  expectArrays(product<Qel8u>, qelsMul_8u_Sfs, qelsMul_8u_ISfs);
  expectArrays(product<Qel16u>, qelsMul_16u_Sfs, qelsMul_16u_ISfs);
  expectArrays(product<Qel16s>, qelsMul_16s_Sfs, qelsMul_16s_ISfs);
  expectArrays(product<Qel16sc>, qelsMul_16sc_Sfs, qelsMul_16sc_ISfs);
  expectArrays(product<Qel32sc>, qelsMul_32sc_Sfs, qelsMul_32sc_ISfs);
  expectArrays(product<Qel16u, Qel16s>, qelsMul_16u16s_Sfs);
  expectArrays(product<Qel16s, Qel16s, Qel32s>, qelsMul_16s32s_Sfs);
  expectArrays(productInDoubles, qelsMul_32s_Sfs, qelsMul_32s_ISfs);
  // The largest product, 65025, still rounds to 1 at scale factor 16 but to 0 at 17, and at -8
  // every product but 0 saturates, so these factors span the whole range of outcomes.
  expectAllBytePairs(product, qelsMul_8u_Sfs, {-8, -7, -1, 0, 1, 2, 8, 16, 17});
}

TEST(Mul, TakesEitherSourceOf32scAsTheDestination) {
  const auto a = tieProne<Qel32sc>(kSourceLen, 1);
  const auto b = tieProne<Qel32sc>(kSourceLen, 2);
  for (const int scaleFactor : {INT32_MIN, -32, -31, 0, 33}) {
    SCOPED_TRACE(scaleFactor);
    const auto expected = expectedOf(product<Qel32sc>, a, b, scaleFactor);
    const Guarded<Qel32sc> first(a, 8);
    const Guarded<Qel32sc> second(b, 4);
    ASSERT_EQ(qelsMul_32sc_Sfs(first, second, first, kSourceLen, scaleFactor), qelStatusOk);
    // A fresh copy of a is needed because the call before has overwritten first with the products.
    ASSERT_EQ(qelsMul_32sc_Sfs(Guarded(a), second, second, kSourceLen, scaleFactor), qelStatusOk);
    EXPECT_TRUE(sameValues(first.values(), expected));
    EXPECT_TRUE(sameValues(second.values(), expected));
    // All three arguments are one array, so the result is the square of each element. Both parts
    // must be read before either is written, or the imaginary part would use the new real part.
    const Guarded<Qel32sc> both(a);
    ASSERT_EQ(qelsMul_32sc_Sfs(both, both, both, kSourceLen, scaleFactor), qelStatusOk);
    EXPECT_TRUE(sameValues(both.values(), expectedOf(product<Qel32sc>, a, a, scaleFactor)));
  }
}

TEST(Mul, UnscaledAndWideningForms) {
  expectUnscaled(product<Qel16s>, qelsMul_16s);
  expectUnscaled(product<Qel16s>, qelsMul_16s_I);
  expectUnscaled(product<Qel16s>, qelsMulC_16s_I, 1);
  expectUnscaled(product<Qel8u, Qel8u, Qel16u>, qelsMul_8u16u);
  // The unary plus turns the lambda into a plain function pointer. The product is formed as an
  // int, where even (-32768)^2 = 2^30 fits, and is then rounded once to single precision.
  expectUnscaled(
      +[](Qel16s a, Qel16s b, int) -> Qel32f { return a * b; }, qelsMul_16s32f);
}

TEST(Mul, LongWideningCallsGiveTheSameResults) {
  // The destination takes 1048800 bytes, a little over 1 MiB.
  constexpr int kLen = 262'200;
  const auto a = randomBits<Qel16s>(kLen);
  const Guarded<Qel16s> src(a, 8);
  const Guarded<Qel32s> dst(kLen);
  // The long call starts at element 4 and the short one below fills the first four, so the two
  // together must match one expectation for the whole array. Passing src twice gives squares.
  EXPECT_EQ(qelsMul_16s32s_Sfs(src + 4, src + 4, dst + 4, kLen - 4, 2), qelStatusOk);
  EXPECT_EQ(qelsMul_16s32s_Sfs(src, src, dst, 4, 2), qelStatusOk);
  EXPECT_TRUE(sameBits(dst.values(), expectedOf(product<Qel16s, Qel16s, Qel32s>, a, a, 2)));
}

TEST(Mul, Rounds32sTwiceAndToNearestInAnyMode) {
  const std::vector<Qel32s> a{INT32_MAX, 5 << 16, -7 << 16};
  const std::vector<Qel32s> b{INT32_MAX - 4, 1 << 16, 1 << 16};
  const auto call = [&] { return run(qelsMul_32s_Sfs, a, b, 33); };
  // The first product is 2^62 - 6 * 2^31 + 5. A double drops the 5, which leaves 2^29 - 1.5 after
  // scaling, a tie that goes to the even 2^29 - 2. The others are 2.5 and -3.5.
  EXPECT_TRUE(gives(underModes(kRoundUp, call), {(1 << 29) - 2, 2, -4}));
  // The constant form keeps the 5, so the value lies just above the tie and rounds to 2^29 - 1.
  EXPECT_TRUE(gives(run(qelsMulC_32s_Sfs, {a[0]}, b, 33), {(1 << 29) - 1}));
}

// Each of these rounds to nearest whatever the caller's mode, and leaves raised the flags it
// raises: here the inexact flag of 1.5, which rounds to 2.
TEST(Mul, ScaledProductsInDoublesKeepTheFlagsTheyRaise) {
  const std::vector<Qel32s> a{3, -5};
  const std::vector<Qel32s> b{1, 1};
  const Guarded<Qel32s> dst(2);
  const Guarded<Qel16s> narrow(2);
  const Guarded<Qel16sc> z(std::vector<Qel16sc>{{1, 2}, {3, 4}});
  const Guarded<Qel16sc> quotients(2);
  const std::function<void()> calls[] = {
      [&] { qelsMul_32s_Sfs(Guarded(a), Guarded(b), dst, 2, 1); },
      [&] { qelsMul_32s_ISfs(Guarded(a), Guarded(b), 2, 1); },
      [&] {
        // The accumulators are 0, so the sums are the same 1.5 and -2.5 as in the calls above.
        qelsAddProduct_32s_Sfs(Guarded(a), Guarded(b), Guarded(std::vector{0, 0}), 2, 1);
      },
      [&] {
        qelsMulC_32f16s_Sfs(Guarded(std::vector{1.25F, 2.5F}), 1.5F, narrow, 2, 0);
      },
      [&] {
        qelsDivC_16sc_Sfs(z, {3, 0}, quotients, 2, -17);
      },
  };
  for (const auto& call : calls) expectFlagsAfter(Afterwards::kFlagsKept, 0, call);
}

TEST(MulC, IsExactAtEveryScaleFactor) {
  expectConstant<Qel8u>(qelsMulC_8u_Sfs, qelsMulC_8u_ISfs);
  expectConstant<Qel16u>(qelsMulC_16u_Sfs, qelsMulC_16u_ISfs);
  expectConstant<Qel16s>(qelsMulC_16s_Sfs, qelsMulC_16s_ISfs);
  expectConstant<Qel16sc>(qelsMulC_16sc_Sfs, qelsMulC_16sc_ISfs);
  // Unlike the two-array 32s forms, these are held to the exact product, with a single rounding.
  expectConstant<Qel32s>(qelsMulC_32s_Sfs, qelsMulC_32s_ISfs, qelsMulC_32s_Sfs_L,
                         qelsMulC_32s_ISfs_L);
  expectConstant<Qel32sc>(qelsMulC_32sc_Sfs, qelsMulC_32sc_ISfs);
}

// The elements of the long arrays below repeat with this period.
constexpr std::size_t kPeriod = 1001;

template <class T>
T periodicValue(std::size_t n) {
  // The remainder becomes an int before 500 is taken off, as the unsigned difference would wrap.
  // Values run from -500 to 500, and the odd period shares no factor with a power of two, so a
  // block stored in the wrong place shows up.
  return static_cast<T>(static_cast<int>(n % kPeriod) - 500);
}

template <class T>
std::vector<T> onePeriod() {
  std::vector<T> values(kPeriod);
  for (std::size_t n = 0; n < kPeriod; ++n) values[n] = periodicValue<T>(n);
  return values;
}

// The elements of `array` that differ from the one period of `expected`, compared as bits.
template <class T>
std::size_t mismatches(const T* array, std::size_t len, const std::vector<T>& expected) {
  std::size_t wrong = 0;
  // The index into the period wraps by comparison, so no second array of the full length is needed
  // for the expectation.
  for (std::size_t n = 0, k = 0; n < len; ++n, k = k + 1 == kPeriod ? 0 : k + 1) {
    // Comparing bits tells -0 from +0. The cast needs elements of exactly four bytes.
    wrong += std::bit_cast<Qel32u>(array[n]) != std::bit_cast<Qel32u>(expected[k]);
  }
  return wrong;
}

// The 64-bit lengths, over more than 2^31 bytes an array. The two arrays take 4 GiB, so only
// ./dev large runs this.
TEST(MulC, DISABLED_TakesLengthsBeyond2To31Bytes) {
  // At four bytes an element this is 2^31 + 12 bytes, and the extra 3 elements leave a tail.
  constexpr std::size_t kLen = (std::size_t{1} << 29) + 3;
  const Guarded<Qel32f> src(kLen, 4);
  const Guarded<Qel32f> dst(kLen, 4);
  for (std::size_t n = 0; n < kLen; ++n) src.data()[n] = periodicValue<Qel32f>(n);
  // The constants take three ways: 1 keeps the elements, 0 clears them and -3 multiplies.
  for (const Qel32f val : {1.0F, 0.0F, -3.0F}) {
    // A factor of 0 stores +0, whatever the sign of the element.
    const auto expected =
        mapped<Qel32f>([=](Qel32f x) { return val == 0 ? 0 : x * val; }, onePeriod<Qel32f>());
    ASSERT_EQ(qelsMulC_32f_L(src, val, dst, kLen), qelStatusOk);
    EXPECT_EQ(mismatches(dst.data(), kLen, expected), 0) << val;
  }

  // The integer checks reuse the memory of the float arrays, whose contents are no longer needed.
  const auto integers = src.as<Qel32s>();
  const auto result = dst.as<Qel32s>();
  const auto periodOfIntegers = onePeriod<Qel32s>();
  for (std::size_t n = 0; n < kLen; ++n) integers[n] = periodicValue<Qel32s>(n);
  // The cases keep the elements, clear them, round halves (3 * 1 / 2 goes to 2), and scale so far
  // down that even 500 * 7 / 2^63 gives 0.
  const struct {
    Qel32s val;
    int scaleFactor;
  } cases[] = {{1, 0}, {0, -5}, {3, 1}, {7, 63}};
  for (const auto& c : cases) {
    const auto oracle = [&](Qel32s x) { return product(x, c.val, c.scaleFactor); };
    ASSERT_EQ(qelsMulC_32s_Sfs_L(integers, c.val, result, kLen, c.scaleFactor), qelStatusOk);
    EXPECT_EQ(mismatches(result, kLen, mapped<Qel32s>(oracle, periodOfIntegers)), 0)
        << c.val << " at " << c.scaleFactor;
  }
  // This call overwrites the source, so it must follow the cases that read it.
  ASSERT_EQ(qelsMulC_32s_ISfs_L(-1, integers, kLen, 0), qelStatusOk);
  EXPECT_EQ(mismatches(integers, kLen, mapped<Qel32s>(std::negate<>{}, periodOfIntegers)), 0);
}

// These products reach 2^126, which is beyond `scaled`.
Qel64s product64(Qel64s a, Qel64s b, int scaleFactor) {
  // Even 2^126 over 2^127 is only one half, a tie that goes to 0, so larger factors need no
  // division. Returning early also keeps the shift below within the wide type.
  if (scaleFactor > 126) return 0;
  if (scaleFactor <= 0) return scaled<Qel64s>(Exact{a} * b, scaleFactor);
  return saturated<Qel64s>(roundedQuotient(Exact{a} * b, Exact{1} << scaleFactor));
}

TEST(MulC, IsExactOn64Bits) {
  expectScaledConstant<Qel64s>({0, 1, -1, 31, INT64_MIN, INT64_MAX}, product64, qelsMulC_64s_ISfs);
}

TEST(MulC, SplitsADoubleExactly) {
  const auto data = tieProne<Qel64s>(kSourceLen, 1);
  // In each case val * 2^-scaleFactor acts like sameAs * 2^-atScaleFactor: 0.5 at 0 equals 1 at 1.
  // A subnormal with bits n is n * 2^-1074, so at -1030 it equals n at 44. Infinity acts as
  // 2^1024, and NaN as a negative factor large enough to saturate.
  const struct {
    double val;
    int scaleFactor;
    Qel64s sameAs;
    int atScaleFactor;
  } cases[] = {{0.5, 0, 1, 1},
               {-0.0, -5, 0, 0},
               {-0x1.fffffffffffffp52, 50, -(Qel64s{1} << 53) + 1, 50},
               {0x1p-1074, -1074, 1, 0},
               {std::bit_cast<double>(Qel64s{0x90000012CD94}), -1030, 0x90000012CD94, 44},
               {INFINITY, 1024, 1, 0},
               {NAN, 0, -1, -99},
               {1e300, INT32_MIN, 1, -99},
               {1e-300, INT32_MAX, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_TRUE(gives(run(qelsMulC_64f64s_ISfs, data, {c.val}, c.scaleFactor),
                      expectedOf(product64, data, {c.sameAs}, c.atScaleFactor)))
        << c.val;
  }
  expectRefusals(qelsMulC_64f64s_ISfs);
}

template <class T, class Total>
void expectAddProduct(OnArrays<T, T, Total, int> f) {
  const auto x = tieProne<T>(1500, 1);
  const auto y = tieProne<T>(1500, 2);
  auto z = tieProne<Total>(1500, 3);
  z[0] = std::numeric_limits<Total>::max();  // beside the largest product
  for (const int scaleFactor : scaleFactorsFor<Total>()) {
    SCOPED_TRACE(scaleFactor);
    const auto oracle = [scaleFactor](T a, T b, Total c) -> Total {
      // From 63 up the result is 0 by rule, not by rounding: for 32-bit values (2^62 + 2^31 - 1) /
      // 2^63 is just over one half and would round to 1.
      if (scaleFactor >= 63) return 0;
      // The product is cut to 53 bits before the accumulator joins it, and the sum is cut again.
      // For 16-bit sources the product is at most 2^30, so the first cut changes nothing.
      return scaled<Total>(to53Bits(to53Bits(Exact{a} * b) + c), scaleFactor);
    };
    const auto expected = mapped<Total>(oracle, x, y, z);
    const auto call = [=](const T* a, const T* b, Total* c, int len) {
      // The caller's mode is set to truncate, but the oracle rounds to nearest, so an export that
      // followed the caller would fail.
      return underModes(kRoundTowardZero, [=] { return f(a, b, c, len, scaleFactor); });
    };
    const Guarded<Total> srcDst(z);
    ASSERT_EQ(call(x.data(), y.data(), srcDst, 1500), qelStatusOk);
    ASSERT_TRUE(sameBits(srcDst.values(), expected));
    // Each scale factor gets the one long call above, but only the typical ones go on to
    // expectInPlace.
    if (isTypical(scaleFactor)) expectInPlace(call, expected, z, x, y);
  }
  expectRefusals(f);
}

TEST(AddProduct, RoundsOnceAtEveryScaleFactor) {
  expectAddProduct(qelsAddProduct_16s_Sfs);
  expectAddProduct(qelsAddProduct_16s32s_Sfs);
  expectAddProduct(qelsAddProduct_32s_Sfs);
}

}  // namespace
}  // namespace qels::test
