// How a scalar function rounds once, in the caller's modes.
//
// A function evaluates its result as a double-double times a power of two, hi + lo scaled by
// 2^exponent, under modes of its own: rounding to nearest, nothing flushed, every exception masked
// (`kEvaluation`). What it hands back is a `Pending` result, head * factor + tail, whose two IEEE
// operations run afterwards in the caller's modes and make the one rounding of the exact value:
// - a result in the normal range, above 2^-960: the head is hi scaled exactly, the tail lo scaled
//   and the factor 1, so that the addition rounds hi + lo as the caller's mode says. A tail too
//   small to be a normal number stands in as 2^-1020, of its sign, which rounds the same way and
//   which the caller's denormals-are-zero cannot drop;
// - a result that overflows: the largest power of two times 2, which gives infinity or the largest
//   finite number, as the caller's mode says;
// - a result below 2^-960, near or in the subnormal range: the function rounds it to its grid here,
//   with the caller's rounding mode read beforehand, and hands back the rounded value times 2^100
//   with a tail of 0 and the factor 2^-100. The product is exact, and no operation follows that a
//   caller's denormals-are-zero could spoil; a subnormal product is flushed to a zero of its sign
//   when the caller flushes to zero, as an instruction's result would be. An instruction decides
//   tininess after rounding, so a value that reaches 2^-1022 only on the subnormals' grid, and not
//   rounded to 53 bits, is flushed too.
// Arguments are taken as they are: the caller's denormals-are-zero does not make a subnormal
// argument zero, as it would not for a standard library's function.
//
// An evaluation is known only to within its bound, so a function rounds in stages: it brackets
// each evaluation by its bound and rounds both ends of the bracket; where they round alike, so does
// the exact value, and where they do not, it evaluates again more closely. Exception flags are not
// part of what these functions give: what they raise or leave clear is not defined.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>

#include "scalar/double_double.hpp"
#include "support/control_word.hpp"
#include "support/scalar_scaling.hpp"

