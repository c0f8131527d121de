// The SSE control word: its fields, and running a kernel under modes of our own choice.
#pragma once

#include <xmmintrin.h>

#include "support/element.hpp"

namespace qels {

namespace mxcsr {
inline constexpr Qel32u kInvalidFlag = 0x0001;
inline constexpr Qel32u kDenormalFlag = 0x0002;
inline constexpr Qel32u kZeroDivideFlag = 0x0004;
inline constexpr Qel32u kUnderflowFlag = 0x0010;
inline constexpr Qel32u kPrecisionFlag = 0x0020;
inline constexpr Qel32u kAllFlags = 0x003F;
inline constexpr Qel32u kDenormalsAreZero = 0x0040;
inline constexpr Qel32u kAllMasks = 0x1F80;
inline constexpr Qel32u kRounding = 0x6000;
inline constexpr Qel32u kNearest = 0x0000;
inline constexpr Qel32u kTowardZero = 0x6000;
inline constexpr Qel32u kFlushToZero = 0x8000;
inline constexpr Qel32u kWholeWord = ~Qel32u{0};
}  // namespace mxcsr

inline Qel32u ownsGetMxcsr() { return _mm_getcsr(); }

inline void ownsRestoreMxcsr(Qel32u word) { _mm_setcsr(word); }

// Whether the caller reads subnormal operands as zeros.
inline bool denormalsAreZero() { return (ownsGetMxcsr() & mxcsr::kDenormalsAreZero) != 0; }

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

// How a guard treats the caller's word: the fields it holds while it lives, and what it gives back.
struct Hold {
  Qel32u bits, fields;       // `fields` held at `bits`, when they are not so already
  Qel32u cleared = 0;        // flags cleared along with them, if it sets them
  Qel32u restored = fields;  // the caller's bits that it puts back, when it set anything...
  bool alwaysLooks = false;  // ...or also when it did not, if the work changed them
  Qel32u unnoticed = 0;      // bits whose change alone does not make it put anything back
};

namespace mxcsr {
// Every exception masked, and the caller's masks back afterwards.
inline constexpr Hold kNoTraps{.bits = kAllMasks, .fields = kAllMasks};
}  // namespace mxcsr

// By default a guard puts back the fields it set and nothing else, so the exception flags that the
// work raised stay raised. Writing the word is slow, so a caller who is in the wanted modes already
// pays for one read.
class ControlWordGuard {
 public:
  explicit ControlWordGuard(Hold hold)
      : hold_(hold), saved_(ownsGetMxcsr()), changed_((saved_ & hold.fields) != hold.bits) {
    if (changed_) [[unlikely]] {
      ownsSetMxcsrBits(hold.bits, hold.fields | hold.cleared);
    }
  }
  ~ControlWordGuard() {
    if (changed_ || hold_.alwaysLooks) [[unlikely]] {
      const Qel32u now = ownsGetMxcsr();
      const Qel32u back = (now & ~hold_.restored) | (saved_ & hold_.restored);
      if (((back ^ now) & ~hold_.unnoticed) != 0) ownsRestoreMxcsr(back);
    }
  }
  ControlWordGuard(const ControlWordGuard&) = delete;
  ControlWordGuard& operator=(const ControlWordGuard&) = delete;

 private:
  Hold hold_;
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
auto withModes(Hold hold, Body body) {
  const ControlWordGuard guard(hold);
  return runOutOfLine(body);
}

// The rounding field alone, given back alone.
template <class Body>
auto withRounding(Qel32u rounding, Body body) {
  return withModes({.bits = rounding, .fields = mxcsr::kRounding}, body);
}

// The same, with the caller's whole word loaded again afterwards if it was changed: the flags that
// the work raised go with it.
template <class Body>
auto withRoundingThenCallersWord(Qel32u rounding, Body body) {
  return withModes({.bits = rounding, .fields = mxcsr::kRounding, .restored = mxcsr::kWholeWord},
                   body);
}

// Runs a kernel that meets invalid operations or divides by zero in its normal course, with every
// exception masked.
template <class Body>
auto withoutTraps(Body body) {
  return withModes(mxcsr::kNoTraps, body);
}

// Runs a kernel whose comparisons or conversions may raise the invalid flag, and reloads the
// caller's word if they did, so that the flag is left as the caller had it.
template <class Body>
void keepingInvalidFlag(Body body) {
  const Qel32u callers = ownsGetMxcsr();
  runOutOfLine(body);
  if ((ownsGetMxcsr() ^ callers) & mxcsr::kInvalidFlag) ownsRestoreMxcsr(callers);
}

// Conversions from floating point to integers. They set a rounding field of their own only where
// their method needs one, and give the caller's word back by what their work changed in it, so
// that a caller in the wanted rounding who raised nothing pays for two reads of the word.

// The rounding field that a conversion sets for its call: nearest-even conversions need it at
// nearest, and half-away rounding of singles adds its half toward zero; truncation needs none.
enum class ConversionRounding { kCallers, kNearest, kTowardZero };

// Sets the field where it is not so already; returns the word as it was.
inline Qel32u setConversionRounding(ConversionRounding rounding) {
  if (rounding == ConversionRounding::kCallers) return ownsGetMxcsr();
  return ownsSetMxcsrRounding(rounding == ConversionRounding::kNearest ? mxcsr::kNearest
                                                                       : mxcsr::kTowardZero);
}

// What a conversion gives back, from the caller's word and the word `now` after its work. The
// rounding field always comes back; the flags that the work raised stay raised, except:
//  - kWholeWordIfInvalid: where the work raised the invalid flag, the caller's whole word comes
//    back, so that saturation is silent (half away from singles to 8 and 16 bits);
//  - kWholeWordIfInvalidOrRounded: the same, and also where the conversion set its own rounding
//    (the other conversions from singles, and doubles to 32s);
//  - kWholeWordIfRounded: only where it set its own rounding (doubles to 16s).
// Conversions that round in software by their formulas keep every flag (kFlagsRaised).
enum class ConversionGivesBack {
  kFlagsRaised,
  kWholeWordIfInvalid,
  kWholeWordIfInvalidOrRounded,
  kWholeWordIfRounded
};

inline void giveConversionWordBack(ConversionGivesBack policy, Qel32u callers, Qel32u now) {
  using enum ConversionGivesBack;
  const Qel32u changed = now ^ callers;
  const bool invalid = (changed & mxcsr::kInvalidFlag) != 0;
  const bool rounded = (changed & mxcsr::kRounding) != 0;
  const Qel32u flagsKept = (callers & mxcsr::kRounding) | (now & ~mxcsr::kRounding);
  Qel32u back = now;
  if ((invalid && (policy == kWholeWordIfInvalid || policy == kWholeWordIfInvalidOrRounded)) ||
      (rounded && (policy == kWholeWordIfInvalidOrRounded || policy == kWholeWordIfRounded))) {
    back = callers;
  } else if (rounded) {
    back = flagsKept;
  }
  if (back != now) ownsRestoreMxcsr(back);
}

}  // namespace qels
