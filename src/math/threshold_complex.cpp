// Thresholds on the magnitude of complex elements. The norm m = re^2 + im^2 is compared with the
// square of the level, and an element on the wrong side is multiplied by level / |z|.
#include <cmath>
#include <optional>

#include "frame/memory/copy.hpp"
#include "frame/memory/fill.hpp"
#include "math/out_of_range.hpp"
#include "math/root_estimate.hpp"
#include "math/threshold_checks.hpp"
#include "simd/sign_mask.hpp"
#include "simd/transform.hpp"

namespace qels {
namespace {

// A NaN counts as below every level, and as above none.
template <QelRelation relation, class V>
QELS_INLINE V isBeyond(V m, V bound) {
  return relation == qelRelationGT ? m > bound : ~(m >= bound);
}

// 16-bit parts. Truncation after the bias rounds a shortened part toward zero and a lengthened one
// away from it, except for a product that only its rounding errors keep from being whole.
template <QelRelation relation>
QELS_INLINE Vec<Qel16sc> ownsThresholdScale(Vec<Qel16sc> z, Qel16s level) {
  constexpr Qel64f kBias = relation == qelRelationGT ? 1.25e-11 : 0.9999999999582077;
  const Qel32u bound = level * level;
  const auto selected = isBeyond<relation>(norm(z), splat(bound));
  if (!any(selected)) return z;
  // Zero has no direction of its own, and takes that of (1, 0).
  const auto zero = norm(z) == Vec<Qel32u>{};
  const auto pointing = z | (bitCast<Qel16sc>(zero) & splat(Qel16sc{1, 0}));
  const auto factor = sqrt(bound / convertNorm<Qel64f>(norm(z) - zero));
  const auto scaled = [factor](Vec<Qel32s> part) {
    const auto size = truncateToInt(abs(convert<Qel64f>(part)) * factor + kBias);
    return negatedWhere(negativeLanes(part), size);
  };
  const auto [re, im] = widenedParts(pointing);
  return select(bitCast<Qel16sc>(selected), narrowedPairs({scaled(re), scaled(im)}), z);
}

template <QelRelation relation>
void holdToLevel(const Qel16sc* src, Qel16sc* dst, Count len, Qel16s level) {
  transform<kOneRegister>([level](auto z) { return ownsThresholdScale<relation>(z, level); }, dst,
                          len, src);
}

// Floating-point parts.

// level / sqrt(m)
QELS_INLINE Vec<Qel32f> factorFor(Vec<Qel32f> m, Qel32f level) {
  return refinedInverseRoot(m, level);
}

QELS_INLINE Vec<Qel64f> factorFor(Vec<Qel64f> m, Qel64f level) { return sqrt(level * level / m); }

// The whole rule for one element of any size, and for any level, with its parts as the caller's
// arithmetic reads them; nothing for an element that keeps its bits.
template <QelRelation relation>
std::optional<Qel64fc> heldToLevel(Qel64fc z, Qel64f level) {
  if (z.re == 0 && z.im == 0) {
    if (relation == qelRelationGT) return std::nullopt;
    return Qel64fc{level, std::isnan(level) ? level : z.im};
  }
  const Bearing bearing = bearingOf(z);
  const Qel64f bound = bearing.onScale(level);
  if (relation == qelRelationGT ? !(bearing.length > bound) : bearing.length >= bound) {
    return std::nullopt;
  }
  // Even an infinite level leaves an element on its axis.
  const auto lengthened = [level](Qel64f part) {
    return part == 0 && std::isinf(level) ? part : part * level;
  };
  return Qel64fc{lengthened(bearing.direction.re), lengthened(bearing.direction.im)};
}

// For a level whose square is in range, so that the comparison is right whatever m is.
template <QelRelation relation, class T>
QELS_INLINE Split<Vec<T>> ownsThresholdScale(Split<Vec<T>> z, T level) {
  const auto m = norm(z);
  const auto selected = isBeyond<relation>(m, splat(level * level));
  if (!any(selected)) return z;
  const auto inRange = isInRange(m);
  const auto factor = factorFor(select(inRange, m, splat(T{1})), level);
  auto results = select(selected, scaledBy(z, factor), z);
  auto lost = without(selected, inRange & isInRange(factor * factor));
  if (!any(lost)) [[likely]] {
    return results;
  }
  // Silence is too common to go element by element.
  const auto silent = lost & isZero(z);
  results.re = select(silent, splat(level), results.re);
  lost = without(lost, silent);
  if (!any(lost)) return results;
  return redoLanesAsRead(lost, z, results,
                         [level](Qel64fc x) { return heldToLevel<relation>(x, level); });
}

// For the other levels. Only an element whose m is in range is sure to compare rightly.
template <QelRelation relation, class T>
QELS_INLINE Split<Vec<T>> holdToExtremeLevel(Split<Vec<T>> z, T level) {
  const auto m = norm(z);
  const auto doubtful = isBeyond<relation>(m, splat(level * level)) | ~(isInRange(m) | isNaN(m));
  if (!any(doubtful)) return z;
  return redoLanesAsRead(doubtful, z, z,
                         [level](Qel64fc x) { return heldToLevel<relation>(x, level); });
}

template <QelRelation relation, FloatComplex T>
void holdToLevel(const T* src, T* dst, Count len, PartOf<T> level) {
  const auto apply = [=](auto op) { transform<kOneRegister>(op, inParts(dst), len, inParts(src)); };
  if (all(isInRange(splat(level * level)))) {
    apply([level](auto z) { return ownsThresholdScale<relation>(z, level); });
  } else {
    apply([level](auto z) { return holdToExtremeLevel<relation>(z, level); });
  }
}

template <class T>
QelStatusCode thresholded(const T* pSrc, T* pDst, int len, PartOf<T> level, QelRelation relOp) {
  if (const auto status = checkLevel(pSrc, pDst, len, level, relOp)) return status;
  if (level == 0) {
    relOp == qelRelationLT ? copyElements(pSrc, pDst, len) : zeroElements(pDst, len);
  } else if (relOp == qelRelationLT) {
    holdToLevel<qelRelationLT>(pSrc, pDst, len, level);
  } else {
    holdToLevel<qelRelationGT>(pSrc, pDst, len, level);
  }
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsThreshold_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len, Qel16s level,
                                 QelRelation relOp) {
  return thresholded(pSrc, pDst, len, level, relOp);
}
QelStatusCode qelsThreshold_16sc_I(Qel16sc* pSrcDst, int len, Qel16s level, QelRelation relOp) {
  return thresholded(pSrcDst, pSrcDst, len, level, relOp);
}
QelStatusCode qelsThreshold_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len, Qel32f level,
                                 QelRelation relOp) {
  return thresholded(pSrc, pDst, len, level, relOp);
}
QelStatusCode qelsThreshold_32fc_I(Qel32fc* pSrcDst, int len, Qel32f level, QelRelation relOp) {
  return thresholded(pSrcDst, pSrcDst, len, level, relOp);
}
QelStatusCode qelsThreshold_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len, Qel64f level,
                                 QelRelation relOp) {
  return thresholded(pSrc, pDst, len, level, relOp);
}
QelStatusCode qelsThreshold_64fc_I(Qel64fc* pSrcDst, int len, Qel64f level, QelRelation relOp) {
  return thresholded(pSrcDst, pSrcDst, len, level, relOp);
}

