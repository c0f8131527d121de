// Calling the library under a caller's floating-point modes.
#pragma once

#include <gtest/gtest.h>
#include <xmmintrin.h>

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

}  // namespace qels::test
