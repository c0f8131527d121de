/** @file
 * Products of arrays, and products with a constant.
 *
 * A destination may be the very array of a source of its type; arrays must not overlap in any other
 * way. The `_I` forms work in place: `pSrcDst` is both a source and the destination.
 *
 * Floating-point results are those of IEEE arithmetic in the caller's rounding and flush modes.
 * Overflow and NaNs are not reported. The operands stand in the order written below: with `a` the
 * element of the first array (`pSrc1`, or `pSrc` in place) and `b` that of the second (`pSrc2`, or
 * `pSrcDst`), a complex product is `((a.re * b.re) - (a.im * b.im), (a.im * b.re) + (a.re * b.im))`
 * with each operation rounded; infinities are not recovered.
 *
 * A scaled integer result is the exact result times 2^-scaleFactor, rounded to nearest with ties to
 * even and then saturated. The parts of a complex result are scaled each on its own.
 */
#ifndef QELS_MULTIPLY_H
#define QELS_MULTIPLY_H

#include "status.h"

QELS_BEGIN_DECLS

/** @name Mul, floating point
 * `pDst[n] = pSrc1[n] * pSrc2[n]`; in place, `pSrcDst[n] = pSrc[n] * pSrcDst[n]`, so that of two
 * NaNs the one of `pSrc` comes out. The `32f32fc` forms multiply both parts of a complex element by
 * a real one: `(pSrc1[n] * pSrc2[n].re, pSrc1[n] * pSrc2[n].im)`.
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
 * even for an element that is infinite or NaN. Complex constants are always multiplied out: with
 * `x = pSrc[n]` and `v = val`, as `(x.re * v.re + x.im * (-v.im), x.im * v.re + x.re * v.im)`.
 * The constant's imaginary part is
 * negated before it multiplies, which in a rounding up or down can differ in the last bit from the
 * difference that a product of two arrays forms.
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

/** @name MulC, floating point to integers
 * `pDst[n] = pSrc[n] * val`, formed in single precision and stored as a 16-bit integer.
 *
 * qelsMulC_32f16s_Sfs() scales `val` by 2^-scaleFactor first, rounds to nearest with ties to even
 * in any mode of the caller's, and saturates; a NaN stores 32767.
 *
 * qelsMulC_Low_32f16s() is for products below 2^31 in magnitude, which it rounds in the caller's
 * mode and saturates. Any other product, and a NaN, stores -32768.
 *
 * - `pSrc` (in), `pDst` (out): `len` elements each.
 * - `val` (in): the constant.
 * - `scaleFactor` (in): a value outside -127 to 126 works as the nearer of those.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsMulC_32f16s_Sfs(const Qel32f* pSrc, Qel32f val, Qel16s* pDst, int len,
                                  int scaleFactor);
QelStatusCode qelsMulC_Low_32f16s(const Qel32f* pSrc, Qel32f val, Qel16s* pDst, int len);
/** @} */

/** @name Mul, integers
 * `pDst[n] = pSrc1[n] * pSrc2[n]`, scaled; in place, `pSrcDst[n] = pSrc[n] * pSrcDst[n]`, scaled.
 *
 * qelsMul_32s_Sfs() and qelsMul_32s_ISfs() work in double precision: a product beyond 2^53 can be
 * off by one next to a tie. All other forms are exact. None depends on the caller's rounding mode.
 *
 * - `pSrc1`, `pSrc2`, `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 * - `scaleFactor` (in): any value; a form without one works as with 0.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsMul_8u_Sfs(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel8u* pDst, int len,
                             int scaleFactor);
QelStatusCode qelsMul_8u_ISfs(const Qel8u* pSrc, Qel8u* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsMul_16u_Sfs(const Qel16u* pSrc1, const Qel16u* pSrc2, Qel16u* pDst, int len,
                              int scaleFactor);
QelStatusCode qelsMul_16u_ISfs(const Qel16u* pSrc, Qel16u* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsMul_16u16s_Sfs(const Qel16u* pSrc1, const Qel16s* pSrc2, Qel16s* pDst, int len,
                                 int scaleFactor);
QelStatusCode qelsMul_16s(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel16s* pDst, int len);
QelStatusCode qelsMul_16s_I(const Qel16s* pSrc, Qel16s* pSrcDst, int len);
QelStatusCode qelsMul_16s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel16s* pDst, int len,
                              int scaleFactor);
QelStatusCode qelsMul_16s_ISfs(const Qel16s* pSrc, Qel16s* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsMul_16s32s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel32s* pDst, int len,
                                 int scaleFactor);
QelStatusCode qelsMul_16sc_Sfs(const Qel16sc* pSrc1, const Qel16sc* pSrc2, Qel16sc* pDst, int len,
                               int scaleFactor);
QelStatusCode qelsMul_16sc_ISfs(const Qel16sc* pSrc, Qel16sc* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsMul_32s_Sfs(const Qel32s* pSrc1, const Qel32s* pSrc2, Qel32s* pDst, int len,
                              int scaleFactor);
QelStatusCode qelsMul_32s_ISfs(const Qel32s* pSrc, Qel32s* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsMul_32sc_Sfs(const Qel32sc* pSrc1, const Qel32sc* pSrc2, Qel32sc* pDst, int len,
                               int scaleFactor);
QelStatusCode qelsMul_32sc_ISfs(const Qel32sc* pSrc, Qel32sc* pSrcDst, int len, int scaleFactor);
/** @} */

