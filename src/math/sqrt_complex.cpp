// Principal square roots of complex floating-point elements, by a formula in which nothing cancels.
// With a = re / 2 and b = im / 2, the larger part of the root is t = sqrt(sqrt(a^2 + b^2) + |a|)
// and the smaller w = |b| / t. The root is (t, w), or (w, t) if re is negative, and its imaginary
// part takes the sign of im. Halving first keeps the squares in range twice as long; where they
// still leave it, the root comes from the element's direction and length instead.
#include <cmath>

#include "math/out_of_range.hpp"
#include "math/root_estimate.hpp"
#include "qels/elementary.h"
#include "scalar/correctly_rounded.hpp"
#include "simd/elementwise.hpp"
#include "simd/estimates.hpp"

namespace qels {
namespace {

using singles::kInfinite;
using singles::kLargest;
using singles::kSmallestNormal;

// (t, w) for any finite z but zero, from its direction and length. Only an even exponent comes out
// from under the root.
Qel64fc rescaledRootParts(Qel64fc z) {
  const auto [direction, length, exponent] = bearingOf(z);
  const Qel64f tSquared = length * (1 + std::abs(direction.re)) * (exponent & 1 ? 1 : 0.5);
  const Qel64f t = scalar::ldexp(std::sqrt(tSquared), exponent >> 1);
  return {t, std::abs(z.im) / (2 * t)};
}

// The same parts, or those of the rescaled root in the lanes that the squares have lost.
template <class T, int N>
QELS_INLINE Split<Vec<T, N>> keptParts(Split<Vec<T, N>> z, Vec<T, N> lost, Split<Vec<T, N>> parts) {
  return any(lost) ? redoLanesAsRead(lost, z, parts, rescaledRootParts) : parts;
}

// Whether a part is below zero. The part itself tells, not its half, which may have underflowed to
// -0 and would put the root of (-4, -2^-149) on the wrong side of the cut.
template <class T, int N>
QELS_INLINE Vec<T, N> isNegative(Vec<T, N> part) {
  if constexpr (sizeof(T) == 4) {
    // A sign bit on a number other than zero, told without a flag for a NaN.
    return bitCast<Qel32f>(bitCast<Qel32s>(part) >> 31) & (part != Vec<T, N>{});
  } else {
    return part < Vec<T, N>{};
  }
}

// Single precision.

// (t, w) from the estimate of 1 / sqrt, given the halves (a, b) and their norm s, which is normal:
// m = (p·(-1/2))·(y·p - 3) with p = s·y, u = m + |a|, r = (y'·y'·u - 3)·(y'·(-1/2)) from the
// estimate y' of 1 / sqrt(u), and then (u·r, r·|b|); each step rounded in this order.
template <int N>
QELS_INLINE Split<Vec<Qel32f, N>> estimatedParts(Split<Vec<Qel32f, N>> half, Vec<Qel32f, N> s) {
  const auto u = refinedRoot(s, inverseRootEstimate(s)) + abs(half.re);
  const auto y = inverseRootEstimate(u);
  const auto r = (y * y * u - 3) * (y * -0.5F);
  return {u * r, r * abs(half.im)};
}

// (t, w) by exact roots and division: m = sqrt(s), t = sqrt(m + |a|), w = |b| / d, where d is t,
// or 1/2 where t is zero.
template <int N>
QELS_INLINE Split<Vec<Qel32f, N>> exactParts(Split<Vec<Qel32f, N>> half, Vec<Qel32f, N> s) {
  const auto t = sqrt(sqrt(s) + abs(half.re));
  return {t, abs(half.im) / select(t == Vec<Qel32f, N>{}, splat<N>(0.5F), t)};
}

// The root from (t, w): the sign bits of the halves decide, so that -0 lies below the cut; 0 - part
// leaves no -0.
template <int N>
QELS_INLINE Split<Vec<Qel32f, N>> oriented(Split<Vec<Qel32f, N>> parts,
                                           Split<Vec<Qel32f, N>> half) {
  const auto hasSignBit = [](Vec<Qel32f, N> x) {
    return bitCast<Qel32f>(bitCast<Qel32s>(x) >> 31);
  };
  const auto root = select(hasSignBit(half.re), Split{parts.im, parts.re}, parts);
  return {root.re, select(hasSignBit(half.im), 0 - root.im, root.im)};
}

// A step with a norm that is not normal, or that may hold an overflow, takes these. The path is the
// one that the step's norms choose: exact roots where a norm is below 2^-126, infinite or NaN.
template <int N>
QELS_COLD Split<Vec<Qel32f, N>> rareRoots(Split<Vec<Qel32f, N>> z, Split<Vec<Qel32f, N>> half,
                                          Vec<Qel32f, N> s) {
  const auto parts = all(isOrdinarySum<kSmallestNormal - 1, kInfinite>(s)) ? estimatedParts(half, s)
                                                                           : exactParts(half, s);
  return oriented(keptParts(z, isLostToSquares(z, s), parts), half);
}

// A step of eight elements shares one test of its norms.
constexpr auto kRootsOfEight = [](Split<Vec<Qel32f, 8>> z) {
  const Split half{z.re * 0.5F, z.im * 0.5F};
  const auto s = norm(half);
  if (!all(isOrdinarySum<kSmallestNormal - 1, kLargest>(s))) [[unlikely]] {
    return rareRoots(z, half, s);
  }
  return oriented(estimatedParts(half, s), half);
};

// The element before a 16-byte boundary, in every lane: exact roots and division, with a zero or
// NaN norm s for both parts. Here a part counts as negative when it is below zero, so -0 does not.
constexpr auto kRootAlone = [](Split<Vec<Qel32f, 8>> z) {
  using V = Vec<Qel32f, 8>;
  const Split half{z.re * 0.5F, z.im * 0.5F};
  const auto s = norm(half);
  const auto t = sqrt(sqrt(s) + abs(half.re));
  const auto lost = isLostToSquares(z, s);
  const auto parts = keptParts(z, lost, Split{t, abs(half.im) / t});
  const auto root = select(isNegative(z.re), Split{parts.im, parts.re}, parts);
  const Split oriented{root.re, select(isNegative(z.im), 0 - root.im, root.im)};
  const auto plain = without((s == V{}) | isNaN(s), lost);
  return select(plain, Split{s, s}, oriented);
};

// One element alone when dst has address bit 3 set, then steps of eight from the 16-byte boundary;
// the last one to seven form a step whose idle lanes repeat them, so that only they decide its
// path.
QelStatusCode ownsSqrt_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len) {
  constexpr Walk kStepsOfEight{.blockBytes = 2 * kRegisterBytes, .minLanes = 8};
  if (const auto status = checkOperands(len, pSrc, pDst)) return status;
  const Count head = (reinterpret_cast<std::uintptr_t>(pDst) & 8) != 0 ? 1 : 0;
  if (head != 0) {
    transform<kStepsOfEight>(kRootAlone, inParts(pDst), 1, inParts(Repeating{pSrc}));
  }
  transform<kStepsOfEight>(kRootsOfEight, inParts(pDst + head), len - head,
                           inParts(Repeating{pSrc + head}));
  return qelStatusOk;
}

// Double precision: exact roots throughout, w = |b|·(1/d) with d = t, or 1 where t is zero. A
// negative re exchanges the parts, and the imaginary one is multiplied by -1 where im is negative,
// else by 1; -0 counts as positive. A product, not a sign flip: it keeps a NaN's sign, and reads a
// subnormal part as zero where denormals are zeros.
QelStatusCode ownsSqrt_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len) {
  const auto roots = [](Split<Vec<Qel64f>> z) {
    using V = Vec<Qel64f>;
    const Split half{z.re * 0.5, z.im * 0.5};
    const auto s = norm(half);
    const auto t = sqrt(sqrt(s) + abs(half.re));
    const auto d = select(t == V{}, splat(1.0), t);
    const auto parts = keptParts(z, isLostToSquares(z, s), Split{t, abs(half.im) * (1 / d)});
    const auto root = select(isNegative(z.re), Split{parts.im, parts.re}, parts);
    return Split{root.re, root.im * select(isNegative(z.im), splat(-1.0), splat(1.0))};
  };
  return elementwise<kOneRegister>(roots, inParts(pDst), len, inParts(pSrc));
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsSqrt_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len) {
  return ownsSqrt_32fc(pSrc, pDst, len);
}
QelStatusCode qelsSqrt_32fc_I(Qel32fc* pSrcDst, int len) {
  return ownsSqrt_32fc(pSrcDst, pSrcDst, len);
}
QelStatusCode qelsSqrt_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len) {
  return ownsSqrt_64fc(pSrc, pDst, len);
}
QelStatusCode qelsSqrt_64fc_I(Qel64fc* pSrcDst, int len) {
  return ownsSqrt_64fc(pSrcDst, pSrcDst, len);
}
