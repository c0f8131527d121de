// The first evaluation of the single-precision atan2 keeps to its stated bound in every rounding
// mode, with flush-to-zero and denormals-are-zero and without, against the long-double atan2 of
// the C library: on a million pairs of normal floats, in the square [-1, 1]^2, over every binary
// exponent, and next to the diagonals and the axes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <utility>

#include "scalar/first_angle.hpp"
#include "support/modes.hpp"
#include "support/values.hpp"

namespace qels::test {
namespace {

TEST(FirstAngle, KeepsItsBound) {
  constexpr unsigned kExtra[] = {0, kFlushToZero | kDenormalsAreZero};
  Random random(45);
  const auto normalFloat = [&](double low, double high) {
    const float f = static_cast<float>(std::exp2(random.uniform(low, high)));
    return (random.bits() & 1) != 0 ? -f : f;
  };
  double worst = 0;
  float worstY = 0, worstX = 0;
  long open[4] = {};
  constexpr int kPairs = 1000000;
  for (int i = 0; i < kPairs; ++i) {
    float y, x;
    switch (i % 4) {
      case 0:
        y = static_cast<float>(random.uniform(-1, 1)),
        x = static_cast<float>(random.uniform(-1, 1));
        break;
      case 1:
        y = normalFloat(-126, 128), x = normalFloat(-126, 128);
        break;
      case 2:  // next to |y| = |x|, and to the sixteenths of the ratio
        x = normalFloat(-20, 20);
        y = std::copysign(std::abs(x) * (std::floor(random.uniform(0, 17)) / 16) *
                              static_cast<float>(1 + random.uniform(-1e-6, 1e-6)),
                          random.uniform(-1, 1));
        break;
      default:  // one far smaller than the other
        y = normalFloat(-126, -100), x = normalFloat(100, 128);
        if ((i & 4) != 0) std::swap(y, x);
        break;
    }
    if (!(std::abs(y) >= 0x1p-126F && std::abs(x) >= 0x1p-126F)) continue;
    const long double exact =
        std::abs(std::atan2(static_cast<long double>(y), static_cast<long double>(x)));
    for (int mode = 0; mode < 4; ++mode) {
      for (const unsigned extra : kExtra) {
        const double angle = underModes(kEveryRounding[mode] | extra, [&] {
          return scalar::ownsFirstAngle(fenced(y), fenced(x));
        });
        const double relative = static_cast<double>(std::abs((angle - exact) / exact));
        if (!(relative <= worst)) worst = relative, worstY = y, worstX = x;
        // The bracket as atan2 makes it.
        const auto [low, high] = underModes(kEveryRounding[mode], [&] {
          const double margin = fenced(angle) * (2 * scalar::kFirstAngleBound);
          return std::pair{static_cast<float>(angle - margin), static_cast<float>(angle + margin)};
        });
        open[mode] += std::bit_cast<Qel32u>(low) != std::bit_cast<Qel32u>(high);
      }
    }
  }
  // The long double's own error, near 2^-64, is far inside the bound.
  EXPECT_LT(worst, scalar::kFirstAngleBound) << std::hexfloat << worstY << ", " << worstX;
  std::printf(
      "atan2: worst error 2^%.2f at (%a, %a); left open in each rounding of %d: %ld %ld "
      "%ld %ld\n",
      std::log2(worst), worstY, worstX, 2 * kPairs, open[0], open[1], open[2], open[3]);
}

}  // namespace
}  // namespace qels::test
