// The first evaluations of sin and cos, alone and as a pair, and of tan keep to its stated bounds
// in every rounding mode, with flush-to-zero and denormals-are-zero and without, against the
// 256-bit evaluation: on the reference's arguments, uniformly over [-pi, pi] and [-1e4, 1e4], over
// every binary exponent it reaches, next to multiples of its step, pi/256, and next to the halves
// between them.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "scalar/reference_rows.hpp"
#include "scalar/sine_cosine.hpp"
#include "scalar/wide.hpp"
#include "support/modes.hpp"
#include "support/values.hpp"

namespace qels::test {
namespace {

constexpr double kPi = 3.141592653589793;

// Arguments of each class, `perClass` of each drawn at random.
std::vector<double> arguments(int perClass) {
  std::vector<double> x;
  for (const Row& row : kReference) {
    if (row.function == Function::kCos || row.function == Function::kSin ||
        row.function == Function::kTan) {
      x.push_back(row.x);
    }
  }
  Random random(44);
  const auto sign = [&] { return (random.bits() & 1) != 0 ? -1.0 : 1.0; };
  for (int i = 0; i < perClass; ++i) {
    x.push_back(random.uniform(-kPi, kPi));
    x.push_back(random.uniform(-1e4, 1e4));
    x.push_back(sign() * std::exp2(random.uniform(-27, 14)));
    // Next to n pi/256, n below 2^14 256/pi, from 1 to 2^-60 away, and next to the halves between
    // them.
    const double n = std::floor(std::exp2(random.uniform(0, 20.3)));
    const double offset = sign() * std::exp2(-random.uniform(0, 60));
    x.push_back(sign() * (n * (kPi / 256) + offset));
    const double half = kPi / 512 + sign() * std::exp2(-random.uniform(20, 52));
    x.push_back(sign() * (n * (kPi / 256) + half));
  }
  return x;
}

// A wide number as a double, near enough to weigh an error.
double approximately(const scalar::Wide& w) {
  if (w.isZero()) return 0;
  const double magnitude = std::ldexp(static_cast<double>(w.limb[3]), w.exponent - 63);
  return w.negative ? -magnitude : magnitude;
}

struct Worst {
  double error = 0, x = 0;
  long open = 0, evaluations = 0, failures = 0;
};

// The relative error of hi + lo from the exact value, within `bound`, and whether the bracket of
// the functions, rounded in `modes`, rounds apart.
void weigh(Worst& worst, double x, const scalar::WideBound& exact, scalar::DoubleDouble v,
           double bound, double share, unsigned modes) {
  const scalar::Wide error = exact.value - scalar::wideOf(v.hi) - scalar::wideOf(v.lo);
  const double relative = std::abs(approximately(error) / approximately(exact.value));
  if (!(relative <= worst.error)) worst.error = relative, worst.x = x;
  if (!(relative < bound) && ++worst.failures <= 10) {
    ADD_FAILURE() << std::hexfloat << x << " in modes " << modes << ": error " << relative;
  }
  const double margin = std::abs(v.hi) * share;
  const auto [low, high] = underModes(modes, [&] {
    const double lo = fenced(v.lo);
    return std::pair{fenced(v.hi) + (lo - margin), fenced(v.hi) + (lo + margin)};
  });
  worst.open += std::bit_cast<Qel64u>(low) != std::bit_cast<Qel64u>(high);
  ++worst.evaluations;
}

void keepsItsBounds(int perClass) {
  constexpr unsigned kExtra[] = {0, kFlushToZero | kDenormalsAreZero};
  Worst sine, cosine, tangent;
  int mismatches = 0;
  for (const double x : arguments(perClass)) {
    scalar::HeadAndTail<scalar::DoublePair> taken;
    if (!scalar::firstSineCosine(x, taken)) continue;
    const scalar::WideBound exactSine = scalar::wideSine(x), exactCosine = scalar::wideCosine(x),
                            exactTangent = scalar::wideTangent(x);
    for (const unsigned rounding : kEveryRounding) {
      for (const unsigned extra : kExtra) {
        const unsigned modes = rounding | extra;
        scalar::HeadAndTail<scalar::DoublePair> both;
        ASSERT_TRUE(underModes(modes, [&] { return scalar::firstSineCosine(fenced(x), both); }))
            << std::hexfloat << x << " in modes " << modes;
        constexpr double kBound = scalar::kFirstBound, kShare = 1.25 * kBound;
        weigh(sine, x, exactSine, {both.hi[0], both.lo[0]}, kBound, kShare, modes);
        weigh(cosine, x, exactCosine, {both.hi[1], both.lo[1]}, kBound, kShare, modes);
        scalar::DoubleDouble alone[2];
        underModes(modes, [&] {
          return scalar::firstSineOrCosine<false>(fenced(x), alone[0]) &&
                 scalar::firstSineOrCosine<true>(fenced(x), alone[1]);
        });
        // The pair holds sin and cos alone to the bit.
        for (int lane = 0; lane < 2; ++lane) {
          const scalar::DoubleDouble pair{both.hi[lane], both.lo[lane]};
          if ((std::bit_cast<Qel64u>(pair.hi) != std::bit_cast<Qel64u>(alone[lane].hi) ||
               std::bit_cast<Qel64u>(pair.lo) != std::bit_cast<Qel64u>(alone[lane].lo)) &&
              ++mismatches <= 10) {
            ADD_FAILURE() << std::hexfloat << x << " in modes " << modes << ": lane " << lane;
          }
        }
        const auto quotient =
            underModes(modes, [&] { return scalar::ownsFirstTangent(fenced(x)); });
        ASSERT_TRUE(quotient.valid) << std::hexfloat << x;
        weigh(tangent, x, exactTangent, quotient.value, scalar::kFirstTangentBound,
              1.25 * scalar::kFirstTangentBound, modes);
      }
    }
  }
  for (const auto& [name, worst] : {std::pair{"sin", sine}, {"cos", cosine}, {"tan", tangent}}) {
    std::printf("%s: worst error 2^%.2f at %a; %ld of %ld evaluations left open\n", name,
                std::log2(worst.error), worst.x, worst.open, worst.evaluations);
  }
}

TEST(FirstSineCosine, KeepsItsBounds) { keepsItsBounds(2000); }

// The same on a million arguments of each of the random classes: some minutes.
TEST(FirstSineCosine, DISABLED_KeepsItsBoundsOnMillions) { keepsItsBounds(1000000); }

}  // namespace
}  // namespace qels::test
