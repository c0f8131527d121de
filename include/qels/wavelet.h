/** @file
 * One level of a wavelet transform: two-band filter banks with taps of the caller's choice, and the
 * Haar transform.
 *
 * A filter bank works on a stream. Ask for its record's size, allocate that many bytes at any
 * address, call Init, and then transform blocks of any lengths: the record carries the past from
 * one call to the next. It points into itself, so it cannot be moved, and it serves one caller at a
 * time. Each function accepts only the record of its own suffix.
 *
 * An output's last bits depend on its place in the call and on the destination's alignment: outputs
 * that reach into the past are summed in double precision, the others in single. Destinations at a
 * multiple of 16 bytes are the fastest; forward ones that are not even at a multiple of 4 are
 * filled one output at a time.
 *
 * With an orthogonal wavelet of L taps, forward offsets of -1 and inverse offsets of 0 give back
 * the signal, delayed by L - 2 samples.
 */
#ifndef QELS_WAVELET_H
#define QELS_WAVELET_H

#include "status.h"

QELS_BEGIN_DECLS

/** @name Filter-bank records
 * Forward records by the type of their source, inverse ones by that of their destination.
 * @{ */
typedef struct QelsWTFwdContext_32f QelsWTFwdContext_32f;
typedef struct QelsWTFwdContext_8u32f QelsWTFwdContext_8u32f;
typedef struct QelsWTFwdContext_16u32f QelsWTFwdContext_16u32f;
typedef struct QelsWTFwdContext_16s32f QelsWTFwdContext_16s32f;
typedef struct QelsWTInvContext_32f QelsWTInvContext_32f;
typedef struct QelsWTInvContext_32f8u QelsWTInvContext_32f8u;
typedef struct QelsWTInvContext_32f16u QelsWTInvContext_32f16u;
typedef struct QelsWTInvContext_32f16s QelsWTInvContext_32f16s;
/** @} */

/** @name Filter-bank size
 * The bytes that the record of a forward or an inverse filter bank needs.
 *
 * - `dataType` (in): the signal's type: ::qelKind32f, ::qelKind8u, ::qelKind16u or ::qelKind16s.
 * - `lenLow`, `offsLow`, `lenHigh`, `offsHigh` (in): as they will be given to Init.
 * - `pSize` (out): the size.
 *
 * Returns ::qelStatusOk; ::qelStatusNullPointer or ::qelStatusBadDataKind, with nothing written;
 * then ::qelStatusBadLength if a length is below 1, ::qelStatusBadWTOffset if an offset is below
 * -1, and ::qelStatusBadLength if the size would exceed 2^31 - 1. These three still write a size:
 * 64, or 4,160 for an integer signal.
 * @{ */
QelStatusCode qelsWTFwdGetSize(QelDataKind dataType, int lenLow, int offsLow, int lenHigh,
                               int offsHigh, int* pSize);
QelStatusCode qelsWTInvGetSize(QelDataKind dataType, int lenLow, int offsLow, int lenHigh,
                               int offsHigh, int* pSize);
/** @} */

/** @name Filter-bank Init
 * Builds a filter bank whose past is all zeros. The transforms say what taps and offsets mean.
 *
 * - `pState` (out): as many bytes as the size query reported for this type and these filters.
 * - `pTapsLow`, `pTapsHigh` (in): `lenLow` and `lenHigh` taps. They are copied.
 * - `offsLow`, `offsHigh` (in): each band's offset, -1 or more.
 *
 * Returns ::qelStatusOk; ::qelStatusNullPointer, with nothing written; or the size query's
 * ::qelStatusBadLength or ::qelStatusBadWTOffset. These two overwrite up to 64 bytes of the record,
 * which then gives ::qelStatusWrongRecord until an Init succeeds.
 * @{ */
QelStatusCode qelsWTFwdInit_32f(QelsWTFwdContext_32f* pState, const Qel32f* pTapsLow, int lenLow,
                                int offsLow, const Qel32f* pTapsHigh, int lenHigh, int offsHigh);
