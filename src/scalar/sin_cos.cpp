// Sine, cosine and tangent: first the evaluation of `scalar/sine_cosine.hpp`, in the caller's
// modes, which sinCos runs for both in the two lanes of a register; where its bracket leaves the
// rounding open, or x lies beyond its range, x = k pi/2 + r, for sin and cos beyond that range a
// shorter evaluation from the table of 64ths, and then the Taylor series of sin r and cos r in
// double-double, |r| <= pi/4, to the terms below 2^-106 of their sums; where that leaves it open
// too, the same in 256 bits.
#include <emmintrin.h>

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
  // sin x = (-1)^(k / 2) sin r or, for an odd k, cos r; cos x = (-1)^((k + 1) / 2) cos r or sin r:
  // each of them alone takes one of the two series, and tan both.
  Wide result;
  if (wanted == Wanted::kTangent) {
    const Wide s = wideSin(r), c = wideCos(r);
    result = k % 2 == 0 ? s / c : -(c / s);
  } else {
    const bool cosine = (wanted == Wanted::kCosine) != (k % 2 == 1);
    const bool negated = wanted == Wanted::kSine ? k >= 2 : k == 1 || k == 2;
    const Wide v = cosine ? wideCos(r) : wideSin(r);
    result = negated ? -v : v;
  }
  return {result, reduced ? 0x1p-132 : 0x1p-230};
}

// A second evaluation for sin and cos, within 2^-66 of the result, under the evaluation modes and
// after the reduction of any x: b, sin b - b and cos b - 1 in double precision, with the products
// that carry the most of sin r and cos r exact. It decides what the first leaves open beyond its
// range, from 2^14 up, for a fraction of what the double-double series costs.
Bracket secondEvaluation(Wanted wanted, double x) {
  if (!(std::abs(x) >= 0x1p-300) || !std::isfinite(x)) return kUndecided;
  const QuarterTurns turns = ownsQuarterTurns(x);
  const DoubleDouble r = turns.r;
  const double j = (r.hi * 64 + 0x1.8p52) - 0x1.8p52;
  const DoubleDouble b = twoSum(r.hi - j / 64, r.lo);
  const DoubleDouble square = twoProduct(b.hi, b.hi);
  const double z = square.hi;
  const double sinRest =
      b.lo + b.hi * z * (kSineSeries[1].hi + z * (kSineSeries[2].hi + z * kSineSeries[3].hi));
  const double cosRest =
      (square.hi * kCosineSeries[1].hi + (square.lo * kCosineSeries[1].hi - b.hi * b.lo)) +
      z * z * (kCosineSeries[2].hi + z * kCosineSeries[3].hi);
  const auto& row = kSinCosOf64ths[static_cast<int>(std::abs(j))];
  const DoubleDouble s = j < 0 ? -row[0] : row[0], c = row[1];
  // sin r = s + s (cos b - 1) + c b + c (sin b - b), cos r = c + c (cos b - 1) - s b - s (sin b -
  // b).
  const DoubleDouble cb = twoProduct(c.hi, b.hi), sb = twoProduct(s.hi, b.hi);
  const DoubleDouble sine0 = twoSum(s.hi, cb.hi);
  const DoubleDouble sine = fastTwoSum(
      sine0.hi, sine0.lo + (cb.lo + (s.lo + s.hi * cosRest + c.lo * b.hi + c.hi * sinRest)));
  const DoubleDouble cosine0 = twoSum(c.hi, -sb.hi);
  const DoubleDouble cosine = fastTwoSum(
      cosine0.hi, cosine0.lo + (-sb.lo + (c.lo + c.hi * cosRest - s.lo * b.hi - s.hi * sinRest)));
  DoubleDouble result;
  if (wanted == Wanted::kSine) {
    result = turns.k == 0 ? sine : turns.k == 1 ? cosine : turns.k == 2 ? -sine : -cosine;
  } else {
    result = turns.k == 0 ? cosine : turns.k == 1 ? -sine : turns.k == 2 ? -cosine : sine;
  }
  return bracketOf(result);
}

