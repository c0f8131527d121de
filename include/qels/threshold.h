/** @file
 * Thresholds: copies of an array in which the elements beyond a level are replaced. In the names LT
 * acts on the elements below the level and GT on those above it.
 *
 * In every function:
 * - `pSrc` (in), `pDst` (out) and `pSrcDst` (in, out) hold `len` elements each. `pDst` may be
 *   `pSrc`; the arrays must not overlap in any other way. The `_I` forms work in place.
 * - Levels and values are inputs. A level for complex elements is real, and bounds the magnitude.
 * - The first checks give ::qelStatusNullPointer, then ::qelStatusBadLength if `len` < 1. Where a
 *   negative level is refused, -0 and a NaN are not. Nothing is written on an error.
 *
 * Each group has its own rule for NaNs.
 */
#ifndef QELS_THRESHOLD_H
#define QELS_THRESHOLD_H

#include "status.h"

QELS_BEGIN_DECLS

/** The side of the level on which elements are replaced. */
typedef enum QelRelation QELS_ENUM_BASE {
  qelRelationLT = 0, /**< Elements below the level are raised to it. */
  qelRelationGT = 4  /**< Elements above the level are lowered to it. */
} QelRelation;

/** @name Threshold, real
 * Under ::qelRelationLT `pDst[n] = x > level ? x : level`, and under ::qelRelationGT
 * `pDst[n] = x < level ? x : level`, where `x = pSrc[n]`. So a NaN element becomes the level, and
 * so does a zero of the other sign. Where denormals are zeros a subnormal compares as a zero of its
 * sign, and the element or level chosen keeps its bits.
 *
 * Returns ::qelStatusBadArgument if `relOp` is neither of the two.
 * @{ */
QelStatusCode qelsThreshold_16s(const Qel16s* pSrc, Qel16s* pDst, int len, Qel16s level,
                                QelRelation relOp);
QelStatusCode qelsThreshold_16s_I(Qel16s* pSrcDst, int len, Qel16s level, QelRelation relOp);
QelStatusCode qelsThreshold_32f(const Qel32f* pSrc, Qel32f* pDst, int len, Qel32f level,
                                QelRelation relOp);
QelStatusCode qelsThreshold_32f_I(Qel32f* pSrcDst, int len, Qel32f level, QelRelation relOp);
QelStatusCode qelsThreshold_64f(const Qel64f* pSrc, Qel64f* pDst, int len, Qel64f level,
                                QelRelation relOp);
QelStatusCode qelsThreshold_64f_I(Qel64f* pSrcDst, int len, Qel64f level, QelRelation relOp);
/** @} */

/** @name Threshold_LT and Threshold_GT, real
 * The same with the relation in the name: `pDst[n] = x > level ? x : level` for LT, and
 * `pDst[n] = x < level ? x : level` for GT.
 * @{ */
QelStatusCode qelsThreshold_LT_16s(const Qel16s* pSrc, Qel16s* pDst, int len, Qel16s level);
QelStatusCode qelsThreshold_LT_16s_I(Qel16s* pSrcDst, int len, Qel16s level);
QelStatusCode qelsThreshold_LT_32s(const Qel32s* pSrc, Qel32s* pDst, int len, Qel32s level);
QelStatusCode qelsThreshold_LT_32s_I(Qel32s* pSrcDst, int len, Qel32s level);
QelStatusCode qelsThreshold_LT_32f(const Qel32f* pSrc, Qel32f* pDst, int len, Qel32f level);
QelStatusCode qelsThreshold_LT_32f_I(Qel32f* pSrcDst, int len, Qel32f level);
QelStatusCode qelsThreshold_LT_64f(const Qel64f* pSrc, Qel64f* pDst, int len, Qel64f level);
QelStatusCode qelsThreshold_LT_64f_I(Qel64f* pSrcDst, int len, Qel64f level);
QelStatusCode qelsThreshold_GT_16s(const Qel16s* pSrc, Qel16s* pDst, int len, Qel16s level);
QelStatusCode qelsThreshold_GT_16s_I(Qel16s* pSrcDst, int len, Qel16s level);
QelStatusCode qelsThreshold_GT_32s(const Qel32s* pSrc, Qel32s* pDst, int len, Qel32s level);
QelStatusCode qelsThreshold_GT_32s_I(Qel32s* pSrcDst, int len, Qel32s level);
QelStatusCode qelsThreshold_GT_32f(const Qel32f* pSrc, Qel32f* pDst, int len, Qel32f level);
QelStatusCode qelsThreshold_GT_32f_I(Qel32f* pSrcDst, int len, Qel32f level);
QelStatusCode qelsThreshold_GT_64f(const Qel64f* pSrc, Qel64f* pDst, int len, Qel64f level);
QelStatusCode qelsThreshold_GT_64f_I(Qel64f* pSrcDst, int len, Qel64f level);
/** @} */

