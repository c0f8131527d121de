/** @file
 * Sums of arrays, sums with a constant, and accumulated products.
 *
 * A destination may be the very array of a source of its type; arrays must not overlap in any other
 * way. The `_I` forms work in place: `pSrcDst` is both a source and the destination.
 *
 * Floating-point results are those of IEEE arithmetic in the caller's rounding and flush modes.
 * Overflow and NaNs are not reported.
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
 * its imaginary part. Where its arrays are not aligned alike, qelsAddProduct_32fc() finishes the
 * complex product before it adds it, so its last bit can depend on the addresses.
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

QELS_END_DECLS

#endif
