// The SSE control word: its fields, and running a kernel under modes of our own choice.
#pragma once

#include <xmmintrin.h>

#include "support/element.hpp"

namespace qels {

namespace mxcsr {
inline constexpr Qel32u kInvalidFlag = 0x0001;
inline constexpr Qel32u kDenormalsAreZero = 0x0040;
inline constexpr Qel32u kAllMasks = 0x1F80;
inline constexpr Qel32u kRounding = 0x6000;
inline constexpr Qel32u kNearest = 0x0000;
inline constexpr Qel32u kTowardZero = 0x6000;
inline constexpr Qel32u kFlushToZero = 0x8000;
}  // namespace mxcsr

inline Qel32u ownsGetMxcsr() { return _mm_getcsr(); }

inline void ownsRestoreMxcsr(Qel32u word) { _mm_setcsr(word); }

// Both setters return the word as it was.
inline Qel32u ownsSetMxcsrBits(Qel32u bits, Qel32u mask) {
  const Qel32u word = ownsGetMxcsr();
  _mm_setcsr((word & ~mask) | (bits & mask));
  return word;
}

inline Qel32u ownsSetMxcsrRounding(Qel32u rounding) {
  const Qel32u word = ownsGetMxcsr();
  if ((word & mxcsr::kRounding) != rounding) _mm_setcsr((word & ~mxcsr::kRounding) | rounding);
  return word;
}

// Holds the fields in `mask` at `bits` while it lives. Writing the word is slow, so a caller who is
// in the wanted modes already pays for one read.
class ControlWordGuard {
 public:
  ControlWordGuard(Qel32u bits, Qel32u mask)
      : saved_(ownsGetMxcsr()), changed_((saved_ & mask) != bits) {
    if (changed_) [[unlikely]] {
      ownsSetMxcsrBits(bits, mask);
    }
  }
  ~ControlWordGuard() {
    if (changed_) [[unlikely]] {
      ownsRestoreMxcsr(saved_);
    }
  }
  ControlWordGuard(const ControlWordGuard&) = delete;
  ControlWordGuard& operator=(const ControlWordGuard&) = delete;

 private:
  Qel32u saved_;
  bool changed_;
};

// Compilers move arithmetic across a write of the control word, but not out of a call that has side
// effects.
template <class Body>
[[gnu::noinline]] auto runOutOfLine(Body body) {
  asm volatile("" ::: "memory");
  return body();
}

template <class Body>
auto withControlBits(Qel32u bits, Qel32u mask, Body body) {
  const ControlWordGuard guard(bits, mask);
  return runOutOfLine(body);
}

template <class Body>
auto withRounding(Qel32u rounding, Body body) {
  return withControlBits(rounding, mxcsr::kRounding, body);
}

// Runs a kernel that meets invalid operations or divides by zero in its normal course.
template <class Body>
auto withoutTraps(Body body) {
  return withControlBits(mxcsr::kAllMasks, mxcsr::kAllMasks, body);
}

// Runs a kernel whose comparisons or conversions may raise the invalid flag, and reloads the
// caller's word if they did, so that the flag is left as the caller had it.
template <class Body>
void keepingInvalidFlag(Body body) {
  const Qel32u callers = ownsGetMxcsr();
  runOutOfLine(body);
  if ((ownsGetMxcsr() ^ callers) & mxcsr::kInvalidFlag) ownsRestoreMxcsr(callers);
}

}  // namespace qels