/** @name Threshold, complex
 * An element whose magnitude is below the level (::qelRelationLT) or above it (::qelRelationGT)
 * gets the level's magnitude and keeps its direction; (0, 0) takes that of the positive real axis.
 * All other elements keep their bits. At level 0, LT changes nothing and GT writes (+0, +0)
 * everywhere.
 *
 * - 16-bit parts are rounded away from zero under LT and toward zero under GT, so that the result
 *   lies on the right side of the level.
 * - Floating-point results are within 1e-6 (single) or 2e-15 (double) of the level, for elements
 *   and levels of any size where flush-to-zero is off, and for levels from 2^-115 (single) or
 *   2^-996 (double) up where it is on. Below those levels a part that the scaling takes below the
 *   least normal number becomes 0, and the result falls short: (2^-120, 2^-127) at level 2^-119,
 *   under LT, gives (0x1.fffcp-120, 0), 3.05e-5 short of the level. An infinite element points
 *   along its infinite parts. With a NaN in an element or as the level, GT keeps the element and
 *   LT writes two NaNs.
 *
 * Returns ::qelStatusBadArgument if `relOp` is neither relation, then ::qelStatusNegativeLevel if
 * `level` < 0.
 * @{ */
QelStatusCode qelsThreshold_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len, Qel16s level,
                                 QelRelation relOp);
QelStatusCode qelsThreshold_16sc_I(Qel16sc* pSrcDst, int len, Qel16s level, QelRelation relOp);
QelStatusCode qelsThreshold_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len, Qel32f level,
                                 QelRelation relOp);
QelStatusCode qelsThreshold_32fc_I(Qel32fc* pSrcDst, int len, Qel32f level, QelRelation relOp);
QelStatusCode qelsThreshold_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len, Qel64f level,
                                 QelRelation relOp);
QelStatusCode qelsThreshold_64fc_I(Qel64fc* pSrcDst, int len, Qel64f level, QelRelation relOp);
/** @} */

/** @name Threshold_LT and Threshold_GT, complex
 * The same with the relation in the name: LT lengthens the elements whose magnitude is below the
 * level to it, and GT shortens those above it. See qelsThreshold_16sc().
 *
 * Returns ::qelStatusNegativeLevel if `level` < 0.
 * @{ */
QelStatusCode qelsThreshold_LT_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len, Qel16s level);
QelStatusCode qelsThreshold_LT_16sc_I(Qel16sc* pSrcDst, int len, Qel16s level);
QelStatusCode qelsThreshold_LT_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len, Qel32f level);
QelStatusCode qelsThreshold_LT_32fc_I(Qel32fc* pSrcDst, int len, Qel32f level);
QelStatusCode qelsThreshold_LT_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len, Qel64f level);
QelStatusCode qelsThreshold_LT_64fc_I(Qel64fc* pSrcDst, int len, Qel64f level);
QelStatusCode qelsThreshold_GT_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len, Qel16s level);
QelStatusCode qelsThreshold_GT_16sc_I(Qel16sc* pSrcDst, int len, Qel16s level);
QelStatusCode qelsThreshold_GT_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len, Qel32f level);
QelStatusCode qelsThreshold_GT_32fc_I(Qel32fc* pSrcDst, int len, Qel32f level);
QelStatusCode qelsThreshold_GT_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len, Qel64f level);
QelStatusCode qelsThreshold_GT_64fc_I(Qel64fc* pSrcDst, int len, Qel64f level);
/** @} */

/** @name Threshold_LTVal and Threshold_GTVal, real
 * `value` replaces the elements below the level (LTVal) or above it (GTVal). An element equal to
 * the level stays. LTVal replaces a NaN and GTVal keeps it. Any level is accepted.
 * @{ */
QelStatusCode qelsThreshold_LTVal_16s(const Qel16s* pSrc, Qel16s* pDst, int len, Qel16s level,
                                      Qel16s value);
QelStatusCode qelsThreshold_LTVal_16s_I(Qel16s* pSrcDst, int len, Qel16s level, Qel16s value);
QelStatusCode qelsThreshold_LTVal_32f(const Qel32f* pSrc, Qel32f* pDst, int len, Qel32f level,
                                      Qel32f value);