QelStatusCode qelsThreshold_LT_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len, Qel16s level) {
  return thresholded(pSrc, pDst, len, level, qelRelationLT);
}
QelStatusCode qelsThreshold_LT_16sc_I(Qel16sc* pSrcDst, int len, Qel16s level) {
  return thresholded(pSrcDst, pSrcDst, len, level, qelRelationLT);
}
QelStatusCode qelsThreshold_LT_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len, Qel32f level) {
  return thresholded(pSrc, pDst, len, level, qelRelationLT);
}
QelStatusCode qelsThreshold_LT_32fc_I(Qel32fc* pSrcDst, int len, Qel32f level) {
  return thresholded(pSrcDst, pSrcDst, len, level, qelRelationLT);
}
QelStatusCode qelsThreshold_LT_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len, Qel64f level) {
  return thresholded(pSrc, pDst, len, level, qelRelationLT);
}
QelStatusCode qelsThreshold_LT_64fc_I(Qel64fc* pSrcDst, int len, Qel64f level) {
  return thresholded(pSrcDst, pSrcDst, len, level, qelRelationLT);
}
QelStatusCode qelsThreshold_GT_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len, Qel16s level) {
  return thresholded(pSrc, pDst, len, level, qelRelationGT);
}
QelStatusCode qelsThreshold_GT_16sc_I(Qel16sc* pSrcDst, int len, Qel16s level) {
  return thresholded(pSrcDst, pSrcDst, len, level, qelRelationGT);
}
QelStatusCode qelsThreshold_GT_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len, Qel32f level) {
  return thresholded(pSrc, pDst, len, level, qelRelationGT);
}
QelStatusCode qelsThreshold_GT_32fc_I(Qel32fc* pSrcDst, int len, Qel32f level) {
  return thresholded(pSrcDst, pSrcDst, len, level, qelRelationGT);
}
QelStatusCode qelsThreshold_GT_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len, Qel64f level) {
  return thresholded(pSrc, pDst, len, level, qelRelationGT);
}
QelStatusCode qelsThreshold_GT_64fc_I(Qel64fc* pSrcDst, int len, Qel64f level) {
  return thresholded(pSrcDst, pSrcDst, len, level, qelRelationGT);
}
