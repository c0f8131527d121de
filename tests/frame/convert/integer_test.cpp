/*
 * Holds the integer conversions against oracles that work out one element at a time, over sources
 * rich in limits and rounding ties. It covers saturation between widths, scaling by powers of two,
 * and packing to and from 24 bits. The helpers map the sources through an oracle, hand the result
 * and the function to shared checks, and try null pointers and bad lengths last.
 */
#include "conversion.hpp"

namespace qels::test {
namespace {

template <class From, class To>
void expectSaturation(QelStatusCode (*convert)(const From*, To*, int),
                      const std::vector<From>& src) {
  const auto expected = mapped<To>(saturated<To>, src);
  expectElementwise(with(convert), expected, src);
  // Converting in place needs results no wider than the sources, or a write would cover elements
  // still to be read. So 32s16s and 8s8u are tried on one array, and 8s16s is not.
  if constexpr (sizeof(To) <= sizeof(From)) {
    EXPECT_TRUE(sameBits(convertedInPlace(with(convert), src), expected));
  }
  expectNullThenLength(convert, 2);
}

TEST(Integers, WidenAndSaturate) {
  constexpr int kStreamed = 350'003;
  expectSaturation(qelsConvert_8s8u, everyValue<Qel8s>());
  expectSaturation(qelsConvert_8s16s, everyValue<Qel8s>());
  expectSaturation(qelsConvert_16s32s, edgyIntegers<Qel16s>(kStreamed));
  expectSaturation(qelsConvert_32s16s, edgyIntegers<Qel32s>(kStreamed));
}

// Edgy integers, and the ties of every shift with their neighbours.
template <class T>
std::vector<T> withTies() {
  auto values = edgyIntegers<T>(kSourceLen);
  for (std::size_t bit = 0; bit < 8 * sizeof(T); ++bit) {
    // A shift by s has its ties at odd multiples of 2^(s-1). With bit 2 and odd 3 this gives 11,
    // 12 and 13, which a shift by 3 turns into just under, exactly and just over 1.5. The
    // multiples 1 and 3 put the even neighbour below and above the tie.
    for (const Exact odd : {1, 3, -1, -3}) {
      for (const int offset : {-1, 0, 1}) {
        values.push_back(static_cast<T>(odd * (Exact{1} << bit) + offset));
      }
    }
  }
  return values;
}

// Every scale factor up to `reach` either way, and the extremes.
std::vector<int> scaleFactorsTo(int reach) {
  std::vector<int> factors(2 * reach + 1);
  std::iota(factors.begin(), factors.end(), -reach);
  factors.insert(factors.end(), {INT32_MIN, INT32_MAX});
  return factors;
}

template <class From, class To>
void expectScaled(const Conversion<From, To>& conversion, const std::vector<From>& src,
                  int scaleFactor, QelRounding mode) {
  SCOPED_TRACE(testing::Message() << "mode " << mode << ", scale factor " << scaleFactor);
  const auto expected = mapped<To>([&](From x) { return scaled<To>(x, scaleFactor, mode); }, src);
  ASSERT_TRUE(sameBits(convertedInPlace(conversion, src), expected));
  if (scaleFactor >= -1 && scaleFactor <= 1) expectElementwise(conversion, expected, src);
}

template <class From, class To, class Length>
void expectEveryMode(QelStatusCode (*convert)(const From*, To*, Length, QelRounding, int),
                     const std::vector<From>& src, const std::vector<int>& scaleFactors) {
  for (const int scaleFactor : scaleFactors) {
    for (const QelRounding mode : kModes) {
      // The function gets the factor as it is and the oracle gets at most 63, so larger factors
      // must act as 63. The difference shows: -2^63 scaled by 63 is -1, while 64 would make it
      // -0.5, which rounds to 0 in nearest-even mode.
      expectScaled(with(convert, mode, scaleFactor), src, std::min(scaleFactor, 63), mode);
    }
  }
  // A mode outside the known ones must round like qelRoundHalfAway: with factor 2, the source 2
  // becomes 0.5 and gives 1.
  expectScaled(with(convert, kUnknownMode, 2), src, 2, qelRoundHalfAway);
  expectNullThenLength(convert, 2);
}

TEST(Integers, ScaleInEveryMode) {
  expectEveryMode(qelsConvert_8u8s_Sfs, everyValue<Qel8u>(), scaleFactorsTo(10));
  expectEveryMode(qelsConvert_16s8s_Sfs, everyValue<Qel16s>(), {-6, 0, 1, 8, 15, 16});
  expectEveryMode(qelsConvert_16s8s_Sfs, withTies<Qel16s>(), scaleFactorsTo(19));
  expectEveryMode(qelsConvert_64s32s_Sfs, withTies<Qel64s>(), scaleFactorsTo(65));
}

TEST(Integers, ScaleTo16BitsByAtMost31) {
  for (const int scaleFactor : scaleFactorsTo(33)) {
    expectScaled(with(qelsConvert_32s16s_Sfs, scaleFactor), withTies<Qel32s>(),
                 std::min(scaleFactor, 31), qelRoundNearestEven);
  }
  expectNullThenLength(qelsConvert_32s16s_Sfs, 2);
}

// Three bytes, the least significant first.
struct Triple {
  // With bytes as its only member the struct takes 3 bytes and has no padding, so an array of them
  // has the layout of the packed stream.
  Qel8u bytes[3];

