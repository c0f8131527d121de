/*
 * Checks conversions to floating point: casts from integers, casts scaled by a power of two, and
 * doubles narrowed to singles that must stay finite. Narrowing is checked twice, by a plain oracle
 * and by a reference in SSE intrinsics that runs under the same control word as the library, so
 * that values, rounding and status flags all have to agree.
 */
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
  // One step past either limit, and the extremes, must act as the limit itself.
  for (const int scaleFactor : {0, 3, -5, lowest, lowest - 1, highest + 1, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(scaleFactor);
    // Clamping before the negation keeps INT32_MIN from overflowing: with limits -112 and 126 it
    // becomes -112, and the exponent 112.
    const int exponent = -std::clamp(scaleFactor, lowest, highest);
    const auto oracle = [&](From x) { return std::ldexp(static_cast<To>(x), exponent); };
    expectElementwise(with(convert, scaleFactor), mapped<To>(oracle, src), src);
  }
  expectNullThenLength(convert, 2);
}

TEST(ToFloat, ScalesExactlyWithinItsLimits) {
  // The limits keep results finite and normal: -32768 at factor -112 is -2^127, and 1 at factor
  // 126 is 2^-126, the smallest normal single. The other rows follow the same sum for 2^31 and for
  // doubles.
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
    // std::clamp hands a NaN back, since its comparisons all fail, so NaN is sent to the largest
    // single first.
    return static_cast<Qel32f>(std::isnan(x) ? kLargest : std::clamp(x, -kLargest, kLargest));
  };
  for (const int exponent : {-150, 0, 120}) {
    const auto src = awkwardFloats<Qel64f>(exponent);
    expectElementwise(with(qelsConvert_64f32f), mapped<Qel32f>(oracle, src), src);
  }
  expectNullThenLength(qelsConvert_64f32f, 2);
}

// Each double clamped to the bound and rounded to a single by the processor, in the word in force.
[[gnu::noinline]] Qel32f clampedThenRounded(Qel64f x) {
  const __m128d bound = _mm_set_sd(fenced(3.402823466e38));
  const __m128d least = _mm_set_sd(fenced(-3.402823466e38));
  // _mm_min_sd returns its second operand when either is NaN, so with the bound second a NaN
  // becomes the bound. Swapped, it would get past the minimum and come out of the maximum as the
  // negative bound.
  const __m128d clamped = _mm_max_sd(_mm_min_sd(_mm_set_sd(fenced(x)), bound), least);
  return fenced(_mm_cvtss_f32(_mm_cvtsd_ss(_mm_setzero_ps(), fenced(clamped))));
}

// Arrays of numbers in range, exact as singles or not, each alone and with one number that the
// clamp changes or that lies near the bound, where a lead-in, a block or a tail meets it.
std::vector<std::vector<Qel64f>> narrowingCases() {
  constexpr Qel64f kLargest = std::numeric_limits<Qel32f>::max();
  // kBound is a little under kLargest, so the clamp changes even the largest single, and the
  // rounding mode decides whether it comes back.
  constexpr Qel64f kBound = 3.402823466e38, kInfinity = std::numeric_limits<Qel64f>::infinity();
  constexpr Qel64f kTiny = std::numeric_limits<Qel32f>::denorm_min();
  std::vector<Qel64f> exact(37), inexact = noise<Qel64f>(37, 3, -1e3, 1e3);
  // Quarters from -4.5 to 4.5 are exact as singles and so raise no precision flag.
  for (int i = 0; i < 37; ++i) exact[i] = (i - 18) * 0.25;
  std::vector<Qel64f> tiny = {
      0.0,          -0.0,     kTiny,   -kTiny,    kTiny / 2,       kTiny * 0.75,
      -kTiny * 1.5, 0x1p-127, 1e-40,   -1e-40,    0x1.FFFFFFp-127, 1e-50,
      -1e-50,       5e-324,   -5e-324, 0x1p-1022, 0x1p-126,        -0x1.000001p-126};
  // Nineteen exact numbers bring the 18 above to 37, the length of the other two arrays.
  tiny.insert(tiny.end(), exact.begin(), exact.begin() + 19);
  std::vector<std::vector<Qel64f>> cases = {exact, inexact, tiny};
  const Qel64f specials[] = {1e39,
                             -1e39,
                             1e300,
                             kLargest,
                             -kLargest,
                             kBound,
                             -kBound,
                             std::nextafter(kBound, 0.0),
                             std::nextafter(kLargest, kInfinity),
                             -std::nextafter(kLargest, kInfinity),
                             0x1.FFFFFFp127,
                             0x1p127,
                             3e9,
                             -3e9,
                             0x1p31,
                             -0x1p31,
                             kInfinity,
                             -kInfinity,
                             std::numeric_limits<Qel64f>::quiet_NaN(),
                             -std::numeric_limits<Qel64f>::quiet_NaN(),
                             std::numeric_limits<Qel64f>::signaling_NaN()};
  // 21 specials in 2 arrays at 3 places give 126 cases, 129 with the plain ones.
  for (const Qel64f special : specials) {
    for (const auto& base : {exact, inexact}) {
      for (const int at : {0, 13, 36}) {
        auto values = base;
        values[at] = special;
        cases.push_back(values);
      }
    }
  }
  return cases;
}

