// Sine, cosine and tangent: first the evaluation of `scalar/sine_cosine.hpp`, in the caller's
// modes; where its bracket leaves the rounding open, x = k pi/2 + r and the Taylor series of sin r
// and cos r in double-double, |r| <= pi/4, to the terms below 2^-106 of their sums; where that
// leaves it open too, the same in 256 bits.
#include <bit>
#include <cmath>

#include "scalar/correctly_rounded.hpp"
#include "scalar/one_rounding.hpp"
#include "scalar/quarter_turns.hpp"
#include "scalar/sine_cosine.hpp"
#include "scalar/tables.hpp"
#include "scalar/wide.hpp"

namespace qels::scalar {
namespace {

// Below this x^3/6 and x^3/3 are less than half a unit of x, and x^2/2 less than half a unit of 1
// below it: what is left of sin x = x - x^3/6 and tan x = x + x^3/3 is the side of x that they lie
// on, and of cos x = 1 - x^2/2 that it lies below 1.
constexpr double kTiny = 0x1p-27;

struct Both {
  DoubleDouble sine, cosine;
};

Both sineCosineOf(DoubleDouble r) {
  const double j = (r.hi * 64 + 0x1.8p52) - 0x1.8p52;
  const DoubleDouble b = twoSum(r.hi - j / 64, r.lo);  // the difference is exact
  const DoubleDouble z = b * b;
  const DoubleDouble sinB = b * polynomial(kSineSeries, 3, 6, z);
  const DoubleDouble cosB = polynomial(kCosineSeries, 4, 7, z);
  const auto& row = kSinCosOf64ths[static_cast<int>(std::abs(j))];
  const DoubleDouble sinJ = j < 0 ? -row[0] : row[0], cosJ = row[1];
  return {sinJ * cosB + cosJ * sinB, cosJ * cosB - sinJ * sinB};
}

enum class Wanted { kSine, kCosine, kTangent };

Between evaluate(Wanted wanted, double x, Qel32u modes) {
  if (!std::isfinite(x)) {
    return surely(exactly(x - x));  // NaN, quieted, or the default NaN for infinity
  }
  if (x == 0) return surely(exactly(wanted == Wanted::kCosine ? 1.0 : x));
  if (std::abs(x) < kTiny) {
    const double scaled = x * 0x1p600;
    switch (wanted) {
      case Wanted::kCosine:
        return surely(ownsRoundOnce({1.0, -0x1p-200}, 0, modes));
      case Wanted::kSine:
        return surely(ownsRoundOnce({scaled, -scaled * 0x1p-200}, -600, modes));
      case Wanted::kTangent:
        return surely(ownsRoundOnce({scaled, scaled * 0x1p-200}, -600, modes));
    }
  }
  const QuarterTurns turns = ownsQuarterTurns(x);
  const auto [s, c] = sineCosineOf(turns.r);
  DoubleDouble result;
  switch (wanted) {
    case Wanted::kSine:
      result = turns.k == 0 ? s : turns.k == 1 ? c : turns.k == 2 ? -s : -c;
      break;
    case Wanted::kCosine:
      result = turns.k == 0 ? c : turns.k == 1 ? -s : turns.k == 2 ? -c : s;
      break;
    case Wanted::kTangent:
      result = turns.k % 2 == 0 ? s / c : -(c / s);
      break;
  }
  return ownsRoundBetween(result, 0, wanted == Wanted::kTangent ? 0x1p-99 : 0x1p-100, modes);
}

// The last evaluation, in 256 bits: r is x itself up to pi/4, and beyond that the reduction's,
// whose error is below 2^-201 of a quarter turn and so 2^-139 of r.
WideBound lastEvaluation(Wanted wanted, double x) {
  Wide r = wideOf(x);
  int k = 0;
  const bool reduced = std::abs(x) > 0x1.921fb54442d18p-1;
  if (reduced) {
    const QuarterTurnFraction turns = ownsQuarterTurnFraction(x);
    const Qel64u(&f)[4] = turns.fraction;
    r = wideFrom({f[3], f[2], f[1], f[0]}, -256) * wideHalfPi();
    if (turns.negative) r = -r;
    k = turns.k;
  }
  const Wide s = wideSin(r), c = wideCos(r);
  Wide result;
  switch (wanted) {
    case Wanted::kSine:
      result = k == 0 ? s : k == 1 ? c : k == 2 ? -s : -c;
      break;
    case Wanted::kCosine:
      result = k == 0 ? c : k == 1 ? -s : k == 2 ? -c : s;
      break;
    case Wanted::kTangent:
      result = k % 2 == 0 ? s / c : -(c / s);
      break;
  }
  return {result, reduced ? 0x1p-132 : 0x1p-230};
}

// The stages that follow where the first evaluation leaves the rounding open.
[[gnu::noinline, gnu::cold]] double staged(Wanted wanted, double x) {
  return roundedInStages([=](Qel32u modes) { return evaluate(wanted, x, modes); },
                         [=](Qel32u modes) {
                           const WideBound result = lastEvaluation(wanted, x);
                           return ownsRoundWide(result.value, result.share, modes);
                         });
}

// v with a margin of `share` of it either way, made in the caller's modes; `signedBracket` first
// negates v where `negate` is 1. For sin t and cos t as a head and a rest the share covers the
// bound, 2^-63 of the result, and the rounding of the rest less or plus the margin, below 2^-52 of
// a rest below 1.2 2^-14.7 of the result; for the tangent, whose tail is below 2^-13.4 of it, the
// bound and a quarter.
Bracket bracketAround(DoubleDouble v, double share) {
  const double margin = v.hi * share;  // of either sign
  return {v.hi, v.lo - margin, v.lo + margin};
}

Bracket signedBracket(int negate, DoubleDouble v, double share) {
  return bracketAround({signFlipped(v.hi, negate), signFlipped(v.lo, negate)}, share);
}

constexpr double kShare = kFirstBound * 1.25;
constexpr double kTangentShare = kFirstTangentBound * 1.25;

// sin x = (-1)^(k / 2) times sin t or, for an odd k, cos t; cos x = (-1)^((k + 1) / 2) times cos t
// or sin t. The signs are bits, so that no branch depends on the argument.
template <Wanted wanted>
int cosineOfT(int k) {
  return wanted == Wanted::kSine ? k & 1 : 1 - (k & 1);
}

template <Wanted wanted>
int signOf(int k, double x) {
  const int signOfX = static_cast<int>(std::bit_cast<Qel64u>(x) >> 63);
  if constexpr (wanted == Wanted::kSine) {
    return signOfX ^ (k >> 1 & 1);
  } else {
    return (k + 1) >> 1 & 1;
  }
}

// sin x or cos x alone, from the one of sin t and cos t that it takes.
template <Wanted wanted>
double sineOrCosine(double x) {
  const StepsInAnyMode steps = stepsInAnyMode(x);
  if (steps.valid) {
    const DoubleDouble v = sineOrCosineInAnyMode(steps, cosineOfT<wanted>(steps.k));
    double result;
    if (settled(signedBracket(signOf<wanted>(steps.k, x), v, kShare), result)) return result;
  }
  return staged(wanted, x);
}

// The same from both.
template <Wanted wanted>
double sineOrCosine(double x, const FirstSineCosine& first) {
  const DoubleDouble v = cosineOfT<wanted>(first.k) != 0 ? first.cosine : first.sine;
  double result;
  return settled(signedBracket(signOf<wanted>(first.k, x), v, kShare), result) ? result
                                                                               : staged(wanted, x);
}

}  // namespace

WideBound wideSine(double x) { return lastEvaluation(Wanted::kSine, x); }
WideBound wideCosine(double x) { return lastEvaluation(Wanted::kCosine, x); }
WideBound wideTangent(double x) { return lastEvaluation(Wanted::kTangent, x); }

double sin(double x) { return sineOrCosine<Wanted::kSine>(x); }
double cos(double x) { return sineOrCosine<Wanted::kCosine>(x); }

double tan(double x) {
  const FirstTangent first = ownsFirstTangent(x);
  if (first.valid) {
    double result;
    if (settled(bracketAround(first.value, kTangentShare), result)) return result;
  }
  return staged(Wanted::kTangent, x);
}

SineCosine sinCos(double x) {
  const FirstSineCosine first = ownsFirstSineCosine(x);
  if (!first.valid) return {staged(Wanted::kSine, x), staged(Wanted::kCosine, x)};
  return {sineOrCosine<Wanted::kSine>(x, first), sineOrCosine<Wanted::kCosine>(x, first)};
}

}  // namespace qels::scalar
