/** @file
 * The fast Fourier transform of N = 2^order points, complex or real.
 *
 *     forward   X[k] = s * sum over n of x[n] exp(-2 pi i n k / N)
 *     inverse   x[n] = s * sum over k of X[k] exp(+2 pi i n k / N)
 *
 * s is 1, 1/N or 1/sqrt(N), as the plan's ::QelScaleFlag says for the direction.
 *
 * Ask for the three sizes, allocate, and let Init build a plan; the Init buffer is then free again.
 *
 *     int planSize, initSize, workSize;
 *     QelsFFTPlan_C_32fc* plan;
 *     qelsFFTGetSize_C_32fc(12, qelScaleInv, qelPreferDefault, &planSize, &initSize, &workSize);
 *     ...
 *     qelsFFTInit_C_32fc(&plan, 12, qelScaleInv, qelPreferDefault, planMem, initBuf);
 *     qelsFFTFwd_CToC_32fc(signal, spectrum, plan, workBuf);
 *
 * A plan points into its own block, so it cannot be moved or copied. Transforms only read it:
 * threads may share one if each has its own work buffer.
 *
 * On noise the relative L2 error grows from about 0.7 units of the precision's epsilon at order 6
 * to 1.6 at order 20. Results are the same, bit for bit, in place and out of place and at any
 * address. Arrays at multiples of 16 bytes are the fastest.
 *
 * An Init that fails after its null-pointer checks have passed leaves its block holding no plan:
 * whatever plan the block held before is gone, and every transform refuses the block until an Init
 * succeeds on it. An Init refused a null pointer, or an order that it checks before `pPlanMem`,
 * leaves the block as it was; so does a half-precision Init refused its order or its flag.
 *
 * Every transform returns ::qelStatusOk or, in this order and having written nothing, not even to
 * the work buffer:
 * - ::qelStatusNullPointer if `pPlan` is null;
 * - ::qelStatusWrongRecord if it is a plan of another kind, or a block whose last Init failed;
 * - ::qelStatusNullPointer if an array is null, or `pBuffer` is null and its size is not 0.
 */
#ifndef QELS_FFT_H
#define QELS_FFT_H

#include "status.h"

QELS_BEGIN_DECLS

/** A plan for interleaved complex data in half precision; orders up to 27. */
typedef struct QelsFFTPlan_C_16fc QelsFFTPlan_C_16fc;
/** A plan for interleaved complex data in single precision; orders up to 28. */
typedef struct QelsFFTPlan_C_32fc QelsFFTPlan_C_32fc;
/** A plan for interleaved complex data in double precision; orders up to 27. */
typedef struct QelsFFTPlan_C_64fc QelsFFTPlan_C_64fc;
/** A plan for complex data in two single-precision arrays; orders up to 28. */
typedef struct QelsFFTPlan_C_32f QelsFFTPlan_C_32f;
/** A plan for complex data in two double-precision arrays; orders up to 27. */
typedef struct QelsFFTPlan_C_64f QelsFFTPlan_C_64f;
/** A plan for real data in single precision; orders up to 29. */
typedef struct QelsFFTPlan_R_32f QelsFFTPlan_R_32f;
/** A plan for real data in double precision; orders up to 28. */
typedef struct QelsFFTPlan_R_64f QelsFFTPlan_R_64f;

/** @name Sizes
 * The bytes that a plan and its buffers need, at any address. They depend on the kind and the order
 * alone, and do not always grow with the order.
 *
 * - `order` (in): from 0 to the limit of the plan's type.
 * - `flag` (in): the normalisation.
 * - `hint` (in): ignored; any value is accepted.
 * - `pPlanSize` (out): the size of the plan's block.
 * - `pInitBufSize` (out): the size of the Init buffer; 0 up to order 10.
 * - `pBufSize` (out): the size of the transforms' work buffer; 0 up to order 5 (real: 6).
 *
 * Returns ::qelStatusOk or, in this order: ::qelStatusBadOrder outside 0 to 30,
 * ::qelStatusNullPointer, ::qelStatusBadScaleFlag, ::qelStatusBadOrder above the type's limit.
 * @{ */
