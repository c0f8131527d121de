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
//   when the caller flushes to zero, as an instruction's result would be.
// Arguments are taken as they are: the caller's denormals-are-zero does not make a subnormal
// argument zero, as it would not for a standard library's function.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>

#include "scalar/double_double.hpp"
#include "support/control_word.hpp"
#include "support/scaling.hpp"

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

// The rounding of (hi + lo) * 2^exponent in the caller's `rounding` mode, for hi finite and not 0.
Pending ownsRoundOnce(DoubleDouble value, int exponent, Qel32u rounding);

// The caller's part of the rounding. The fences keep its two operations after the control word is
// back to the caller's.
inline double settle(Pending pending) {
  double head = pending.head, factor = pending.factor, tail = pending.tail;
  asm volatile("" : "+x"(head), "+x"(factor), "+x"(tail));
  return (head + tail) * factor;
}

// Runs `evaluate(rounding)`, which gives a `Pending` result, out of line under the evaluation
// modes, and settles its result in the caller's.
template <class Evaluate>
double roundedOnce(Evaluate evaluate) {
  const Qel32u rounding = ownsGetMxcsr() & mxcsr::kRounding;
  return settle(withModes(kEvaluation, [&] { return evaluate(rounding); }));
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

// Runs `first()`, which gives a `Bracket`, under the evaluation modes; and where that does not
// decide the result, `evaluate` as the other `roundedOnce` does.
template <class First, class Evaluate>
double roundedOnce(First first, Evaluate evaluate) {
  double result;
  if (settled(withModes(kEvaluation, first), result)) return result;
  return roundedOnce(evaluate);
}

}  // namespace qels::scalar
