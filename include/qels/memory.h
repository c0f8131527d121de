/** @file
 * Allocating, copying and filling arrays, and copying strings of bits.
 *
 * Copies and fills move bits, not values: NaN payloads, signed zeros and subnormals pass unchanged.
 */
#ifndef QELS_MEMORY_H
#define QELS_MEMORY_H

#include "status.h"

QELS_BEGIN_DECLS

/** @name Allocation
 * Allocates an uninitialised array at a multiple of 64 bytes. Release it with qelsFree().
 * These are the only functions of the library that allocate.
 *
 * - `len` (in): the number of elements.
 *
 * Returns the array, or null if `len` < 1, if memory is short, or if the array would exceed
 * 2^31 - 1 bytes (`_L` forms: 2^63 - 1).
 * @{ */
Qel8u* qelsMalloc_8u(int len);
Qel8s* qelsMalloc_8s(int len);
Qel8sc* qelsMalloc_8sc(int len);
Qel16u* qelsMalloc_16u(int len);
Qel16s* qelsMalloc_16s(int len);
Qel16sc* qelsMalloc_16sc(int len);
Qel32u* qelsMalloc_32u(int len);
Qel32s* qelsMalloc_32s(int len);
Qel32sc* qelsMalloc_32sc(int len);
Qel32f* qelsMalloc_32f(int len);
Qel32fc* qelsMalloc_32fc(int len);
Qel64s* qelsMalloc_64s(int len);
Qel64sc* qelsMalloc_64sc(int len);
Qel64f* qelsMalloc_64f(int len);
Qel64fc* qelsMalloc_64fc(int len);
Qel8u* qelsMalloc_8u_L(QelSizeL len);
Qel8s* qelsMalloc_8s_L(QelSizeL len);
Qel8sc* qelsMalloc_8sc_L(QelSizeL len);
Qel16u* qelsMalloc_16u_L(QelSizeL len);
Qel16s* qelsMalloc_16s_L(QelSizeL len);
Qel16sc* qelsMalloc_16sc_L(QelSizeL len);
Qel32u* qelsMalloc_32u_L(QelSizeL len);
Qel32s* qelsMalloc_32s_L(QelSizeL len);
Qel32sc* qelsMalloc_32sc_L(QelSizeL len);
Qel32f* qelsMalloc_32f_L(QelSizeL len);
Qel32fc* qelsMalloc_32fc_L(QelSizeL len);
Qel64s* qelsMalloc_64s_L(QelSizeL len);
Qel64sc* qelsMalloc_64sc_L(QelSizeL len);
Qel64f* qelsMalloc_64f_L(QelSizeL len);
Qel64fc* qelsMalloc_64fc_L(QelSizeL len);
/** @} */

/** Releases an array that a `qelsMalloc` function returned. Null is accepted. */
void qelsFree(void* ptr);

/** @name Copy
 * `pDst[n] = pSrc[n]`, for arrays that are the same or do not overlap.
 *
 * - `pSrc` (in), `pDst` (out): `len` elements each.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsCopy_8u(const Qel8u* pSrc, Qel8u* pDst, int len);
QelStatusCode qelsCopy_16s(const Qel16s* pSrc, Qel16s* pDst, int len);
QelStatusCode qelsCopy_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len);
QelStatusCode qelsCopy_32s(const Qel32s* pSrc, Qel32s* pDst, int len);
QelStatusCode qelsCopy_32sc(const Qel32sc* pSrc, Qel32sc* pDst, int len);
QelStatusCode qelsCopy_32f(const Qel32f* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsCopy_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len);
QelStatusCode qelsCopy_64s(const Qel64s* pSrc, Qel64s* pDst, int len);
QelStatusCode qelsCopy_64sc(const Qel64sc* pSrc, Qel64sc* pDst, int len);
QelStatusCode qelsCopy_64f(const Qel64f* pSrc, Qel64f* pDst, int len);
QelStatusCode qelsCopy_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len);
/** @} */