QelStatusCode qelsWTFwdInit_8u32f(QelsWTFwdContext_8u32f* pState, const Qel32f* pTapsLow,
                                  int lenLow, int offsLow, const Qel32f* pTapsHigh, int lenHigh,
                                  int offsHigh);
QelStatusCode qelsWTFwdInit_16u32f(QelsWTFwdContext_16u32f* pState, const Qel32f* pTapsLow,
                                   int lenLow, int offsLow, const Qel32f* pTapsHigh, int lenHigh,
                                   int offsHigh);
QelStatusCode qelsWTFwdInit_16s32f(QelsWTFwdContext_16s32f* pState, const Qel32f* pTapsLow,
                                   int lenLow, int offsLow, const Qel32f* pTapsHigh, int lenHigh,
                                   int offsHigh);
QelStatusCode qelsWTInvInit_32f(QelsWTInvContext_32f* pState, const Qel32f* pTapsLow, int lenLow,
                                int offsLow, const Qel32f* pTapsHigh, int lenHigh, int offsHigh);
QelStatusCode qelsWTInvInit_32f8u(QelsWTInvContext_32f8u* pState, const Qel32f* pTapsLow,
                                  int lenLow, int offsLow, const Qel32f* pTapsHigh, int lenHigh,
                                  int offsHigh);
QelStatusCode qelsWTInvInit_32f16u(QelsWTInvContext_32f16u* pState, const Qel32f* pTapsLow,
                                   int lenLow, int offsLow, const Qel32f* pTapsHigh, int lenHigh,
                                   int offsHigh);
QelStatusCode qelsWTInvInit_32f16s(QelsWTInvContext_32f16s* pState, const Qel32f* pTapsLow,
                                   int lenLow, int offsLow, const Qel32f* pTapsHigh, int lenHigh,
                                   int offsHigh);
/** @} */

/** @name Forward transform
 * Filters the source and keeps every second output. A band with taps `h` and offset `d` gives
 * `y[m] = sum of h[k] * x[2m - d - k]`, with `x` counted across calls. So offset -1 aligns output
 * `m` with sample `2m + 1`, offset 0 with sample `2m`, and a larger one delays the source.
 *
 * - `pSrc` (in): `2 * dstLen` samples. Integers are converted exactly.
 * - `pDstLow`, `pDstHigh` (out): `dstLen` values each. No two of the arrays may overlap.
 * - `pState` (in, out): the record.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, then ::qelStatusWrongRecord, then
 * ::qelStatusBadLength if `dstLen` < 1.
 * @{ */
QelStatusCode qelsWTFwd_32f(const Qel32f* pSrc, Qel32f* pDstLow, Qel32f* pDstHigh, int dstLen,
                            QelsWTFwdContext_32f* pState);
QelStatusCode qelsWTFwd_8u32f(const Qel8u* pSrc, Qel32f* pDstLow, Qel32f* pDstHigh, int dstLen,
                              QelsWTFwdContext_8u32f* pState);
QelStatusCode qelsWTFwd_16u32f(const Qel16u* pSrc, Qel32f* pDstLow, Qel32f* pDstHigh, int dstLen,
                               QelsWTFwdContext_16u32f* pState);
QelStatusCode qelsWTFwd_16s32f(const Qel16s* pSrc, Qel32f* pDstLow, Qel32f* pDstHigh, int dstLen,
                               QelsWTFwdContext_16s32f* pState);
/** @} */

/** @name Forward delay lines
 * Reads or replaces the past of a forward filter bank.
 *
 * - `pState` (Get: in; Set: in, out): the record.
 * - `pDlyLow`, `pDlyHigh` (Get: out; Set: in): the last `len + offs - 1` source samples of each
 *   band, oldest first, as floats whatever the source's type. The pointer is needed even where
 *   that leaves no samples.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer for the record, then ::qelStatusWrongRecord, then
 * ::qelStatusNullPointer for an array.
 * @{ */
QelStatusCode qelsWTFwdGetDlyLine_32f(const QelsWTFwdContext_32f* pState, Qel32f* pDlyLow,
                                      Qel32f* pDlyHigh);
