#include "conversion.hpp"

namespace qels::test {
namespace {

template <class From, class To, class Length>
void expectCast(QelStatusCode (*convert)(const From*, To*, Length), const std::vector<From>& src) {
  expectElementwise(with(convert), mapped<To>([](From x) { return static_cast<To>(x); }, src), src);
  expectNullThenLength(convert, 2);
}

TEST(ToFloat, IsTheCast) {
  expectCast(qelsConvert_8s32f, everyValue<Qel8s>());
  expectCast(qelsConvert_8u32f, everyValue<Qel8u>());
  expectCast(qelsConvert_16s32f, everyValue<Qel16s>());
  expectCast(qelsConvert_16u32f, everyValue<Qel16u>());
  expectCast(qelsConvert_32s32f, edgyIntegers<Qel32s>(kSourceLen));
  expectCast(qelsConvert_32s64f, edgyIntegers<Qel32s>(kSourceLen));
  const auto wide = edgyIntegers<Qel64s>(kSourceLen);
  expectCast(qelsConvert_64s64f, wide);
  EXPECT_TRUE(sameBits(convertedInPlace(with(qelsConvert_64s64f), wide),
                       mapped<Qel64f>([](Qel64s x) { return static_cast<Qel64f>(x); }, wide)));
  expectCast(qelsConvert_32f64f, randomBits<Qel32f>(175'001));  // long enough to stream
}

template <class From, class To>
void expectScaled(QelStatusCode (*convert)(const From*, To*, int, int), int lowest, int highest) {
  const auto src = edgyIntegers<From>(kSourceLen);
  for (const int scaleFactor : {0, 3, -5, lowest, lowest - 1, highest + 1, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(scaleFactor);
    const int exponent = -std::clamp(scaleFactor, lowest, highest);
    const auto oracle = [&](From x) { return std::ldexp(static_cast<To>(x), exponent); };
    expectElementwise(with(convert, scaleFactor), mapped<To>(oracle, src), src);
  }
  expectNullThenLength(convert, 2);
}

TEST(ToFloat, ScalesExactlyWithinItsLimits) {
  expectScaled(qelsConvert_16s32f_Sfs, -112, 126);
  expectScaled(qelsConvert_32s32f_Sfs, -96, 126);
  expectScaled(qelsConvert_16s64f_Sfs, -1008, 1022);
  expectScaled(qelsConvert_32s64f_Sfs, -992, 1022);

  const auto streamed = randomBits<Qel16s>(210'001);
  expectElementwise(with(qelsConvert_16s64f_Sfs, 1),
                    mapped<Qel64f>([](Qel16s x) { return x / 2.0; }, streamed), streamed);
}

TEST(ToFloat, DoublesNarrowToFiniteSingles) {
  constexpr Qel64f kLargest = std::numeric_limits<Qel32f>::max();
  const auto oracle = [&](Qel64f x) {
    return static_cast<Qel32f>(std::isnan(x) ? kLargest : std::clamp(x, -kLargest, kLargest));
  };
  for (const int exponent : {-150, 0, 120}) {
    const auto src = awkwardFloats<Qel64f>(exponent);
    expectElementwise(with(qelsConvert_64f32f), mapped<Qel32f>(oracle, src), src);
  }
  expectNullThenLength(qelsConvert_64f32f, 2);
}

TEST(ToFloat, RoundsInTheCallersMode) {
  EXPECT_EQ(converted(with(qelsConvert_32s32f), {(1 << 24) + 1}, kRoundUp)[0], 0x1p24F + 2);
  EXPECT_EQ(converted(with(qelsConvert_32s32f_Sfs, 1), {(1 << 24) + 1}, kRoundUp)[0], 0x1p23F + 1);
  EXPECT_EQ(converted(with(qelsConvert_64s64f), {(1LL << 53) + 1}, kRoundUp)[0], 0x1p53 + 2);
  EXPECT_EQ(converted(with(qelsConvert_64f32f), {1e300}, kRoundDown)[0], 0x1.FFFFFCp127F);
}

}  // namespace
}  // namespace qels::test
