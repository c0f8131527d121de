/** @file
 * Elementary functions of each element: absolute value, square, roots, exponential, logarithm and
 * arctangent; the sum of logarithms; and normalisation.
 *
 * Unless a function says otherwise:
 * - `pSrc` (in), `pDst` (out) and `pSrcDst` (in, out) hold `len` elements each. `pDst` may be
 *   `pSrc`; the arrays must not overlap in any other way. The `_I` and `_ISfs` forms work in place.
 * - `scaleFactor` (in) may have any value. The result is the exact one times 2^-scaleFactor,
 *   rounded to nearest with ties to even and saturated.
 * - The status is ::qelStatusNullPointer, then ::qelStatusBadLength if `len` < 1, and otherwise
 *   ::qelStatusOk. A warning comes after every element has been written.
 *
 * Where an error bound is given, the last bits may differ between processors, and with an element's
 * position and neighbours.
 */
#ifndef QELS_ELEMENTARY_H
#define QELS_ELEMENTARY_H

#include "status.h"

QELS_BEGIN_DECLS

/** @name Abs
 * `pDst[n] = |pSrc[n]|`. The most negative integer gives the most positive one. A floating-point
 * element loses its sign bit and nothing else, a NaN too.
 * @{ */
QelStatusCode qelsAbs_16s(const Qel16s* pSrc, Qel16s* pDst, int len);
QelStatusCode qelsAbs_16s_I(Qel16s* pSrcDst, int len);
QelStatusCode qelsAbs_32s(const Qel32s* pSrc, Qel32s* pDst, int len);
QelStatusCode qelsAbs_32s_I(Qel32s* pSrcDst, int len);
QelStatusCode qelsAbs_32f(const Qel32f* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsAbs_32f_I(Qel32f* pSrcDst, int len);
QelStatusCode qelsAbs_64f(const Qel64f* pSrc, Qel64f* pDst, int len);
QelStatusCode qelsAbs_64f_I(Qel64f* pSrcDst, int len);
/** @} */

/** @name Sqr, floating point
 * `pDst[n] = pSrc[n] * pSrc[n]`, in the caller's rounding mode. A complex square is
 * `(re * re - im * im, re * im + re * im)`: if both parts overflow when squared, its real part is a
 * NaN.
 * @{ */
QelStatusCode qelsSqr_32f(const Qel32f* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsSqr_32f_I(Qel32f* pSrcDst, int len);
QelStatusCode qelsSqr_64f(const Qel64f* pSrc, Qel64f* pDst, int len);
QelStatusCode qelsSqr_64f_I(Qel64f* pSrcDst, int len);
QelStatusCode qelsSqr_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len);
QelStatusCode qelsSqr_32fc_I(Qel32fc* pSrcDst, int len);
QelStatusCode qelsSqr_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len);
QelStatusCode qelsSqr_64fc_I(Qel64fc* pSrcDst, int len);
/** @} */

/** @name Sqr, scaled integers
 * `pDst[n] = pSrc[n] * pSrc[n] * 2^-scaleFactor`. The parts of a complex square are rounded and
 * saturated separately.
 * @{ */
