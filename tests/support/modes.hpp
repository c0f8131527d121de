// Calling the library under a caller's floating-point modes.
#pragma once

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <limits>

namespace qels::test {

inline constexpr unsigned kDefaultModes = 0x1F80;
inline constexpr unsigned kRoundDown = 0x2000;
inline constexpr unsigned kRoundUp = 0x4000;
inline constexpr unsigned kRoundTowardZero = 0x6000;
inline constexpr unsigned kFlushToZero = 0x8000;
inline constexpr unsigned kDenormalsAreZero = 0x0040;

inline unsigned controlBits() { return _mm_getcsr() & 0xFFC0; }

// Makes one call with `word` in the SSE control word, and expects its control bits to survive.
template <class Call>
auto underControlWord(unsigned word, Call call) {
  const unsigned saved = _mm_getcsr();
  _mm_setcsr(word);
  const auto result = call();
  const unsigned after = controlBits();
  _mm_setcsr(saved);
  EXPECT_EQ(after, word & 0xFFC0) << "the call changed the caller's modes";
  return result;
}

// The same, with `modes` added to the default word.
template <class Call>
auto underModes(unsigned modes, Call call) {
  return underControlWord(kDefaultModes | modes, call);
}

inline constexpr unsigned kEveryRounding[] = {0, kRoundDown, kRoundUp, kRoundTowardZero};

// The sanitizers' build is compiled by clang, which folds some negations, sums and choices as if
// rounding to nearest with denormals kept, in the library and in a literal model alike. A test that
// holds the place of a sign in a directed mode, or a choice under denormals-are-zero, leaves those
// modes there to the builds that GCC compiles.
#ifdef QELS_SANITIZED
constexpr bool heldInThisBuild(unsigned modes) { return modes == 0; }
#else
constexpr bool heldInThisBuild(unsigned /*modes*/) { return true; }
#endif

// Flush-to-zero alone, denormals-are-zero alone, and both.
inline constexpr unsigned kDenormalModes[] = {0, kDenormalsAreZero, kFlushToZero,
                                              kDenormalsAreZero | kFlushToZero};

// x as a comparison sees it: where denormals are zeros, a subnormal is a zero of its sign. For a
// model of comparisons, run in the default modes.
template <class T>
T asCompared(T x, bool denormalsAreZero) {
  const bool subnormal = x != 0 && std::fabs(x) < std::numeric_limits<T>::min();
  return denormalsAreZero && subnormal ? std::copysign(T{0}, x) : x;
}

// x, which the compiler can neither see through nor move across a write of the control word.
template <class T>
T fenced(T x) {
  asm volatile("" : "+x"(x));
  return x;
}

// What `compute` gives with `rounding` in force.
template <class Compute>
auto inRounding(unsigned rounding, Compute compute) {
  const unsigned saved = _mm_getcsr();
  _mm_setcsr(kDefaultModes | rounding);
  const auto result = compute();
  _mm_setcsr(saved);
  return result;
}
inline constexpr unsigned kExceptionFlags = 0x3F;

// The whole word, flags included, after one call made with `word` in force.
template <class Call>
unsigned wordAfter(unsigned word, Call call) {
  const unsigned saved = _mm_getcsr();
  _mm_setcsr(word);
  call();
  const unsigned after = _mm_getcsr();
  _mm_setcsr(saved);
  return after;
}

// Whether a call that sets a rounding mode of its own leaves raised the exception flags that it
// raises, or gives back the caller's whole word, flags and all, wherever it had to change it.
enum class Afterwards { kFlagsKept, kCallersWord };

// A caller in each rounding mode, with no flag raised, finds its modes again after the call, and
// the flags that the call raises in `own`, the mode that it sets, raised or not as `afterwards`
// says.
template <class Call>
void expectFlagsAfter(Afterwards afterwards, unsigned own, Call call) {
  const unsigned raised = wordAfter(kDefaultModes | own, call) & kExceptionFlags;
  EXPECT_NE(raised, 0U) << "the call raises no flag";
  for (const unsigned rounding : kEveryRounding) {
    const unsigned word = kDefaultModes | rounding;
    const bool kept = afterwards == Afterwards::kFlagsKept || rounding == own;
    EXPECT_EQ(wordAfter(word, call), word | (kept ? raised : 0))
        << std::hex << "caller at 0x" << word;
  }
}

}  // namespace qels::test
