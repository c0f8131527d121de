// Principal square roots of complex floating-point elements, by a formula in which nothing cancels.
// The larger part of the root is t = sqrt((|z| + |re|) / 2) and the smaller w = |im| / 2t. The root
// is (t, w), or (w, t) if re is negative, and its imaginary part takes the sign of im.
#include <cmath>

#include "math/out_of_range.hpp"
#include "math/root_estimate.hpp"
#include "qels/elementary.h"
#include "scalar/correctly_rounded.hpp"
#include "simd/elementwise.hpp"
#include "simd/estimates.hpp"

namespace qels {
namespace {

// The overloads of rootParts return (t, w), given half = (|re| / 2, |im| / 2) and its norm s, which
// is in range.
// In single precision r = 1 / sqrt(t^2) comes from the estimate y by one step,
// (y·y·t^2 - 3)·(y·(-1/2)), rounded in this order.
QELS_INLINE Split<Vec<Qel32f>> rootParts(Split<Vec<Qel32f>> half, Vec<Qel32f> s) {
  const auto tSquared = refinedRoot(s, inverseRootEstimate(s)) + half.re;
  const auto y = inverseRootEstimate(tSquared);
  const auto r = (y * y * tSquared - 3) * (y * -0.5F);
  return scaledBy(Split{tSquared, half.im}, r);
}

QELS_INLINE Split<Vec<Qel64f>> rootParts(Split<Vec<Qel64f>> half, Vec<Qel64f> s) {
  const auto t = sqrt(sqrt(s) + half.re);
  return {t, half.im * (1 / t)};
}

// The same for any finite z but zero. Only an even exponent comes out from under the root.
Qel64fc rescaledRootParts(Qel64fc z) {
  const auto [direction, length, exponent] = bearingOf(z);
  const Qel64f tSquared = length * (1 + std::abs(direction.re)) * (exponent & 1 ? 1 : 0.5);
  const Qel64f t = scalar::ldexp(std::sqrt(tSquared), exponent >> 1);
  return {t, std::abs(z.im) / (2 * t)};
}

// The same for a step with any elements. Zeros, infinities and NaNs go through the plain formula.
template <class T>
[[gnu::noinline]] Split<Vec<T>> carefulRootParts(Split<Vec<T>> z, Split<Vec<T>> half, Vec<T> s) {
  const auto t = sqrt(sqrt(s) + half.re);
  const auto divisor = select(t == Vec<T>{}, splat(T{1}), t);
  // Each precision divides as its usual path does, so that doubles do not depend on a neighbour.
  const Split parts{t, sizeof(T) == 4 ? half.im / divisor : half.im * (1 / divisor)};
  const auto finite = (half.re <= splat(kHighest<T>)) & (half.im <= splat(kHighest<T>));
  const auto lost = without(finite, isInRange(s) | isZero(z));
  return any(lost) ? redoLanes(lost, z, parts, rescaledRootParts) : parts;
}

// In single precision the sign bits decide, so -0 lies below the cut; 0 - part leaves no -0.
QELS_INLINE Split<Vec<Qel32f>> oriented(Split<Vec<Qel32f>> parts, Split<Vec<Qel32f>> z) {
  const auto hasSignBit = [](Vec<Qel32f> x) { return bitCast<Qel32f>(bitCast<Qel32s>(x) >> 31); };
  const auto root = select(hasSignBit(z.re), Split{parts.im, parts.re}, parts);
  return {root.re, select(hasSignBit(z.im), 0 - root.im, root.im)};
}

// In double precision -0 counts as positive.
QELS_INLINE Split<Vec<Qel64f>> oriented(Split<Vec<Qel64f>> parts, Split<Vec<Qel64f>> z) {
  const auto root = select(z.re < Vec<Qel64f>{}, Split{parts.im, parts.re}, parts);
  return {root.re, root.im ^ signOf(z.im < Vec<Qel64f>{})};
}

template <class T>
QelStatusCode ownsSqrt(const T* pSrc, T* pDst, int len) {
  const auto roots = [](Split<Vec<PartOf<T>>> z) {
    const Split half{abs(z.re) * 0.5F, abs(z.im) * 0.5F};
    const auto s = norm(half);
    return oriented(all(isInRange(s)) ? rootParts(half, s) : carefulRootParts(z, half, s), z);
  };
  return elementwise<kOneRegister>(roots, inParts(pDst), len, inParts(pSrc));
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsSqrt_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len) {
  return ownsSqrt(pSrc, pDst, len);
}
QelStatusCode qelsSqrt_32fc_I(Qel32fc* pSrcDst, int len) { return ownsSqrt(pSrcDst, pSrcDst, len); }
QelStatusCode qelsSqrt_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len) {
  return ownsSqrt(pSrc, pDst, len);
}
QelStatusCode qelsSqrt_64fc_I(Qel64fc* pSrcDst, int len) { return ownsSqrt(pSrcDst, pSrcDst, len); }