/** @name Mul, widening
 * `pDst[n] = pSrc1[n] * pSrc2[n]`. A floating-point result is the exact product, rounded in the
 * caller's mode.
 *
 * - `pSrc1`, `pSrc2` (in), `pDst` (out): `len` elements each.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsMul_8u16u(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel16u* pDst, int len);
QelStatusCode qelsMul_16s32f(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel32f* pDst, int len);
/** @} */

/** @name MulC, integers
 * `pDst[n] = pSrc[n] * val`, scaled; in place, `pSrcDst[n] = pSrcDst[n] * val`, scaled.
 *
 * - `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 * - `val` (in): the constant.
 * - `scaleFactor` (in): any value; a form without one works as with 0.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsMulC_8u_Sfs(const Qel8u* pSrc, Qel8u val, Qel8u* pDst, int len, int scaleFactor);
QelStatusCode qelsMulC_8u_ISfs(Qel8u val, Qel8u* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsMulC_16u_Sfs(const Qel16u* pSrc, Qel16u val, Qel16u* pDst, int len,
                               int scaleFactor);
QelStatusCode qelsMulC_16u_ISfs(Qel16u val, Qel16u* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsMulC_16s_I(Qel16s val, Qel16s* pSrcDst, int len);
QelStatusCode qelsMulC_16s_Sfs(const Qel16s* pSrc, Qel16s val, Qel16s* pDst, int len,
                               int scaleFactor);
QelStatusCode qelsMulC_16s_ISfs(Qel16s val, Qel16s* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsMulC_16sc_Sfs(const Qel16sc* pSrc, Qel16sc val, Qel16sc* pDst, int len,
                                int scaleFactor);
QelStatusCode qelsMulC_16sc_ISfs(Qel16sc val, Qel16sc* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsMulC_32s_Sfs(const Qel32s* pSrc, Qel32s val, Qel32s* pDst, int len,
                               int scaleFactor);
QelStatusCode qelsMulC_32s_ISfs(Qel32s val, Qel32s* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsMulC_32s_Sfs_L(const Qel32s* pSrc, Qel32s val, Qel32s* pDst, QelSizeL len,
                                 int scaleFactor);
QelStatusCode qelsMulC_32s_ISfs_L(Qel32s val, Qel32s* pSrcDst, QelSizeL len, int scaleFactor);
QelStatusCode qelsMulC_32sc_Sfs(const Qel32sc* pSrc, Qel32sc val, Qel32sc* pDst, int len,
                                int scaleFactor);
QelStatusCode qelsMulC_32sc_ISfs(Qel32sc val, Qel32sc* pSrcDst, int len, int scaleFactor);
/** @} */

/** @name MulC, 64-bit integers
 * `pSrcDst[n] = pSrcDst[n] * val`, scaled. The product is exact for a floating-point `val` too; an
 * infinity counts as 2^1024 with its sign, and a NaN as a negative number beyond that.
 *
 * - `val` (in): the constant.
 * - `pSrcDst` (in, out): `len` elements.
 * - `scaleFactor` (in): any value.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` is 0.
 * @{ */
QelStatusCode qelsMulC_64s_ISfs(Qel64s val, Qel64s* pSrcDst, Qel32u len, int scaleFactor);
QelStatusCode qelsMulC_64f64s_ISfs(Qel64f val, Qel64s* pSrcDst, Qel32u len, int scaleFactor);
/** @} */

QELS_END_DECLS

#endif