QelStatusCode qelsFFTGetSize_C_32fc(int order, QelScaleFlag flag, QelAccuracyHint hint,
                                    int* pPlanSize, int* pInitBufSize, int* pBufSize);
QelStatusCode qelsFFTGetSize_C_64fc(int order, QelScaleFlag flag, QelAccuracyHint hint,
                                    int* pPlanSize, int* pInitBufSize, int* pBufSize);
QelStatusCode qelsFFTGetSize_C_32f(int order, QelScaleFlag flag, QelAccuracyHint hint,
                                   int* pPlanSize, int* pInitBufSize, int* pBufSize);
QelStatusCode qelsFFTGetSize_C_64f(int order, QelScaleFlag flag, QelAccuracyHint hint,
                                   int* pPlanSize, int* pInitBufSize, int* pBufSize);
QelStatusCode qelsFFTGetSize_R_32f(int order, QelScaleFlag flag, QelAccuracyHint hint,
                                   int* pPlanSize, int* pInitBufSize, int* pBufSize);
QelStatusCode qelsFFTGetSize_R_64f(int order, QelScaleFlag flag, QelAccuracyHint hint,
                                   int* pPlanSize, int* pInitBufSize, int* pBufSize);
/** @} */

/** @name Init
 * Builds a plan in the caller's block. It may be run again on a block that no transform is using.
 *
 * - `ppPlan` (out): receives the plan, which is `pPlanMem` rounded up to a multiple of 64.
 * - `order`, `flag`, `hint` (in): as for the size query.
 * - `pPlanMem` (out): the plan's block.
 * - `pInitBuf` (scratch): the Init buffer; may be null if its size is 0.
 *
 * Returns ::qelStatusOk or, in this order: ::qelStatusNullPointer for `ppPlan`,
 * ::qelStatusBadOrder, ::qelStatusNullPointer for `pPlanMem`, ::qelStatusBadScaleFlag,
 * ::qelStatusNullPointer for `pInitBuf`. An error leaves `*ppPlan` alone.
 * @{ */
QelStatusCode qelsFFTInit_C_32fc(QelsFFTPlan_C_32fc** ppPlan, int order, QelScaleFlag flag,
                                 QelAccuracyHint hint, Qel8u* pPlanMem, Qel8u* pInitBuf);
QelStatusCode qelsFFTInit_C_64fc(QelsFFTPlan_C_64fc** ppPlan, int order, QelScaleFlag flag,
                                 QelAccuracyHint hint, Qel8u* pPlanMem, Qel8u* pInitBuf);
QelStatusCode qelsFFTInit_C_32f(QelsFFTPlan_C_32f** ppPlan, int order, QelScaleFlag flag,
                                QelAccuracyHint hint, Qel8u* pPlanMem, Qel8u* pInitBuf);
QelStatusCode qelsFFTInit_C_64f(QelsFFTPlan_C_64f** ppPlan, int order, QelScaleFlag flag,
                                QelAccuracyHint hint, Qel8u* pPlanMem, Qel8u* pInitBuf);
QelStatusCode qelsFFTInit_R_32f(QelsFFTPlan_R_32f** ppPlan, int order, QelScaleFlag flag,
                                QelAccuracyHint hint, Qel8u* pPlanMem, Qel8u* pInitBuf);
QelStatusCode qelsFFTInit_R_64f(QelsFFTPlan_R_64f** ppPlan, int order, QelScaleFlag flag,
                                QelAccuracyHint hint, Qel8u* pPlanMem, Qel8u* pInitBuf);
/** @} */

/** @name Complex transforms, interleaved
 * - `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): N points in natural order. Source and
 *   destination are the same array or do not overlap.
 * - `pPlan` (in): the plan.
 * - `pBuffer` (scratch): the work buffer; may be null if its size is 0.
 * @{ */