QelStatusCode qelsWTFwdGetDlyLine_8u32f(const QelsWTFwdContext_8u32f* pState, Qel32f* pDlyLow,
                                        Qel32f* pDlyHigh);
QelStatusCode qelsWTFwdGetDlyLine_16u32f(const QelsWTFwdContext_16u32f* pState, Qel32f* pDlyLow,
                                         Qel32f* pDlyHigh);
QelStatusCode qelsWTFwdGetDlyLine_16s32f(const QelsWTFwdContext_16s32f* pState, Qel32f* pDlyLow,
                                         Qel32f* pDlyHigh);
QelStatusCode qelsWTFwdSetDlyLine_32f(QelsWTFwdContext_32f* pState, const Qel32f* pDlyLow,
                                      const Qel32f* pDlyHigh);
QelStatusCode qelsWTFwdSetDlyLine_8u32f(QelsWTFwdContext_8u32f* pState, const Qel32f* pDlyLow,
                                        const Qel32f* pDlyHigh);
QelStatusCode qelsWTFwdSetDlyLine_16u32f(QelsWTFwdContext_16u32f* pState, const Qel32f* pDlyLow,
                                         const Qel32f* pDlyHigh);
QelStatusCode qelsWTFwdSetDlyLine_16s32f(QelsWTFwdContext_16s32f* pState, const Qel32f* pDlyLow,
                                         const Qel32f* pDlyHigh);
/** @} */

/** @name Inverse transform
 * Puts a zero behind every sample of each band, filters both and adds them. A band `x` with taps
 * `g` and offset `d` gives `y[n] = sum of g[k] * u[n - d - k]`, where `u[2m] = x[m]` and
 * `u[2m + 1] = 0`, counted across calls. Offset -1 acts in every way as offset 1.
 *
 * An output takes the products of its own taps alone, at every alignment of the destination: a
 * sample beyond its reach, infinite or a NaN, never makes it a NaN through a product with zero.
 * The low band's output comes first in each sum, so its NaN is the one that comes out.
 *
 * - `pSrcLow`, `pSrcHigh` (in): `srcLen` values each.
 * - `pDst` (out): `2 * srcLen` samples, overlapping neither source. Integers are rounded to nearest
 *   with ties to even and saturated; a NaN becomes 0.
 * - `pState` (in, out): the record.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, then ::qelStatusWrongRecord, then
 * ::qelStatusBadLength if `srcLen` < 1.
 * @{ */
QelStatusCode qelsWTInv_32f(const Qel32f* pSrcLow, const Qel32f* pSrcHigh, int srcLen, Qel32f* pDst,
                            QelsWTInvContext_32f* pState);
QelStatusCode qelsWTInv_32f8u(const Qel32f* pSrcLow, const Qel32f* pSrcHigh, int srcLen,
                              Qel8u* pDst, QelsWTInvContext_32f8u* pState);
QelStatusCode qelsWTInv_32f16u(const Qel32f* pSrcLow, const Qel32f* pSrcHigh, int srcLen,
                               Qel16u* pDst, QelsWTInvContext_32f16u* pState);
QelStatusCode qelsWTInv_32f16s(const Qel32f* pSrcLow, const Qel32f* pSrcHigh, int srcLen,
                               Qel16s* pDst, QelsWTInvContext_32f16s* pState);
/** @} */

/** @name Inverse delay lines
 * Reads or replaces the past of an inverse filter bank.
 *
 * - `pState` (Get: in; Set: in, out): the record.
 * - `pDlyLow`, `pDlyHigh` (Get: out; Set: in): the last `(len + |offs| - 1) / 2` values of each
 *   band, oldest first. The pointer is needed even where that leaves no values.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer for the record, then ::qelStatusWrongRecord, then
 * ::qelStatusNullPointer for an array.
 * @{ */
QelStatusCode qelsWTInvGetDlyLine_32f(const QelsWTInvContext_32f* pState, Qel32f* pDlyLow,
                                      Qel32f* pDlyHigh);