QelStatusCode qelsThreshold_LTVal_32f_I(Qel32f* pSrcDst, int len, Qel32f level, Qel32f value);
QelStatusCode qelsThreshold_LTVal_64f(const Qel64f* pSrc, Qel64f* pDst, int len, Qel64f level,
                                      Qel64f value);
QelStatusCode qelsThreshold_LTVal_64f_I(Qel64f* pSrcDst, int len, Qel64f level, Qel64f value);
QelStatusCode qelsThreshold_GTVal_16s(const Qel16s* pSrc, Qel16s* pDst, int len, Qel16s level,
                                      Qel16s value);
QelStatusCode qelsThreshold_GTVal_16s_I(Qel16s* pSrcDst, int len, Qel16s level, Qel16s value);
QelStatusCode qelsThreshold_GTVal_32f(const Qel32f* pSrc, Qel32f* pDst, int len, Qel32f level,
                                      Qel32f value);
QelStatusCode qelsThreshold_GTVal_32f_I(Qel32f* pSrcDst, int len, Qel32f level, Qel32f value);
QelStatusCode qelsThreshold_GTVal_64f(const Qel64f* pSrc, Qel64f* pDst, int len, Qel64f level,
                                      Qel64f value);
QelStatusCode qelsThreshold_GTVal_64f_I(Qel64f* pSrcDst, int len, Qel64f level, Qel64f value);
/** @} */

/** @name Threshold_LTVal and Threshold_GTVal, complex
 * `value` replaces the elements whose `re * re + im * im` is below (LTVal) or above (GTVal)
 * `level * level`. Both are exact for 16-bit parts; otherwise they are formed in the elements'
 * precision, and may overflow or underflow. LTVal **keeps** an element with a NaN and GTVal
 * **replaces** it.
 *
 * Returns ::qelStatusNegativeLevel if `level` < 0.
 * @{ */
QelStatusCode qelsThreshold_LTVal_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len, Qel16s level,
                                       Qel16sc value);
QelStatusCode qelsThreshold_LTVal_16sc_I(Qel16sc* pSrcDst, int len, Qel16s level, Qel16sc value);
QelStatusCode qelsThreshold_LTVal_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len, Qel32f level,
                                       Qel32fc value);
QelStatusCode qelsThreshold_LTVal_32fc_I(Qel32fc* pSrcDst, int len, Qel32f level, Qel32fc value);
QelStatusCode qelsThreshold_LTVal_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len, Qel64f level,
                                       Qel64fc value);
QelStatusCode qelsThreshold_LTVal_64fc_I(Qel64fc* pSrcDst, int len, Qel64f level, Qel64fc value);
QelStatusCode qelsThreshold_GTVal_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len, Qel16s level,
                                       Qel16sc value);
QelStatusCode qelsThreshold_GTVal_16sc_I(Qel16sc* pSrcDst, int len, Qel16s level, Qel16sc value);
QelStatusCode qelsThreshold_GTVal_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len, Qel32f level,
                                       Qel32fc value);
QelStatusCode qelsThreshold_GTVal_32fc_I(Qel32fc* pSrcDst, int len, Qel32f level, Qel32fc value);
QelStatusCode qelsThreshold_GTVal_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len, Qel64f level,
                                       Qel64fc value);
QelStatusCode qelsThreshold_GTVal_64fc_I(Qel64fc* pSrcDst, int len, Qel64f level, Qel64fc value);
/** @} */

/** @name Threshold_LTValGTVal
 * `valueLT` replaces the elements below `levelLT`, and `valueGT` those above `levelGT`. A NaN
 * element becomes `valueLT`, and so does every element if `levelLT` is a NaN; nothing is above a
 * `levelGT` that is one.
 *
 * Returns ::qelStatusLevelsCrossed if `levelLT` > `levelGT`.
 * @{ */
QelStatusCode qelsThreshold_LTValGTVal_16s(const Qel16s* pSrc, Qel16s* pDst, int len,
                                           Qel16s levelLT, Qel16s valueLT, Qel16s levelGT,
                                           Qel16s valueGT);
QelStatusCode qelsThreshold_LTValGTVal_16s_I(Qel16s* pSrcDst, int len, Qel16s levelLT,
                                             Qel16s valueLT, Qel16s levelGT, Qel16s valueGT);
QelStatusCode qelsThreshold_LTValGTVal_32s(const Qel32s* pSrc, Qel32s* pDst, int len,
                                           Qel32s levelLT, Qel32s valueLT, Qel32s levelGT,
                                           Qel32s valueGT);
QelStatusCode qelsThreshold_LTValGTVal_32s_I(Qel32s* pSrcDst, int len, Qel32s levelLT,
                                             Qel32s valueLT, Qel32s levelGT, Qel32s valueGT);
