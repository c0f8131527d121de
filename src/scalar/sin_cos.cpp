// Sine, cosine and tangent: x = k pi/2 + r, then the Taylor series of sin r and cos r in
// double-double, |r| <= pi/4, to the terms below 2^-106 of their sums; where that leaves the
// rounding open, the same in 256 bits.
#include <cmath>

#include "scalar/correctly_rounded.hpp"
#include "scalar/one_rounding.hpp"
#include "scalar/quarter_turns.hpp"
#include "scalar/tables.hpp"
#include "scalar/wide.hpp"

namespace qels::scalar {
namespace {

// Below this x^3/6 and x^3/3 are less than half a unit of x, and x^2/2 less than half a unit of 1
// below it: what is left of sin x = x - x^3/6 and tan x = x + x^3/3 is the side of x that they lie
// on, and of cos x = 1 - x^2/2 that it lies below 1.
constexpr double kTiny = 0x1p-27;

struct SineCosine {
  DoubleDouble sine, cosine;
};

SineCosine sineCosineOf(DoubleDouble r) {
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

// A first evaluation, within 2^-66 of the result: b, sin b - b and cos b - 1 in double precision,
// with the products that carry the most of sin r and cos r exact.
Bracket firstEvaluation(Wanted wanted, double x) {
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

double evaluated(Wanted wanted, double x) {
  const auto evaluation = [=](Qel32u modes) { return evaluate(wanted, x, modes); };
  const auto last = [=](Qel32u modes) {
    const WideBound result = lastEvaluation(wanted, x);
    return ownsRoundWide(result.value, result.share, modes);
  };
  if (wanted == Wanted::kTangent) return roundedInStages(evaluation, last);
  return roundedInStages([=] { return firstEvaluation(wanted, x); }, evaluation, last);
}

}  // namespace

WideBound wideSine(double x) { return lastEvaluation(Wanted::kSine, x); }
WideBound wideCosine(double x) { return lastEvaluation(Wanted::kCosine, x); }
WideBound wideTangent(double x) { return lastEvaluation(Wanted::kTangent, x); }

double sin(double x) { return evaluated(Wanted::kSine, x); }
double cos(double x) { return evaluated(Wanted::kCosine, x); }
double tan(double x) { return evaluated(Wanted::kTangent, x); }

}  // namespace qels::scalar