QelStatusCode qelsFFTFwd_CToC_32fc(const Qel32fc* pSrc, Qel32fc* pDst,
                                   const QelsFFTPlan_C_32fc* pPlan, Qel8u* pBuffer);
QelStatusCode qelsFFTFwd_CToC_32fc_I(Qel32fc* pSrcDst, const QelsFFTPlan_C_32fc* pPlan,
                                     Qel8u* pBuffer);
QelStatusCode qelsFFTInv_CToC_32fc(const Qel32fc* pSrc, Qel32fc* pDst,
                                   const QelsFFTPlan_C_32fc* pPlan, Qel8u* pBuffer);
QelStatusCode qelsFFTInv_CToC_32fc_I(Qel32fc* pSrcDst, const QelsFFTPlan_C_32fc* pPlan,
                                     Qel8u* pBuffer);
QelStatusCode qelsFFTFwd_CToC_64fc(const Qel64fc* pSrc, Qel64fc* pDst,
                                   const QelsFFTPlan_C_64fc* pPlan, Qel8u* pBuffer);
QelStatusCode qelsFFTFwd_CToC_64fc_I(Qel64fc* pSrcDst, const QelsFFTPlan_C_64fc* pPlan,
                                     Qel8u* pBuffer);
QelStatusCode qelsFFTInv_CToC_64fc(const Qel64fc* pSrc, Qel64fc* pDst,
                                   const QelsFFTPlan_C_64fc* pPlan, Qel8u* pBuffer);
QelStatusCode qelsFFTInv_CToC_64fc_I(Qel64fc* pSrcDst, const QelsFFTPlan_C_64fc* pPlan,
                                     Qel8u* pBuffer);
/** @} */

/** @name Complex transforms, split
 * The real parts and the imaginary parts lie in two arrays.
 *
 * - `pSrcRe`, `pSrcIm` (in), `pDstRe`, `pDstIm` (out), `pSrcDstRe`, `pSrcDstIm` (in, out): N values
 *   each. Either destination, or both, may be its own source; nothing else may overlap.
 * - `pPlan` (in): a plan of the split kind. An interleaved one is refused.
 * - `pBuffer` (scratch): the work buffer; may be null if its size is 0.
 * @{ */