QelStatusCode qelsWTInvGetDlyLine_32f8u(const QelsWTInvContext_32f8u* pState, Qel32f* pDlyLow,
                                        Qel32f* pDlyHigh);
QelStatusCode qelsWTInvGetDlyLine_32f16u(const QelsWTInvContext_32f16u* pState, Qel32f* pDlyLow,
                                         Qel32f* pDlyHigh);
QelStatusCode qelsWTInvGetDlyLine_32f16s(const QelsWTInvContext_32f16s* pState, Qel32f* pDlyLow,
                                         Qel32f* pDlyHigh);
QelStatusCode qelsWTInvSetDlyLine_32f(QelsWTInvContext_32f* pState, const Qel32f* pDlyLow,
                                      const Qel32f* pDlyHigh);
QelStatusCode qelsWTInvSetDlyLine_32f8u(QelsWTInvContext_32f8u* pState, const Qel32f* pDlyLow,
                                        const Qel32f* pDlyHigh);
QelStatusCode qelsWTInvSetDlyLine_32f16u(QelsWTInvContext_32f16u* pState, const Qel32f* pDlyLow,
                                         const Qel32f* pDlyHigh);
QelStatusCode qelsWTInvSetDlyLine_32f16s(QelsWTInvContext_32f16s* pState, const Qel32f* pDlyLow,
                                         const Qel32f* pDlyHigh);
/** @} */

/** @name Forward Haar transform
 * Splits each pair `x0, x1` into `high = (x1 - x0) * 0.5` and `low = x0 + high`; an odd last sample
 * goes to the end of the low band. In floating point the difference may overflow, and then takes
 * `low` with it. The 16-bit form scales the exact values, the odd sample too.
 *
 * The bands are the means and half-differences, not the orthonormal transform's: its
 * `cA = (x0 + x1) / sqrt(2)` is `low * sqrt(2)`, and its `cD = (x0 - x1) / sqrt(2)` is
 * `-high * sqrt(2)`, of the opposite sign.
 *
 * - `pSrc` (in): `len` samples.
 * - `pDstLow` (out): `(len + 1) / 2` values.
 * - `pDstHigh` (out): `len / 2` values; needed even if `len` is 1.
 * - `scaleFactor` (in): any value.
 *
 * Floating-point arrays must not overlap. 16-bit ones that do are worked through a pair at a time,
 * in ascending order, each pair read before its results are stored.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsWTHaarFwd_16s_Sfs(const Qel16s* pSrc, int len, Qel16s* pDstLow, Qel16s* pDstHigh,
                                    int scaleFactor);
QelStatusCode qelsWTHaarFwd_32f(const Qel32f* pSrc, int len, Qel32f* pDstLow, Qel32f* pDstHigh);
QelStatusCode qelsWTHaarFwd_64f(const Qel64f* pSrc, int len, Qel64f* pDstLow, Qel64f* pDstHigh);
/** @} */

/** @name Inverse Haar transform
 * `pDst[2n] = low[n] - high[n]` and `pDst[2n + 1] = low[n] + high[n]`; an odd last sample comes
 * from the end of the low band. The 16-bit form scales the exact values, the odd sample too. Bands
 * of the orthonormal transform come back as `low = cA / sqrt(2)` and `high = -cD / sqrt(2)`.
 *
 * - `pSrcLow` (in): `(len + 1) / 2` values.
 * - `pSrcHigh` (in): `len / 2` values; needed even if `len` is 1.
 * - `pDst` (out): `len` samples. It may overlap the bands only as in the forward transform.
 * - `scaleFactor` (in): any value.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsWTHaarInv_16s_Sfs(const Qel16s* pSrcLow, const Qel16s* pSrcHigh, Qel16s* pDst,
                                    int len, int scaleFactor);
QelStatusCode qelsWTHaarInv_32f(const Qel32f* pSrcLow, const Qel32f* pSrcHigh, Qel32f* pDst,
                                int len);
QelStatusCode qelsWTHaarInv_64f(const Qel64f* pSrcLow, const Qel64f* pSrcHigh, Qel64f* pDst,
                                int len);
/** @} */

QELS_END_DECLS

#endif
