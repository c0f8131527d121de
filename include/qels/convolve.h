/** @file
 * Linear convolution, cross-correlation and auto-correlation of whole signals.
 *
 * `algType` holds a ::QelConvMethod in its low byte. The correlations take a ::QelCorrScaling ORed
 * into it; all other bits are ignored. Ask the size query with the arguments of the call, and pass
 * that many bytes, at any address, as `pBuffer`. The buffer keeps nothing between calls, and serves
 * one call at a time. No destination may overlap a source.
 *
 * Sums are formed in the precision of the data. Up to about 1,000 terms, either method is within 40
 * machine epsilons of the largest unscaled output. The FFT method spreads an infinity or a NaN over
 * a whole transform; the direct method confines it to the sums that hold it.
 */
#ifndef QELS_CONVOLVE_H
#define QELS_CONVOLVE_H

#include "status.h"

QELS_BEGIN_DECLS

/** The bytes that a convolution needs as its work buffer: 64 for the direct method.
 *
 * - `src1Len`, `src2Len`, `algType` (in): as they will be given to the convolution.
 * - `dataType` (in): ::qelKind32f or ::qelKind64f.
 * - `pBufferSize` (out): the size.
 *
 * Returns ::qelStatusOk; ::qelStatusNullPointer, ::qelStatusBadLength or ::qelStatusBadMethod, with
 * nothing written; then, with a size of 0, ::qelStatusBadDataKind, ::qelStatusBadOrder if the FFT
 * does not reach the length, and ::qelStatusBadLength if the size or the result's length would
 * exceed 2^31 - 1.
 */
QelStatusCode qelsConvolveGetBufferSize(int src1Len, int src2Len, QelDataKind dataType, int algType,
                                        int* pBufferSize);

/** @name Convolution
 * `pDst[n]` = the sum of `pSrc1[k] * pSrc2[n - k]` over every `k` for which both exist.
 *
 * ::qelMethodAuto takes the FFT for a result of 512 elements or more if both signals have at least
 * 64.
 *
 * The direct method adds the products of the shorter signal's taps into one running sum for each
 * output, in increasing order and four taps at a time; one at a time if the longer signal has
 * fewer than 8 elements or `pDst` is not aligned to its elements. Of equal lengths `pSrc1` counts
 * as the longer. On a thousand equal terms that sum may stray to twice the 40 epsilons above.
 *
 * - `pSrc1`, `pSrc2` (in): `src1Len` and `src2Len` elements; either may be the longer.
 * - `pDst` (out): `src1Len + src2Len - 1` elements.
 * - `pBuffer` (scratch): not null, even for the direct method.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadLength, ::qelStatusBadMethod for a
 * method above 2, or the size query's refusal of the lengths.
 * @{ */
QelStatusCode qelsConvolve_32f(const Qel32f* pSrc1, int src1Len, const Qel32f* pSrc2, int src2Len,
                               Qel32f* pDst, int algType, Qel8u* pBuffer);
QelStatusCode qelsConvolve_64f(const Qel64f* pSrc1, int src1Len, const Qel64f* pSrc2, int src2Len,
                               Qel64f* pDst, int algType, Qel8u* pBuffer);
/** @} */

/** A stretch of a convolution, by the direct method and without a buffer.
 *
 * `pDst[n]` is element `n + bias` of the convolution of `pSrc1` with a signal S, and 0 where that
 * has no such element. `pSrc2` points at **S[bias]**, not at S[0], so that `pDst[n]` is the sum of
 * `pSrc1[k] * pSrc2[n - k]`: with a bias of `src1Len - 1`, this is an FIR filter over a block whose
 * history lies in front of it.
 *
 * - `pSrc1` (in): `src1Len` elements.
 * - `pSrc2` (in): S is `pSrc2[-bias]` to `pSrc2[src2Len - 1 - bias]`; nothing else is read.
 * - `pDst` (out): `dstLen` elements.
 * - `bias` (in): any value.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer or ::qelStatusBadLength.
 */
QelStatusCode qelsConvBiased_32f(const Qel32f* pSrc1, int src1Len, const Qel32f* pSrc2, int src2Len,
                                 Qel32f* pDst, int dstLen, int bias);

/** The bytes that a cross-correlation needs as its work buffer: 0 for the direct method.
 *
 * - `src1Len`, `src2Len`, `dstLen`, `lowLag`, `algType` (in): as for the correlation.
 * - `dataType` (in): ::qelKind32f, ::qelKind32fc, ::qelKind64f or ::qelKind64fc.
 * - `pBufferSize` (out): the size.
 *
 * Returns ::qelStatusOk; ::qelStatusNullPointer, ::qelStatusBadLength, or ::qelStatusBadMethod for
 * an unknown method or scaling, with nothing written; then, with a size of 0,
 * ::qelStatusBadDataKind, ::qelStatusBadOrder if the FFT does not reach the length, and
 * ::qelStatusBadLength if the size would exceed 2^31 - 1.
 */
QelStatusCode qelsCrossCorrNormGetBufferSize(int src1Len, int src2Len, int dstLen, int lowLag,
                                             QelDataKind dataType, int algType, int* pBufferSize);