QelStatusCode qelsSqr_8u_Sfs(const Qel8u* pSrc, Qel8u* pDst, int len, int scaleFactor);
QelStatusCode qelsSqr_8u_ISfs(Qel8u* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsSqr_16u_Sfs(const Qel16u* pSrc, Qel16u* pDst, int len, int scaleFactor);
QelStatusCode qelsSqr_16u_ISfs(Qel16u* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsSqr_16s_Sfs(const Qel16s* pSrc, Qel16s* pDst, int len, int scaleFactor);
QelStatusCode qelsSqr_16s_ISfs(Qel16s* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsSqr_16sc_Sfs(const Qel16sc* pSrc, Qel16sc* pDst, int len, int scaleFactor);
QelStatusCode qelsSqr_16sc_ISfs(Qel16sc* pSrcDst, int len, int scaleFactor);
/** @} */

/** @name Sqrt, real floating point
 * `pDst[n] = sqrt(pSrc[n])`: correctly rounded in double precision, and with a relative error below
 * 4e-7 in single precision, where even a perfect square may miss its root by that much. The single
 * precision forms never trap, whichever exceptions the caller has unmasked.
 *
 * An element below zero gives a NaN and the warning ::qelStatusNegativeSqrtInput. -0 gives -0 and a
 * NaN gives a NaN, with no warning.
 * @{ */
QelStatusCode qelsSqrt_32f(const Qel32f* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsSqrt_32f_I(Qel32f* pSrcDst, int len);
QelStatusCode qelsSqrt_64f(const Qel64f* pSrc, Qel64f* pDst, int len);
QelStatusCode qelsSqrt_64f_I(Qel64f* pSrcDst, int len);
/** @} */

/** @name Sqrt, complex floating point
 * The principal square root: its real part is not negative, and its imaginary part has the sign of
 * the element's. The error is below 1e-6 (single) or 2e-15 (double) of the root's magnitude, for
 * every finite element. With `a` and `b` the halves of the parts, `t = sqrt(sqrt(a * a + b * b) +
 * |a|)` and `w = |b| / t`, the root is `(t, w)`, or `(w, t)` when `re` is negative, with the sign
 * of `im`.
 *
 * Single precision takes `t` and `w` from the estimate of 1/sqrt, with one Newton step for each
 * root, in blocks of eight from the destination's 16-byte boundary (the last one to seven form a
 * block of their own). A block in which `a * a + b * b` of an element is below 2^-126, infinite or
 * NaN takes exact roots and division instead, and so does an element that lies alone before the
 * boundary (`pDst` at 8 modulo 16). So the last bits depend on an element's place and neighbours.
 *
 * Where `a * a + b * b` of finite parts, not both zero, is below the smallest normal number or
 * reaches the largest, where rounding down holds an overflow, the squares have lost the root: it
 * comes from the element's direction and length instead, so (1e20, 0) gives (1e10, 0) and not
 * (+infinity, 0). The parts themselves, not their halves, decide the signs. Where denormals are
 * zeros, a subnormal part reads as zero there too.
 *
 * Double precision takes the sign of `im` from the part itself everywhere, so (4, -2^-1074) gives
 * (2, -0). Single precision takes it from the half: (4, -2^-149), whose half rounds to -0, gives
 * (2, +0) when rounding to nearest.
 *
 * On the cut, (-4, -0) gives (0, -2) in the blocks of single precision, and (0, 2) alone and in
 * double precision. With a finite `im`, a real part of +infinity gives (+infinity, 0) and one of
 * -infinity gives 0 and an infinity. An infinite `im` gives an infinity and a NaN, and a NaN gives
 * two NaNs.
 * @{ */
QelStatusCode qelsSqrt_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len);
QelStatusCode qelsSqrt_32fc_I(Qel32fc* pSrcDst, int len);
QelStatusCode qelsSqrt_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len);
QelStatusCode qelsSqrt_64fc_I(Qel64fc* pSrcDst, int len);
/** @} */

/** @name Sqrt, scaled integers
 * `pDst[n] = sqrt(pSrc[n]) * 2^-scaleFactor`, rounded exactly in any rounding mode.
 *
 * A negative element gives 0 and the warning ::qelStatusNegativeSqrtInput, at every scale factor.
 * @{ */
QelStatusCode qelsSqrt_8u_Sfs(const Qel8u* pSrc, Qel8u* pDst, int len, int scaleFactor);
QelStatusCode qelsSqrt_8u_ISfs(Qel8u* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsSqrt_16u_Sfs(const Qel16u* pSrc, Qel16u* pDst, int len, int scaleFactor);
QelStatusCode qelsSqrt_16u_ISfs(Qel16u* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsSqrt_16s_Sfs(const Qel16s* pSrc, Qel16s* pDst, int len, int scaleFactor);
QelStatusCode qelsSqrt_16s_ISfs(Qel16s* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsSqrt_32s16s_Sfs(const Qel32s* pSrc, Qel16s* pDst, int len, int scaleFactor);
/** @} */

/** @name Sqrt, scaled complex integers
 * The principal square root times 2^-scaleFactor: `(sqrt((|z| + re) / 2), sqrt((|z| - re) / 2))`,
 * with the second part negated if `im` < 0. So (-4, 0) gives (0, 2).
 *
 * The parts are rounded in the caller's mode, before the negation. Below a scale factor of -16 a
 * part that lies very near a tie may be off by one.
 * @{ */
QelStatusCode qelsSqrt_16sc_Sfs(const Qel16sc* pSrc, Qel16sc* pDst, int len, int scaleFactor);
QelStatusCode qelsSqrt_16sc_ISfs(Qel16sc* pSrcDst, int len, int scaleFactor);
/** @} */

/** `pDst[n]` is the real cube root of `pSrc[n]`, within 3 units in the last place. Zeros,
 * infinities and NaNs give themselves. */
QelStatusCode qelsCubrt_32f(const Qel32f* pSrc, Qel32f* pDst, int len);

/** `pDst[n]` is the real cube root of `pSrc[n]` times 2^-scaleFactor. The root is taken in single
 * precision, with a relative error below 4e-7, and then rounded to nearest and saturated. */
QelStatusCode qelsCubrt_32s16s_Sfs(const Qel32s* pSrc, Qel16s* pDst, int len, int scaleFactor);

/** @name Exp, floating point
 * `pDst[n] = e^pSrc[n]`, within 3 units in the last place whatever the caller's modes.
 *
 * A finite element warns with ::qelStatusOverflowSeen if its result is infinite, and with
 * ::qelStatusUnderflowSeen if that is subnormal or 0; of several, the last one decides. +infinity
 * gives +infinity, -infinity gives 0 and a NaN gives a NaN, with no warning.
 * @{ */
QelStatusCode qelsExp_32f(const Qel32f* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsExp_32f_I(Qel32f* pSrcDst, int len);
QelStatusCode qelsExp_64f(const Qel64f* pSrc, Qel64f* pDst, int len);
QelStatusCode qelsExp_64f_I(Qel64f* pSrcDst, int len);
/** @} */

/** @name Exp, scaled integers
 * `pDst[n] = e^pSrc[n] * 2^-scaleFactor`, rounded **half up** and saturated, with no warning. The
 * only tie is that of 0 at scale factor 1, which gives 1.
 * @{ */
QelStatusCode qelsExp_16s_Sfs(const Qel16s* pSrc, Qel16s* pDst, int len, int scaleFactor);
QelStatusCode qelsExp_16s_ISfs(Qel16s* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsExp_32s_Sfs(const Qel32s* pSrc, Qel32s* pDst, int len, int scaleFactor);
QelStatusCode qelsExp_32s_ISfs(Qel32s* pSrcDst, int len, int scaleFactor);
/** @} */

/** @name Ln, floating point
 * `pDst[n] = ln(pSrc[n])`, within 4 (single) or 2 (double) units in the last place whatever the
 * caller's modes.
 *
 * A zero of either sign gives -infinity and ::qelStatusLogOfZero, and an element below zero a NaN
 * and ::qelStatusLogOfNegative; of several, the **last** one decides the warning. A NaN gives a NaN
 * and no warning.
 * @{ */
QelStatusCode qelsLn_32f(const Qel32f* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsLn_32f_I(Qel32f* pSrcDst, int len);
QelStatusCode qelsLn_64f(const Qel64f* pSrc, Qel64f* pDst, int len);
QelStatusCode qelsLn_64f_I(Qel64f* pSrcDst, int len);
/** @} */

/** @name Ln, scaled integers
 * `pDst[n] = ln(pSrc[n]) * 2^-scaleFactor`.
 *
 * - From scale factor 0 up, the 16-bit forms round that exactly. The 32-bit forms round the
 *   logarithm and then shift it right, dropping bits: at scale factor 1, 180 gives 2 there and 3 in
 *   16 bits.
 * - Below 0 it is formed in single precision, with a relative error of about 1.2e-7, and rounded in
 *   the caller's mode; 32-bit results stop at 2147483520. Below -13 the 16-bit forms saturate from
 *   8 up, and take the exactly rounded results of 1 to 7 from a table, with no floating point.
 *
 * An element below 1 gives the type's most negative value. The **first** such element decides the
 * warning: ::qelStatusLogOfZero or ::qelStatusLogOfNegative.
 * @{ */
QelStatusCode qelsLn_16s_Sfs(const Qel16s* pSrc, Qel16s* pDst, int len, int scaleFactor);
QelStatusCode qelsLn_16s_ISfs(Qel16s* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsLn_32s_Sfs(const Qel32s* pSrc, Qel32s* pDst, int len, int scaleFactor);
QelStatusCode qelsLn_32s_ISfs(Qel32s* pSrcDst, int len, int scaleFactor);
/** @} */

/** @name SumLn
 * `*pSum = ln(pSrc[0]) + ... + ln(pSrc[len - 1])`, at a fraction of the cost of the logarithms. The
 * error is below 1e-7 (single-precision sums) or 2e-15 of `len` plus the sum of their sizes.
 * qelsSumLn_32f() multiplies the significands of elements four apart in single precision, within
 * passes of eight from the 16-byte boundary; the elements before it, after the last pass and in
 * arrays shorter than a pass are multiplied in one at a time.
 *
 * - `pSrc` (in): `len` elements.
 * - `pSum` (out): one value.
 *
 * The first element of one of these kinds decides the result. Without any, +infinity among the
 * elements makes the sum +infinity. A signalling NaN counts as a NaN: read as the number that its
 * bits spell, as they would be by taking elements apart into exponent and significand, 0x7FA00000
 * would add 88.95 to the sum and hide that a NaN was met.
 *
 * | element                                       | sum       | status                   |
 * |-----------------------------------------------|-----------|--------------------------|
 * | +0                                            | -infinity | ::qelStatusLogOfZero     |
 * | any with its sign bit set, -0 and NaNs too    | NaN       | ::qelStatusLogOfNegative |
 * | any other NaN                                 | NaN       | ::qelStatusOk            |
 * @{ */
QelStatusCode qelsSumLn_16s32f(const Qel16s* pSrc, int len, Qel32f* pSum);
QelStatusCode qelsSumLn_32f(const Qel32f* pSrc, int len, Qel32f* pSum);
QelStatusCode qelsSumLn_32f64f(const Qel32f* pSrc, int len, Qel64f* pSum);
QelStatusCode qelsSumLn_64f(const Qel64f* pSrc, int len, Qel64f* pSum);
/** @} */

/** @name Arctan
 * `pDst[n] = arctan(pSrc[n])`, from -pi/2 to pi/2, within 3 (single) or 1 (double) units in the
 * last place whatever the caller's modes.
 * @{ */
QelStatusCode qelsArctan_32f(const Qel32f* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsArctan_32f_I(Qel32f* pSrcDst, int len);
QelStatusCode qelsArctan_64f(const Qel64f* pSrc, Qel64f* pDst, int len);
QelStatusCode qelsArctan_64f_I(Qel64f* pSrcDst, int len);
/** @} */

/** @name Normalize, floating point
 * `pDst[n] = (pSrc[n] - vSub) * (1 / vDiv)`. The reciprocal is rounded once for the call, so a
 * result may differ from the quotient in its last place.
 *
 * - `vSub` (in): the offset; each part of a complex element has its own.
 * - `vDiv` (in): the real divisor. It may be infinite or a NaN.
 *
 * After the usual checks, returns ::qelStatusZeroDivisor if `vDiv` is zero or subnormal.
 * @{ */
QelStatusCode qelsNormalize_32f(const Qel32f* pSrc, Qel32f* pDst, int len, Qel32f vSub,
                                Qel32f vDiv);
QelStatusCode qelsNormalize_32f_I(Qel32f* pSrcDst, int len, Qel32f vSub, Qel32f vDiv);
QelStatusCode qelsNormalize_64f(const Qel64f* pSrc, Qel64f* pDst, int len, Qel64f vSub,
                                Qel64f vDiv);
QelStatusCode qelsNormalize_64f_I(Qel64f* pSrcDst, int len, Qel64f vSub, Qel64f vDiv);
QelStatusCode qelsNormalize_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len, Qel32fc vSub,
                                 Qel32f vDiv);
QelStatusCode qelsNormalize_32fc_I(Qel32fc* pSrcDst, int len, Qel32fc vSub, Qel32f vDiv);
QelStatusCode qelsNormalize_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len, Qel64fc vSub,
                                 Qel64f vDiv);
QelStatusCode qelsNormalize_64fc_I(Qel64fc* pSrcDst, int len, Qel64fc vSub, Qel64f vDiv);
/** @} */

/** @name Normalize, scaled integers
 * `pDst[n] = (pSrc[n] - vSub) * (1 / vDiv) * 2^-scaleFactor`. The difference is exact; the
 * reciprocal and the products are rounded to single precision, and the result to an integer, all in
 * the caller's mode. So a tie may go either way: 91 over 7 at scale factor 1 gives 7.
 *
 * - `vSub` (in): the offset; each part of a complex element has its own.
 * - `vDiv` (in): the real divisor.
 *
 * After the usual checks, returns ::qelStatusZeroDivisor if `vDiv` is 0.
 * @{ */
QelStatusCode qelsNormalize_16s_Sfs(const Qel16s* pSrc, Qel16s* pDst, int len, Qel16s vSub,
                                    int vDiv, int scaleFactor);
QelStatusCode qelsNormalize_16s_ISfs(Qel16s* pSrcDst, int len, Qel16s vSub, int vDiv,
                                     int scaleFactor);
QelStatusCode qelsNormalize_16sc_Sfs(const Qel16sc* pSrc, Qel16sc* pDst, int len, Qel16sc vSub,
                                     int vDiv, int scaleFactor);
QelStatusCode qelsNormalize_16sc_ISfs(Qel16sc* pSrcDst, int len, Qel16sc vSub, int vDiv,
                                      int scaleFactor);
/** @} */

QELS_END_DECLS

#endif
