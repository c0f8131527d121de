/** @file
 * The discrete Fourier transform of any length N.
 *
 * - forward: `X[k] = sum over n of x[n] * exp(-2 pi i n k / N)`
 * - inverse: `x[n] = sum over k of X[k] * exp(+2 pi i n k / N)`
 *
 * Neither divides by N unless the plan's ::QelScaleFlag says so. Ask for the three sizes, allocate,
 * call Init once, and then transform as often as you like:
 *
 * @code
 * int planSize, initSize, workSize;
 * qelsDFTGetSize_C_32fc(1000, qelScaleInv, qelPreferDefault, &planSize, &initSize, &workSize);
 * QelsDFTPlan_C_32fc* plan = (QelsDFTPlan_C_32fc*)qelsMalloc_8u(planSize);
 * Qel8u* init = qelsMalloc_8u(initSize);
 * Qel8u* work = qelsMalloc_8u(workSize);
 * qelsDFTInit_C_32fc(1000, qelScaleInv, qelPreferDefault, plan, init);
 * qelsFree(init);
 * qelsDFTFwd_CToC_32fc(signal, spectrum, plan, work);
 * @endcode
 *
 * The length alone decides the method. Products of primes up to 13 are the fastest. A prime factor
 * above 47 (double precision: 89) costs two transforms of about twice the length or more, except
 * that a multiple of 4 (double precision: of 2) may have one up to 149. The relative error is a few
 * units of the precision, and the result depends neither on addresses nor on working in place.
 *
 * Transforms only read the plan, so threads may share one, each with a work buffer of its own. They
 * check, in this order: the plan (::qelStatusNullPointer), its kind (::qelStatusWrongRecord), the
 * arrays, and the work buffer unless its reported size is 0 (both ::qelStatusNullPointer). A
 * refused transform writes nothing, not even to the work buffer.
 *
 * An Init that fails after its check of `pPlan` leaves the block holding no plan: whatever plan the
 * block held before is gone, and every transform answers ::qelStatusWrongRecord until an Init
 * succeeds on it. An Init refused a null `pPlan` leaves the block as it was; so does the
 * half-precision Init refused its length below 1 or its flag.
 */
#ifndef QELS_DFT_H
#define QELS_DFT_H

#include "status.h"

QELS_BEGIN_DECLS

/** A plan for interleaved complex data in half precision. */
typedef struct QelsDFTPlan_C_16fc QelsDFTPlan_C_16fc;
/** A plan for interleaved complex data in single precision. */
typedef struct QelsDFTPlan_C_32fc QelsDFTPlan_C_32fc;
/** A plan for interleaved complex data in double precision. */
typedef struct QelsDFTPlan_C_64fc QelsDFTPlan_C_64fc;
/** A plan for complex data in two arrays of single precision. */
typedef struct QelsDFTPlan_C_32f QelsDFTPlan_C_32f;
/** A plan for complex data in two arrays of double precision. */
typedef struct QelsDFTPlan_C_64f QelsDFTPlan_C_64f;
/** A plan for real signals in single precision. */
typedef struct QelsDFTPlan_R_32f QelsDFTPlan_R_32f;
/** A plan for real signals in double precision. */
typedef struct QelsDFTPlan_R_64f QelsDFTPlan_R_64f;

/** @name DFT sizes
 * The bytes that a plan needs, with room for blocks at any address.
 *
 * - `len` (in): N. A power of two may be as long as the FFT of the same kind allows. Any other
 *   length must be below 2^27 (double precision: 2^26), and one with a large prime factor below
 *   about half that.
 * - `flag` (in): the normalisation.
 * - `hint` (in): any value; it changes nothing.
 * - `pPlanSize`, `pInitSize`, `pWorkSize` (out): the plan, the buffer of Init and the work buffer
 *   of the transforms. The last two may be 0.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadLength if `len` < 1,
 * ::qelStatusBadScaleFlag, ::qelStatusBadOrder for too long a power of two, or ::qelStatusBadLength
 * if another length is too long or a count would exceed 2^31 - 1. After the last three the outputs
 * may have been written, and mean nothing.
 * @{ */
