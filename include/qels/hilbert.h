/** @file
 * The analytic signal of a real one: the signal itself as the real part, and its Hilbert transform
 * as the imaginary part. A cosine of a whole number of periods gives the sine.
 *
 * The signal is taken as periodic. Of its DFT of length N, the bins 1 to (N - 1) / 2 are doubled,
 * bin 0 and for even N bin N / 2 are kept, and the rest cleared; the inverse DFT, divided by N, is
 * the result.
 *
 * Transforms only read the plan, so threads may share one, each with a buffer of its own.
 */
#ifndef QELS_HILBERT_H
#define QELS_HILBERT_H

#include "status.h"

QELS_BEGIN_DECLS

/** A plan in single precision. */
typedef struct QelsHilbertPlan_32f32fc QelsHilbertPlan_32f32fc;
/** A plan in double precision. */
typedef struct QelsHilbertPlan_64f64fc QelsHilbertPlan_64f64fc;

/** @name Hilbert sizes
 * - `len` (in): N.
 * - `hint` (in): any value; it changes nothing.
 * - `pPlanSize` (out): the bytes of the plan.
 * - `pBufferSize` (out): the bytes of the one buffer that serves Init and the transforms.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadLength if `len` < 1 or the plan
 * would exceed 2^31 - 1 bytes, or the status with which qelsDFTGetSize_C_32fc() and its siblings
 * refuse the length. Nothing is written on an error.
 * @{ */
QelStatusCode qelsHilbertGetSize_32f32fc(int len, QelAccuracyHint hint, int* pPlanSize,
                                         int* pBufferSize);
QelStatusCode qelsHilbertGetSize_64f64fc(int len, QelAccuracyHint hint, int* pPlanSize,
                                         int* pBufferSize);
/** @} */

/** @name Hilbert plans
 * Builds a plan in the caller's block. The plan points into that block, so it cannot be moved or
 * copied; give the transform the same `pPlan`.
 *
 * - `len`, `hint` (in): as in the size query.
 * - `pPlan` (out), `pBuffer` (scratch): blocks of the reported sizes, at any address.
 *
 * Returns what the size query does. A null pointer or a `len` below 1 leaves the block as it was,
 * with any plan that it held; a length that the inner plans refuse leaves a block that the
 * transform refuses.
 * @{ */
QelStatusCode qelsHilbertInit_32f32fc(int len, QelAccuracyHint hint, QelsHilbertPlan_32f32fc* pPlan,
                                      Qel8u* pBuffer);
QelStatusCode qelsHilbertInit_64f64fc(int len, QelAccuracyHint hint, QelsHilbertPlan_64f64fc* pPlan,
                                      Qel8u* pBuffer);
/** @} */

/** @name Hilbert transform
 * - `pSrc` (in), `pDst` (out): N elements each, in arrays that do not overlap.
 * - `pPlan` (in): the block that Init was given.
 * - `pBuffer` (scratch): a block of the reported size; never null, even for N = 1 or 2.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusWrongRecord.
 * @{ */
QelStatusCode qelsHilbert_32f32fc(const Qel32f* pSrc, Qel32fc* pDst,
                                  const QelsHilbertPlan_32f32fc* pPlan, Qel8u* pBuffer);
QelStatusCode qelsHilbert_64f64fc(const Qel64f* pSrc, Qel64fc* pDst,
                                  const QelsHilbertPlan_64f64fc* pPlan, Qel8u* pBuffer);
/** @} */

QELS_END_DECLS

#endif
