/** @file
 * Sums of arrays, sums with a constant, and accumulated products.
 *
 * A destination may be the very array of a source of its type; arrays must not overlap in any other
 * way. The `_I` forms work in place: `pSrcDst` is both a source and the destination.
 *
 * Floating-point results are those of IEEE arithmetic in the caller's rounding and flush modes.
 * Overflow and NaNs are not reported.
 *
 * A scaled integer result is the exact result times 2^-scaleFactor, rounded to nearest with ties to
 * even and then saturated. The parts of a complex result are scaled each on its own.
 */
#ifndef QELS_ADD_H
#define QELS_ADD_H

#include "status.h"

QELS_BEGIN_DECLS

/** @name Add, floating point
 * `pDst[n] = pSrc1[n] + pSrc2[n]`; in place, `pSrcDst[n] += pSrc[n]`.
 *
 * - `pSrc1`, `pSrc2`, `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * The complex forms refuse `len` < 1 before a null pointer, and `len` >= 2^30 after one.
 * @{ */
QelStatusCode qelsAdd_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, Qel32f* pDst, int len);
QelStatusCode qelsAdd_32f_I(const Qel32f* pSrc, Qel32f* pSrcDst, int len);
QelStatusCode qelsAdd_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, Qel64f* pDst, int len);
QelStatusCode qelsAdd_64f_I(const Qel64f* pSrc, Qel64f* pSrcDst, int len);
QelStatusCode qelsAdd_32fc(const Qel32fc* pSrc1, const Qel32fc* pSrc2, Qel32fc* pDst, int len);
QelStatusCode qelsAdd_32fc_I(const Qel32fc* pSrc, Qel32fc* pSrcDst, int len);
QelStatusCode qelsAdd_64fc(const Qel64fc* pSrc1, const Qel64fc* pSrc2, Qel64fc* pDst, int len);
QelStatusCode qelsAdd_64fc_I(const Qel64fc* pSrc, Qel64fc* pSrcDst, int len);
/** @} */

/** @name AddC, floating point
 * `pDst[n] = pSrc[n] + val`; in place, `pSrcDst[n] += val`.
 * A real `val` of +0 or -0 leaves every element's bits as they are.
 *
 * - `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 * - `val` (in): the constant.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsAddC_32f(const Qel32f* pSrc, Qel32f val, Qel32f* pDst, int len);
QelStatusCode qelsAddC_32f_I(Qel32f val, Qel32f* pSrcDst, int len);
QelStatusCode qelsAddC_64f(const Qel64f* pSrc, Qel64f val, Qel64f* pDst, int len);
QelStatusCode qelsAddC_64f_I(Qel64f val, Qel64f* pSrcDst, int len);
QelStatusCode qelsAddC_32fc(const Qel32fc* pSrc, Qel32fc val, Qel32fc* pDst, int len);
QelStatusCode qelsAddC_32fc_I(Qel32fc val, Qel32fc* pSrcDst, int len);
QelStatusCode qelsAddC_64fc(const Qel64fc* pSrc, Qel64fc val, Qel64fc* pDst, int len);
QelStatusCode qelsAddC_64fc_I(Qel64fc val, Qel64fc* pSrcDst, int len);
/** @} */