/** @name Cross-correlation
 * `pDst[i]` = the sum of `conj(pSrc1[k]) * pSrc2[k + lowLag + i]` over every `k` for which both
 * exist. Only the lags from `1 - src1Len` to `src2Len - 1` have any; the others are exactly 0.
 *
 * The **first** source is the one conjugated. So the common `correlate(a, b)`, the sums of
 * `a[n + k] * conj(b[n])` from `k = 1 - len(b)` to `len(a) - 1`, is `pSrc1` = b, `pSrc2` = a,
 * `lowLag` = 1 - len(b) and `dstLen` = len(a) + len(b) - 1.
 *
 * ::qelCorrBiased divides every lag by the **shorter** length, and ::qelCorrUnbiased each by its
 * number of terms. ::qelMethodAuto takes the FFT when the number of lags with terms, times the
 * shorter length over the longer, reaches 384 (32f), 256 (32fc) or 512 (64f, 64fc).
 *
 * - `pSrc1`, `pSrc2` (in): `src1Len` and `src2Len` elements.
 * - `pDst` (out): `dstLen` elements.
 * - `lowLag` (in): the lag of `pDst[0]`; any value.
 * - `pBuffer` (scratch): may be null if the size query reported 0.
 *
 * Returns ::qelStatusNullPointer, ::qelStatusBadLength, or ::qelStatusBadMethod for a method above
 * 2, with nothing written. Then the lags without terms are cleared, and if that is all of them the
 * result is ::qelStatusOk. Otherwise the FFT method may give the size query's refusal of the
 * lengths, or ::qelStatusNullPointer for `pBuffer`. An unknown scaling gives ::qelStatusBadMethod
 * last, **after** the unscaled sums have been written.
 * @{ */
QelStatusCode qelsCrossCorrNorm_32f(const Qel32f* pSrc1, int src1Len, const Qel32f* pSrc2,
                                    int src2Len, Qel32f* pDst, int dstLen, int lowLag, int algType,
                                    Qel8u* pBuffer);
QelStatusCode qelsCrossCorrNorm_32fc(const Qel32fc* pSrc1, int src1Len, const Qel32fc* pSrc2,
                                     int src2Len, Qel32fc* pDst, int dstLen, int lowLag,
                                     int algType, Qel8u* pBuffer);
QelStatusCode qelsCrossCorrNorm_64f(const Qel64f* pSrc1, int src1Len, const Qel64f* pSrc2,
                                    int src2Len, Qel64f* pDst, int dstLen, int lowLag, int algType,
                                    Qel8u* pBuffer);
QelStatusCode qelsCrossCorrNorm_64fc(const Qel64fc* pSrc1, int src1Len, const Qel64fc* pSrc2,
                                     int src2Len, Qel64fc* pDst, int dstLen, int lowLag,
                                     int algType, Qel8u* pBuffer);
/** @} */

/** The bytes that an auto-correlation needs as its work buffer: 64 for the direct method.
 *
 * - `srcLen`, `dstLen`, `algType` (in): as they will be given to the correlation.
 * - `dataKind` (in): ::qelKind32f, ::qelKind32fc, ::qelKind64f or ::qelKind64fc.
 * - `pBufferSize` (out): the size.
 *
 * Returns what qelsCrossCorrNormGetBufferSize() does.
 */
QelStatusCode qelsAutoCorrNormGetBufferSize(int srcLen, int dstLen, QelDataKind dataKind,
                                            int algType, int* pBufferSize);

/** @name Auto-correlation
 * `pDst[k]` = the sum of `pSrc[n + k] * conj(pSrc[n])` for `n` < `srcLen - k`; exactly 0 from
 * `k` = `srcLen` on.
 *
 * ::qelCorrBiased divides every lag by `srcLen`, and ::qelCorrUnbiased lag `k` by `srcLen - k`.
 * ::qelMethodAuto takes the FFT when both lengths reach 856 (real), 152 (32fc) or 368 (64fc).
 *
 * - `pSrc` (in): `srcLen` elements.
 * - `pDst` (out): `dstLen` elements.
 * - `pBuffer` (scratch): not null, even for the direct method.
 *
 * Returns ::qelStatusOk; ::qelStatusNullPointer, ::qelStatusBadLength, ::qelStatusBadMethod for a
 * method above 2, or the size query's refusal of the lengths, with nothing written; or
 * ::qelStatusBadMethod for an unknown scaling, **after** the unscaled sums have been written.
 * @{ */
QelStatusCode qelsAutoCorrNorm_32f(const Qel32f* pSrc, int srcLen, Qel32f* pDst, int dstLen,
                                   int algType, Qel8u* pBuffer);
QelStatusCode qelsAutoCorrNorm_32fc(const Qel32fc* pSrc, int srcLen, Qel32fc* pDst, int dstLen,
                                    int algType, Qel8u* pBuffer);
QelStatusCode qelsAutoCorrNorm_64f(const Qel64f* pSrc, int srcLen, Qel64f* pDst, int dstLen,
                                   int algType, Qel8u* pBuffer);
QelStatusCode qelsAutoCorrNorm_64fc(const Qel64fc* pSrc, int srcLen, Qel64fc* pDst, int dstLen,
                                    int algType, Qel8u* pBuffer);
/** @} */

QELS_END_DECLS

#endif
