/** @file
 * Differences of arrays, and of an array and a constant in either order. Of two arrays, the first
 * is taken from the second.
 *
 * A destination may be the very array of a source of its type; arrays must not overlap in any other
 * way. The `_I` forms work in place: `pSrcDst` is both a source and the destination.
 *
 * Floating-point results are those of IEEE arithmetic in the caller's rounding and flush modes.
 * Overflow and NaNs are not reported.
 *
 * A scaled integer result is the exact result times 2^-scaleFactor, rounded to nearest with ties to
 * even and then saturated. The parts of a complex result are scaled each on its own. A negative
 * difference of unsigned elements gives 0 at every scale factor.
 */
#ifndef QELS_SUBTRACT_H
#define QELS_SUBTRACT_H

#include "status.h"

QELS_BEGIN_DECLS

/** @name Sub, floating point
 * `pDst[n] = pSrc2[n] - pSrc1[n]`; in place, `pSrcDst[n] -= pSrc[n]`.
 * qelsSub_16s32f() is exact.
 *
 * - `pSrc1`, `pSrc2`, `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * The complex forms refuse `len` < 1 before a null pointer, and `len` >= 2^30 after one.
 * @{ */
QelStatusCode qelsSub_16s32f(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel32f* pDst, int len);
QelStatusCode qelsSub_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, Qel32f* pDst, int len);
QelStatusCode qelsSub_32f_I(const Qel32f* pSrc, Qel32f* pSrcDst, int len);
QelStatusCode qelsSub_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, Qel64f* pDst, int len);
QelStatusCode qelsSub_64f_I(const Qel64f* pSrc, Qel64f* pSrcDst, int len);
QelStatusCode qelsSub_32fc(const Qel32fc* pSrc1, const Qel32fc* pSrc2, Qel32fc* pDst, int len);
QelStatusCode qelsSub_32fc_I(const Qel32fc* pSrc, Qel32fc* pSrcDst, int len);
QelStatusCode qelsSub_64fc(const Qel64fc* pSrc1, const Qel64fc* pSrc2, Qel64fc* pDst, int len);
QelStatusCode qelsSub_64fc_I(const Qel64fc* pSrc, Qel64fc* pSrcDst, int len);
/** @} */

/** @name SubC, floating point
 * `pDst[n] = pSrc[n] - val`; in place, `pSrcDst[n] -= val`.
 * A real `val` of +0 or -0 leaves every element's bits as they are.
 *
 * - `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 * - `val` (in): the constant.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsSubC_32f(const Qel32f* pSrc, Qel32f val, Qel32f* pDst, int len);
QelStatusCode qelsSubC_32f_I(Qel32f val, Qel32f* pSrcDst, int len);
QelStatusCode qelsSubC_64f(const Qel64f* pSrc, Qel64f val, Qel64f* pDst, int len);
QelStatusCode qelsSubC_64f_I(Qel64f val, Qel64f* pSrcDst, int len);
QelStatusCode qelsSubC_32fc(const Qel32fc* pSrc, Qel32fc val, Qel32fc* pDst, int len);
QelStatusCode qelsSubC_32fc_I(Qel32fc val, Qel32fc* pSrcDst, int len);
QelStatusCode qelsSubC_64fc(const Qel64fc* pSrc, Qel64fc val, Qel64fc* pDst, int len);
QelStatusCode qelsSubC_64fc_I(Qel64fc val, Qel64fc* pSrcDst, int len);
/** @} */

/** @name SubCRev, floating point
 * `pDst[n] = val - pSrc[n]`; in place, `pSrcDst[n] = val - pSrcDst[n]`.
 *
 * - `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 * - `val` (in): the constant.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsSubCRev_32f(const Qel32f* pSrc, Qel32f val, Qel32f* pDst, int len);
QelStatusCode qelsSubCRev_32f_I(Qel32f val, Qel32f* pSrcDst, int len);
QelStatusCode qelsSubCRev_64f(const Qel64f* pSrc, Qel64f val, Qel64f* pDst, int len);
QelStatusCode qelsSubCRev_64f_I(Qel64f val, Qel64f* pSrcDst, int len);
QelStatusCode qelsSubCRev_32fc(const Qel32fc* pSrc, Qel32fc val, Qel32fc* pDst, int len);
QelStatusCode qelsSubCRev_32fc_I(Qel32fc val, Qel32fc* pSrcDst, int len);
QelStatusCode qelsSubCRev_64fc(const Qel64fc* pSrc, Qel64fc val, Qel64fc* pDst, int len);
QelStatusCode qelsSubCRev_64fc_I(Qel64fc val, Qel64fc* pSrcDst, int len);
/** @} */

/** @name Sub, integers
 * `pDst[n] = pSrc2[n] - pSrc1[n]`, scaled; in place, `pSrcDst[n] = pSrcDst[n] - pSrc[n]`, scaled.
 *
 * - `pSrc1`, `pSrc2`, `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 * - `scaleFactor` (in): any value; a form without one works as with 0.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * The complex forms refuse `len` < 1 before a null pointer, and `len` >= 2^30 after one.
 * @{ */
QelStatusCode qelsSub_8u_Sfs(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel8u* pDst, int len,
                             int scaleFactor);