// The stages that follow where the first evaluation leaves the rounding open, or does not run
// (`firstRan` false). The second evaluation, for sin and cos, runs only where the first does not:
// where the first's bracket is open, the second's, some six times as wide, would be too.
[[gnu::noinline, gnu::cold]] double staged(Wanted wanted, double x, bool firstRan) {
  const auto evaluation = [=](Qel32u modes) { return evaluate(wanted, x, modes); };
  const auto last = [=](Qel32u modes) {
    const WideBound result = lastEvaluation(wanted, x);
    return ownsRoundWide(result.value, result.share, modes);
  };
  if (wanted == Wanted::kTangent || firstRan) return roundedInStages(evaluation, last);
  return roundedInStages([=] { return secondEvaluation(wanted, x); }, evaluation, last);
}

// v with a margin of `share` of it either way, made in the caller's modes. For sin x and cos x as
// a head and a rest the share covers the bound, 2^-63 of the result, and the rounding of the rest
// less or plus the margin, below 2^-52 of a rest below 1.2 2^-14.7 of the result; for the tangent,
// whose tail is below 2^-13.4 of it, the bound and a quarter.
Bracket bracketAround(DoubleDouble v, double share) {
  const double margin = v.hi * share;  // of either sign
  return {v.hi, v.lo - margin, v.lo + margin};
}

constexpr double kShare = kFirstBound * 1.25;
constexpr double kTangentShare = kFirstTangentBound * 1.25;

// sin x or cos x alone, from the one of sin t and cos t that it takes.
template <Wanted wanted>
double sineOrCosine(double x) {
  DoubleDouble first;
  double result;
  const bool ran = firstSineOrCosine<wanted == Wanted::kCosine>(x, first);
  if (ran && settled(bracketAround(first, kShare), result)) return result;
  return staged(wanted, x, ran);
}

// sin x and cos x after their brackets have left one or both open, or where the first evaluation
// does not run.
[[gnu::noinline, gnu::cold]] SineCosine sineCosineStaged(double x, bool firstRan, bool sineSettled,
                                                         double sine, bool cosineSettled,
                                                         double cosine) {
  return {sineSettled ? sine : staged(Wanted::kSine, x, firstRan),
          cosineSettled ? cosine : staged(Wanted::kCosine, x, firstRan)};
}

}  // namespace

WideBound wideSine(double x) { return lastEvaluation(Wanted::kSine, x); }
WideBound wideCosine(double x) { return lastEvaluation(Wanted::kCosine, x); }
WideBound wideTangent(double x) { return lastEvaluation(Wanted::kTangent, x); }

double sin(double x) { return sineOrCosine<Wanted::kSine>(x); }
double cos(double x) { return sineOrCosine<Wanted::kCosine>(x); }

double tan(double x) {
  DoubleDouble first;
  double result;
  if (firstTangent(x, first) && settled(bracketAround(first, kTangentShare), result)) {
    return result;
  }
  return staged(Wanted::kTangent, x, true);
}

SineCosine sinCos(double x) {
  HeadAndTail<DoublePair> both;
  if (firstSineCosine(x, both)) {
    // Both brackets at once, each as `bracketAround` makes it, and one test of the two. Their ends
    // are normal numbers, which are equal where their bits are.
    const DoublePair margin = both.hi * _mm_set1_pd(kShare);
    const DoublePair low = both.hi + (both.lo - margin), high = both.hi + (both.lo + margin);
    const int open = _mm_movemask_pd(_mm_cmpneq_pd(low, high));
    double sine = _mm_cvtsd_f64(low), cosine = _mm_cvtsd_f64(_mm_unpackhi_pd(low, low));
    // Without the fence the pair goes out through memory.
    asm("" : "+x"(sine), "+x"(cosine));
    if (open == 0) return {sine, cosine};
    return sineCosineStaged(x, true, (open & 1) == 0, sine, (open & 2) == 0, cosine);
  }
  return sineCosineStaged(x, false, false, 0, false, 0);
}

}  // namespace qels::scalar