QelStatusCode qelsDFTGetSize_C_32fc(int len, QelScaleFlag flag, QelAccuracyHint hint,
                                    int* pPlanSize, int* pInitSize, int* pWorkSize);
QelStatusCode qelsDFTGetSize_C_32f(int len, QelScaleFlag flag, QelAccuracyHint hint, int* pPlanSize,
                                   int* pInitSize, int* pWorkSize);
QelStatusCode qelsDFTGetSize_R_32f(int len, QelScaleFlag flag, QelAccuracyHint hint, int* pPlanSize,
                                   int* pInitSize, int* pWorkSize);
QelStatusCode qelsDFTGetSize_C_64fc(int len, QelScaleFlag flag, QelAccuracyHint hint,
                                    int* pPlanSize, int* pInitSize, int* pWorkSize);
QelStatusCode qelsDFTGetSize_C_64f(int len, QelScaleFlag flag, QelAccuracyHint hint, int* pPlanSize,
                                   int* pInitSize, int* pWorkSize);
QelStatusCode qelsDFTGetSize_R_64f(int len, QelScaleFlag flag, QelAccuracyHint hint, int* pPlanSize,
                                   int* pInitSize, int* pWorkSize);
QelStatusCode qelsDFTGetSize_C_16fc(int len, QelScaleFlag flag, QelAccuracyHint hint,
                                    int* pPlanSize, int* pInitSize, int* pWorkSize);
/** @} */

/** @name DFT plans
 * Builds a plan in the caller's block. The plan points into that block, so it cannot be moved or
 * copied; give the transforms the same `pPlan`.
 *
 * - `len`, `flag`, `hint` (in): as in the size query.
 * - `pPlan` (out): a block of the reported plan size.
 * - `pInitBuf` (scratch): a block of the reported Init size, free again on return. It may be null
 *   if that size is 0: up to 16 points, and for powers of two up to 1024.
 *
 * Returns what the size query does, or ::qelStatusNullPointer if `pPlan` is null or a needed
 * `pInitBuf` is. No Init changes the floating-point modes.
 * @{ */
QelStatusCode qelsDFTInit_C_32fc(int len, QelScaleFlag flag, QelAccuracyHint hint,
                                 QelsDFTPlan_C_32fc* pPlan, Qel8u* pInitBuf);
QelStatusCode qelsDFTInit_C_32f(int len, QelScaleFlag flag, QelAccuracyHint hint,
                                QelsDFTPlan_C_32f* pPlan, Qel8u* pInitBuf);
QelStatusCode qelsDFTInit_R_32f(int len, QelScaleFlag flag, QelAccuracyHint hint,
                                QelsDFTPlan_R_32f* pPlan, Qel8u* pInitBuf);
QelStatusCode qelsDFTInit_C_64fc(int len, QelScaleFlag flag, QelAccuracyHint hint,
                                 QelsDFTPlan_C_64fc* pPlan, Qel8u* pInitBuf);
QelStatusCode qelsDFTInit_C_64f(int len, QelScaleFlag flag, QelAccuracyHint hint,
                                QelsDFTPlan_C_64f* pPlan, Qel8u* pInitBuf);
QelStatusCode qelsDFTInit_R_64f(int len, QelScaleFlag flag, QelAccuracyHint hint,
                                QelsDFTPlan_R_64f* pPlan, Qel8u* pInitBuf);
QelStatusCode qelsDFTInit_C_16fc(int len, QelScaleFlag flag, QelAccuracyHint hint,
                                 QelsDFTPlan_C_16fc* pPlan, Qel8u* pInitBuf);
/** @} */

/** @name DFT of interleaved complex data
 * - `pSrc` (in), `pDst` (out): N elements each; the same array, or ones that do not overlap.
 * - `pPlan` (in): the block that Init was given.
 * - `pBuffer` (scratch): a block of the reported work size.
 * @{ */
