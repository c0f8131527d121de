// sqrt(re^2 + im^2). With each part a head and a tail, the heads' squares add exactly, and
// v^2 = head^2 + tail (v + head) gives the rest.
#include <cmath>

#include "simd/estimates.hpp"
#include "simd/polynomial.hpp"
#include "vecmath/frame.hpp"
#include "vecmath/routines.hpp"
#include "vecmath/square_root.hpp"

namespace qels::vecmath {
namespace {

// A part more binades than this below the other has no head.
constexpr int kNearBinades = 6;

// 0.86 ulp, and 0.93 for a subnormal result.
Qel64f scaledHypot(Qel64f larger, Qel64f smaller) {
  // The larger part goes to [4, 8), or as near as a finite factor takes it.
  constexpr int kLowestFullyScaled = 25;
  const int field = static_cast<int>(exponentField(larger));
  const int lift = (field >= kLowestFullyScaled ? 1025 : 1002) - field;
  const Qel64f a = larger * powerOfTwo(lift);
  const Qel64f b = smaller * powerOfTwo(lift);
  const auto [aHead, aTail] = splitOf(a);
  const Qel64f bHead = exponentOf(a) - exponentOf(b) <= kNearBinades ? splitOf(b).head : 0;
  const Qel64f bTail = b - bHead;
  return rootOfSum(
             {aHead * aHead + bHead * bHead, aTail * (a + aHead) + b * bTail + bHead * bTail}) *
         powerOfTwo(-lift);
}

QelStatusCode ownsHypotSpecial_64f(const Qel64f* pRe, const Qel64f* pIm, Qel64f* pY) {
  const Qel64f a = std::abs(*pRe);
  const Qel64f b = std::abs(*pIm);
  if (std::isinf(a) || std::isinf(b)) return deliver(pY, kInfinity<Qel64f>);
  if (std::isunordered(a, b)) return deliver(pY, *pRe * *pIm);
  if (a == 0 && b == 0) return deliver(pY, 0);
  return deliver(pY, scaledHypot(std::max(a, b), std::min(a, b)));
}

// 0.55 ulp, for sums of squares that fit a single. A NaN part makes a NaN sum, whose lane goes to
// the callout, so the lanes that the vector results serve hold no NaN, and the sums and products
// may take their operands in any order.
struct Hypot : Kernel<Qel64f, 16> {
  static constexpr int kHeadDigits = 7;
  // ((1 + h)^(-1/2) - 1) / h.
  static constexpr Qel64f kSeries[] = {-1.0 / 2, 3.0 / 8, -5.0 / 16, 35.0 / 128, -63.0 / 256};

  static Sum<Doubles> prepare(Doubles re, Doubles im) {
    // Both instructions give their second operand on a NaN, so one of them keeps it.
    const Doubles a = max(abs(re), abs(im));
    const Doubles b = min(abs(im), abs(re));
    // Only the upper words count: the lower ones of a head are zero anyway.
    const auto isFar = bitCast<Qel32s>(a) - bitCast<Qel32s>(b) > splat(kNearBinades << 20);
    const Doubles aHead = headOf(a, kHeadDigits);
    const Doubles bHead = without(headOf(b, kHeadDigits), bitCast<Qel64f>(isFar));
    const Doubles bTail = b - bHead;
    const auto add = addAnyOrder<Qel64f, kLanes<Qel64f>>;
    const auto mul = mulAnyOrder<Qel64f, kLanes<Qel64f>>;
    return {add(mul(aHead, aHead), mul(bHead, bHead)),
            add(mul(bTail, bHead), add(mul(bTail, b), mul(add(a, aHead), a - aHead)))};
  }

  static Doubles isOrdinary(Sum<Doubles> squares) {
    return isWithin(squares.head + squares.tail, 0x1p-67, 0x1.00001p66);
  }

  static Doubles compute(Sum<Doubles> squares) {
    const auto [head, tail] = squares;
    const Doubles y = inverseRootEstimate(head + tail);
    const auto add = addAnyOrder<Qel64f, kLanes<Qel64f>>;
    const auto mul = mulAnyOrder<Qel64f, kLanes<Qel64f>>;
    const Doubles square = mul(y, y);
    const Doubles h = add(mul(head, square) - 1, mul(tail, square));
    return add(mul(head, y),
               add(mul(tail, y), mul(mul(mul(horner(h, kSeries), h), y), add(head, tail))));
  }
  static constexpr auto special = ownsHypotSpecial_64f;
};

}  // namespace

QelStatusCode ownsHypot_64f_Default(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return runFromPairs<Hypot>(pSrc, pDst, len);
}

}  // namespace qels::vecmath