/** @name AddProduct, floating point
 * `pSrcDst[n] += pSrc1[n] * pSrc2[n]`, or `pSrcDst[n] += pSrc[n] * val`. Every product is rounded
 * before it is added.
 *
 * The complex forms add the products with the real part of `pSrc2[n]` first, and then those with
 * its imaginary part. Unless its three arrays all lie at 0, or all at 8, modulo 16 bytes,
 * qelsAddProduct_32fc() finishes the complex product before it adds it, in all but a few elements
 * at either end. So its last bit can depend on the addresses.
 *
 * - `pSrc1`, `pSrc2`, `pSrc` (in), `pSrcDst` (in, out): `len` elements each.
 * - `val` (in): the constant factor.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsAddProduct_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, Qel32f* pSrcDst,
                                 int len);
QelStatusCode qelsAddProduct_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, Qel64f* pSrcDst,
                                 int len);
QelStatusCode qelsAddProduct_32fc(const Qel32fc* pSrc1, const Qel32fc* pSrc2, Qel32fc* pSrcDst,
                                  int len);
QelStatusCode qelsAddProduct_64fc(const Qel64fc* pSrc1, const Qel64fc* pSrc2, Qel64fc* pSrcDst,
                                  int len);
QelStatusCode qelsAddProductC_32f(const Qel32f* pSrc, Qel32f val, Qel32f* pSrcDst, int len);
QelStatusCode qelsAddProductC_64f(const Qel64f* pSrc, Qel64f val, Qel64f* pSrcDst, int len);
/** @} */

/** @name Add, integers
 * `pDst[n] = pSrc1[n] + pSrc2[n]`, scaled; in place, `pSrcDst[n] = pSrc[n] + pSrcDst[n]`, scaled.
 *
 * - `pSrc1`, `pSrc2`, `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 * - `scaleFactor` (in): any value; a form without one works as with 0.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * The complex forms refuse `len` < 1 before a null pointer, and `len` >= 2^30 after one.
 * @{ */
QelStatusCode qelsAdd_8u_Sfs(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel8u* pDst, int len,
                             int scaleFactor);
