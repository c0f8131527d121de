/** @file
 * The median filter, the sliding-window sum and bit-pattern matching. All are exact.
 */
#ifndef QELS_SLIDING_H
#define QELS_SLIDING_H

#include "status.h"

QELS_BEGIN_DECLS

/** The bytes that a median filter needs as its work buffer: 16 for each sample of its window.
 *
 * - `maskSize` (in): as it will be given to the filter.
 * - `dataKind` (in): ::qelKind8u, ::qelKind16s, ::qelKind32s, ::qelKind32f or ::qelKind64f.
 * - `pBufferSize` (out): the size.
 *
 * Returns ::qelStatusOk, or ::qelStatusEvenMaskReduced for an even mask; ::qelStatusNullPointer,
 * ::qelStatusBadMaskSize unless 1 <= `maskSize` <= 2^27, or ::qelStatusBadDataKind.
 */
QelStatusCode qelsFilterMedianGetBufferSize(int maskSize, QelDataKind dataKind, int* pBufferSize);

/** @name Median filter
 * `pDst[n]` = the median of `pSrc[n - m + 1]` to `pSrc[n]`, where m is `maskSize`, or one less if
 * that is even. The window ends at the current sample, so the output lags by (m - 1) / 2.
 *
 * To filter a stream in blocks, give each call the delay line that the one before it wrote. The
 * output of a window that holds a NaN is not defined; later windows are not affected.
 *
 * The output is one of the window's samples, bit for bit. Of samples that compare equal though
 * their bits differ (zeros of both signs, or subnormals and zeros where denormals are zeros), where
 * each stands in the window decides which comes out.
 *
 * Masks of 1, 3 and 5 take a fixed time for each sample. From 7 on, a call first sorts its first
 * window, in time that grows as m log m, and then takes time in proportion to m for each sample: a
 * call costs about (log m + `len`) m steps, so a mask of 524,289 over ten million samples runs for
 * minutes.
 *
 * - `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements; `pDst` may be `pSrc`.
 * - `pDlySrc` (in): the m - 1 samples before the first, oldest first. If null, they all equal the
 *   first.
 * - `pDlyDst` (out): the last m - 1 samples, oldest first. It may be null, or `pDlySrc`.
 * - `pBuffer` (scratch): as many bytes as the size query reported, at any address.
 *
 * Returns ::qelStatusOk, or ::qelStatusEvenMaskReduced for an even mask; ::qelStatusNullPointer for
 * the signals, ::qelStatusBadLength, ::qelStatusBadMaskSize unless 1 <= `maskSize` <= 2^27, and
 * last ::qelStatusNullPointer for `pBuffer`.
 * @{ */
QelStatusCode qelsFilterMedian_8u(const Qel8u* pSrc, Qel8u* pDst, int len, int maskSize,
                                  const Qel8u* pDlySrc, Qel8u* pDlyDst, Qel8u* pBuffer);
QelStatusCode qelsFilterMedian_8u_I(Qel8u* pSrcDst, int len, int maskSize, const Qel8u* pDlySrc,
                                    Qel8u* pDlyDst, Qel8u* pBuffer);
QelStatusCode qelsFilterMedian_16s(const Qel16s* pSrc, Qel16s* pDst, int len, int maskSize,
                                   const Qel16s* pDlySrc, Qel16s* pDlyDst, Qel8u* pBuffer);
QelStatusCode qelsFilterMedian_16s_I(Qel16s* pSrcDst, int len, int maskSize, const Qel16s* pDlySrc,
                                     Qel16s* pDlyDst, Qel8u* pBuffer);
QelStatusCode qelsFilterMedian_32s(const Qel32s* pSrc, Qel32s* pDst, int len, int maskSize,
                                   const Qel32s* pDlySrc, Qel32s* pDlyDst, Qel8u* pBuffer);
QelStatusCode qelsFilterMedian_32s_I(Qel32s* pSrcDst, int len, int maskSize, const Qel32s* pDlySrc,
                                     Qel32s* pDlyDst, Qel8u* pBuffer);
QelStatusCode qelsFilterMedian_32f(const Qel32f* pSrc, Qel32f* pDst, int len, int maskSize,
                                   const Qel32f* pDlySrc, Qel32f* pDlyDst, Qel8u* pBuffer);
QelStatusCode qelsFilterMedian_32f_I(Qel32f* pSrcDst, int len, int maskSize, const Qel32f* pDlySrc,
                                     Qel32f* pDlyDst, Qel8u* pBuffer);
QelStatusCode qelsFilterMedian_64f(const Qel64f* pSrc, Qel64f* pDst, int len, int maskSize,
                                   const Qel64f* pDlySrc, Qel64f* pDlyDst, Qel8u* pBuffer);
QelStatusCode qelsFilterMedian_64f_I(Qel64f* pSrcDst, int len, int maskSize, const Qel64f* pDlySrc,
                                     Qel64f* pDlyDst, Qel8u* pBuffer);
/** @} */

/** @name Sliding-window sum
 * `pDst[n]` = `pSrc[n]` + ... + `pSrc[n + maskSize - 1]`. Each sum is exact before it is rounded to
 * single precision, which changes none up to 2^24.
 *
 * - `pSrc` (in): `len + maskSize - 1` elements.
 * - `pDst` (out): `len` elements, which do not overlap the source.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadLength, or ::qelStatusBadMaskSize if
 * `maskSize` < 1.
 * @{ */
QelStatusCode qelsSumWindow_8u32f(const Qel8u* pSrc, Qel32f* pDst, int len, int maskSize);
QelStatusCode qelsSumWindow_16s32f(const Qel16s* pSrc, Qel32f* pDst, int len, int maskSize);
/** @} */

/** The bytes that pattern matching needs as its work buffer: always 4.
 *
 * - `srcLen`, `patternLen`, `patternSize`, `hint` (in): as for qelsPatternMatch_8u16u().
 * - `pBufferSize` (out): the size.
 *
 * Returns ::qelStatusOk, or the errors of qelsPatternMatch_8u16u() for these arguments.
 */
QelStatusCode qelsPatternMatchGetBufferSize(int srcLen, int patternLen, int patternSize,
                                            QelAccuracyHint hint, int* pBufferSize);

/** The Hamming distance of every pattern from every source row.
 *
 * `pDst[i * srcLen + j]` = the number of bits in which pattern `i` and source row `j` differ,
 * saturated at 65,535.
 *
 * - `pSrc` (in): `srcLen` rows that start `srcStep` bytes apart; they may overlap.
 * - `pPattern` (in): `patternLen` rows that start `patternStep` bytes apart.
 * - `patternSize` (in): the bytes of each row, 1 to 65,535.
 * - `pDst` (out): `patternLen * srcLen` elements.
 * - `hint` (in), `pBuffer` (scratch): checked, but not used.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadStep if a step is below 1,
 * ::qelStatusBadLength for a count or the size, or ::qelStatusBadArgument for an unknown hint.
 */
QelStatusCode qelsPatternMatch_8u16u(const Qel8u* pSrc, int srcStep, int srcLen,
                                     const Qel8u* pPattern, int patternStep, int patternLen,
                                     int patternSize, Qel16u* pDst, QelAccuracyHint hint,
                                     Qel8u* pBuffer);

QELS_END_DECLS

#endif
