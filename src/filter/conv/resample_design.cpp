// The resamplers' prototype filter.
#include "filter/conv/resample_design.hpp"

#include <cmath>
#include <numbers>

#include "arith/mul_float.hpp"
#include "scalar/correctly_rounded.hpp"

namespace qels {
namespace {

// I0(x) = the sum of ((x/2)^k / k!)^2, to full precision.
Qel64f besselSeries(Qel64f halfX) {
  constexpr Qel64f kNegligible = 1e-21;
  Qel64f sum = 1;
  Qel64f term = 1;
  // Terms grow while k is below halfX and shrink after it, so the first negligible one ends the
  // sum; for halfX = 0 that is the term after one pass.
  for (int k = 1; term >= kNegligible * sum; ++k) {
    const Qel64f ratio = halfX / k;
    term *= ratio * ratio;
    sum += term;
  }
  return sum;
}

}  // namespace

void KaiserSinc::design(Count perSample, Qel64f* points, Count len) const {
  const Qel64f anglePerPoint = std::numbers::pi / static_cast<Qel64f>(perSample);
  // With len 1 the divisor would be 0 without the max.
  const Qel64f widthPerPoint = 1 / static_cast<Qel64f>(std::max<Count>(len - 1, 1));
  const Qel64f halfAlpha = alpha * 0.5;
  const Qel64f centre = besselSeries(halfAlpha);

  // The loop's quotient would be 0 / 0 here; its limit is rollf, and the window's weight is 1.
  storeOne(points, rollf);
  for (Count i = 1; i < len; ++i) {
    const auto position = static_cast<Qel64f>(i);
    const Qel64f sinc = scalar::sin(rollf * anglePerPoint * position) / (position * anglePerPoint);
    const Qel64f u = position * widthPerPoint;
    // A quotient, since the reciprocal of the largest centres is subnormal.
    const Qel64f weight = besselSeries(std::sqrt(std::max(1 - u * u, 0.0)) * halfAlpha) / centre;
    storeOne(points + i, weight * sinc);
  }

  // Only one side is stored, so its whole-interval points count twice and the centre, rollf, once:
  // with perSample 2 and len 5, side is points 2 and 4.
  Qel64f side = 0;
  for (Count i = perSample; i < len; i += perSample) side += loadOne(points + i);
  ownsMulC_I(1 / (2 * side + rollf), points, len);
}

}  // namespace qels
