// Integer sums and differences, against exact arithmetic.
#include "arith/scaled.hpp"

namespace qels::test {
namespace {

// Works part by part, so a complex type gives the sums of its real and of its imaginary parts. The
// first operand becomes Exact before the addition: in plain int, two parts of 2^31 - 1 would
// overflow before scaled() could round and clamp their sum.
template <class T>
T sum(T a, T b, int scaleFactor) {
  return onParts([=]<class P>(P x, P y) { return scaled<P>(Exact{x} + y, scaleFactor); }, a, b);
}

template <class T>
T difference(T a, T b, int scaleFactor) {
  return onParts([=]<class P>(P x, P y) { return scaled<P>(Exact{x} - y, scaleFactor); }, a, b);
}

// Swaps the operands: 3 and 10 give 7, where `difference` gives -7, or 0 in an unsigned type.
template <class T>
T secondMinusFirst(T a, T b, int scaleFactor) {
  return difference(b, a, scaleFactor);
}

template <class T>
void expectArrays(ScaledOracle<T> oracle, OnArrays<T, T, T, int> f,
                  OnArraysInPlace<T, T, int> inPlace) {
  expectScaled(oracle, f, inPlace);
  // Types with parts leave here, so the two calls of expectRefusals below see only the others.
  if (HasParts<T>) return expectLengthFirst(f, inPlace);
  expectRefusals(f);
  expectRefusals(inPlace);
}

template <class T>
void expectConstant(ScaledOracle<T> oracle, OnConstant<T, T, int, int> f,
                    OnConstantInPlace<T, T, int, int> inPlace) {
  expectScaledConstant(constantsFor<T>(), oracle, f, inPlace);
}

TEST(Add, FollowsTheRuleAtEveryScaleFactor) {
  // The explicit type argument fixes the oracle's signature, which in turn picks the instance of
  // `sum`.
  expectArrays<Qel8u>(sum, qelsAdd_8u_Sfs, qelsAdd_8u_ISfs);
  expectArrays<Qel16u>(sum, qelsAdd_16u_Sfs, qelsAdd_16u_ISfs);
  expectArrays<Qel16s>(sum, qelsAdd_16s_Sfs, qelsAdd_16s_ISfs);
  expectArrays<Qel16sc>(sum, qelsAdd_16sc_Sfs, qelsAdd_16sc_ISfs);
  expectArrays<Qel32s>(sum, qelsAdd_32s_Sfs, qelsAdd_32s_ISfs);
  expectArrays<Qel32sc>(sum, qelsAdd_32sc_Sfs, qelsAdd_32sc_ISfs);
  // Only a form with a separate destination is tested for 64s, so expectArrays, which also wants
  // one in place, does not fit.
  expectScaled(sum<Qel64s>, qelsAdd_64s_Sfs);
  expectRefusals(qelsAdd_64s_Sfs);
  // The factors straddle the points where bytes change behaviour. At -8 even a sum of 1 becomes
  // 256 and clamps to 255, while at -7 it is 128. The largest sum, 510, still rounds to 1 at 9
  // (510/512) and vanishes at 10 (510/1024).
  expectAllBytePairs(sum, qelsAdd_8u_Sfs, {-8, -7, -1, 0, 1, 2, 9, 10});
}

TEST(AddC, FollowsTheRuleAtEveryScaleFactor) {
  expectConstant<Qel8u>(sum, qelsAddC_8u_Sfs, qelsAddC_8u_ISfs);
  expectConstant<Qel16u>(sum, qelsAddC_16u_Sfs, qelsAddC_16u_ISfs);
  expectConstant<Qel16s>(sum, qelsAddC_16s_Sfs, qelsAddC_16s_ISfs);
  expectConstant<Qel16sc>(sum, qelsAddC_16sc_Sfs, qelsAddC_16sc_ISfs);
  expectConstant<Qel32s>(sum, qelsAddC_32s_Sfs, qelsAddC_32s_ISfs);
  expectConstant<Qel32sc>(sum, qelsAddC_32sc_Sfs, qelsAddC_32sc_ISfs);
}

TEST(Sub, TakesTheFirstSourceFromTheSecond) {
  expectArrays<Qel8u>(secondMinusFirst, qelsSub_8u_Sfs, qelsSub_8u_ISfs);
  expectArrays<Qel16u>(secondMinusFirst, qelsSub_16u_Sfs, qelsSub_16u_ISfs);
  expectArrays<Qel16s>(secondMinusFirst, qelsSub_16s_Sfs, qelsSub_16s_ISfs);
  expectArrays<Qel16sc>(secondMinusFirst, qelsSub_16sc_Sfs, qelsSub_16sc_ISfs);
  expectArrays<Qel32s>(secondMinusFirst, qelsSub_32s_Sfs, qelsSub_32s_ISfs);
  expectArrays<Qel32sc>(secondMinusFirst, qelsSub_32sc_Sfs, qelsSub_32sc_ISfs);
  // The largest difference is 255, half the largest sum, so results vanish one factor earlier than
  // for Add: 255/256 rounds to 1 at 8, and 255/512 to 0 at 9.
  expectAllBytePairs(secondMinusFirst, qelsSub_8u_Sfs, {-8, -7, -1, 0, 1, 2, 8, 9});
}

TEST(SubC, FollowsTheRuleInEitherOrder) {
  expectConstant<Qel8u>(difference, qelsSubC_8u_Sfs, qelsSubC_8u_ISfs);
  expectConstant<Qel16u>(difference, qelsSubC_16u_Sfs, qelsSubC_16u_ISfs);
  expectConstant<Qel16s>(difference, qelsSubC_16s_Sfs, qelsSubC_16s_ISfs);
  expectConstant<Qel16sc>(difference, qelsSubC_16sc_Sfs, qelsSubC_16sc_ISfs);
  expectConstant<Qel32s>(difference, qelsSubC_32s_Sfs, qelsSubC_32s_ISfs);
  expectConstant<Qel32sc>(difference, qelsSubC_32sc_Sfs, qelsSubC_32sc_ISfs);
  // The Rev forms are held to the swapped oracle, so an export that subtracts the wrong way round
  // fails.
  expectConstant<Qel8u>(secondMinusFirst, qelsSubCRev_8u_Sfs, qelsSubCRev_8u_ISfs);
  expectConstant<Qel16u>(secondMinusFirst, qelsSubCRev_16u_Sfs, qelsSubCRev_16u_ISfs);
  expectConstant<Qel16s>(secondMinusFirst, qelsSubCRev_16s_Sfs, qelsSubCRev_16s_ISfs);
  expectConstant<Qel16sc>(secondMinusFirst, qelsSubCRev_16sc_Sfs, qelsSubCRev_16sc_ISfs);
  expectConstant<Qel32s>(secondMinusFirst, qelsSubCRev_32s_Sfs, qelsSubCRev_32s_ISfs);
  expectConstant<Qel32sc>(secondMinusFirst, qelsSubCRev_32sc_Sfs, qelsSubCRev_32sc_ISfs);
}

TEST(SubC, CountsThePartsOf32scWhereEveryResultVanishes) {
  // 2^30 complex elements have 2^31 parts, one more than an int can count. At factor 33 no
  // difference reaches one half, since (2^32 - 1) / 2^33 is below it, but the length must be
  // refused all the same. The array holds a single element, so a call that went ahead would run
  // far outside it.
  const Guarded<Qel32sc> array(1);
  EXPECT_EQ(qelsSubC_32sc_ISfs({}, array, 1 << 30, 33), qelStatusBadLength);
  EXPECT_EQ(qelsSubCRev_32sc_Sfs(array, {}, array, 1 << 30, 33), qelStatusBadLength);
  // With both a null source and a bad length, the null pointer is the one reported.
  EXPECT_EQ(qelsSubC_32sc_Sfs(nullptr, {}, array, 1 << 30, 33), qelStatusNullPointer);
  EXPECT_TRUE(array.untouched());
}

TEST(AddSub, UnscaledFormsSaturate) {
  // The same oracles serve the forms without a scale factor, where only the clamp is left: 65535 +
  // 1 in Qel16u must stay 65535.
  expectUnscaled(sum<Qel16u>, qelsAdd_16u);
  expectUnscaled(sum<Qel16s>, qelsAdd_16s);
  expectUnscaled(sum<Qel16s>, qelsAdd_16s_I);
  expectUnscaled(sum<Qel32u>, qelsAdd_32u);
  expectUnscaled(sum<Qel32u>, qelsAdd_32u_I);
  expectUnscaled(sum<Qel16s>, qelsAddC_16s_I, 1);
  expectUnscaled(secondMinusFirst<Qel16s>, qelsSub_16s);
  expectUnscaled(secondMinusFirst<Qel16s>, qelsSub_16s_I);
  expectUnscaled(difference<Qel16s>, qelsSubC_16s_I, 1);
}

TEST(AddSub, WideningFormsKeepTheCarry) {
  // The unary plus turns the lambda into a plain function pointer. No clamp is needed, as 255 +
  // 255 = 510 fits the wider result.
  expectUnscaled(
      +[](Qel8u a, Qel8u b, int) -> Qel16u { return a + b; }, qelsAdd_8u16u);
  expectUnscaled(
      +[](Qel16s a, Qel16s b, int) -> Qel32f { return a + b; }, qelsAdd_16s32f);
  expectUnscaled(
      +[](Qel16s a, Qel16s b, int) -> Qel32f { return b - a; }, qelsSub_16s32f);
  // Here the result is no wider than the second operand and can still overflow, so the oracle goes
  // through the saturating `sum`.
  expectUnscaled(
      +[](Qel16s a, Qel32s b, int) { return sum<Qel32s>(a, b, 0); }, qelsAdd_16s32s_I);
}

// The constants of every type, and those whose sums with the data cross 2^62, 2^63 and 2^64.
template <class T>
std::vector<T> wideConstants() {
  auto constants = constantsFor<T>();
  // Given as bit patterns to serve both types: 3 << 62 is -2^62 as Qel64s, and 1 << 63 is its
  // lowest value.
  for (const Qel64u bits : {Qel64u{1} << 62, (Qel64u{1} << 62) + 1, Qel64u{3} << 62,
                            Qel64u{1} << 63, (Qel64u{1} << 63) - 1}) {
    constants.push_back(static_cast<T>(bits));
  }
  return constants;
}

template <class T>
void expectRoundingModes(OnConstant<T, T, Qel32u, int, QelRounding> f) {
  const auto data = tieProne<T>(kSourceLen, 1);
  for (const int mode : {0, 1, 2, 3, -1}) {  // an unknown mode rounds halves away
    const auto rndMode = static_cast<QelRounding>(mode);
    for (const T val : wideConstants<T>()) {
      // The factors near 64 matter because a sum can need 65 bits. The lowest signed sum, -2^64,
      // is -1 at 64 and exactly -1/2 at 65, where the modes part: half to even gives 0, half away
      // gives -1. The two extreme factors catch code that shifts by the factor, or negates it,
      // without a bound.
      for (const int scaleFactor : {INT32_MIN, -65, -64, -63, -62, -32, -31, -1, 0, 1, 2, 31, 32,
                                    62, 63, 64, 65, 66, INT32_MAX}) {
        SCOPED_TRACE(testing::Message()
                     << val << " at scale factor " << scaleFactor << " in mode " << mode);
        // Spelled out because `sum` takes no rounding mode to pass on.
        const auto oracle = [=](T x) { return scaled<T>(Exact{x} + val, scaleFactor, rndMode); };
        expectForm(f, Sample<T, T, T>{data, {val}, mapped<T>(oracle, data)}, scaleFactor, rndMode);
      }
    }
  }
  expectRefusals(f);
}

// In place, and with the destination one element either side of the source, each element is read
// just before its result is stored, as in a loop over the elements in order.
template <class T>
void expectInOrder(OnConstant<T, T, Qel32u, int, QelRounding> f) {
  constexpr int kLen = 77;
  // One element more than is processed leaves room for the shift by one on either side.
  const auto data = tieProne<T>(kLen + 1, 2);
  for (const auto& [from, to] : {std::pair{0, 0}, {0, 1}, {1, 0}}) {
    for (const int scaleFactor : {0, 1, 2, -1, 63, 65}) {
      // A zero constant at scale factor 0 is a copy, and still goes in order.
      for (const T val : {T{3}, T{0}, std::numeric_limits<T>::max()}) {
        SCOPED_TRACE(testing::Message() << "from " << from << " to " << to << ", scale factor "
                                        << scaleFactor << ", constant " << val);
        // Starting from a copy of the data also checks the element outside the destination, the
        // last for `to` 0 and the first for `to` 1, which must stay as it was.
        auto expected = data;
        for (int n = 0; n < kLen; ++n) {
          // From 0 to 1 each result feeds the next: with constant 3 at factor 0, element 1 becomes
          // d0 + 3 and element 2 becomes d0 + 6. Code that loads several elements before it stores
          // would give d1 + 3 there.
          expected[to + n] =
              scaled<T>(Exact{expected[from + n]} + val, scaleFactor, qelRoundHalfAway);
        }
        const Guarded<T> array(data);
        ASSERT_EQ(f(array + from, val, array + to, kLen, scaleFactor, qelRoundHalfAway),
                  qelStatusOk);
        EXPECT_TRUE(sameValues(array.values(), expected));
      }
    }
  }
}

TEST(AddC, RoundsSumsOf64BitsAsAsked) {
  expectRoundingModes(qelsAddC_64s_Sfs);
  expectRoundingModes(qelsAddC_64u_Sfs);
}

TEST(AddC, GoesInOrderOverArraysThatOverlap) {
  // Refusals are not repeated here, as expectRoundingModes checks them for the same two exports.
  expectInOrder(qelsAddC_64s_Sfs);
  expectInOrder(qelsAddC_64u_Sfs);
}

}  // namespace
}  // namespace qels::test
