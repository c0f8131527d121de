/** @file
 * Sums, means, deviations, norms, dot products and counts.
 *
 * Floating-point data are added into several partial sums, in a fixed order that may depend on the
 * length and on the arrays' addresses modulo 16. The same data at the same addresses always give
 * the same bits.
 */
#ifndef QELS_STATISTICS_H
#define QELS_STATISTICS_H

#include "status.h"

QELS_BEGIN_DECLS

/** @name Dot product, floating point
 * `*pDp` = the sum of `pSrc1[n] * pSrc2[n]`. Neither operand is conjugated.
 *
 * Products and sums are formed in the result's precision. Up to 10^4 elements the error is within
 * 2e-6 (single) or 2e-14 (double) of the sum of the products' magnitudes. The last bits do not
 * depend on the arrays' addresses in the `32f64f`, `32fc64fc` and `64fc` forms.
 *
 * - `pSrc1`, `pSrc2` (in): `len` elements each; they may overlap.
 * - `pDp` (out): one value.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsDotProd_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, int len, Qel32f* pDp);
QelStatusCode qelsDotProd_32f64f(const Qel32f* pSrc1, const Qel32f* pSrc2, int len, Qel64f* pDp);
QelStatusCode qelsDotProd_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, int len, Qel64f* pDp);
QelStatusCode qelsDotProd_32f32fc(const Qel32f* pSrc1, const Qel32fc* pSrc2, int len, Qel32fc* pDp);
QelStatusCode qelsDotProd_32f32fc64fc(const Qel32f* pSrc1, const Qel32fc* pSrc2, int len,
                                      Qel64fc* pDp);
QelStatusCode qelsDotProd_64f64fc(const Qel64f* pSrc1, const Qel64fc* pSrc2, int len, Qel64fc* pDp);
QelStatusCode qelsDotProd_32fc(const Qel32fc* pSrc1, const Qel32fc* pSrc2, int len, Qel32fc* pDp);
QelStatusCode qelsDotProd_32fc64fc(const Qel32fc* pSrc1, const Qel32fc* pSrc2, int len,
                                   Qel64fc* pDp);
QelStatusCode qelsDotProd_64fc(const Qel64fc* pSrc1, const Qel64fc* pSrc2, int len, Qel64fc* pDp);
/** @} */

/** @name Dot product, 16-bit
 * `*pDp` = the exact sum of `pSrc1[n] * pSrc2[n]`. Neither operand is conjugated. The `16s32f` form
 * rounds that sum once, in the caller's rounding mode.
 *
 * - `pSrc1`, `pSrc2` (in): `len` elements each; they may overlap.
 * - `pDp` (out): one value.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsDotProd_16s64s(const Qel16s* pSrc1, const Qel16s* pSrc2, int len, Qel64s* pDp);
QelStatusCode qelsDotProd_16s32f(const Qel16s* pSrc1, const Qel16s* pSrc2, int len, Qel32f* pDp);
QelStatusCode qelsDotProd_16s16sc64sc(const Qel16s* pSrc1, const Qel16sc* pSrc2, int len,
                                      Qel64sc* pDp);
QelStatusCode qelsDotProd_16sc64sc(const Qel16sc* pSrc1, const Qel16sc* pSrc2, int len,
                                   Qel64sc* pDp);
/** @} */

/** @name Dot product, scaled
 * `*pDp` = the sum of `pSrc1[n] * pSrc2[n]`, times 2^-scaleFactor, rounded to nearest with ties to
 * even in any rounding mode, and saturated.
 *
 * The `16s32s` form sums exactly. The forms with a 32-bit operand sum in double precision, which is
 * exact while the sum of the products' magnitudes stays below 2^53.
 *
 * - `pSrc1`, `pSrc2` (in): `len` elements each; they may overlap.
 * - `pDp` (out): one value.
 * - `scaleFactor` (in): limited to [-31, 31] in the `16s32s` form and to [-31, 93] in the others.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsDotProd_16s32s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, int len, Qel32s* pDp,
                                     int scaleFactor);
QelStatusCode qelsDotProd_16s32s32s_Sfs(const Qel16s* pSrc1, const Qel32s* pSrc2, int len,
                                        Qel32s* pDp, int scaleFactor);
QelStatusCode qelsDotProd_32s_Sfs(const Qel32s* pSrc1, const Qel32s* pSrc2, int len, Qel32s* pDp,
                                  int scaleFactor);
/** @} */

QELS_END_DECLS

#endif