namespace qels::scalar {

struct Pending {
  double head, factor, tail;
};

inline constexpr Hold kEvaluation{
    .bits = mxcsr::kAllMasks,
    .fields = mxcsr::kRounding | mxcsr::kFlushToZero | mxcsr::kDenormalsAreZero | mxcsr::kAllMasks};

inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A result that needs no rounding.
inline Pending exactly(double x) { return {x, 1.0, std::copysign(0.0, x)}; }

// The binary exponent of a finite x that is not 0: floor(log2 |x|), subnormal x included.
inline int binaryExponent(double x) {
  const auto bits = std::bit_cast<Qel64u>(x) & ~(Qel64u{1} << 63);
  const int field = static_cast<int>(bits >> 52);
  if (field != 0) return field - 1023;
  return -1011 - std::countl_zero(bits);
}

// x * 2^n, exact while the result is a normal number; the last step of several rounds.
inline double timesPowerOfTwo(double x, int n) {
  while (n > 1000 || n < -1000) {
    const int step = n > 0 ? 1000 : -1000;
    x *= powerOfTwo(step);
    n -= step;
  }
  return x * powerOfTwo(n);
}

// The caller's rounding and flush-to-zero bits, which a rounding needs to know beforehand.
inline constexpr Qel32u kRoundingModes = mxcsr::kRounding | mxcsr::kFlushToZero;

// The rounding of (hi + lo) * 2^exponent in the caller's `modes` (of `kRoundingModes`), for hi
// finite and not 0.
Pending ownsRoundOnce(DoubleDouble value, int exponent, Qel32u modes);

// The caller's part of the rounding. The fences keep its two operations after the control word is
// back to the caller's.
inline double settle(Pending pending) {
  double head = pending.head, factor = pending.factor, tail = pending.tail;
  asm volatile("" : "+x"(head), "+x"(factor), "+x"(tail));
  return (head + tail) * factor;
}

// Runs `evaluate(modes)`, which gives a `Pending` result, out of line under the evaluation modes,
// and settles its result in the caller's.
template <class Evaluate>
double roundedOnce(Evaluate evaluate) {
  const Qel32u modes = callersModes(kRoundingModes);
  return settle(withModes(kEvaluation, [&] { return evaluate(modes); }));
}

// A first, cheaper evaluation, which puts the exact result strictly between hi + below and
// hi + above. Where both ends round alike in the caller's mode, so does the result.
struct Bracket {
  double hi, below, above;
};

inline constexpr Bracket kUndecided{0, 0, 1};

// hi + lo with a margin of `share` of it either way (2^-60 unless given), for a first evaluation
// whose error lies well within that and whose result is a normal number far from the ends of the
// range.
inline Bracket bracketOf(DoubleDouble v, double share = 0x1p-60) {
  const double margin = std::abs(v.hi) * share;
  return {v.hi, v.lo - margin, v.lo + margin};
}

// Rounds both ends of a bracket, made under the evaluation modes, in the caller's modes: where they
// agree, sets `result` and returns true. The fences keep the additions after the control word is
// back to the caller's.
inline bool settled(Bracket bracket, double& result) {
  asm volatile("" : "+x"(bracket.hi), "+x"(bracket.below), "+x"(bracket.above));
  const double low = bracket.hi + bracket.below, high = bracket.hi + bracket.above;
  result = low;
  return std::bit_cast<Qel64u>(low) == std::bit_cast<Qel64u>(high);
}

// Rounds both ends of a bracket made in the caller's own modes, scaled by `scale`, a power of two
// that keeps both ends normal numbers: where they agree, sets `result` and returns true. Each end
// is the sum rounded once, then scaled exactly.
//
// A first evaluation that runs so reads no control word: every operand and result in it is a
// normal number or 0, finite, and no operation in it is invalid, so the one exception that it can
// raise is that of an inexact result, as the C library's functions raise it.
inline bool settledScaled(Bracket bracket, double scale, double& result) {
  const double low = bracket.hi + bracket.below, high = bracket.hi + bracket.above;
  result = low * scale;
  return std::bit_cast<Qel64u>(low) == std::bit_cast<Qel64u>(high);
}

// Runs `stages()`, the stages after a first evaluation that runs in the caller's modes, out of
// line, so that the first evaluation's way carries none of their frame.
template <class Stages>
[[gnu::noinline, gnu::cold]] double ownsLaterStages(Stages stages) {
  return stages();
}

// An evaluation's result, pending its rounding at both ends of the bracket that its bound puts
// around it; the exact value lies strictly between them.
struct Between {
  Pending low, high;
};

// A result known exactly, or one whose bracket decides its rounding whatever its end.
inline Between surely(Pending pending) { return {pending, pending}; }

// (hi + lo) * 2^exponent with a margin of `share` of it either way, each end rounded as
// `ownsRoundOnce` rounds.
Between ownsRoundBetween(DoubleDouble value, int exponent, double share, Qel32u modes);

// Settles both ends in the caller's modes: where they agree, sets `result` and returns true.
inline bool agreed(Between between, double& result) {
  result = settle(between.low);
  return std::bit_cast<Qel64u>(result) == std::bit_cast<Qel64u>(settle(between.high));
}

// Runs `evaluate(modes)`, which gives a `Between`, under the evaluation modes; where its ends round
// apart, `again(modes)`, a closer evaluation that gives a `Pending`, as `roundedOnce` does.
template <class Evaluate, class Again>
double roundedInStages(Evaluate evaluate, Again again) {
  const Qel32u modes = callersModes(kRoundingModes);
  double result;
  if (agreed(withModes(kEvaluation, [&] { return evaluate(modes); }), result)) return result;
  return settle(withModes(kEvaluation, [&] { return again(modes); }));
}

// The same after `first()`, a cheaper evaluation that gives a `Bracket`, has left the result open.
template <class First, class Evaluate, class Again>
double roundedInStages(First first, Evaluate evaluate, Again again) {
  double result;
  if (settled(withModes(kEvaluation, first), result)) return result;
  return roundedInStages(evaluate, again);
}

}  // namespace qels::scalar
