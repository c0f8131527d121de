/** @file
 * Products of arrays, and products with a constant.
 *
 * A destination may be the very array of a source of its type; arrays must not overlap in any other
 * way. The `_I` forms work in place: `pSrcDst` is both a source and the destination.
 *
 * Floating-point results are those of IEEE arithmetic in the caller's rounding and flush modes.
 * Overflow and NaNs are not reported. A complex product is `(a.re * b.re - a.im * b.im,
 * a.im * b.re + a.re * b.im)` with each operation rounded; infinities are not recovered.
 */
#ifndef QELS_MULTIPLY_H
#define QELS_MULTIPLY_H

#include "status.h"

QELS_BEGIN_DECLS

/** @name Mul, floating point
 * `pDst[n] = pSrc1[n] * pSrc2[n]`; in place, `pSrcDst[n] *= pSrc[n]`.
 * The `32f32fc` forms multiply both parts of a complex element by a real one.
 *
 * - `pSrc1`, `pSrc2`, `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsMul_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, Qel32f* pDst, int len);
QelStatusCode qelsMul_32f_I(const Qel32f* pSrc, Qel32f* pSrcDst, int len);
QelStatusCode qelsMul_32f32fc(const Qel32f* pSrc1, const Qel32fc* pSrc2, Qel32fc* pDst, int len);
QelStatusCode qelsMul_32f32fc_I(const Qel32f* pSrc, Qel32fc* pSrcDst, int len);
QelStatusCode qelsMul_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, Qel64f* pDst, int len);
QelStatusCode qelsMul_64f_I(const Qel64f* pSrc, Qel64f* pSrcDst, int len);
QelStatusCode qelsMul_32fc(const Qel32fc* pSrc1, const Qel32fc* pSrc2, Qel32fc* pDst, int len);
QelStatusCode qelsMul_32fc_I(const Qel32fc* pSrc, Qel32fc* pSrcDst, int len);
QelStatusCode qelsMul_64fc(const Qel64fc* pSrc1, const Qel64fc* pSrc2, Qel64fc* pDst, int len);
QelStatusCode qelsMul_64fc_I(const Qel64fc* pSrc, Qel64fc* pSrcDst, int len);
/** @} */

/** @name MulC, floating point
 * `pDst[n] = pSrc[n] * val`; in place, `pSrcDst[n] *= val`.
 *
 * A real `val` of 1 leaves every element's bits as they are. A real `val` of +0 or -0 stores +0,
 * even for an element that is infinite or NaN. Complex constants are always multiplied out.
 *
 * - `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 * - `val` (in): the constant.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsMulC_32f(const Qel32f* pSrc, Qel32f val, Qel32f* pDst, int len);
QelStatusCode qelsMulC_32f_I(Qel32f val, Qel32f* pSrcDst, int len);
QelStatusCode qelsMulC_32f_L(const Qel32f* pSrc, Qel32f val, Qel32f* pDst, QelSizeL len);
QelStatusCode qelsMulC_64f(const Qel64f* pSrc, Qel64f val, Qel64f* pDst, int len);
QelStatusCode qelsMulC_64f_I(Qel64f val, Qel64f* pSrcDst, int len);
QelStatusCode qelsMulC_64f_L(const Qel64f* pSrc, Qel64f val, Qel64f* pDst, QelSizeL len);
QelStatusCode qelsMulC_64f_I_L(Qel64f val, Qel64f* pSrcDst, QelSizeL len);
QelStatusCode qelsMulC_32fc(const Qel32fc* pSrc, Qel32fc val, Qel32fc* pDst, int len);
QelStatusCode qelsMulC_32fc_I(Qel32fc val, Qel32fc* pSrcDst, int len);
QelStatusCode qelsMulC_32fc_L(const Qel32fc* pSrc, Qel32fc val, Qel32fc* pDst, QelSizeL len);
QelStatusCode qelsMulC_32fc_I_L(Qel32fc val, Qel32fc* pSrcDst, QelSizeL len);
QelStatusCode qelsMulC_64fc(const Qel64fc* pSrc, Qel64fc val, Qel64fc* pDst, int len);
QelStatusCode qelsMulC_64fc_I(Qel64fc val, Qel64fc* pSrcDst, int len);
QelStatusCode qelsMulC_64fc_L(const Qel64fc* pSrc, Qel64fc val, Qel64fc* pDst, QelSizeL len);
QelStatusCode qelsMulC_64fc_I_L(Qel64fc val, Qel64fc* pSrcDst, QelSizeL len);
/** @} */

QELS_END_DECLS

#endif