  int operator+() const { return bytes[0] | bytes[1] << 8 | bytes[2] << 16; }
  bool operator==(const Triple&) const = default;
};

template <bool isSigned>
Triple saturatedTriple(Qel64s x) {
  x = isSigned ? std::clamp<Qel64s>(x, -0x800000, 0x7FFFFF) : std::clamp<Qel64s>(x, 0, 0xFFFFFF);
  return {{static_cast<Qel8u>(x), static_cast<Qel8u>(x >> 8), static_cast<Qel8u>(x >> 16)}};
}

template <bool isSigned, class To>
void expectUnpacking(QelStatusCode (*convert)(const Qel8u*, To*, int)) {
  const auto src = mapped<Triple>(saturatedTriple<isSigned>, withTies<Qel32s>());
  // Values from 0x800000 up are negative when signed, so 0xFFFFFF becomes -1. Every result fits
  // the 24-bit significand of a float, so one oracle serves integer and float destinations.
  const auto oracle = [](Triple t) { return +t - (isSigned && +t >= 0x800000 ? 0x1000000 : 0); };
  expectElementwise([&](const Triple* p, To* dst,
                        int len) { return convert(reinterpret_cast<const Qel8u*>(p), dst, len); },
                    mapped<To>(oracle, src), src);
  expectNullThenLength(convert, 2);
}

TEST(Packed24, WidensExactly) {
  expectUnpacking<true>(qelsConvert_24s32s);
  expectUnpacking<true>(qelsConvert_24s32f);
  expectUnpacking<false>(qelsConvert_24u32u);
  expectUnpacking<false>(qelsConvert_24u32f);
}

template <class From>
Conversion<From, Triple> packing(QelStatusCode (*convert)(const From*, Qel8u*, int, int),
                                 int scaleFactor) {
  return [=](const From* src, Triple* dst, int len) {
    return convert(src, reinterpret_cast<Qel8u*>(dst), len, scaleFactor);
  };
}

template <class From>
void expectIntegerPacking(QelStatusCode (*convert)(const From*, Qel8u*, int, int)) {
  const auto src = withTies<From>();
  for (const int scaleFactor : scaleFactorsTo(33)) {
    SCOPED_TRACE(scaleFactor);
    const auto oracle = [&](From x) {
      // 31 is the largest factor that counts: 0xFFFFFFFF scaled by it rounds to 2, where 32 would
      // give 1.
      return saturatedTriple<std::is_signed_v<From>>(scaled<Qel64s>(x, std::min(scaleFactor, 31)));
    };
    expectElementwise(packing(convert, scaleFactor), mapped<Triple>(oracle, src), src);
  }
  expectNullThenLength(convert, 2);
}

template <bool isSigned>
void expectFloatPacking(QelStatusCode (*convert)(const Qel32f*, Qel8u*, int, int)) {
  for (const int scaleFactor : {0, 1, -2, 126, 127, -127, -128, INT32_MAX, INT32_MIN}) {
    SCOPED_TRACE(scaleFactor);
    const int held = std::clamp(scaleFactor, -127, 127);
    const auto src = awkwardFloats<Qel32f>(held);
    const auto oracle = [&](Qel32f x) {
      // A NaN goes in as the lowest integer, so it packs as -0x800000 when signed and as 0 when
      // unsigned.
      return saturatedTriple<isSigned>(
          std::isnan(x) ? INT64_MIN : scaledFloat<Qel64s>(x, held, qelRoundNearestEven));
    };
    const auto expected = mapped<Triple>(oracle, src);
    expectElementwise(packing(convert, scaleFactor), expected, src);
    // The caller's own rounding and flushing must not reach the packed values, hence the same
    // expectation.
    EXPECT_EQ(converted(packing(convert, scaleFactor), src, kRoundUp | kFlushToZero), expected);
  }
  expectNullThenLength(convert, 2);
}

TEST(Packed24, NarrowingGivesBackTheCallersWholeWord) {
  // Rounding 2.5 to an integer is inexact and would leave a status flag behind, unless the
  // caller's word is put back.
  const Guarded<Qel32f> x(std::vector<Qel32f>{2.5F});
  const Guarded<Qel8u> packed(3);
  expectFlagsAfter(Afterwards::kCallersWord, 0, [&] { qelsConvert_32f24s_Sfs(x, packed, 1, 0); });
  expectFlagsAfter(Afterwards::kCallersWord, 0, [&] { qelsConvert_32f24u_Sfs(x, packed, 1, 0); });
}

TEST(Packed24, NarrowsToNearestAndSaturates) {
  expectIntegerPacking(qelsConvert_32s24s_Sfs);
  expectIntegerPacking(qelsConvert_32u24u_Sfs);
  expectFloatPacking<true>(qelsConvert_32f24s_Sfs);
  expectFloatPacking<false>(qelsConvert_32f24u_Sfs);
}

}  // namespace
}  // namespace qels::test