QelStatusCode qelsThreshold_LTValGTVal_32f(const Qel32f* pSrc, Qel32f* pDst, int len,
                                           Qel32f levelLT, Qel32f valueLT, Qel32f levelGT,
                                           Qel32f valueGT);
QelStatusCode qelsThreshold_LTValGTVal_32f_I(Qel32f* pSrcDst, int len, Qel32f levelLT,
                                             Qel32f valueLT, Qel32f levelGT, Qel32f valueGT);
QelStatusCode qelsThreshold_LTValGTVal_64f(const Qel64f* pSrc, Qel64f* pDst, int len,
                                           Qel64f levelLT, Qel64f valueLT, Qel64f levelGT,
                                           Qel64f valueGT);
QelStatusCode qelsThreshold_LTValGTVal_64f_I(Qel64f* pSrcDst, int len, Qel64f levelLT,
                                             Qel64f valueLT, Qel64f levelGT, Qel64f valueGT);
/** @} */

/** @name Threshold_GTAbs
 * Clamps each element to the range from `-level` to `level`. A NaN becomes `level`; at level 0
 * everything becomes +0. An element kept keeps its bits, also a subnormal where denormals are
 * zeros.
 *
 * Returns ::qelStatusNegativeLevel if `level` < 0.
 * @{ */
QelStatusCode qelsThreshold_GTAbs_16s(const Qel16s* pSrc, Qel16s* pDst, int len, Qel16s level);
QelStatusCode qelsThreshold_GTAbs_16s_I(Qel16s* pSrcDst, int len, Qel16s level);
QelStatusCode qelsThreshold_GTAbs_32s(const Qel32s* pSrc, Qel32s* pDst, int len, Qel32s level);
QelStatusCode qelsThreshold_GTAbs_32s_I(Qel32s* pSrcDst, int len, Qel32s level);
QelStatusCode qelsThreshold_GTAbs_32f(const Qel32f* pSrc, Qel32f* pDst, int len, Qel32f level);
QelStatusCode qelsThreshold_GTAbs_32f_I(Qel32f* pSrcDst, int len, Qel32f level);
QelStatusCode qelsThreshold_GTAbs_64f(const Qel64f* pSrc, Qel64f* pDst, int len, Qel64f level);
QelStatusCode qelsThreshold_GTAbs_64f_I(Qel64f* pSrcDst, int len, Qel64f level);
/** @} */

/** @name Threshold_LTAbs
 * An element nearer to zero than the level becomes the level with the element's sign. An integer 0
 * counts as positive; -0 and NaNs go by their sign bit, and a NaN is always replaced. Where
 * denormals are zeros a subnormal is no nearer than a level of 0, and keeps its bits.
 *
 * Returns ::qelStatusNegativeLevel if `level` < 0.
 * @{ */
QelStatusCode qelsThreshold_LTAbs_16s(const Qel16s* pSrc, Qel16s* pDst, int len, Qel16s level);
QelStatusCode qelsThreshold_LTAbs_16s_I(Qel16s* pSrcDst, int len, Qel16s level);
QelStatusCode qelsThreshold_LTAbs_32s(const Qel32s* pSrc, Qel32s* pDst, int len, Qel32s level);
QelStatusCode qelsThreshold_LTAbs_32s_I(Qel32s* pSrcDst, int len, Qel32s level);
QelStatusCode qelsThreshold_LTAbs_32f(const Qel32f* pSrc, Qel32f* pDst, int len, Qel32f level);
QelStatusCode qelsThreshold_LTAbs_32f_I(Qel32f* pSrcDst, int len, Qel32f level);
QelStatusCode qelsThreshold_LTAbs_64f(const Qel64f* pSrc, Qel64f* pDst, int len, Qel64f level);
QelStatusCode qelsThreshold_LTAbs_64f_I(Qel64f* pSrcDst, int len, Qel64f level);
/** @} */

/** @name Threshold_LTAbsVal
 * `value` replaces the elements whose absolute value is below the level. NaNs and the most negative
 * integer stay. Any level is accepted; a negative one replaces nothing.
 * @{ */
QelStatusCode qelsThreshold_LTAbsVal_16s(const Qel16s* pSrc, Qel16s* pDst, int len, Qel16s level,
                                         Qel16s value);
QelStatusCode qelsThreshold_LTAbsVal_16s_I(Qel16s* pSrcDst, int len, Qel16s level, Qel16s value);
QelStatusCode qelsThreshold_LTAbsVal_32s(const Qel32s* pSrc, Qel32s* pDst, int len, Qel32s level,
                                         Qel32s value);