QelStatusCode qelsDFTFwd_CToC_32fc(const Qel32fc* pSrc, Qel32fc* pDst,
                                   const QelsDFTPlan_C_32fc* pPlan, Qel8u* pBuffer);
QelStatusCode qelsDFTInv_CToC_32fc(const Qel32fc* pSrc, Qel32fc* pDst,
                                   const QelsDFTPlan_C_32fc* pPlan, Qel8u* pBuffer);
QelStatusCode qelsDFTFwd_CToC_64fc(const Qel64fc* pSrc, Qel64fc* pDst,
                                   const QelsDFTPlan_C_64fc* pPlan, Qel8u* pBuffer);
QelStatusCode qelsDFTInv_CToC_64fc(const Qel64fc* pSrc, Qel64fc* pDst,
                                   const QelsDFTPlan_C_64fc* pPlan, Qel8u* pBuffer);
/** @} */

/** @name DFT of complex data in two arrays
 * - `pSrcRe`, `pSrcIm` (in), `pDstRe`, `pDstIm` (out): N real or imaginary parts each. The
 *   destinations are the sources, part for part, or do not overlap them.
 * - `pPlan` (in): the block that Init was given.
 * - `pBuffer` (scratch): a block of the reported work size.
 * @{ */
QelStatusCode qelsDFTFwd_CToC_32f(const Qel32f* pSrcRe, const Qel32f* pSrcIm, Qel32f* pDstRe,
                                  Qel32f* pDstIm, const QelsDFTPlan_C_32f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsDFTInv_CToC_32f(const Qel32f* pSrcRe, const Qel32f* pSrcIm, Qel32f* pDstRe,
                                  Qel32f* pDstIm, const QelsDFTPlan_C_32f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsDFTFwd_CToC_64f(const Qel64f* pSrcRe, const Qel64f* pSrcIm, Qel64f* pDstRe,
                                  Qel64f* pDstIm, const QelsDFTPlan_C_64f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsDFTInv_CToC_64f(const Qel64f* pSrcRe, const Qel64f* pSrcIm, Qel64f* pDstRe,
                                  Qel64f* pDstIm, const QelsDFTPlan_C_64f* pPlan, Qel8u* pBuffer);
/** @} */

/** @name Forward DFT of a real signal
 * Writes the bins 0 to N/2; the others are their conjugates. With Rk and Ik the parts of bin k:
 *
 * | format | even N = 2 h                    | odd N = 2 h + 1        | reals      |
 * |--------|---------------------------------|------------------------|------------|
 * | CCS    | R0, 0, R1, I1, ..., Rh, 0       | R0, 0, R1, I1, ..., Ih | 2 h + 2    |
 * | Pack   | R0, R1, I1, ..., Rh             | R0, R1, I1, ..., Ih    | N          |
 * | Perm   | R0, Rh, R1, I1, ..., I(h-1)     | as Pack                | N          |
 *
 * - `pSrc` (in): N samples.
 * - `pDst` (out): the spectrum. It may start where `pSrc` does, and then too needs its full length.
 * - `pPlan` (in): the block that Init was given.
 * - `pBuffer` (scratch): a block of the reported work size.
 * @{ */
QelStatusCode qelsDFTFwd_RToCCS_32f(const Qel32f* pSrc, Qel32f* pDst,
                                    const QelsDFTPlan_R_32f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsDFTFwd_RToPack_32f(const Qel32f* pSrc, Qel32f* pDst,
                                     const QelsDFTPlan_R_32f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsDFTFwd_RToPerm_32f(const Qel32f* pSrc, Qel32f* pDst,
                                     const QelsDFTPlan_R_32f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsDFTFwd_RToCCS_64f(const Qel64f* pSrc, Qel64f* pDst,
                                    const QelsDFTPlan_R_64f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsDFTFwd_RToPack_64f(const Qel64f* pSrc, Qel64f* pDst,
                                     const QelsDFTPlan_R_64f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsDFTFwd_RToPerm_64f(const Qel64f* pSrc, Qel64f* pDst,
                                     const QelsDFTPlan_R_64f* pPlan, Qel8u* pBuffer);
/** @} */

/** @name Inverse DFT to a real signal
 * - `pSrc` (in): a spectrum in the format of the forward transforms. Whatever CCS holds in place of
 *   its zeros is ignored, a NaN too.
 * - `pDst` (out): N samples. It may start where `pSrc` does.
 * - `pPlan` (in): the block that Init was given.
 * - `pBuffer` (scratch): a block of the reported work size.
 * @{ */
QelStatusCode qelsDFTInv_CCSToR_32f(const Qel32f* pSrc, Qel32f* pDst,
                                    const QelsDFTPlan_R_32f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsDFTInv_PackToR_32f(const Qel32f* pSrc, Qel32f* pDst,
                                     const QelsDFTPlan_R_32f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsDFTInv_PermToR_32f(const Qel32f* pSrc, Qel32f* pDst,
                                     const QelsDFTPlan_R_32f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsDFTInv_CCSToR_64f(const Qel64f* pSrc, Qel64f* pDst,
                                    const QelsDFTPlan_R_64f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsDFTInv_PackToR_64f(const Qel64f* pSrc, Qel64f* pDst,
                                     const QelsDFTPlan_R_64f* pPlan, Qel8u* pBuffer);
QelStatusCode qelsDFTInv_PermToR_64f(const Qel64f* pSrc, Qel64f* pDst,
                                     const QelsDFTPlan_R_64f* pPlan, Qel8u* pBuffer);
/** @} */

/** @name DFT in half precision
 * Widens the elements exactly, subnormals included whatever the caller's modes, transforms in
 * single precision and rounds the result to nearest. One beyond the range of half precision becomes
 * infinite, with ::qelStatusOk.
 *
 * - `pSrc` (in), `pDst` (out): N elements each; they may be the same array.
 * - `pPlan` (in): the block that Init was given.
 * - `pBuffer` (scratch): a block of the reported work size, which is never 0.
 *
 * The Init clears the kind word before it builds the single-precision plan and writes it once that
 * stands, so that after a failure a transform gives ::qelStatusWrongRecord rather than follow a
 * half-built plan. A transform that the single-precision plan refuses writes nothing to `pDst`: the
 * work buffer then holds no result, and would overwrite the destination, in place the source.
 * @{ */
QelStatusCode qelsDFTFwd_CToC_16fc(const Qel16fc* pSrc, Qel16fc* pDst,
                                   const QelsDFTPlan_C_16fc* pPlan, Qel8u* pBuffer);
QelStatusCode qelsDFTInv_CToC_16fc(const Qel16fc* pSrc, Qel16fc* pDst,
                                   const QelsDFTPlan_C_16fc* pPlan, Qel8u* pBuffer);
/** @} */

/** @name DFT in half precision, without a plan
 * The defining sum, never scaled, in N^2 steps, of the elements widened exactly as the planned
 * transform widens them. Its angles are held in single precision, so the relative error grows from
 * 2.2e-4 for short lengths to 3.1e-4 for the longest.
 *
 * - `pSrc` (in), `pDst` (out): `len` elements each, in arrays that do not overlap.
 * - `len` (in): one of 4, 8, 12, 16, 24, 32, 36, 48, 60, 64, 72, 96, 108, 120, 128, 144, 180, 192,
 *   216, 240, 256, 288, 300, 324, 360, 384, 432, 480, 512, 540, 576, 600, 648, 720, 768, 864, 900,
 *   960, 972, 1024, 1080, 1152, 1200, 1296, 1440, 1500, 1536, 1620, 1728, 1800, 1920, 1944, 2048,
 *   2160, 2304, 2400, 2592, 2700, 2880, 2916, 3000, 3072, 3240 and 4096.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength for any other length.
 * @{ */
QelStatusCode qelsDFTFwd_Direct_CToC_16fc(const Qel16fc* pSrc, Qel16fc* pDst, int len);
QelStatusCode qelsDFTInv_Direct_CToC_16fc(const Qel16fc* pSrc, Qel16fc* pDst, int len);
/** @} */

QELS_END_DECLS

#endif