QelStatusCode qelsAdd_8u_ISfs(const Qel8u* pSrc, Qel8u* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsAdd_16u(const Qel16u* pSrc1, const Qel16u* pSrc2, Qel16u* pDst, int len);
QelStatusCode qelsAdd_16u_Sfs(const Qel16u* pSrc1, const Qel16u* pSrc2, Qel16u* pDst, int len,
                              int scaleFactor);
QelStatusCode qelsAdd_16u_ISfs(const Qel16u* pSrc, Qel16u* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsAdd_16s(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel16s* pDst, int len);
QelStatusCode qelsAdd_16s_I(const Qel16s* pSrc, Qel16s* pSrcDst, int len);
QelStatusCode qelsAdd_16s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel16s* pDst, int len,
                              int scaleFactor);
QelStatusCode qelsAdd_16s_ISfs(const Qel16s* pSrc, Qel16s* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsAdd_16sc_Sfs(const Qel16sc* pSrc1, const Qel16sc* pSrc2, Qel16sc* pDst, int len,
                               int scaleFactor);
QelStatusCode qelsAdd_16sc_ISfs(const Qel16sc* pSrc, Qel16sc* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsAdd_32u(const Qel32u* pSrc1, const Qel32u* pSrc2, Qel32u* pDst, int len);
QelStatusCode qelsAdd_32u_I(const Qel32u* pSrc, Qel32u* pSrcDst, int len);
QelStatusCode qelsAdd_32s_Sfs(const Qel32s* pSrc1, const Qel32s* pSrc2, Qel32s* pDst, int len,
                              int scaleFactor);
QelStatusCode qelsAdd_32s_ISfs(const Qel32s* pSrc, Qel32s* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsAdd_32sc_Sfs(const Qel32sc* pSrc1, const Qel32sc* pSrc2, Qel32sc* pDst, int len,
                               int scaleFactor);
QelStatusCode qelsAdd_32sc_ISfs(const Qel32sc* pSrc, Qel32sc* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsAdd_64s_Sfs(const Qel64s* pSrc1, const Qel64s* pSrc2, Qel64s* pDst, int len,
                              int scaleFactor);
/** @} */

/** @name Add, widening
 * `pDst[n] = pSrc1[n] + pSrc2[n]`, which is exact; in place, `pSrcDst[n] += pSrc[n]`, saturated.
 *
 * - `pSrc1`, `pSrc2`, `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsAdd_8u16u(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel16u* pDst, int len);
QelStatusCode qelsAdd_16s32s_I(const Qel16s* pSrc, Qel32s* pSrcDst, int len);
QelStatusCode qelsAdd_16s32f(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel32f* pDst, int len);
/** @} */

/** @name AddC, integers
 * `pDst[n] = pSrc[n] + val`, scaled; in place, `pSrcDst[n] = pSrcDst[n] + val`, scaled.
 *
 * - `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 * - `val` (in): the constant.
 * - `scaleFactor` (in): any value; a form without one works as with 0.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsAddC_8u_Sfs(const Qel8u* pSrc, Qel8u val, Qel8u* pDst, int len, int scaleFactor);
QelStatusCode qelsAddC_8u_ISfs(Qel8u val, Qel8u* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsAddC_16u_Sfs(const Qel16u* pSrc, Qel16u val, Qel16u* pDst, int len,
                               int scaleFactor);
QelStatusCode qelsAddC_16u_ISfs(Qel16u val, Qel16u* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsAddC_16s_I(Qel16s val, Qel16s* pSrcDst, int len);
QelStatusCode qelsAddC_16s_Sfs(const Qel16s* pSrc, Qel16s val, Qel16s* pDst, int len,
                               int scaleFactor);
QelStatusCode qelsAddC_16s_ISfs(Qel16s val, Qel16s* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsAddC_16sc_Sfs(const Qel16sc* pSrc, Qel16sc val, Qel16sc* pDst, int len,
                                int scaleFactor);
QelStatusCode qelsAddC_16sc_ISfs(Qel16sc val, Qel16sc* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsAddC_32s_Sfs(const Qel32s* pSrc, Qel32s val, Qel32s* pDst, int len,
                               int scaleFactor);
QelStatusCode qelsAddC_32s_ISfs(Qel32s val, Qel32s* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsAddC_32sc_Sfs(const Qel32sc* pSrc, Qel32sc val, Qel32sc* pDst, int len,
                                int scaleFactor);
QelStatusCode qelsAddC_32sc_ISfs(Qel32sc val, Qel32sc* pSrcDst, int len, int scaleFactor);
/** @} */

/** @name AddC, 64-bit integers
 * `pDst[n] = (pSrc[n] + val) * 2^-scaleFactor`, rounded as `rndMode` says and saturated.
 *
 * - `pSrc` (in), `pDst` (out): `len` elements each. They may overlap: the elements then go in
 *   order, each read just before its result is stored.
 * - `val` (in): the constant.
 * - `scaleFactor` (in): any value.
 * - `rndMode` (in): a value that is not a ::QelRounding works as ::qelRoundHalfAway.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` is 0.
 * @{ */
QelStatusCode qelsAddC_64u_Sfs(const Qel64u* pSrc, Qel64u val, Qel64u* pDst, Qel32u len,
                               int scaleFactor, QelRounding rndMode);
QelStatusCode qelsAddC_64s_Sfs(const Qel64s* pSrc, Qel64s val, Qel64s* pDst, Qel32u len,
                               int scaleFactor, QelRounding rndMode);
/** @} */

/** @name AddProduct, integers
 * `pSrcDst[n] = pSrc1[n] * pSrc2[n] + pSrcDst[n]`, scaled. The accumulator is scaled too.
 *
 * qelsAddProduct_32s_Sfs() works in double precision: a sum beyond 2^53 can be off by one next to a
 * tie, and from a `scaleFactor` of 63 every result is 0.
 *
 * - `pSrc1`, `pSrc2` (in), `pSrcDst` (in, out): `len` elements each.
 * - `scaleFactor` (in): any value.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsAddProduct_16s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel16s* pSrcDst,
                                     int len, int scaleFactor);
QelStatusCode qelsAddProduct_16s32s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel32s* pSrcDst,
                                        int len, int scaleFactor);
QelStatusCode qelsAddProduct_32s_Sfs(const Qel32s* pSrc1, const Qel32s* pSrc2, Qel32s* pSrcDst,
                                     int len, int scaleFactor);
/** @} */

QELS_END_DECLS

#endif
