/** @file
 * Rearranging arrays: conjugates, real and imaginary parts, reversal, byte order, NaN replacement.
 *
 * These functions move bits, not values: NaN payloads, signed zeros and subnormals pass unchanged,
 * whatever the floating-point modes.
 */
#ifndef QELS_REARRANGE_H
#define QELS_REARRANGE_H

#include "status.h"

QELS_BEGIN_DECLS

/** @name Conjugate
 * `pDst[n] = (pSrc[n].re, -pSrc[n].im)`. For floating point the sign bit flips, also of a zero or a
 * NaN; for 16sc the negation saturates, so -32768 becomes 32767.
 *
 * - `pSrc` (in), `pDst` (out): `len` elements each; the same array, or two that do not overlap.
 * - `pSrcDst` (in, out): `len` elements.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsConj_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len);
QelStatusCode qelsConj_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len);
QelStatusCode qelsConj_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len);
QelStatusCode qelsConj_16sc_I(Qel16sc* pSrcDst, int len);
QelStatusCode qelsConj_32fc_I(Qel32fc* pSrcDst, int len);
QelStatusCode qelsConj_64fc_I(Qel64fc* pSrcDst, int len);
/** @} */

/** @name Conjugate and reverse
 * `pDst[n] = conj(pSrc[len - 1 - n])`, with the conjugate of qelsConj_32fc() and its siblings.
 *
 * - `pSrc` (in), `pDst` (out): `len` elements each. They must not overlap, nor be the same array.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsConjFlip_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len);
QelStatusCode qelsConjFlip_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len);
QelStatusCode qelsConjFlip_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len);
/** @} */

/** @name Real or imaginary parts
 * `pDst[n] = pSrc[n].re`, or `pSrc[n].im`.
 *
 * - `pSrc` (in), `pDst` (out): `len` elements each, not overlapping.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsReal_16sc(const Qel16sc* pSrc, Qel16s* pDst, int len);
QelStatusCode qelsReal_32fc(const Qel32fc* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsReal_64fc(const Qel64fc* pSrc, Qel64f* pDst, int len);
QelStatusCode qelsImag_16sc(const Qel16sc* pSrc, Qel16s* pDst, int len);
QelStatusCode qelsImag_32fc(const Qel32fc* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsImag_64fc(const Qel64fc* pSrc, Qel64f* pDst, int len);
/** @} */

/** @name Split
 * `pDstRe[n] = pSrc[n].re` and `pDstIm[n] = pSrc[n].im`.
 *
 * - `pSrc` (in), `pDstRe` (out), `pDstIm` (out): `len` elements each, not overlapping.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsCplxToReal_16sc(const Qel16sc* pSrc, Qel16s* pDstRe, Qel16s* pDstIm, int len);
QelStatusCode qelsCplxToReal_32fc(const Qel32fc* pSrc, Qel32f* pDstRe, Qel32f* pDstIm, int len);
QelStatusCode qelsCplxToReal_64fc(const Qel64fc* pSrc, Qel64f* pDstRe, Qel64f* pDstIm, int len);
/** @} */

/** @name Join
 * `pDst[n] = (pSrcRe[n], pSrcIm[n])`.
 *
 * - `pSrcRe` (in), `pSrcIm` (in): `len` elements each. One of them may be null, and stands for
 *   zeros.
 * - `pDst` (out): `len` elements, overlapping neither source.
 *
 * Returns ::qelStatusOk or, checked in this order, ::qelStatusNullPointer if `pDst` is null,
 * ::qelStatusBadLength if `len` < 1, and ::qelStatusNullPointer if both sources are null.
 * @{ */
QelStatusCode qelsRealToCplx_16s(const Qel16s* pSrcRe, const Qel16s* pSrcIm, Qel16sc* pDst,
                                 int len);
QelStatusCode qelsRealToCplx_32f(const Qel32f* pSrcRe, const Qel32f* pSrcIm, Qel32fc* pDst,
                                 int len);
QelStatusCode qelsRealToCplx_64f(const Qel64f* pSrcRe, const Qel64f* pSrcIm, Qel64fc* pDst,
                                 int len);
/** @} */

/** @name Reverse
 * `pDst[n]` becomes what `pSrc[len - 1 - n]` was. A complex element moves as a whole.
 *
 * - `pSrc` (in), `pDst` (out): `len` elements each; the same array, or two that do not overlap.
 * - `pSrcDst` (in, out): `len` elements.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsFlip_8u(const Qel8u* pSrc, Qel8u* pDst, int len);
QelStatusCode qelsFlip_16u(const Qel16u* pSrc, Qel16u* pDst, int len);
QelStatusCode qelsFlip_32f(const Qel32f* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsFlip_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len);
QelStatusCode qelsFlip_64f(const Qel64f* pSrc, Qel64f* pDst, int len);
QelStatusCode qelsFlip_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len);
QelStatusCode qelsFlip_8u_I(Qel8u* pSrcDst, int len);
QelStatusCode qelsFlip_16u_I(Qel16u* pSrcDst, int len);
QelStatusCode qelsFlip_32f_I(Qel32f* pSrcDst, int len);
QelStatusCode qelsFlip_32fc_I(Qel32fc* pSrcDst, int len);
QelStatusCode qelsFlip_64f_I(Qel64f* pSrcDst, int len);
QelStatusCode qelsFlip_64fc_I(Qel64fc* pSrcDst, int len);
/** @} */

/** @name Swap bytes
 * Reverses the bytes of each element, which changes between little- and big-endian order. A 24u
 * element is three bytes.
 *
 * - `pSrc` (in), `pDst` (out): `len` elements each, not overlapping.
 * - `pSrcDst` (in, out): `len` elements.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsSwapBytes_16u(const Qel16u* pSrc, Qel16u* pDst, int len);
QelStatusCode qelsSwapBytes_24u(const Qel8u* pSrc, Qel8u* pDst, int len);
QelStatusCode qelsSwapBytes_32u(const Qel32u* pSrc, Qel32u* pDst, int len);
QelStatusCode qelsSwapBytes_64u(const Qel64u* pSrc, Qel64u* pDst, int len);
QelStatusCode qelsSwapBytes_16u_I(Qel16u* pSrcDst, int len);
QelStatusCode qelsSwapBytes_24u_I(Qel8u* pSrcDst, int len);
QelStatusCode qelsSwapBytes_32u_I(Qel32u* pSrcDst, int len);
QelStatusCode qelsSwapBytes_64u_I(Qel64u* pSrcDst, int len);
/** @} */

/** @name Replace NaNs
 * Every NaN, quiet or signalling and of either sign, becomes `value`. No exception flag is raised.
 *
 * - `pSrcDst` (in, out): `len` elements.
 * - `value` (in): the replacement, which may itself be a NaN.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsReplaceNAN_32f_I(Qel32f* pSrcDst, int len, Qel32f value);
QelStatusCode qelsReplaceNAN_64f_I(Qel64f* pSrcDst, int len, Qel64f value);
/** @} */

QELS_END_DECLS

#endif