TEST(ToFloat, DoublesNarrowAsTheClampedMethodInEveryMode) {
  constexpr unsigned kInvalidFlag = 0x01, kPrecisionFlag = 0x20;
  const auto cases = narrowingCases();
  for (const unsigned rounding : kEveryRounding) {
    for (const unsigned denormals : kDenormalModes) {
      if (!heldInThisBuild(rounding | denormals)) continue;
      // Status flags are sticky, so starting with some set shows whether the function clears or
      // adds any that the reference does not.
      for (const unsigned flags :
           {0U, kPrecisionFlag, kInvalidFlag, kInvalidFlag | kPrecisionFlag, kExceptionFlags}) {
        const unsigned word = kDefaultModes | rounding | denormals | flags;
        for (const auto& src : cases) {
          const int len = static_cast<int>(src.size());
          std::vector<Qel32f> expected(src.size());
          // The reference runs under the same word, and gives both the values and the flags to
          // expect.
          const unsigned expectedWord = wordAfter(word, [&] {
            for (int i = 0; i < len; ++i) expected[i] = clampedThenRounded(src[i]);
          });
          for (const auto& [srcOffset, dstOffset] : {std::pair{0, 0}, {8, 4}, {4, 12}}) {
            const Guarded<Qel64f> from(src, srcOffset);
            const Guarded<Qel32f> to(src.size(), dstOffset);
            const unsigned after = wordAfter(word, [&] { qelsConvert_64f32f(from, to, len); });
            SCOPED_TRACE(testing::Message() << std::hex << "caller at 0x" << word << ", offsets "
                                            << srcOffset << " and " << dstOffset << ", values "
                                            << src[0] << ", " << src[13] << ", " << src[36]);
            EXPECT_EQ(after, expectedWord);
            EXPECT_TRUE(sameBits(to.values(), expected));
          }
        }
      }
    }
  }
}

// The clamped method raises nothing for these, so a caller who takes the invalid exception as a
// trap meets none.
TEST(ToFloat, DoublesNarrowWithoutTrapsTheClampDoesNotRaise) {
  constexpr unsigned kInvalidMask = 0x80, kPrecisionFlag = 0x20;
  const std::vector<Qel64f> src = {3e9, -3e9, 0.5, 0x1p40, -0x1p31, 1e20, 2, 3};
  std::vector<Qel32f> dst(src.size());
  // Clearing the mask bit makes an invalid operation trap; 3e9 would cause one if converted to a
  // 32-bit integer on the way. The precision flag is set beforehand, because narrowing 1e20 is
  // inexact and would otherwise change the word.
  const unsigned word = (kDefaultModes & ~kInvalidMask) | kPrecisionFlag;
  const unsigned after = wordAfter(word, [&] { qelsConvert_64f32f(src.data(), dst.data(), 8); });
  EXPECT_EQ(after, word);
  EXPECT_TRUE(sameBits(dst, mapped<Qel32f>([](Qel64f x) { return static_cast<Qel32f>(x); }, src)));
}

TEST(ToFloat, RoundsInTheCallersMode) {
  // 2^24 + 1 lies halfway between two singles: nearest-even would give 2^24, rounding up gives
  // 2^24 + 2.
  EXPECT_EQ(converted(with(qelsConvert_32s32f), {(1 << 24) + 1}, kRoundUp)[0], 0x1p24F + 2);
  EXPECT_EQ(converted(with(qelsConvert_32s32f_Sfs, 1), {(1 << 24) + 1}, kRoundUp)[0], 0x1p23F + 1);
  EXPECT_EQ(converted(with(qelsConvert_64s64f), {(1LL << 53) + 1}, kRoundUp)[0], 0x1p53 + 2);
  // The clamp brings 1e300 to 3.402823466e38, just under the largest single 0x1.FFFFFEp127, so
  // rounding down gives the one below it.
  EXPECT_EQ(converted(with(qelsConvert_64f32f), {1e300}, kRoundDown)[0], 0x1.FFFFFCp127F);
}

}  // namespace
}  // namespace qels::test