QelStatusCode qelsThreshold_LTAbsVal_32s_I(Qel32s* pSrcDst, int len, Qel32s level, Qel32s value);
QelStatusCode qelsThreshold_LTAbsVal_32f(const Qel32f* pSrc, Qel32f* pDst, int len, Qel32f level,
                                         Qel32f value);
QelStatusCode qelsThreshold_LTAbsVal_32f_I(Qel32f* pSrcDst, int len, Qel32f level, Qel32f value);
QelStatusCode qelsThreshold_LTAbsVal_64f(const Qel64f* pSrc, Qel64f* pDst, int len, Qel64f level,
                                         Qel64f value);
QelStatusCode qelsThreshold_LTAbsVal_64f_I(Qel64f* pSrcDst, int len, Qel64f level, Qel64f value);
/** @} */

/** @name Threshold_LTInv, real
 * `pDst[n] = 1 / x`, where `x` is `pSrc[n]` after Threshold_LTAbs, so that no result is larger in
 * size than `1 / level`. At level 0 a NaN stays a NaN.
 *
 * In single precision the quotient is correctly rounded. In double precision, with `g` the element
 * raised to the level, blocks of eight share one division in two lanes of four: `a = g0 * g2`,
 * `b = g4 * g6` and `Q = 1 / (a * b)`, then `1/g0 = g2 * (b * Q)`, `1/g2 = g0 * (b * Q)`,
 * `1/g4 = g6 * (a * Q)` and `1/g6 = g4 * (a * Q)`, within a few units in the last place. Above
 * level 0 the next four go as two pairs: `Q = 1 / (g0 * g2)`, `1/g0 = g2 * Q`, `1/g2 = g0 * Q`.
 * The element before the 16-byte boundary of `pDst` and the rest divide exactly, and so does a
 * block or pair in which a step, `a`, `b`, `a * b`, `Q`, `b * Q` or `a * Q`, is not a normal
 * number, as with a zero or an infinity.
 *
 * Single precision never traps, and gives the caller back its whole control word, flags included.
 * Double precision masks every exception but the inexact one for the call, so that a caller who
 * unmasked that one has it trap, and gives the word back whenever the call changed more than the
 * inexact flag, which it otherwise leaves raised.
 *
 * Returns ::qelStatusNegativeLevel if `level` < 0. At level 0 a zero gives an infinity of its sign
 * and, once all elements are written, the warning ::qelStatusInfiniteInverse.
 * @{ */
QelStatusCode qelsThreshold_LTInv_32f(const Qel32f* pSrc, Qel32f* pDst, int len, Qel32f level);
QelStatusCode qelsThreshold_LTInv_32f_I(Qel32f* pSrcDst, int len, Qel32f level);
QelStatusCode qelsThreshold_LTInv_64f(const Qel64f* pSrc, Qel64f* pDst, int len, Qel64f level);
QelStatusCode qelsThreshold_LTInv_64f_I(Qel64f* pSrcDst, int len, Qel64f level);
/** @} */

/** @name Threshold_LTInv, complex
 * `pDst[n] = 1 / z`, where `z` is `pSrc[n]` lengthened to the level if its magnitude is below it.
 * The error is below 1e-6 (single) or 2e-15 (double) of the result's magnitude, for elements and
 * levels of any size where flush-to-zero is off, and for elements up to 2^105 (single) or 2^971
 * (double) in magnitude where it is on. Beyond them a part of the result below the least normal
 * number becomes 0: 1 / (2^110, 2^93) loses its -2^-127, 7.6e-6 of the result. An infinite element
 * gives zeros, and one with a NaN gives NaNs. Where denormals are zeros, a subnormal part reads as
 * zero, in elements of any size.
 *
 * A zero element gives `(1 / level, +0)`, with the sign of its real part in single precision. At
 * level 0 it gives an infinity of that sign in either precision and, once all elements are written,
 * the warning ::qelStatusInfiniteInverse.
 *
 * Returns ::qelStatusNegativeLevel if `level` < 0.
 * @{ */
QelStatusCode qelsThreshold_LTInv_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len, Qel32f level);
QelStatusCode qelsThreshold_LTInv_32fc_I(Qel32fc* pSrcDst, int len, Qel32f level);
QelStatusCode qelsThreshold_LTInv_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len, Qel64f level);
QelStatusCode qelsThreshold_LTInv_64fc_I(Qel64fc* pSrcDst, int len, Qel64f level);
/** @} */

QELS_END_DECLS

#endif
