// The bounds that polar.h gives the conversion to Cartesian form, held on phases and magnitudes
// built to break them, in every rounding mode, against m cos and m sin in long double.
#include <cmath>
#include <numbers>
#include <vector>

#include "support/modes.hpp"
#include "support/values.hpp"

namespace qels::test {
namespace {

struct Pair {
  float m, phase;
};

// Cases with m cos and m sin in long double, formed once for every mode.
struct Cases {
  std::vector<float> m, phase;
  std::vector<Real> re, im;

  explicit Cases(const std::vector<Pair>& pairs) {
    for (const auto& [magnitude, x] : pairs) {
      m.push_back(magnitude);
      phase.push_back(x);
      re.push_back(magnitude * std::cos(Real{x}));
      im.push_back(magnitude * std::sin(Real{x}));
    }
  }
  int len() const { return static_cast<int>(m.size()); }
};

// The single-precision bounds of one rounding mode, in units of 2^-24 |m|: below 2^13, where the
// phase is reduced by pi, and from there on; for any magnitude, and for a power of two, whose
// product is exact. With m = 1 every phase keeps within 2.532, 4.456, 4.459 and 3.970 below 2^13
// and 2.861 from there on, in the four modes. The product with any other m rounds by at most half a
// unit in its last place, or a whole one rounding otherwise than to nearest, which is |part| or
// 2 |part| units: those sums come to at most 3.525, 6.142, 6.142 and 5.654 below 2^13, and 3.857
// and 4.852 from there on, and the magnitudes below reach them to within a thousandth.
struct Bounds {
  unsigned rounding;
  double reduced, reducedExact, accurate, accurateExact;
};

constexpr Bounds kSingleBounds[] = {{0, 3.6, 2.6, 3.9, 2.9},
                                    {kRoundDown, 6.2, 4.5, 4.9, 2.9},
                                    {kRoundUp, 6.2, 4.5, 4.9, 2.9},
                                    {kRoundTowardZero, 5.7, 4.0, 4.9, 2.9}};

constexpr float kReducedBelow = 0x1p13F;

// The phases whose cosine or sine is furthest off with m = 1, in one mode or another, of every
// single-precision phase; their negations go in too. The last is where a magnitude of
// 0x1.2fd958p+1 once took the imaginary part 5.67 units off, rounding down.
constexpr float kHardPhases[] = {0x1.198cf6p+11F, 0x1.eed594p+2F,  0x1.315574p+3F,  0x1.d1476ep+6F,
                                 0x1.ed8a22p+4F,  0x1.ed8a8ep+4F,  0x1.586f0cp+7F,  0x1.b22294p+3F,
                                 0x1.b2203ep+3F,  0x1.e585c4p+5F,  0x1.64d21ep+10F, 0x1.68365ep+9F,
                                 0x1.ed99cep+4F,  0x1.41ba6p+9F,   0x1.2e3c58p+10F, 0x1.194614p+13F,
                                 0x1.0c11a4p+13F, 0x1.2063b6p+13F, 0x1.869a3ep+8F};

// Magnitudes at which the product with a part rounds as far as it can: the first of each binade is
// where a unit in its last place is largest beside |m|, so the product's rounding adds most where
// |part m| starts a binade. So for each part, the 4,096 magnitudes from 1 / |part| upward, and from
// 1 upward.
void addHardMagnitudes(std::vector<Pair>& pairs, float phase) {
  const Real parts[] = {std::cos(Real{phase}), std::sin(Real{phase})};
  for (const Real part : parts) {
    for (const float start : {1.0F, static_cast<float>(1 / std::abs(part))}) {
      float m = start;
      for (int i = 0; i < 4096; ++i, m = std::nextafter(m, 2 * start)) {
        pairs.push_back({m, phase});
        pairs.push_back({-m, phase});
      }
    }
  }
}

// The cases of one kind: magnitudes that are powers of two, or any.
std::vector<Pair> singlePairs(bool powersOfTwo) {
  std::vector<float> phases;
  for (const float phase : kHardPhases) phases.push_back(phase);
  // Where the multiple of pi changes: next to multiples of pi/2, to the end of the reduction.
  Random random(2);
  for (int i = 0; i < 600; ++i) {
    const int j = i < 40 ? i : static_cast<int>(random.bits() % 5216);
    float x = static_cast<float>(j * (std::numbers::pi_v<Real> / 2));
    for (int step = 0; step < 8; ++step) x = std::nextafter(x, 0.0F);
    for (int step = 0; step < 17; ++step, x = std::nextafter(x, kReducedBelow)) phases.push_back(x);
  }
  // Where the reduction gives way to the accurate routine, and 4,096 pi, where its products would
  // begin to round.
  for (const float edge : {kReducedBelow, static_cast<float>(4096 * std::numbers::pi_v<Real>)}) {
    float x = edge;
    for (int step = 0; step < 16; ++step) x = std::nextafter(x, 0.0F);
    for (int step = 0; step < 33; ++step, x = std::nextafter(x, 2 * edge)) phases.push_back(x);
  }
  for (int i = 0; i < 20000; ++i) {
    phases.push_back(static_cast<float>(random.uniform(-kReducedBelow, kReducedBelow)));
    phases.push_back(static_cast<float>(std::exp2(random.uniform(-30, 20))));
  }
  const std::size_t each = phases.size();
  for (std::size_t i = 0; i < each; ++i) phases.push_back(-phases[i]);

  std::vector<Pair> pairs;
  for (const float phase : phases) {
    if (powersOfTwo) {
      for (const float m : {1.0F, -0x1p-100F, 0x1p100F}) pairs.push_back({m, phase});
    } else {
      const float m = static_cast<float>(std::exp2(random.uniform(-100, 100)));
      pairs.push_back({random.bits() % 2 == 0 ? m : -m, phase});
    }
  }
  if (!powersOfTwo) {
    for (const float phase : kHardPhases) {
      addHardMagnitudes(pairs, phase);
      addHardMagnitudes(pairs, -phase);
    }
    pairs.push_back({-0x1.0d71d6p+14F, 0x1.0c11a4p+13F});
  }
  return pairs;
}

// How far a part is from `exact`, in units of `unit` |m|. Within `flipsWithin` |m| of a zero of the
// cosine, the multiple of pi may round to the other side and give the cosine the other sign: its
// magnitude counts there.
double unitsOff(Real part, Real exact, Real m, Real unit, Real flipsWithin = 0) {
  const bool flipped = std::signbit(part) != std::signbit(exact);
  const bool nearZero = std::abs(exact) <= flipsWithin * std::abs(m);
  const Real off = flipped && nearZero ? std::abs(std::abs(part) - std::abs(exact)) : part - exact;
  return static_cast<double>(std::abs(off) / (unit * std::abs(m)));
}

// Where x / pi may round to the other side of a half: within 3 units in the last place of x, as
// polar.h says (every phase below 2^13, in every mode, keeps within 2.24).
Real flipsWithin(float x) {
  const float size = std::abs(x);
  return 3 * Real{std::nextafter(size, 2 * size + 1) - size};
}

struct Worst {
  double units = 0;
  Pair at{};