QelStatusCode qelsFFTFwd_CToC_32f(const Qel32f* pSrcRe, const Qel32f* pSrcIm, Qel32f* pDstRe,
                                  Qel32f* pDstIm, const QelsFFTPlan_C_32f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsFFTFwd_CToC_32f_I(Qel32f* pSrcDstRe, Qel32f* pSrcDstIm,
                                    const QelsFFTPlan_C_32f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsFFTInv_CToC_32f(const Qel32f* pSrcRe, const Qel32f* pSrcIm, Qel32f* pDstRe,
                                  Qel32f* pDstIm, const QelsFFTPlan_C_32f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsFFTInv_CToC_32f_I(Qel32f* pSrcDstRe, Qel32f* pSrcDstIm,
                                    const QelsFFTPlan_C_32f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsFFTFwd_CToC_64f(const Qel64f* pSrcRe, const Qel64f* pSrcIm, Qel64f* pDstRe,
                                  Qel64f* pDstIm, const QelsFFTPlan_C_64f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsFFTFwd_CToC_64f_I(Qel64f* pSrcDstRe, Qel64f* pSrcDstIm,
                                    const QelsFFTPlan_C_64f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsFFTInv_CToC_64f(const Qel64f* pSrcRe, const Qel64f* pSrcIm, Qel64f* pDstRe,
                                  Qel64f* pDstIm, const QelsFFTPlan_C_64f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsFFTInv_CToC_64f_I(Qel64f* pSrcDstRe, Qel64f* pSrcDstIm,
                                    const QelsFFTPlan_C_64f* pPlan, Qel8u* pBuffer);
/** @} */

/** @name Real forward transforms
 * Writes the half of the spectrum that determines the rest, in a format of qels/spectrum.h.
 *
 * - `pSrc` (in): N samples.
 * - `pDst` (out): N values for Pack and Perm; N + 2 for CCS, or 2 if N is 1. It is the source or
 *   does not overlap it.
 * - `pSrcDst` (in, out): both, so for CCS it needs the longer length.
 * - `pPlan` (in): a real plan.
 * - `pBuffer` (scratch): the work buffer; may be null if its size is 0.
 * @{ */
QelStatusCode qelsFFTFwd_RToCCS_32f(const Qel32f* pSrc, Qel32f* pDst,
                                    const QelsFFTPlan_R_32f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsFFTFwd_RToCCS_32f_I(Qel32f* pSrcDst, const QelsFFTPlan_R_32f* pPlan,
                                      Qel8u* pBuffer);
QelStatusCode qelsFFTFwd_RToPack_32f(const Qel32f* pSrc, Qel32f* pDst,
                                     const QelsFFTPlan_R_32f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsFFTFwd_RToPack_32f_I(Qel32f* pSrcDst, const QelsFFTPlan_R_32f* pPlan,
                                       Qel8u* pBuffer);
QelStatusCode qelsFFTFwd_RToPerm_32f(const Qel32f* pSrc, Qel32f* pDst,
                                     const QelsFFTPlan_R_32f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsFFTFwd_RToPerm_32f_I(Qel32f* pSrcDst, const QelsFFTPlan_R_32f* pPlan,
                                       Qel8u* pBuffer);
QelStatusCode qelsFFTFwd_RToCCS_64f(const Qel64f* pSrc, Qel64f* pDst,
                                    const QelsFFTPlan_R_64f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsFFTFwd_RToCCS_64f_I(Qel64f* pSrcDst, const QelsFFTPlan_R_64f* pPlan,
                                      Qel8u* pBuffer);
QelStatusCode qelsFFTFwd_RToPack_64f(const Qel64f* pSrc, Qel64f* pDst,
                                     const QelsFFTPlan_R_64f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsFFTFwd_RToPack_64f_I(Qel64f* pSrcDst, const QelsFFTPlan_R_64f* pPlan,
                                       Qel8u* pBuffer);
QelStatusCode qelsFFTFwd_RToPerm_64f(const Qel64f* pSrc, Qel64f* pDst,
                                     const QelsFFTPlan_R_64f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsFFTFwd_RToPerm_64f_I(Qel64f* pSrcDst, const QelsFFTPlan_R_64f* pPlan,
                                       Qel8u* pBuffer);
/** @} */

/** @name Real inverse transforms
 * The real signal of a spectrum that is stored in a format of qels/spectrum.h. The sum runs over
 * all N bins, the mirrored ones included.
 *
 * - `pSrc` (in): N values for Pack and Perm; N + 2 for CCS, whose imaginary parts of bins 0 and N/2
 *   are never read.
 * - `pDst` (out): N samples. It is the source or does not overlap it.
 * - `pSrcDst` (in, out): both.
 * - `pPlan` (in): a real plan.
 * - `pBuffer` (scratch): the work buffer; may be null if its size is 0.
 * @{ */
QelStatusCode qelsFFTInv_CCSToR_32f(const Qel32f* pSrc, Qel32f* pDst,
                                    const QelsFFTPlan_R_32f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsFFTInv_CCSToR_32f_I(Qel32f* pSrcDst, const QelsFFTPlan_R_32f* pPlan,
                                      Qel8u* pBuffer);
QelStatusCode qelsFFTInv_PackToR_32f(const Qel32f* pSrc, Qel32f* pDst,
                                     const QelsFFTPlan_R_32f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsFFTInv_PackToR_32f_I(Qel32f* pSrcDst, const QelsFFTPlan_R_32f* pPlan,
                                       Qel8u* pBuffer);
QelStatusCode qelsFFTInv_PermToR_32f(const Qel32f* pSrc, Qel32f* pDst,
                                     const QelsFFTPlan_R_32f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsFFTInv_PermToR_32f_I(Qel32f* pSrcDst, const QelsFFTPlan_R_32f* pPlan,
                                       Qel8u* pBuffer);
QelStatusCode qelsFFTInv_CCSToR_64f(const Qel64f* pSrc, Qel64f* pDst,
                                    const QelsFFTPlan_R_64f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsFFTInv_CCSToR_64f_I(Qel64f* pSrcDst, const QelsFFTPlan_R_64f* pPlan,
                                      Qel8u* pBuffer);
QelStatusCode qelsFFTInv_PackToR_64f(const Qel64f* pSrc, Qel64f* pDst,
                                     const QelsFFTPlan_R_64f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsFFTInv_PackToR_64f_I(Qel64f* pSrcDst, const QelsFFTPlan_R_64f* pPlan,
                                       Qel8u* pBuffer);
QelStatusCode qelsFFTInv_PermToR_64f(const Qel64f* pSrc, Qel64f* pDst,
                                     const QelsFFTPlan_R_64f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsFFTInv_PermToR_64f_I(Qel64f* pSrcDst, const QelsFFTPlan_R_64f* pPlan,
                                       Qel8u* pBuffer);
/** @} */

/**
 * The sizes for half precision, with the arguments of qelsFFTGetSize_C_32fc(). The work buffer also
 * holds the points in single precision, so its size is never 0.
 *
 * Returns ::qelStatusOk or, in this order: ::qelStatusNullPointer, ::qelStatusBadOrder outside 0 to
 * 30, ::qelStatusBadScaleFlag, ::qelStatusBadOrder from 28 to 30. So order 29 with a bad flag gives
 * ::qelStatusBadScaleFlag.
 */
QelStatusCode qelsFFTGetSize_C_16fc(int order, QelScaleFlag flag, QelAccuracyHint hint,
                                    int* pPlanSize, int* pInitBufSize, int* pBufSize);

/**
 * Builds a half-precision plan, with the arguments of qelsFFTInit_C_32fc(). `*ppPlan` receives
 * `pPlanMem` itself.
 *
 * @warning Once the order is within 0 to 30 and the flag is accepted, this switches the calling
 * thread's flush-to-zero and denormals-are-zero modes on **and leaves them on**, even if the order
 * is then refused or the Init buffer is missing.
 *
 * Returns ::qelStatusOk or, in this order: ::qelStatusNullPointer for `ppPlan` or `pPlanMem`,
 * ::qelStatusBadOrder outside 0 to 30, ::qelStatusBadScaleFlag, ::qelStatusBadOrder from 28 to 30,
 * ::qelStatusNullPointer for `pInitBuf`. The first four leave the block and `*ppPlan` as they were;
 * after the fifth the block holds no plan. Its kind word is cleared before the single-precision
 * plan is built and written once that stands, so that a transform gives ::qelStatusWrongRecord
 * rather than follow a half-built plan.
 */
QelStatusCode qelsFFTInit_C_16fc(QelsFFTPlan_C_16fc** ppPlan, int order, QelScaleFlag flag,
                                 QelAccuracyHint hint, Qel8u* pPlanMem, Qel8u* pInitBuf);

/** @name Complex transforms in half precision
 * The points are widened exactly, subnormals included, transformed in single precision, and rounded
 * to the nearest half. A result beyond the range of a half becomes an infinity, with no warning.
 *
 * - `pSrc` (in), `pDst` (out): N points each; they may be the same array.
 * - `pPlan` (in): the plan.
 * - `pBuffer` (scratch): the work buffer, which every order needs.
 *
 * A transform that the single-precision plan refuses writes nothing to `pDst`: the work buffer
 * then holds no result, and would overwrite the destination, in place the source.
 * @{ */
QelStatusCode qelsFFTFwd_CToC_16fc(const Qel16fc* pSrc, Qel16fc* pDst,
                                   const QelsFFTPlan_C_16fc* pPlan, Qel8u* pBuffer);
QelStatusCode qelsFFTInv_CToC_16fc(const Qel16fc* pSrc, Qel16fc* pDst,
                                   const QelsFFTPlan_C_16fc* pPlan, Qel8u* pBuffer);
/** @} */

QELS_END_DECLS

#endif