/** @name Copy bits
 * Copies a string of `len` bits, and leaves the bits around it as they were. Mind the names:
 * qelsCopyLE_1u() counts the bits of a byte from the most significant, so that offset 0 is the mask
 * 0x80, and qelsCopyBE_1u() from the least significant.
 *
 * - `pSrc` (in), `pDst` (out): the first byte of each string. The strings must not overlap.
 * - `srcBitOffset`, `dstBitOffset` (in): where in that byte the string starts. An offset counts
 *   modulo 8 and never moves on to another byte.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1 or an offset
 * is negative.
 * @{ */
QelStatusCode qelsCopyLE_1u(const Qel8u* pSrc, int srcBitOffset, Qel8u* pDst, int dstBitOffset,
                            int len);
QelStatusCode qelsCopyBE_1u(const Qel8u* pSrc, int srcBitOffset, Qel8u* pDst, int dstBitOffset,
                            int len);
/** @} */

/** @name Move
 * `pDst[n]` becomes what `pSrc[n]` was before the call; the arrays may overlap in any way.
 *
 * - `pSrc` (in), `pDst` (out): `len` elements each.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsMove_8u(const Qel8u* pSrc, Qel8u* pDst, int len);
QelStatusCode qelsMove_16s(const Qel16s* pSrc, Qel16s* pDst, int len);
QelStatusCode qelsMove_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len);
QelStatusCode qelsMove_32s(const Qel32s* pSrc, Qel32s* pDst, int len);
QelStatusCode qelsMove_32sc(const Qel32sc* pSrc, Qel32sc* pDst, int len);
QelStatusCode qelsMove_32f(const Qel32f* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsMove_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len);
QelStatusCode qelsMove_64s(const Qel64s* pSrc, Qel64s* pDst, int len);
QelStatusCode qelsMove_64sc(const Qel64sc* pSrc, Qel64sc* pDst, int len);
QelStatusCode qelsMove_64f(const Qel64f* pSrc, Qel64f* pDst, int len);
QelStatusCode qelsMove_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len);
/** @} */

/** @name Zero
 * `pDst[n] = 0`.
 *
 * - `pDst` (out): `len` elements.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsZero_8u(Qel8u* pDst, int len);
QelStatusCode qelsZero_16s(Qel16s* pDst, int len);
QelStatusCode qelsZero_16sc(Qel16sc* pDst, int len);
QelStatusCode qelsZero_32s(Qel32s* pDst, int len);
QelStatusCode qelsZero_32sc(Qel32sc* pDst, int len);
QelStatusCode qelsZero_32f(Qel32f* pDst, int len);
QelStatusCode qelsZero_32fc(Qel32fc* pDst, int len);
QelStatusCode qelsZero_64s(Qel64s* pDst, int len);
QelStatusCode qelsZero_64sc(Qel64sc* pDst, int len);
QelStatusCode qelsZero_64f(Qel64f* pDst, int len);
QelStatusCode qelsZero_64fc(Qel64fc* pDst, int len);
/** @} */

/** @name Set
 * `pDst[n] = val`.
 *
 * - `val` (in): the value.
 * - `pDst` (out): `len` elements.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsSet_8u(Qel8u val, Qel8u* pDst, int len);
QelStatusCode qelsSet_16s(Qel16s val, Qel16s* pDst, int len);
QelStatusCode qelsSet_16sc(Qel16sc val, Qel16sc* pDst, int len);
QelStatusCode qelsSet_32s(Qel32s val, Qel32s* pDst, int len);
QelStatusCode qelsSet_32sc(Qel32sc val, Qel32sc* pDst, int len);
QelStatusCode qelsSet_32f(Qel32f val, Qel32f* pDst, int len);
QelStatusCode qelsSet_32fc(Qel32fc val, Qel32fc* pDst, int len);
QelStatusCode qelsSet_64s(Qel64s val, Qel64s* pDst, int len);
QelStatusCode qelsSet_64sc(Qel64sc val, Qel64sc* pDst, int len);
QelStatusCode qelsSet_64f(Qel64f val, Qel64f* pDst, int len);
QelStatusCode qelsSet_64fc(Qel64fc val, Qel64fc* pDst, int len);
/** @} */

QELS_END_DECLS

#endif
