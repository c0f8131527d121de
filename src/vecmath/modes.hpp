// The floating-point modes in which the vector routines run.
#pragma once

#include "qels/status.h"
#include "support/control_word.hpp"

namespace qels::vecmath {

// Masks the x87 exceptions while it lives, and leaves their flags clear.
class X87Guard {
 public:
  X87Guard() {
    asm volatile("fnstcw %0" : "=m"(saved_));
    if (unmasked()) {
      clearFlags();
      loadControlWord(saved_ | kAllMasks);
    }
  }
  ~X87Guard() {
    clearFlags();
    if (unmasked()) loadControlWord(saved_);
  }
  X87Guard(const X87Guard&) = delete;
  X87Guard& operator=(const X87Guard&) = delete;

 private:
  static constexpr Qel16u kAllMasks = 0x3F;

  static void clearFlags() { asm volatile("fnclex"); }
  static void loadControlWord(Qel16u word) { asm volatile("fldcw %0" : : "m"(word)); }
  bool unmasked() const { return (saved_ & kAllMasks) != kAllMasks; }

  Qel16u saved_ = 0;
};

// Holds the SSE unit in its power-on modes. A caller in other modes gets its whole word back; one
// in these modes finds every flag clear but that of an inexact result, its own pending ones too.
class SseGuard {
 public:
  SseGuard() : saved_(ownsGetMxcsr()) {
    if (changed()) ownsSetMxcsrBits(mxcsr::kAllMasks, kModes);
  }
  ~SseGuard() {
    if (changed()) {
      ownsRestoreMxcsr(saved_);
    } else if ((ownsGetMxcsr() & kErrorFlags) != 0) {
      ownsSetMxcsrBits(0, kErrorFlags);
    }
  }
  SseGuard(const SseGuard&) = delete;
  SseGuard& operator=(const SseGuard&) = delete;

 private:
  static constexpr Qel32u kModes =
      mxcsr::kDenormalsAreZero | mxcsr::kAllMasks | mxcsr::kRounding | mxcsr::kFlushToZero;
  static constexpr Qel32u kErrorFlags = 0x1F;

  bool changed() const { return (saved_ & kModes) != mxcsr::kAllMasks; }

  Qel32u saved_;
};

// The checks of every routine, the length first, and then its body in the right modes.
template <class Body>
QelStatusCode checkAndRun(int len, bool hasNullArray, Body body) {
  if (len < 1) return qelStatusBadLength;
  if (hasNullArray) return qelStatusNullPointer;
  const X87Guard x87;
  const SseGuard sse;
  return runOutOfLine(body);
}

}  // namespace qels::vecmath
