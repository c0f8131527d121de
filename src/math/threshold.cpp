// Thresholds that hold real elements, or their absolute values, to one side of a level. min and max
// yield their second operand unless the first one wins, so a NaN element becomes the level. Where
// denormals are zeros, minps and maxps would give a zero in place of a subnormal element or level,
// so the choice is made there by a mask and keeps the bits.
#include "qels/threshold.h"

#include "frame/memory/copy.hpp"
#include "math/threshold_checks.hpp"
#include "simd/choice.hpp"
#include "simd/sign_mask.hpp"
#include "simd/transform.hpp"

namespace qels {
namespace {

// For LT the elements below the level are raised to it, for GT those above it are lowered: with a
// level of 10, LT turns 7 into 10 and keeps 12, and GT keeps 7 and turns 12 into 10.
template <class T>
QelStatusCode thresholded(const T* pSrc, T* pDst, int len, T level, QelRelation relOp) {
  // The branch below takes every relation but LT for GT, so relOp has to be checked before it.
  if (const auto status = checkRelation(pSrc, pDst, len, relOp)) return status;
  const auto bound = splat(level);
  // The way of choosing is settled once per call, outside the loop over the elements. The lambda
  // is generic because the type of `by` selects the code.
  choosingBy<T>([=](auto by) {
    if (relOp == qelRelationLT) {
      // The element comes first and the level second; the other way round, a NaN element would
      // stay.
      transform([bound, by](Vec<T> x) { return by.larger(x, bound); }, pDst, len, pSrc);
    } else {
      transform([bound, by](Vec<T> x) { return by.smaller(x, bound); }, pDst, len, pSrc);
    }
  });
  return qelStatusOk;
}

// Clamps to the range from -level to level. With a level of 5, -8 passes `smaller` unchanged and
// `larger` makes it -5; 8 becomes 5 in the first step, and 3 passes both.
template <class T>
QelStatusCode thresholdedGTAbs(const T* pSrc, T* pDst, int len, T level) {
  // The range needs a level that is not negative: with -5, bottom would be 5 and top -5, and every
  // element would come out as 5.
  if (const auto status = checkLevel(pSrc, pDst, len, level)) return status;
  const auto top = splat(level);
  // Subtracting from zero, instead of flipping the sign, makes the bottom +0 for a floating-point
  // level of 0 in the default rounding mode.
  const auto bottom = Vec<T>{} - top;
  choosingBy<T>([=](auto by) {
    // `smaller` runs first, so a NaN element turns into top there and `larger` then keeps it: the
    // result is the positive level.
    transform([=](Vec<T> x) { return by.larger(by.smaller(x, top), bottom); }, pDst, len, pSrc);
  });
  return qelStatusOk;
}

// The overloads of awayFromZero raise |x| to the level and keep the sign.

// As unsigned numbers, the elements that may stay are those from the level up to its negation. So
// the level is not 0.
QELS_INLINE Vec<Qel16s> awayFromZero(Vec<Qel16s> x, Vec<Qel16s> level) {
  // With a level of 5 the range is 5 to 65531. 3 is raised to 5; -3 is 65533 and comes down to
  // 65531, which is -5; -9 is 65527 and stays. 0 becomes +5. With a level of 0 both ends would be
  // 0 and every element would be lost.
  return bitCast<Qel16s>(
      min(max(bitCast<Qel16u>(x), bitCast<Qel16u>(level)), bitCast<Qel16u>(-level)));
}

QELS_INLINE Vec<Qel32s> awayFromZero(Vec<Qel32s> x, Vec<Qel32s> level) {
  // Replaces just the elements strictly between -level and level; 0 has no sign bit and becomes
  // +level. No absolute value of x is taken, since that of the lowest 32-bit integer does not fit.
  // That element fails x > -level and stays as it is.
  return select((x < level) & (x > -level), negatedWhere(negativeLanes(x), level), x);
}

// A level of -0 must not lend its sign. Where denormals are zeros, an element that ties with the
// level, as a subnormal does with 0, is no nearer to zero, and keeps its bits.
template <class By, std::floating_point T>
QELS_INLINE Vec<T> awayFromZero(Vec<T> x, Vec<T> level, By) {
  if constexpr (std::same_as<By, ByBits>) {
    // The comparison is >= so that a tie selects x itself. A NaN fails it and becomes the level
    // with the NaN's sign.
    return select(abs(x) >= abs(level), x, abs(level) | signOf(x));
  } else {
    // With a level of 4, -2.5 gives max(2.5, 4) = 4 and then -4. The sign is a bit here, so -0
    // becomes -4, while an integer 0 becomes +4. The level stands second so that it replaces a
    // NaN.
    return max(abs(x), abs(level)) | signOf(x);
  }
}

// Drops `by`, which integers do not need, so that thresholdedLTAbs can make the same call for
// every type. The constraints keep this overload and the floating-point one apart.
template <class By, std::integral T>
QELS_INLINE Vec<T> awayFromZero(Vec<T> x, Vec<T> level, By) {
  return awayFromZero(x, level);
}

// Pushes elements that are nearer to zero than the level out to it, on their own side, and leaves
// the rest.
template <class T>
QelStatusCode thresholdedLTAbs(const T* pSrc, T* pDst, int len, T level) {
  if (const auto status = checkLevel(pSrc, pDst, len, level)) return status;
  // No integer is nearer to zero than 0, so a copy is the whole result, and the 16-bit
  // awayFromZero depends on never seeing this level. Floating-point types go on even with 0,
  // because a NaN element still has to be replaced.
  if (std::integral<T> && level == 0) {
    // The in-place entries arrive here with pSrc equal to pDst.
    copyElements(pSrc, pDst, len);
  } else {
    choosingBy<T>([=](auto by) {
      // The element type and the type of `by` together pick the overload.
      transform([bound = splat(level), by](Vec<T> x) { return awayFromZero(x, bound, by); }, pDst,
                len, pSrc);
    });
  }
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsThreshold_16s(const Qel16s* pSrc, Qel16s* pDst, int len, Qel16s level,
                                QelRelation relOp) {
  return thresholded(pSrc, pDst, len, level, relOp);
}
// The in-place entries pass one array as both source and destination, so each result overwrites
// the element it came from.
QelStatusCode qelsThreshold_16s_I(Qel16s* pSrcDst, int len, Qel16s level, QelRelation relOp) {
  return thresholded(pSrcDst, pSrcDst, len, level, relOp);
}
QelStatusCode qelsThreshold_32f(const Qel32f* pSrc, Qel32f* pDst, int len, Qel32f level,
                                QelRelation relOp) {
  return thresholded(pSrc, pDst, len, level, relOp);
}
QelStatusCode qelsThreshold_32f_I(Qel32f* pSrcDst, int len, Qel32f level, QelRelation relOp) {
  return thresholded(pSrcDst, pSrcDst, len, level, relOp);
}
QelStatusCode qelsThreshold_64f(const Qel64f* pSrc, Qel64f* pDst, int len, Qel64f level,
                                QelRelation relOp) {
  return thresholded(pSrc, pDst, len, level, relOp);
}
QelStatusCode qelsThreshold_64f_I(Qel64f* pSrcDst, int len, Qel64f level, QelRelation relOp) {
  return thresholded(pSrcDst, pSrcDst, len, level, relOp);
}

// The relation is fixed from here on, so these entries share the code and the checks of the ones
// that take relOp.
QelStatusCode qelsThreshold_LT_16s(const Qel16s* pSrc, Qel16s* pDst, int len, Qel16s level) {
  return thresholded(pSrc, pDst, len, level, qelRelationLT);
}
QelStatusCode qelsThreshold_LT_16s_I(Qel16s* pSrcDst, int len, Qel16s level) {
  return thresholded(pSrcDst, pSrcDst, len, level, qelRelationLT);
}
// 32-bit integers are served only by entries with a fixed relation; none here takes relOp for
// them.
QelStatusCode qelsThreshold_LT_32s(const Qel32s* pSrc, Qel32s* pDst, int len, Qel32s level) {
  return thresholded(pSrc, pDst, len, level, qelRelationLT);
}
QelStatusCode qelsThreshold_LT_32s_I(Qel32s* pSrcDst, int len, Qel32s level) {
  return thresholded(pSrcDst, pSrcDst, len, level, qelRelationLT);
}
QelStatusCode qelsThreshold_LT_32f(const Qel32f* pSrc, Qel32f* pDst, int len, Qel32f level) {
  return thresholded(pSrc, pDst, len, level, qelRelationLT);
}
QelStatusCode qelsThreshold_LT_32f_I(Qel32f* pSrcDst, int len, Qel32f level) {
  return thresholded(pSrcDst, pSrcDst, len, level, qelRelationLT);
}
QelStatusCode qelsThreshold_LT_64f(const Qel64f* pSrc, Qel64f* pDst, int len, Qel64f level) {
  return thresholded(pSrc, pDst, len, level, qelRelationLT);
}
QelStatusCode qelsThreshold_LT_64f_I(Qel64f* pSrcDst, int len, Qel64f level) {
  return thresholded(pSrcDst, pSrcDst, len, level, qelRelationLT);
}
// GT sets an upper limit: the level replaces what is greater, and elements equal to it keep their
// value.
QelStatusCode qelsThreshold_GT_16s(const Qel16s* pSrc, Qel16s* pDst, int len, Qel16s level) {
  return thresholded(pSrc, pDst, len, level, qelRelationGT);
}
QelStatusCode qelsThreshold_GT_16s_I(Qel16s* pSrcDst, int len, Qel16s level) {
  return thresholded(pSrcDst, pSrcDst, len, level, qelRelationGT);
}
QelStatusCode qelsThreshold_GT_32s(const Qel32s* pSrc, Qel32s* pDst, int len, Qel32s level) {
  return thresholded(pSrc, pDst, len, level, qelRelationGT);
}
QelStatusCode qelsThreshold_GT_32s_I(Qel32s* pSrcDst, int len, Qel32s level) {
  return thresholded(pSrcDst, pSrcDst, len, level, qelRelationGT);
}
QelStatusCode qelsThreshold_GT_32f(const Qel32f* pSrc, Qel32f* pDst, int len, Qel32f level) {
  return thresholded(pSrc, pDst, len, level, qelRelationGT);
}
QelStatusCode qelsThreshold_GT_32f_I(Qel32f* pSrcDst, int len, Qel32f level) {
  return thresholded(pSrcDst, pSrcDst, len, level, qelRelationGT);
}
QelStatusCode qelsThreshold_GT_64f(const Qel64f* pSrc, Qel64f* pDst, int len, Qel64f level) {
  return thresholded(pSrc, pDst, len, level, qelRelationGT);
}
QelStatusCode qelsThreshold_GT_64f_I(Qel64f* pSrcDst, int len, Qel64f level) {
  return thresholded(pSrcDst, pSrcDst, len, level, qelRelationGT);
}

// One level bounds both sides: with 100, -32768 becomes -100 and 32767 becomes 100.
QelStatusCode qelsThreshold_GTAbs_16s(const Qel16s* pSrc, Qel16s* pDst, int len, Qel16s level) {
  return thresholdedGTAbs(pSrc, pDst, len, level);
}
QelStatusCode qelsThreshold_GTAbs_16s_I(Qel16s* pSrcDst, int len, Qel16s level) {
  return thresholdedGTAbs(pSrcDst, pSrcDst, len, level);
}
QelStatusCode qelsThreshold_GTAbs_32s(const Qel32s* pSrc, Qel32s* pDst, int len, Qel32s level) {
  return thresholdedGTAbs(pSrc, pDst, len, level);
}
QelStatusCode qelsThreshold_GTAbs_32s_I(Qel32s* pSrcDst, int len, Qel32s level) {
  return thresholdedGTAbs(pSrcDst, pSrcDst, len, level);
}
// A NaN element comes out as the positive level, whatever its sign bit.
QelStatusCode qelsThreshold_GTAbs_32f(const Qel32f* pSrc, Qel32f* pDst, int len, Qel32f level) {
  return thresholdedGTAbs(pSrc, pDst, len, level);
}
QelStatusCode qelsThreshold_GTAbs_32f_I(Qel32f* pSrcDst, int len, Qel32f level) {
  return thresholdedGTAbs(pSrcDst, pSrcDst, len, level);
}
QelStatusCode qelsThreshold_GTAbs_64f(const Qel64f* pSrc, Qel64f* pDst, int len, Qel64f level) {
  return thresholdedGTAbs(pSrc, pDst, len, level);
}
QelStatusCode qelsThreshold_GTAbs_64f_I(Qel64f* pSrcDst, int len, Qel64f level) {
  return thresholdedGTAbs(pSrcDst, pSrcDst, len, level);
}

// The opposite of GTAbs: small values change and large ones stay. With 100, -7 becomes -100, 0
// becomes 100, and -32768 is kept.
QelStatusCode qelsThreshold_LTAbs_16s(const Qel16s* pSrc, Qel16s* pDst, int len, Qel16s level) {
  return thresholdedLTAbs(pSrc, pDst, len, level);
}
QelStatusCode qelsThreshold_LTAbs_16s_I(Qel16s* pSrcDst, int len, Qel16s level) {
  return thresholdedLTAbs(pSrcDst, pSrcDst, len, level);
}
QelStatusCode qelsThreshold_LTAbs_32s(const Qel32s* pSrc, Qel32s* pDst, int len, Qel32s level) {
  return thresholdedLTAbs(pSrc, pDst, len, level);
}
QelStatusCode qelsThreshold_LTAbs_32s_I(Qel32s* pSrcDst, int len, Qel32s level) {
  return thresholdedLTAbs(pSrcDst, pSrcDst, len, level);
}
// Unlike the integer entries, these keep the sign of a zero: with a level of 1, -0 becomes -1.
QelStatusCode qelsThreshold_LTAbs_32f(const Qel32f* pSrc, Qel32f* pDst, int len, Qel32f level) {
  return thresholdedLTAbs(pSrc, pDst, len, level);
}
QelStatusCode qelsThreshold_LTAbs_32f_I(Qel32f* pSrcDst, int len, Qel32f level) {
  return thresholdedLTAbs(pSrcDst, pSrcDst, len, level);
}
QelStatusCode qelsThreshold_LTAbs_64f(const Qel64f* pSrc, Qel64f* pDst, int len, Qel64f level) {
  return thresholdedLTAbs(pSrc, pDst, len, level);
}
QelStatusCode qelsThreshold_LTAbs_64f_I(Qel64f* pSrcDst, int len, Qel64f level) {
  return thresholdedLTAbs(pSrcDst, pSrcDst, len, level);
}