QelStatusCode qelsSub_8u_ISfs(const Qel8u* pSrc, Qel8u* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsSub_16u_Sfs(const Qel16u* pSrc1, const Qel16u* pSrc2, Qel16u* pDst, int len,
                              int scaleFactor);
QelStatusCode qelsSub_16u_ISfs(const Qel16u* pSrc, Qel16u* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsSub_16s(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel16s* pDst, int len);
QelStatusCode qelsSub_16s_I(const Qel16s* pSrc, Qel16s* pSrcDst, int len);
QelStatusCode qelsSub_16s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel16s* pDst, int len,
                              int scaleFactor);
QelStatusCode qelsSub_16s_ISfs(const Qel16s* pSrc, Qel16s* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsSub_16sc_Sfs(const Qel16sc* pSrc1, const Qel16sc* pSrc2, Qel16sc* pDst, int len,
                               int scaleFactor);
QelStatusCode qelsSub_16sc_ISfs(const Qel16sc* pSrc, Qel16sc* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsSub_32s_Sfs(const Qel32s* pSrc1, const Qel32s* pSrc2, Qel32s* pDst, int len,
                              int scaleFactor);
QelStatusCode qelsSub_32s_ISfs(const Qel32s* pSrc, Qel32s* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsSub_32sc_Sfs(const Qel32sc* pSrc1, const Qel32sc* pSrc2, Qel32sc* pDst, int len,
                               int scaleFactor);
QelStatusCode qelsSub_32sc_ISfs(const Qel32sc* pSrc, Qel32sc* pSrcDst, int len, int scaleFactor);
/** @} */

/** @name SubC, integers
 * `pDst[n] = pSrc[n] - val`, scaled; in place, `pSrcDst[n] = pSrcDst[n] - val`, scaled.
 *
 * - `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 * - `val` (in): the constant.
 * - `scaleFactor` (in): any value; a form without one works as with 0.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * With a `scaleFactor` above 32 the `32sc` forms also refuse `len` >= 2^30.
 * @{ */
QelStatusCode qelsSubC_8u_Sfs(const Qel8u* pSrc, Qel8u val, Qel8u* pDst, int len, int scaleFactor);
QelStatusCode qelsSubC_8u_ISfs(Qel8u val, Qel8u* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsSubC_16u_Sfs(const Qel16u* pSrc, Qel16u val, Qel16u* pDst, int len,
                               int scaleFactor);
QelStatusCode qelsSubC_16u_ISfs(Qel16u val, Qel16u* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsSubC_16s_I(Qel16s val, Qel16s* pSrcDst, int len);
QelStatusCode qelsSubC_16s_Sfs(const Qel16s* pSrc, Qel16s val, Qel16s* pDst, int len,
                               int scaleFactor);
QelStatusCode qelsSubC_16s_ISfs(Qel16s val, Qel16s* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsSubC_16sc_Sfs(const Qel16sc* pSrc, Qel16sc val, Qel16sc* pDst, int len,
                                int scaleFactor);
QelStatusCode qelsSubC_16sc_ISfs(Qel16sc val, Qel16sc* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsSubC_32s_Sfs(const Qel32s* pSrc, Qel32s val, Qel32s* pDst, int len,
                               int scaleFactor);
QelStatusCode qelsSubC_32s_ISfs(Qel32s val, Qel32s* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsSubC_32sc_Sfs(const Qel32sc* pSrc, Qel32sc val, Qel32sc* pDst, int len,
                                int scaleFactor);
QelStatusCode qelsSubC_32sc_ISfs(Qel32sc val, Qel32sc* pSrcDst, int len, int scaleFactor);
/** @} */

/** @name SubCRev, integers
 * `pDst[n] = val - pSrc[n]`, scaled; in place, `pSrcDst[n] = val - pSrcDst[n]`, scaled.
 *
 * - `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 * - `val` (in): the constant.
 * - `scaleFactor` (in): any value.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * With a `scaleFactor` above 32 the `32sc` forms also refuse `len` >= 2^30.
 * @{ */
QelStatusCode qelsSubCRev_8u_Sfs(const Qel8u* pSrc, Qel8u val, Qel8u* pDst, int len,
                                 int scaleFactor);
QelStatusCode qelsSubCRev_8u_ISfs(Qel8u val, Qel8u* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsSubCRev_16u_Sfs(const Qel16u* pSrc, Qel16u val, Qel16u* pDst, int len,
                                  int scaleFactor);
QelStatusCode qelsSubCRev_16u_ISfs(Qel16u val, Qel16u* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsSubCRev_16s_Sfs(const Qel16s* pSrc, Qel16s val, Qel16s* pDst, int len,
                                  int scaleFactor);
QelStatusCode qelsSubCRev_16s_ISfs(Qel16s val, Qel16s* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsSubCRev_16sc_Sfs(const Qel16sc* pSrc, Qel16sc val, Qel16sc* pDst, int len,
                                   int scaleFactor);
QelStatusCode qelsSubCRev_16sc_ISfs(Qel16sc val, Qel16sc* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsSubCRev_32s_Sfs(const Qel32s* pSrc, Qel32s val, Qel32s* pDst, int len,
                                  int scaleFactor);
QelStatusCode qelsSubCRev_32s_ISfs(Qel32s val, Qel32s* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsSubCRev_32sc_Sfs(const Qel32sc* pSrc, Qel32sc val, Qel32sc* pDst, int len,
                                   int scaleFactor);
QelStatusCode qelsSubCRev_32sc_ISfs(Qel32sc val, Qel32sc* pSrcDst, int len, int scaleFactor);
/** @} */

QELS_END_DECLS

#endif