  void take(double units_, Pair pair) {
    if (!(units_ <= units)) *this = {units_, pair};
  }
};

// The worst of both parts, below 2^13 and from there on, through both forms.
std::pair<Worst, Worst> worstOf(const Cases& cases, unsigned modes) {
  const int len = cases.len();
  std::vector<float> re(len), im(len);
  std::vector<Qel32fc> z(len);
  EXPECT_EQ(underModes(modes,
                       [&] {
                         return qelsPolarToCart_32f(cases.m.data(), cases.phase.data(), re.data(),
                                                    im.data(), len);
                       }),
            qelStatusOk);
  EXPECT_EQ(
      underModes(
          modes,
          [&] { return qelsPolarToCart_32fc(cases.m.data(), cases.phase.data(), z.data(), len); }),
      qelStatusOk);
  Worst reduced, accurate;
  int differ = 0;
  for (int n = 0; n < len; ++n) {
    const Pair pair{cases.m[n], cases.phase[n]};
    differ += re[n] != z[n].re || im[n] != z[n].im;
    const double units =
        std::max(unitsOff(re[n], cases.re[n], pair.m, 0x1p-24L, flipsWithin(pair.phase)),
                 unitsOff(im[n], cases.im[n], pair.m, 0x1p-24L));
    (std::abs(pair.phase) < kReducedBelow ? reduced : accurate).take(units, pair);
  }
  EXPECT_EQ(differ, 0) << "the two forms differ";
  return {reduced, accurate};
}

// The sweep also shows the bounds to be near what it finds: each is met within a tenth of a unit.
TEST(PolarToCart, SinglesKeepTheirBoundsForAnyMagnitude) {
  for (const bool powersOfTwo : {true, false}) {
    const Cases cases(singlePairs(powersOfTwo));
    for (const Bounds& bounds : kSingleBounds) {
      for (const unsigned denormals : {0U, kDenormalsAreZero | kFlushToZero}) {
        if (!heldInThisBuild(bounds.rounding | denormals)) continue;
        SCOPED_TRACE(testing::Message() << "modes 0x" << std::hex << (bounds.rounding | denormals)
                                        << (powersOfTwo ? ", m a power of two" : ", any m"));
        const auto [reduced, accurate] = worstOf(cases, bounds.rounding | denormals);
        const double reducedBound = powersOfTwo ? bounds.reducedExact : bounds.reduced;
        const double accurateBound = powersOfTwo ? bounds.accurateExact : bounds.accurate;
        EXPECT_LE(reduced.units, reducedBound)
            << std::hexfloat << reduced.at.m << " " << reduced.at.phase;
        EXPECT_LE(accurate.units, accurateBound)
            << std::hexfloat << accurate.at.m << " " << accurate.at.phase;
        EXPECT_GT(reduced.units, reducedBound - 0.1);
        EXPECT_GT(accurate.units, accurateBound - 0.1);
      }
    }
  }
}

// Within 1e-15 |m| in every mode, for magnitudes of every size. The phases stay below 2^12, where
// the long double cosine and sine of the Windows build's run-time, the processor's own, which
// reduces by a pi of 66 bits, are still good to 3e-17.
TEST(PolarToCart, DoublesKeepTheirBoundForAnyMagnitude) {
  constexpr int kLen = 60000;
  Random random(3);
  std::vector<double> m(kLen), phase(kLen), re(kLen), im(kLen);
  for (int n = 0; n < kLen; ++n) {
    const double size = std::exp2(random.uniform(-30, 12));
    phase[n] = random.bits() % 2 == 0 ? size : -size;
    m[n] = n % 3 == 0 ? 1 : std::exp2(random.uniform(-300, 300)) * (random.bits() % 2 ? 1 : -1);
  }
  for (const unsigned rounding : kEveryRounding) {
    if (!heldInThisBuild(rounding)) continue;
    EXPECT_EQ(underModes(rounding,
                         [&] {
                           return qelsPolarToCart_64f(m.data(), phase.data(), re.data(), im.data(),
                                                      kLen);
                         }),
              qelStatusOk);
    double worst = 0;
    for (int n = 0; n < kLen; ++n) {
      const Real x = phase[n], magnitude = m[n];
      worst = std::max({worst, unitsOff(re[n], magnitude * std::cos(x), magnitude, 1e-15L),
                        unitsOff(im[n], magnitude * std::sin(x), magnitude, 1e-15L)});
    }
    EXPECT_LE(worst, 1) << rounding;
  }
}

}  // namespace
}  // namespace qels::test
