// Sine, cosine and tangent: x = k pi/2 + r, then the Taylor series of sin r and cos r in
// double-double, |r| <= pi/4, to the terms below 2^-106 of their sums.
#include <cmath>

#include "scalar/correctly_rounded.hpp"
#include "scalar/one_rounding.hpp"
#include "scalar/quarter_turns.hpp"
#include "scalar/tables.hpp"

namespace qels::scalar {
namespace {

// Below this x^3/6 is no longer a normal number; what is left of sin x = x - x^3/6 and
// tan x = x + x^3/3 is the side of x that they lie on, and of cos x = 1 - x^2/2 that it lies
// below 1.
constexpr double kTiny = 0x1p-330;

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

Pending evaluate(Wanted wanted, double x, Qel32u rounding) {
  if (!std::isfinite(x)) return exactly(x - x);  // NaN, quieted, or the default NaN for infinity
  if (x == 0) return exactly(wanted == Wanted::kCosine ? 1.0 : x);
  if (std::abs(x) < kTiny) {
    const double scaled = x * 0x1p600;
    switch (wanted) {
      case Wanted::kCosine:
        return ownsRoundOnce({1.0, -0x1p-200}, 0, rounding);
      case Wanted::kSine:
        return ownsRoundOnce({scaled, -scaled * 0x1p-200}, -600, rounding);
      case Wanted::kTangent:
        return ownsRoundOnce({scaled, scaled * 0x1p-200}, -600, rounding);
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
  return ownsRoundOnce(result, 0, rounding);
}

double evaluated(Wanted wanted, double x) {
  return roundedOnce([=](Qel32u rounding) { return evaluate(wanted, x, rounding); });
}

}  // namespace

double sin(double x) { return evaluated(Wanted::kSine, x); }
double cos(double x) { return evaluated(Wanted::kCosine, x); }
double tan(double x) { return evaluated(Wanted::kTangent, x); }

}  // namespace qels::scalar
