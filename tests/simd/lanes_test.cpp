/*
 * Runs single lane operations through the array walks and compares each with a scalar rule, then
 * pins down when a walk streams, prefetches and pads, and what the MXCSR helpers change and
 * return. The lane tests go through expectLanes, which builds the expected array from the sources
 * the walk reads. The streaming and prefetch tests pass arrays that count calls through a pointer.
 * The control-word tests change state of the whole thread, so those that write the word directly
 * end with default rounding and masks.
 */
#include "arith/walks.hpp"
#include "simd/convert.hpp"
#include "simd/elementwise.hpp"
#include "simd/scaling.hpp"
#include "support/control_word.hpp"
#include "support/elementwise.hpp"
#include "support/scalar_scaling.hpp"

namespace qels::test {
namespace {

// A lane operation, run through the walk, agrees with a scalar rule.
template <class Dst, Walk walk = Walk{}, class Op, class Rule, class... Src>
void expectLanes(Op op, Rule rule, const std::vector<Src>&... sources) {
  expectElementwise([op](const Src*... src, Dst* dst,
                         int len) { return elementwise<walk>(op, dst, len, src...); },
                    mapped<Dst>(rule, sources...), sources...);
}

// Checks the three shifts for counts from 1 to one less than the width. A positive factor of
// scaled divides by that power of two, a negative one multiplies.
template <class T>
void expectShifts() {
  const auto x = edgyIntegers<T>(kSourceLen);
  for (int n = 1; n < static_cast<int>(8 * sizeof(T)); ++n) {
    SCOPED_TRACE(n);
    expectLanes<T>([n](Vec<T> v) { return roundedShift(v, n); },
                   [n](T v) { return scaled<T>(v, n); }, x);
    // Both sides take the value already halved, which frees its top bit: in 16 bits, 16383 plus
    // half of 2^15, 16384, is 32767 and still fits.
    expectLanes<T>([n](Vec<T> v) { return roundedShiftWithHeadroom(v >> 1, n); },
                   [n](T v) { return scaled<T>(v >> 1, n); }, x);
    // The left shift runs from 2 up to the full width of T, where a 1 in 16 bits would become
    // 65536 and has to saturate.
    expectLanes<T>([n](Vec<T> v) { return saturatedShift(v, n + 1); },
                   [n](T v) { return scaled<T>(v, -n - 1); }, x);
  }
}

TEST(Scaling, LanesFollowTheExactRule) {
  expectShifts<Qel16s>();
  expectShifts<Qel16u>();
  expectShifts<Qel32s>();
}

TEST(Lanes, ShiftAndCompare64BitIntegers) {
  const auto x = edgyIntegers<Qel64s>(kSourceLen, 1);
  const auto y = edgyIntegers<Qel64s>(kSourceLen, 2);
  for (const int n : {0, 1, 31, 32, 62, 63, 64, 100}) {
    SCOPED_TRACE(n);
    // C++ leaves a shift by 64 or more undefined, so the scalar side stops at 63. The lanes must
    // then hold just the sign, -5 >> 100 giving -1 and 5 >> 100 giving 0.
    expectLanes<Qel64s>([n](Vec<Qel64s> v) { return v >> n; },
                        [n](Qel64s v) { return v >> std::min(n, 63); }, x);
  }
  expectLanes<Qel64s>([](Vec<Qel64s> v, Vec<Qel64s> w) { return v == w; },
                      [](Qel64s v, Qel64s w) { return v == w ? Qel64s{-1} : 0; }, x, y);
}

TEST(Scaling, ScalarsFollowTheExactRule) {
  for (const Qel64s x : edgyIntegers<Qel64s>(300)) {
    for (const int sf : {INT32_MIN, -64, -63, -32, -31, -9, -1, 0, 1, 2, 31, 63, 64, INT32_MAX}) {
      for (const auto mode : {qelRoundTowardZero, qelRoundNearestEven, qelRoundHalfAway}) {
        ASSERT_EQ(scaleRounded<Qel64s>(Int128{x}, sf, mode), scaled<Qel64s>(x, sf, mode));
        ASSERT_EQ(scaleRounded<Qel64u>(Int128{x}, sf, mode), scaled<Qel64u>(x, sf, mode));
        ASSERT_EQ(scaleRounded<Qel32s>(x >> 3, sf, mode), scaled<Qel32s>(x >> 3, sf, mode));
      }
    }
  }
}

template <class To, class From>
void expectWidening() {
  expectLanes<To>([](auto v) { return convert<To>(v); }, [](From v) { return static_cast<To>(v); },
                  edgyIntegers<From>(kSourceLen));
}

template <class To>
void expectNarrowing() {
  expectLanes<To>([](auto v) { return narrow<To>(v); }, saturated<To>,
                  edgyIntegers<Qel32s>(kSourceLen));
}

TEST(Walk, ChangesWidthInBothDirections) {
  expectWidening<Qel64f, Qel8s>();
  expectWidening<Qel32f, Qel16u>();
  expectNarrowing<Qel8u>();
  expectNarrowing<Qel16u>();
  // Truncation comes first and saturation second: -129.7 becomes -129 and then -128, 130.9 becomes
  // 130 and then 127.
  expectLanes<Qel8s>([](auto v) { return narrow<Qel8s>(truncateToInt(v)); },
                     [](Qel64f v) { return saturated<Qel8s>(static_cast<int>(v)); },
                     noise<Qel64f>(kSourceLen, 1, -200, 200));
}

template <class T>
void expectComplexProduct() {
  const auto a = noise<T>(kSourceLen, 1);
  const auto b = noise<T>(kSourceLen, 2);
  const auto rule = [](T x, T y) {
    return T{x.re * y.re - x.im * y.im, x.re * y.im + x.im * y.re};
  };
  expectLanes<T, Walk{.streamFrom = 100}>([](auto x, auto y) { return x * y; }, rule, a, b);
  expectLanes<T, Walk{.minLanes = 2 * kLanes<T>}>(
      [](auto x, auto y) { return interleave(deinterleave(x) * deinterleave(y)); }, rule, a, b);
}

TEST(Walk, MultipliesComplexLanesInterleavedAndSplit) {
  expectComplexProduct<Qel32fc>();
  expectComplexProduct<Qel64fc>();
}

// An array that counts the vectors which pass the caches.
struct CountingStreams : Array<Qel32f> {
  Count* streamed;
  template <int N>
  void storeStreaming(Count i, Vec<Qel32f, N> x) const {
    *streamed += 1;
    // An ordinary store, so that the test can still check the values written.
    store(i, x);
  }
};

TEST(Walk, StreamsByWhatFollowsTheLeadIn) {
  constexpr Walk kWalk{.streamFrom = 100};
  alignas(16) Qel32f out[112];
  for (const Count offset : {0, 1, 3}) {
    const Count leadIn = (4 - offset) % 4;
    // With offset 1 the lead-in is 3 elements, so lengths 102 and 103 leave 99 and 100 behind it,
    // and only the second streams.
    for (const Count len : {kWalk.streamFrom + leadIn - 1, kWalk.streamFrom + leadIn}) {
      Count streamed = 0;
      transform<kWalk>([] { return splat(1.0F); }, CountingStreams{{out + offset}, &streamed}, len);
      EXPECT_EQ(streamed != 0, len - leadIn >= kWalk.streamFrom) << offset << " " << len;
      EXPECT_EQ(std::count(out + offset, out + offset + len, 1.0F), len);
      // Clears the ones of this round, which would otherwise satisfy the count of the next.
      std::fill(std::begin(out), std::end(out), 0.0F);
    }
  }
}

TEST(Walk, StreamsFromSourcesAlignedAsAsked) {
  constexpr Walk kWalk{.streamFrom = 100, .alignedSources = 1, .sourceAlignment = 8};
  alignas(16) const Qel32f in[112]{};
  alignas(16) Qel32f out[104];
  for (const Count offset : {0, 1, 2, 3}) {
    Count streamed = 0;
    transform<kWalk>([](auto x) { return x; }, CountingStreams{{out}, &streamed}, 104, in + offset);
    // The destination needs no lead-in, so the source stays 4 * offset bytes past a 16-byte
    // boundary, a multiple of 8 for offsets 0 and 2.
    EXPECT_EQ(streamed != 0, offset % 2 == 0) << offset;
  }
}

// A source that counts the lines asked for ahead of its loads.
template <class T>
struct CountingHints : Array<const T> {
  Count* hints;
  template <int BytesAhead, int Locality>
  void prefetch(Count i) const {
    *hints += 1;
    Array<const T>::template prefetch<BytesAhead, Locality>(i);
  }
};

// Whether a walk from `src` into `dst` asks for lines ahead.
template <Walk walk, class T>
bool hints(const T* src, T* dst, Count len) {
  Count given = 0;
  transform<walk>([](auto x) { return x; }, dst, len, CountingHints<T>{{src}, &given});
  return given != 0;
}

TEST(Walk, HintsByWhatFollowsTheLeadIn) {
  constexpr Walk kWalk{.prefetch = {.bytesAhead = kLineBytes, .from = 100}};
  alignas(16) Qel32f data[112]{};
  for (const Count offset : {0, 1, 3}) {
    const Count leadIn = (4 - offset) % 4;
    for (const Count len : {kWalk.prefetch.from + leadIn - 1, kWalk.prefetch.from + leadIn}) {
      Qel32f* const array = data + offset;
      EXPECT_EQ(hints<kWalk>(array, array, len), len - leadIn >= kWalk.prefetch.from)
          << offset << " " << len;
    }
  }
  // Some walks hint only where every array is aligned behind the lead-in.
  constexpr Walk kAligned{
      .prefetch = {.bytesAhead = kLineBytes, .from = 100, .alignedArrays = true}};
  alignas(16) Qel32f out[112];
  // One element aligns out + 3 and leaves 102, enough for the threshold; data + offset is aligned
  // at the same point only if offset is 3.
  for (const Count offset : {0, 1, 2, 3}) {
    EXPECT_EQ(hints<kAligned>(data + offset, out + 3, 103), offset == 3) << offset;
  }
}

// The longest lead-in for T, and no more, leaves `from` elements behind it.
template <Walk walk, class T>
void expectHintsFrom(Count from) {
  // The offset is in bytes. One element past a register boundary gives the longest lead-in: with
  // 16-byte registers, 3 for a float and 1 for a double, and 0 for an element that fills the
  // register.
  const int offset = sizeof(T) < kRegisterBytes ? sizeof(T) : 0;
  const Count leadIn = (kRegisterBytes - offset) % kRegisterBytes / static_cast<Count>(sizeof(T));
  const Guarded<T> array(from + leadIn, offset);
  EXPECT_FALSE(hints<walk>(array.data(), array.data(), from + leadIn - 1)) << from;
  EXPECT_TRUE(hints<walk>(array.data(), array.data(), from + leadIn)) << from;
}

// An update by a constant asks for its lines once its blocks behind the lead-in hold more than
// 1 MiB: blocks of 32 bytes, or single elements for the in-place double complex product.
TEST(Walk, UpdatesHintByTheBlocksBehindTheLeadIn) {
  // 262'144 floats are exactly 1 MiB, which is not yet more than it, so the first hint comes one
  // block of 8 floats later; a block of 16-byte elements is 2 of them.
  expectHintsFrom<updatingWalk<Qel32f>(kLineBytes), Qel32f>(262'144 + 8);
  expectHintsFrom<updatingWalk<Qel32f>(), Qel32f>(262'144 + 8);
  expectHintsFrom<updatingWalk<Qel64f>(), Qel64f>(131'072 + 4);
  expectHintsFrom<updatingWalk<Qel32fc>(), Qel32fc>(131'072 + 4);
  expectHintsFrom<updatingWalk<Qel64fc>(), Qel64fc>(65'536 + 2);
  expectHintsFrom<updatingWalk<Qel64fc>(kBlockBytes, kRegisterBytes), Qel64fc>(65'536 + 1);
}

TEST(Walk, PadsIdleLanesAsAsked) {
  const Guarded<Qel32s> x(std::vector<Qel32s>(7, 5), 1);
  bool sawZero = false;
  const auto note = [&](Vec<Qel32s> v) {
    // The array holds fives alone, so a zero can come only from an idle lane of a vector that the
    // 7 elements do not fill.
    sawZero |= any(v == Vec<Qel32s>{});
    return v;
  };
  transform(note, x.data(), 7, Padded{x.data(), 1});
  EXPECT_FALSE(sawZero);
  transform(note, x.data(), 7, x.data());
  EXPECT_TRUE(sawZero);
}

TEST(ControlWord, GuardSetsItsFieldAndGivesTheCallersBack) {
  // Volatile, so that the conversion happens at run time under the modes set and is not folded by
  // the compiler. 2.75 gives 3 to nearest or upward and 2 toward zero.
  volatile float x = 2.75F;
  const auto rounded = [&x] { return _mm_cvtss_si32(_mm_set_ss(x)); };
  for (const unsigned modes : {0U, kRoundUp | kDenormalsAreZero, kRoundTowardZero | kFlushToZero}) {
    EXPECT_EQ(underModes(modes, [&] { return withRounding(mxcsr::kNearest, rounded); }), 3);
    EXPECT_EQ(underModes(modes, [&] { return withRounding(mxcsr::kTowardZero, rounded); }), 2);
  }
}

TEST(ControlWord, RestoringThroughTheRoundingSetterKeepsFlags) {
  ownsRestoreMxcsr(0x7FA0);
  EXPECT_EQ(ownsSetMxcsrRounding(0x1F80), 0x7FA0U);
  // 0x7FA0 holds rounding toward zero, 0x6000, and the precision flag, 0x20. Only the first is
  // cleared, as the setter takes nothing but the rounding field from its argument.
  EXPECT_EQ(ownsGetMxcsr(), 0x1FA0U);
}

TEST(ControlWord, SettersTouchTheirFieldsAlone) {
  ownsRestoreMxcsr(0xFFC0);
  EXPECT_EQ(ownsSetMxcsrBits(0, mxcsr::kRounding | mxcsr::kFlushToZero), 0xFFC0U);
  EXPECT_EQ(ownsGetMxcsr(), 0x1FC0U);
  ownsRestoreMxcsr(0x7FC1);
  EXPECT_EQ(ownsSetMxcsrRounding(mxcsr::kTowardZero), 0x7FC1U);
  EXPECT_EQ(ownsGetMxcsr(), 0x7FC1U);
  ownsRestoreMxcsr(kDefaultModes);
}

TEST(ControlWord, ResetLoadsThePowerOnWordAndReturnsTheCallers) {
  ownsRestoreMxcsr(0xFFC1);
  EXPECT_EQ(ownsResetMxcsr(), 0xFFC1U);
  EXPECT_EQ(ownsGetMxcsr(), kDefaultModes);
}

TEST(ControlWord, RoundingReadsAsFieldAndAsIndex) {
  // The index is the field shifted down by 13 bits, in the order of Row::expected. The other bits
  // set in the words show that neither reading lets them in.
  const struct {
    unsigned word, field;
    int index;
  } kCases[] = {{kFlushToZero, mxcsr::kNearest, 0},
                {kRoundDown | kDenormalsAreZero, kRoundDown, 1},
                {kRoundUp, kRoundUp, 2},
                {kRoundTowardZero | 0x3F, mxcsr::kTowardZero, 3}};
  for (const auto& c : kCases) {
    ownsRestoreMxcsr(kDefaultModes | c.word);
    EXPECT_EQ(callersRounding(), c.field) << std::hex << c.word;
    EXPECT_EQ(callersRoundingIndex(), c.index) << std::hex << c.word;
  }
  ownsRestoreMxcsr(kDefaultModes);
}

TEST(ControlWord, ClearingTheInvalidFlagLeavesTheOthers) {
  volatile float nan = std::numeric_limits<float>::quiet_NaN();
  volatile int compared = 0;
  const auto compare = [&] {
    compared = _mm_comilt_ss(_mm_set_ss(nan), _mm_set_ss(1.0F));  // raises the invalid flag
    return 5;
  };
  // The invalid flag ends up clear even if it was set before the call, and the precision flag
  // survives.
  for (const unsigned flags : {0U, mxcsr::kInvalidFlag | mxcsr::kPrecisionFlag}) {
    ownsRestoreMxcsr(kDefaultModes | flags);
    EXPECT_EQ(clearingInvalidFlag(compare), 5);
    EXPECT_EQ(ownsGetMxcsr(), kDefaultModes | (flags & ~mxcsr::kInvalidFlag));
  }
  ownsRestoreMxcsr(kDefaultModes);
}

}  // namespace
}  // namespace qels::test
