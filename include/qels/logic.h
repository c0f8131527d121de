/** @file
 * Bitwise logic and shifts, element by element.
 *
 * A destination may be the same array as a source, but must not overlap one in any other way. A
 * constant comes second in the forms with a source, and first in the forms that work in place. A
 * null source is refused even where the constant alone decides the result.
 */
#ifndef QELS_LOGIC_H
#define QELS_LOGIC_H

#include "status.h"

QELS_BEGIN_DECLS

/** @name AND
 * `pDst[n] = pSrc1[n] & pSrc2[n]`; in place, `pSrcDst[n] &= pSrc[n]`.
 *
 * - `pSrc1`, `pSrc2`, `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsAnd_8u(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel8u* pDst, int len);
QelStatusCode qelsAnd_16u(const Qel16u* pSrc1, const Qel16u* pSrc2, Qel16u* pDst, int len);
QelStatusCode qelsAnd_32u(const Qel32u* pSrc1, const Qel32u* pSrc2, Qel32u* pDst, int len);
QelStatusCode qelsAnd_8u_I(const Qel8u* pSrc, Qel8u* pSrcDst, int len);
QelStatusCode qelsAnd_16u_I(const Qel16u* pSrc, Qel16u* pSrcDst, int len);
QelStatusCode qelsAnd_32u_I(const Qel32u* pSrc, Qel32u* pSrcDst, int len);
/** @} */

/** @name AND with a constant
 * `pDst[n] = pSrc[n] & val`; in place, `pSrcDst[n] &= val`.
 *
 * - `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 * - `val` (in): the constant.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsAndC_8u(const Qel8u* pSrc, Qel8u val, Qel8u* pDst, int len);
QelStatusCode qelsAndC_16u(const Qel16u* pSrc, Qel16u val, Qel16u* pDst, int len);
QelStatusCode qelsAndC_32u(const Qel32u* pSrc, Qel32u val, Qel32u* pDst, int len);
QelStatusCode qelsAndC_8u_I(Qel8u val, Qel8u* pSrcDst, int len);
QelStatusCode qelsAndC_16u_I(Qel16u val, Qel16u* pSrcDst, int len);
QelStatusCode qelsAndC_32u_I(Qel32u val, Qel32u* pSrcDst, int len);
/** @} */

/** @name OR
 * `pDst[n] = pSrc1[n] | pSrc2[n]`; in place, `pSrcDst[n] |= pSrc[n]`.
 *
 * - `pSrc1`, `pSrc2`, `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsOr_8u(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel8u* pDst, int len);
QelStatusCode qelsOr_16u(const Qel16u* pSrc1, const Qel16u* pSrc2, Qel16u* pDst, int len);
QelStatusCode qelsOr_32u(const Qel32u* pSrc1, const Qel32u* pSrc2, Qel32u* pDst, int len);
QelStatusCode qelsOr_8u_I(const Qel8u* pSrc, Qel8u* pSrcDst, int len);
QelStatusCode qelsOr_16u_I(const Qel16u* pSrc, Qel16u* pSrcDst, int len);
QelStatusCode qelsOr_32u_I(const Qel32u* pSrc, Qel32u* pSrcDst, int len);
/** @} */

/** @name OR with a constant
 * `pDst[n] = pSrc[n] | val`; in place, `pSrcDst[n] |= val`.
 *
 * - `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 * - `val` (in): the constant.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsOrC_8u(const Qel8u* pSrc, Qel8u val, Qel8u* pDst, int len);
QelStatusCode qelsOrC_16u(const Qel16u* pSrc, Qel16u val, Qel16u* pDst, int len);
QelStatusCode qelsOrC_32u(const Qel32u* pSrc, Qel32u val, Qel32u* pDst, int len);
QelStatusCode qelsOrC_8u_I(Qel8u val, Qel8u* pSrcDst, int len);
QelStatusCode qelsOrC_16u_I(Qel16u val, Qel16u* pSrcDst, int len);
QelStatusCode qelsOrC_32u_I(Qel32u val, Qel32u* pSrcDst, int len);
/** @} */

/** @name Exclusive OR
 * `pDst[n] = pSrc1[n] ^ pSrc2[n]`; in place, `pSrcDst[n] ^= pSrc[n]`.
 *
 * - `pSrc1`, `pSrc2`, `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsXor_8u(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel8u* pDst, int len);
QelStatusCode qelsXor_16u(const Qel16u* pSrc1, const Qel16u* pSrc2, Qel16u* pDst, int len);
QelStatusCode qelsXor_32u(const Qel32u* pSrc1, const Qel32u* pSrc2, Qel32u* pDst, int len);
QelStatusCode qelsXor_8u_I(const Qel8u* pSrc, Qel8u* pSrcDst, int len);
QelStatusCode qelsXor_16u_I(const Qel16u* pSrc, Qel16u* pSrcDst, int len);
QelStatusCode qelsXor_32u_I(const Qel32u* pSrc, Qel32u* pSrcDst, int len);
/** @} */

