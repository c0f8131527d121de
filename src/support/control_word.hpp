// The SSE control word: its fields, and running a kernel under modes of our own choice.
#pragma once

#include <emmintrin.h>

#include <bit>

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
inline constexpr Qel32u kInvalidMask = 0x0080;
inline constexpr Qel32u kAllMasks = 0x1F80;
inline constexpr Qel32u kRounding = 0x6000;
inline constexpr Qel32u kNearest = 0x0000;
inline constexpr Qel32u kTowardZero = 0x6000;
inline constexpr Qel32u kFlushToZero = 0x8000;
inline constexpr Qel32u kWholeWord = ~Qel32u{0};
inline constexpr Qel32u kPowerOn = kAllMasks;  // nearest, no flush, no flags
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

// The caller's word with the rounding field that a conversion sets.
constexpr Qel32u conversionWord(ConversionRounding rounding, Qel32u callers) {
  if (rounding == ConversionRounding::kCallers) return callers;
  const Qel32u field =
      rounding == ConversionRounding::kNearest ? mxcsr::kNearest : mxcsr::kTowardZero;
  return (callers & ~mxcsr::kRounding) | field;
}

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

// The word that a policy gives back, from the caller's word and the word `now` after the work.
constexpr Qel32u conversionWordBack(ConversionGivesBack policy, Qel32u callers, Qel32u now) {
  using enum ConversionGivesBack;
  const Qel32u changed = now ^ callers;
  const bool invalid = (changed & mxcsr::kInvalidFlag) != 0;
  const bool rounded = (changed & mxcsr::kRounding) != 0;
  if ((invalid && (policy == kWholeWordIfInvalid || policy == kWholeWordIfInvalidOrRounded)) ||
      (rounded && (policy == kWholeWordIfInvalidOrRounded || policy == kWholeWordIfRounded))) {
    return callers;
  }
  return rounded ? (callers & mxcsr::kRounding) | (now & ~mxcsr::kRounding) : now;
}

inline void giveConversionWordBack(ConversionGivesBack policy, Qel32u callers, Qel32u now) {
  const Qel32u back = conversionWordBack(policy, callers, now);
  if (back != now) ownsRestoreMxcsr(back);
}

// An ordered comparison of a NaN raises the invalid flag, for less than a write of the word costs.
inline void raiseInvalidFlag() {
  const __m128 nan = _mm_castsi128_ps(_mm_set1_epi32(0x7FC00000));
  asm volatile("comiss %0, %0" : : "x"(nan) : "cc");
}

// A conversion that runs without a NaN mask learns from the invalid flag whether its work met a NaN
// or a value out of range, and so needs the flag clear while it runs. This sets the rounding field
// as setConversionRounding does and clears the flag, in one write where either is needed, and
// returns the word as it was.
inline Qel32u setConversionRoundingToWatch(ConversionRounding rounding) {
  const Qel32u callers = ownsGetMxcsr();
  const Qel32u watching = conversionWord(rounding, callers) & ~mxcsr::kInvalidFlag;
  if (watching != callers) ownsRestoreMxcsr(watching);
  return callers;
}

// After such a run that raised no invalid flag, `now`, gives back the word that
// giveConversionWordBack leaves after the same work under the caller's own flag: the work raised
// the same flags, and the caller's invalid flag comes back with them. The comparison raises it
// only where the exception is masked; a caller who unmasks it has the word written instead.
inline void giveConversionWordBackWatched(ConversionGivesBack policy, Qel32u callers, Qel32u now) {
  const Qel32u callersInvalid = callers & mxcsr::kInvalidFlag;
  const Qel32u back = conversionWordBack(policy, callers, now | callersInvalid);
  if (back == (now | callersInvalid) && callersInvalid != 0 && (now & mxcsr::kInvalidMask) != 0) {
    raiseInvalidFlag();
  } else if (back != now) {
    ownsRestoreMxcsr(back);
  }
}

// Policies of the vector functions, the statistics, the polar form and the processor frame.

// The caller's modes of `fields`, read where a kernel picks its method by them: `callersRounding`
// is one of `mxcsr::kNearest` ... `mxcsr::kTowardZero`, and `callersRoundingIndex` the same as
// 0 (nearest), 1 (down), 2 (up) or 3 (toward zero), to index a table.
inline Qel32u callersModes(Qel32u fields) { return ownsGetMxcsr() & fields; }

inline Qel32u callersRounding() { return callersModes(mxcsr::kRounding); }

inline int callersRoundingIndex() {
  return static_cast<int>(callersRounding() >> std::countr_zero(mxcsr::kRounding));
}

// Loads the power-on word, whatever the caller's, and returns the one it replaced.
inline Qel32u ownsResetMxcsr() { return ownsSetMxcsrBits(mxcsr::kPowerOn, mxcsr::kWholeWord); }

// Masks the x87 exceptions while it lives, and leaves their flags clear: the vector functions'
// callouts may reach the x87 unit.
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
    if (changed()) ownsSetMxcsrBits(mxcsr::kPowerOn, kModes);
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
  static constexpr Qel32u kErrorFlags = mxcsr::kAllFlags & ~mxcsr::kPrecisionFlag;

  bool changed() const { return (saved_ & kModes) != mxcsr::kPowerOn; }

  Qel32u saved_;
};

// The vector functions' modes: both units as `X87Guard` and `SseGuard` keep them.
template <class Body>
auto withPowerOnModes(Body body) {
  const X87Guard x87;
  const SseGuard sse;
  return runOutOfLine(body);
}

// Runs a kernel in the caller's modes and gives the caller's whole word back after it, flags and
// all, less its denormal and underflow flags: for kernels whose subnormal intermediates say
// nothing of the result.
template <class Body>
void withCallersWordLessUnderflow(Body body) {
  const Qel32u saved = ownsGetMxcsr();
  runOutOfLine(body);
  ownsRestoreMxcsr(saved & ~(mxcsr::kDenormalFlag | mxcsr::kUnderflowFlag));
}

// Runs a kernel whose comparisons may raise the invalid flag, and leaves that flag clear, also
// where the caller had raised it, touching no other flag.
template <class Body>
auto clearingInvalidFlag(Body body) {
  const auto result = runOutOfLine(body);
  const Qel32u word = ownsGetMxcsr();
  if ((word & mxcsr::kInvalidFlag) != 0) ownsRestoreMxcsr(word & ~mxcsr::kInvalidFlag);
  return result;
}

}  // namespace qels
