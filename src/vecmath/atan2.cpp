// The angle of a point: atan(|y| / |x|), mirrored into the point's quadrant.
#include <cmath>

#include "simd/sign_mask.hpp"
#include "vecmath/arctangent.hpp"
#include "vecmath/frame.hpp"
#include "vecmath/routines.hpp"
#include "vecmath/tables.hpp"

namespace qels::vecmath {
namespace {

// atan(y/x), for y and x that are not negative. Double precision holds every quotient of singles
// and leaves 29 bits to spare.
Qel64f firstQuadrantAngle(Qel64f y, Qel64f x) {
  constexpr Qel64f kSeries[] = {-0.3333333333333333,  0x1.99999999991bbp-3,  -0x1.2492492382a27p-3,
                                0x1.c71c6f9b157d3p-4, -0x1.745be69cca475p-4, 0x1.3ab7c1048afd1p-4,
                                -0x1.029bd34239994p-4};
  constexpr int kLopsided = 54;  // binades between y and x from which no series is needed
  constexpr Qel64f kFirstBreak = 0.125;
  constexpr int kBelowHalfBinade = kFractionBits<Qel64f> - 1;
  const auto nearZero = [&](Qel64f t) { return t + t * (t * t) * horner(t * t, kSeries); };

  if (std::isinf(y)) return std::isinf(x) ? kHalfPi<Qel64f> / 2 : kHalfPi<Qel64f>;
  if (y == 0 || std::isinf(x)) return 0;
  const int binades = exponentOf(y) - exponentOf(x);
  if (binades >= kLopsided) return kHalfPi<Qel64f>;
  const Qel64f q = y / x;
  if (binades <= -kLopsided) return q;
  if (q < kFirstBreak) return nearZero(q);
  // The table has a row for the middle c of each half of a binade.
  const auto [head, tail] =
      ownsVecAtanBreakTab_64f[(bitsOf(q) - bitsOf(kFirstBreak)) >> kBelowHalfBinade];
  const Qel64f c = fromBits(bitsOf(headOf(q, 2)) | Qel64u{1} << (kBelowHalfBinade - 1));
  return head + (tail + nearZero((y - c * x) / (x + c * y)));
}

QelStatusCode ownsVecAtan2Special_32f(const Qel32f* pY, const Qel32f* pX, Qel32f* pAngle) {
  const Qel32f y = *pY;
  const Qel32f x = *pX;
  if (std::isunordered(y, x)) return deliver(pAngle, y + x);
  const Qel64f angle = firstQuadrantAngle(std::abs(y), std::abs(x));
  const Qel64f mirrored = std::signbit(x) ? 2 * kHalfPi<Qel64f> - angle : angle;
  return deliver(pAngle, std::copysign(static_cast<Qel32f>(mirrored), y));
}

struct Point {
  Floats y, x;

  Floats isLeft() const { return bitCast<Qel32f>(negativeLanes(bitCast<Qel32s>(x))); }

  // An angle of the first quadrant, moved to this point's.
  Floats mirror(Floats angle, Qel32f pi = 2 * kHalfPi<Qel32f>) const {
    return ((angle | signOf(x)) + (splat(pi) & isLeft())) | signOf(y);
  }
};

// Points on an axis are common, so they are settled without the callout.
template <int Block, int LowestExponent>
struct Atan2Kernel : Kernel<Qel32f, Block> {
  static Point prepare(Floats y, Floats x) { return {y, x}; }
  static Floats isOrdinary(Point p) {
    constexpr auto kLowest = powerOfTwo<Qel32f>(LowestExponent);
    return isWithin(abs(p.y), kLowest, 0x1p123F) & isWithin(abs(p.x), kLowest, 0x1p123F);
  }
  static Floats computeRare(Point p) {
    return p.mirror(splat(kHalfPi<Qel32f>) & (p.y != Floats{}));
  }
  static Floats needsCallout(Point p) {
    return ((p.y != Floats{}) & (p.x != Floats{})) | isNaN(p.y) | isNaN(p.x);
  }
  static constexpr auto special = ownsVecAtan2Special_32f;
};

// The smaller magnitude over the larger, and atan(y/x) = pi/2 + atan(-x/y).
template <class Method>
struct ByReflection : Atan2Kernel<16, -125> {
  static Floats compute(Point p) {
    const Floats y = abs(p.y);
    const Floats x = abs(p.x);
    const Floats isSteep = x <= y;
    const Floats t = Method::quotient(min(y, x) | signOf(isSteep), max(y, x));
    return p.mirror(t * hornerInPairs(t * t, Method::kSeries) + (splat(kHalfPi<Qel32f>) & isSteep));
  }
};

// 3.85 ulp, near (0x1.9d7798p1, 0x1.aa119ep1).
struct Default {
  static constexpr const auto& kSeries = kAtanSeries;
  static Floats quotient(Floats n, Floats d) { return n / d; }
};

// 2.3e-4 relative.
struct Low {
  static constexpr const auto& kSeries = kShortAtanSeries;
  static Floats quotient(Floats n, Floats d) { return n * roughReciprocal(d); }
};

// 0.85 ulp.
struct High : Atan2Kernel<8, -124> {
  static constexpr Sum<Qel32f> kPi{0x1.921fcp1F, -0x1.5777a6p-20F};

  static Floats compute(Point p) {
    const auto [base, t] = reduceToInterval(abs(p.y), abs(p.x));
    const Floats head = convert<Qel32f>(t);
    const Floats tail = convert<Qel32f>(t - convert<Qel64f>(head));
    const Floats small = ((splat(-kPi.tail) & p.isLeft()) + (base.tail + tail)) + atanExcess(head);
    return p.mirror(base.head + (head + small), kPi.head);
  }
};

}  // namespace

QelStatusCode ownsVecAtan2Variant0_32f(const Qel32f* pSrcY, const Qel32f* pSrcX, Qel32f* pDst,
                                       int len) {
  return runFromTwo<ByReflection<Default>>(pSrcY, pSrcX, pDst, len);
}

QelStatusCode ownsVecAtan2Variant1_32f(const Qel32f* pSrcY, const Qel32f* pSrcX, Qel32f* pDst,
                                       int len) {
  return runFromTwo<High>(pSrcY, pSrcX, pDst, len);
}

QelStatusCode ownsVecAtan2Variant2_32f(const Qel32f* pSrcY, const Qel32f* pSrcX, Qel32f* pDst,
                                       int len) {
  return runFromTwo<ByReflection<Low>>(pSrcY, pSrcX, pDst, len);
}

}  // namespace qels::vecmath