/** @name Exclusive OR with a constant
 * `pDst[n] = pSrc[n] ^ val`; in place, `pSrcDst[n] ^= val`.
 *
 * - `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 * - `val` (in): the constant.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsXorC_8u(const Qel8u* pSrc, Qel8u val, Qel8u* pDst, int len);
QelStatusCode qelsXorC_16u(const Qel16u* pSrc, Qel16u val, Qel16u* pDst, int len);
QelStatusCode qelsXorC_32u(const Qel32u* pSrc, Qel32u val, Qel32u* pDst, int len);
QelStatusCode qelsXorC_8u_I(Qel8u val, Qel8u* pSrcDst, int len);
QelStatusCode qelsXorC_16u_I(Qel16u val, Qel16u* pSrcDst, int len);
QelStatusCode qelsXorC_32u_I(Qel32u val, Qel32u* pSrcDst, int len);
/** @} */

/** @name Complement
 * `pDst[n] = ~pSrc[n]`.
 *
 * - `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsNot_8u(const Qel8u* pSrc, Qel8u* pDst, int len);
QelStatusCode qelsNot_16u(const Qel16u* pSrc, Qel16u* pDst, int len);
QelStatusCode qelsNot_32u(const Qel32u* pSrc, Qel32u* pDst, int len);
QelStatusCode qelsNot_8u_I(Qel8u* pSrcDst, int len);
QelStatusCode qelsNot_16u_I(Qel16u* pSrcDst, int len);
QelStatusCode qelsNot_32u_I(Qel32u* pSrcDst, int len);
/** @} */

/** @name Shift left
 * `pDst[n] = pSrc[n] << val`. Bits that leave the top are lost, also for signed types, whose sign
 * may change. A count of the element's width or more gives 0.
 *
 * - `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 * - `val` (in): the count, 0 or more.
 *
 * Returns ::qelStatusOk or, checked in this order, ::qelStatusNullPointer, ::qelStatusBadLength if
 * `len` < 1, and ::qelStatusNegativeShift.
 * @{ */
QelStatusCode qelsLShiftC_8u(const Qel8u* pSrc, int val, Qel8u* pDst, int len);
QelStatusCode qelsLShiftC_16u(const Qel16u* pSrc, int val, Qel16u* pDst, int len);
QelStatusCode qelsLShiftC_16s(const Qel16s* pSrc, int val, Qel16s* pDst, int len);
QelStatusCode qelsLShiftC_32s(const Qel32s* pSrc, int val, Qel32s* pDst, int len);
QelStatusCode qelsLShiftC_8u_I(int val, Qel8u* pSrcDst, int len);
QelStatusCode qelsLShiftC_16u_I(int val, Qel16u* pSrcDst, int len);
QelStatusCode qelsLShiftC_16s_I(int val, Qel16s* pSrcDst, int len);
QelStatusCode qelsLShiftC_32s_I(int val, Qel32s* pSrcDst, int len);
/** @} */

/** @name Shift right
 * `pDst[n] = pSrc[n] >> val`, the floor of `pSrc[n] / 2^val`: zeros enter unsigned elements, copies
 * of the sign signed ones. A count of the element's width or more gives 0, or -1 if the element is
 * negative.
 *
 * - `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 * - `val` (in): the count, 0 or more.
 *
 * Returns ::qelStatusOk or, checked in this order, ::qelStatusNullPointer, ::qelStatusBadLength if
 * `len` < 1, and ::qelStatusNegativeShift.
 * @{ */
QelStatusCode qelsRShiftC_8u(const Qel8u* pSrc, int val, Qel8u* pDst, int len);
QelStatusCode qelsRShiftC_16u(const Qel16u* pSrc, int val, Qel16u* pDst, int len);
QelStatusCode qelsRShiftC_16s(const Qel16s* pSrc, int val, Qel16s* pDst, int len);
QelStatusCode qelsRShiftC_32s(const Qel32s* pSrc, int val, Qel32s* pDst, int len);
QelStatusCode qelsRShiftC_8u_I(int val, Qel8u* pSrcDst, int len);
QelStatusCode qelsRShiftC_16u_I(int val, Qel16u* pSrcDst, int len);
QelStatusCode qelsRShiftC_16s_I(int val, Qel16s* pSrcDst, int len);
QelStatusCode qelsRShiftC_32s_I(int val, Qel32s* pSrcDst, int len);
/** @} */

QELS_END_DECLS

#endif
