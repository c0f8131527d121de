/** @file
 * The orthonormal discrete cosine transform of any length N: type II forward, type III inverse.
 *
 * - forward: `y[k] = c(k) * sum over n of x[n] * cos(pi (2n + 1) k / 2N)`
 * - inverse: `x[n] = sum over k of c(k) * y[k] * cos(pi (2n + 1) k / 2N)`
 *
 * with c(0) = sqrt(1/N) and c(k) = sqrt(2/N) otherwise, so that each undoes the other. Each
 * direction has a plan of its own. Powers of two are by far the fastest: every other length from 46
 * on costs two complex FFTs of at least N points if N is even, and of at least 2 N if it is odd.
 *
 * Transforms only read the plan, so threads may share one, each with a work buffer of its own.
 */
#ifndef QELS_DCT_H
#define QELS_DCT_H

#include "status.h"

QELS_BEGIN_DECLS

/** A plan of the forward transform in single precision. */
typedef struct QelsDCTFwdPlan_32f QelsDCTFwdPlan_32f;
/** A plan of the inverse transform in single precision. */
typedef struct QelsDCTInvPlan_32f QelsDCTInvPlan_32f;
/** A plan of the forward transform in double precision. */
typedef struct QelsDCTFwdPlan_64f QelsDCTFwdPlan_64f;
/** A plan of the inverse transform in double precision. */
typedef struct QelsDCTInvPlan_64f QelsDCTInvPlan_64f;

/** @name DCT sizes
 * The bytes that a plan needs, with room for blocks at any address; the same for both directions.
 *
 * - `len` (in): N. A power of two may be up to 2^27, any other length must be below 2^25; in double
 *   precision, half of each.
 * - `hint` (in): any value; it changes nothing.
 * - `pPlanSize`, `pInitSize`, `pWorkSize` (out): the plan, the buffer of Init and the work buffer
 *   of the transforms. The last two may be 0.
 *
 * Returns ::qelStatusOk, ::qelStatusBadLength if `len` < 1 (before the pointers are looked at),
 * ::qelStatusNullPointer, or ::qelStatusBadLength if `len` is too long.
 * @{ */
QelStatusCode qelsDCTFwdGetSize_32f(int len, QelAccuracyHint hint, int* pPlanSize, int* pInitSize,
                                    int* pWorkSize);
QelStatusCode qelsDCTInvGetSize_32f(int len, QelAccuracyHint hint, int* pPlanSize, int* pInitSize,
                                    int* pWorkSize);
QelStatusCode qelsDCTFwdGetSize_64f(int len, QelAccuracyHint hint, int* pPlanSize, int* pInitSize,
                                    int* pWorkSize);
QelStatusCode qelsDCTInvGetSize_64f(int len, QelAccuracyHint hint, int* pPlanSize, int* pInitSize,
                                    int* pWorkSize);
/** @} */

/** @name DCT plans
 * Builds a plan in the caller's block. The plan points into that block, so it cannot be moved or
 * copied.
 *
 * - `ppPlan` (out): the plan to give the transforms: `pPlanMem` rounded up to a multiple of 64.
 * - `len`, `hint` (in): as in the size query. Init also takes lengths that are no power of two up
 *   to twice the query's limit, for a caller who sizes the blocks itself.
 * - `pPlanMem` (out): a block of the reported plan size.
 * - `pInitBuf` (scratch): a block of the reported Init size, free again on return. It may be null
 *   if that size is 0.
 *
 * Returns ::qelStatusOk, ::qelStatusBadLength if `len` < 1 (before the pointers are looked at),
 * ::qelStatusNullPointer, ::qelStatusBadLength if `len` is too long, or ::qelStatusNullPointer if
 * a needed `pInitBuf` is null. After an error `*ppPlan` is untouched.
 * @{ */
QelStatusCode qelsDCTFwdInit_32f(QelsDCTFwdPlan_32f** ppPlan, int len, QelAccuracyHint hint,
                                 Qel8u* pPlanMem, Qel8u* pInitBuf);
QelStatusCode qelsDCTInvInit_32f(QelsDCTInvPlan_32f** ppPlan, int len, QelAccuracyHint hint,
                                 Qel8u* pPlanMem, Qel8u* pInitBuf);
QelStatusCode qelsDCTFwdInit_64f(QelsDCTFwdPlan_64f** ppPlan, int len, QelAccuracyHint hint,
                                 Qel8u* pPlanMem, Qel8u* pInitBuf);
QelStatusCode qelsDCTInvInit_64f(QelsDCTInvPlan_64f** ppPlan, int len, QelAccuracyHint hint,
                                 Qel8u* pPlanMem, Qel8u* pInitBuf);
/** @} */

/** @name DCT
 * - `pSrc` (in), `pDst` (out), `pSrcDst` (in and out): N elements each. `pDst` may be `pSrc`.
 * - `pPlan` (in): what Init handed back.
 * - `pBuffer` (scratch): a block of the reported work size. It may be null if N is 1, 2, 4 or 8.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer for the plan or an array, ::qelStatusWrongRecord
 * for a plan of another direction or precision, or ::qelStatusNullPointer for the buffer.
 * @{ */
QelStatusCode qelsDCTFwd_32f(const Qel32f* pSrc, Qel32f* pDst, const QelsDCTFwdPlan_32f* pPlan,
                             Qel8u* pBuffer);
QelStatusCode qelsDCTFwd_32f_I(Qel32f* pSrcDst, const QelsDCTFwdPlan_32f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsDCTInv_32f(const Qel32f* pSrc, Qel32f* pDst, const QelsDCTInvPlan_32f* pPlan,
                             Qel8u* pBuffer);
QelStatusCode qelsDCTInv_32f_I(Qel32f* pSrcDst, const QelsDCTInvPlan_32f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsDCTFwd_64f(const Qel64f* pSrc, Qel64f* pDst, const QelsDCTFwdPlan_64f* pPlan,
                             Qel8u* pBuffer);
QelStatusCode qelsDCTFwd_64f_I(Qel64f* pSrcDst, const QelsDCTFwdPlan_64f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsDCTInv_64f(const Qel64f* pSrc, Qel64f* pDst, const QelsDCTInvPlan_64f* pPlan,
                             Qel8u* pBuffer);
QelStatusCode qelsDCTInv_64f_I(Qel64f* pSrcDst, const QelsDCTInvPlan_64f* pPlan, Qel8u* pBuffer);
/** @} */

QELS_END_DECLS

#endif
