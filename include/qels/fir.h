/** @file
 * Filters with a finite impulse response: single-rate, multi-rate, adaptive and sparse.
 *
 * Each kind is used in three steps: a size query, an Init that builds a record in memory of that
 * size (at any address), and any number of filter calls. A record points into itself, so it must
 * not be copied or moved; it needs no release. Products and sums are rounded one by one, in the
 * caller's rounding mode.
 */
#ifndef QELS_FIR_H
#define QELS_FIR_H

#include "status.h"

QELS_BEGIN_DECLS

/** @name Single-rate plans
 * The taps of a single-rate filter, ready for either method. Init fills a block of bytes, and the
 * filter takes that same address, cast to the type of the Init's suffix. Filtering only reads a
 * plan, so threads may share it, each with its own work buffer and delay lines. `32f_32fc` has real
 * taps and complex data.
 *
 * A plan carries a mark of its kind, which its layout alone would not need: without it a filter
 * would take a block that no Init completed, or a plan of another type, for its own, and follow
 * whatever pointers the memory held.
 * @{ */
typedef struct QelsFIRSRPlan_32f QelsFIRSRPlan_32f;
typedef struct QelsFIRSRPlan_64f QelsFIRSRPlan_64f;
typedef struct QelsFIRSRPlan_32fc QelsFIRSRPlan_32fc;
typedef struct QelsFIRSRPlan_64fc QelsFIRSRPlan_64fc;
typedef struct QelsFIRSRPlan32f_32fc QelsFIRSRPlan32f_32fc;
/** @} */

/** @name FIRSRGetSize
 * The bytes that a single-rate filter needs, by whichever method and for calls of any length.
 *
 * - `tapsLen` (in): the number of taps.
 * - `tapsType` (in): ::qelKind32f (also for 16s data), ::qelKind32fc (also for 16sc data),
 *   ::qelKind64f or ::qelKind64fc.
 * - `pPlanSize`, `pBufSize` (out): the sizes of the plan and of the work buffer.
 *
 * In this order: ::qelStatusBadLength if `tapsLen` < 1, ::qelStatusBadDataKind,
 * ::qelStatusNullPointer, and ::qelStatusBadLength if a size exceeds 2^31 - 1.
 * @{ */
QelStatusCode qelsFIRSRGetSize(int tapsLen, QelDataKind tapsType, int* pPlanSize, int* pBufSize);
QelStatusCode qelsFIRSRGetSize32f_32fc(int tapsLen, int* pPlanSize, int* pBufSize);
/** @} */

/** @name FIRSRInit
 * Builds a single-rate plan.
 *
 * - `pTaps` (in): `tapsLen` taps; the first multiplies the newest sample.
 * - `algType` (in): exactly ::qelMethodAuto, ::qelMethodDirect or ::qelMethodFFT.
 * - `pPlan` (out): as many bytes as the size query reported.
 *
 * The automatic method is chosen call by call. It takes the FFT when taps and samples both reach:
 *
 * | | 32f | 64f | 32fc | 64fc | 32f_32fc |
 * |---|--:|--:|--:|--:|--:|
 * | taps | 208 | 92 | 64 | 32 | 208 |
 * | samples | 1024 | 640 | 512 | 256 | 512 |
 *
 * In this order: ::qelStatusBadLength if `tapsLen` < 1, ::qelStatusNullPointer,
 * ::qelStatusBadMethod, and ::qelStatusBadLength for a length that the size query refuses. A
 * refused Init touches no byte of the block: a plan built there before still works. With
 * ::qelMethodDirect, Init writes the plan's header and its taps; the transform's fields and the
 * rest of the block keep what the memory held, and no filter call reads them.
 * @{ */
QelStatusCode qelsFIRSRInit_32f(const Qel32f* pTaps, int tapsLen, QelConvMethod algType,
                                Qel8u* pPlan);
QelStatusCode qelsFIRSRInit_64f(const Qel64f* pTaps, int tapsLen, QelConvMethod algType,
                                Qel8u* pPlan);
QelStatusCode qelsFIRSRInit_32fc(const Qel32fc* pTaps, int tapsLen, QelConvMethod algType,
                                 Qel8u* pPlan);
QelStatusCode qelsFIRSRInit_64fc(const Qel64fc* pTaps, int tapsLen, QelConvMethod algType,
                                 Qel8u* pPlan);
QelStatusCode qelsFIRSRInit32f_32fc(const Qel32f* pTaps, int tapsLen, QelConvMethod algType,
                                    Qel8u* pPlan);
/** @} */

/** @name FIRSR
 * `pDst[n]` = the sum over k of `taps[k] * x[n - k]`, where x is `pSrc` preceded by the delay line.
 *
 * - `pSrc` (in), `pDst` (out): `numIters` samples each.
 * - `pPlan` (in): the block given to Init.
 * - `pDlySrc` (in): the `tapsLen` - 1 samples before `pSrc`, oldest first. Null means zeros.
 * - `pDlyDst` (out): the last `tapsLen` - 1 samples of x, for the next call. It may be null.
 * - `pBuf` (work): as many bytes as the size query reported. It keeps nothing between calls.
 *
 * `pDst` may be `pSrc` or `pDlySrc`, and `pDlyDst` may be `pDlySrc`; nothing else may overlap.
 * The last bits of an output depend on the method and on the output's place in its call. The
 * 16-bit forms always filter directly, in single precision, then round to nearest with ties to even
 * and saturate.
 *
 * In this order: ::qelStatusNullPointer, ::qelStatusBadLength if `numIters` < 1, and
 * ::qelStatusWrongRecord for a block that no Init completed or a plan of another type, with
 * nothing written.
 * @{ */
QelStatusCode qelsFIRSR_32f(const Qel32f* pSrc, Qel32f* pDst, int numIters,
                            const QelsFIRSRPlan_32f* pPlan, const Qel32f* pDlySrc, Qel32f* pDlyDst,
                            Qel8u* pBuf);
QelStatusCode qelsFIRSR_64f(const Qel64f* pSrc, Qel64f* pDst, int numIters,
                            const QelsFIRSRPlan_64f* pPlan, const Qel64f* pDlySrc, Qel64f* pDlyDst,
                            Qel8u* pBuf);
QelStatusCode qelsFIRSR_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int numIters,
                             const QelsFIRSRPlan_32fc* pPlan, const Qel32fc* pDlySrc,
                             Qel32fc* pDlyDst, Qel8u* pBuf);
QelStatusCode qelsFIRSR_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int numIters,
                             const QelsFIRSRPlan_64fc* pPlan, const Qel64fc* pDlySrc,
                             Qel64fc* pDlyDst, Qel8u* pBuf);
QelStatusCode qelsFIRSR32f_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int numIters,
                                const QelsFIRSRPlan32f_32fc* pPlan, const Qel32fc* pDlySrc,
                                Qel32fc* pDlyDst, Qel8u* pBuf);
QelStatusCode qelsFIRSR_16s(const Qel16s* pSrc, Qel16s* pDst, int numIters,
                            const QelsFIRSRPlan_32f* pPlan, const Qel16s* pDlySrc, Qel16s* pDlyDst,
                            Qel8u* pBuf);
QelStatusCode qelsFIRSR_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int numIters,
                             const QelsFIRSRPlan_32fc* pPlan, const Qel16sc* pDlySrc,
                             Qel16sc* pDlyDst, Qel8u* pBuf);
/** @} */

/** @name Multi-rate plans
 * The polyphase tables of a filter that changes the sample rate by `up` / `down`. They are used and
 * shared as the single-rate plans are.
 * @{ */
typedef struct QelsFIRMRPlan_32f QelsFIRMRPlan_32f;
typedef struct QelsFIRMRPlan_64f QelsFIRMRPlan_64f;
typedef struct QelsFIRMRPlan_32fc QelsFIRMRPlan_32fc;
typedef struct QelsFIRMRPlan_64fc QelsFIRMRPlan_64fc;
typedef struct QelsFIRMRPlan32f_32fc QelsFIRMRPlan32f_32fc;
/** @} */

/** @name FIRMRGetSize
 * The bytes that a multi-rate filter needs, for calls of any length.
 *
 * - `tapsLen` (in): the number of taps.
 * - `up`, `down` (in): the factors, at least 1.
 * - `tapsType` (in): as for qelsFIRSRGetSize().
 * - `pPlanSize`, `pBufSize` (out): the sizes of the plan and of the work buffer.
 *
 * In this order: ::qelStatusBadTapsLength, ::qelStatusBadMRFactor for a negative factor,
 * ::qelStatusNullPointer, ::qelStatusBadDataKind, ::qelStatusBadMRFactor for a zero factor, and
 * ::qelStatusPlanTooLarge if a size exceeds 2^31 - 1. With both factors 1, the sizes and that last
 * status are those of the single-rate query.
 * @{ */
QelStatusCode qelsFIRMRGetSize(int tapsLen, int up, int down, QelDataKind tapsType, int* pPlanSize,
                               int* pBufSize);
QelStatusCode qelsFIRMRGetSize32f_32fc(int tapsLen, int up, int down, int* pPlanSize,
                                       int* pBufSize);
/** @} */

/** @name FIRMRInit
 * Builds a multi-rate plan. With both factors 1 it is a single-rate plan with ::qelMethodAuto.
 *
 * - `pTaps` (in): `tapsLen` taps, at `up` times the input rate.
 * - `up`, `upPhase` (in): each input becomes `up` values, all zero but number `upPhase`.
 * - `down`, `downPhase` (in): of every `down` filtered values, number `downPhase` is kept.
 * - `pPlan` (out): as many bytes as the size query reported.
 *
 * In this order: ::qelStatusBadTapsLength; ::qelStatusBadMRFactor for a negative factor;
 * ::qelStatusBadMRPhase for a phase outside 0 ... factor - 1, and so for a zero factor;
 * ::qelStatusNullPointer; ::qelStatusIndexOverflow if `downPhase + 4 * up * down` reaches 2^31 - 1;
 * and the size query's status for sizes that it refuses. ::qelStatusIndexOverflow leaves a block
 * that every filter refuses; any other refusal touches no byte of the block, so that a plan built
 * there before still works.
 * @{ */
QelStatusCode qelsFIRMRInit_32f(const Qel32f* pTaps, int tapsLen, int up, int upPhase, int down,
                                int downPhase, Qel8u* pPlan);
QelStatusCode qelsFIRMRInit_64f(const Qel64f* pTaps, int tapsLen, int up, int upPhase, int down,
                                int downPhase, Qel8u* pPlan);
QelStatusCode qelsFIRMRInit_32fc(const Qel32fc* pTaps, int tapsLen, int up, int upPhase, int down,
                                 int downPhase, Qel8u* pPlan);
QelStatusCode qelsFIRMRInit_64fc(const Qel64fc* pTaps, int tapsLen, int up, int upPhase, int down,
                                 int downPhase, Qel8u* pPlan);
QelStatusCode qelsFIRMRInit32f_32fc(const Qel32f* pTaps, int tapsLen, int up, int upPhase, int down,
                                    int downPhase, Qel8u* pPlan);
/** @} */

/** @name FIRMR
 * `pDst[n]` = the sum over t of `taps[t] * v[n * down + downPhase - t]`, where v holds `x[m]` at
 * `m * up + upPhase` and zeros between, and x is `pSrc` preceded by the delay line.
 *
 * - `pSrc` (in): `numIters * down` samples.
 * - `pDst` (out): `numIters * up` samples.
 * - `pPlan` (in): the block given to Init.
 * - `pDlySrc` (in): the D = ceil(`tapsLen` / `up`) samples before `pSrc`, oldest first. Null means
 *   zeros.
 * - `pDlyDst` (out): the last D samples of x, for the next call. It may be null.
 * - `pBuf` (work): as many bytes as the size query reported. It keeps nothing between calls.
 *
 * `pDst` may be `pSrc`, in an array long enough for either, or `pDlySrc`; `pDlyDst` may be
 * `pDlySrc`. With both factors 1, element 0 of the delay line is never read, and is written as a
 * copy of element 1 if there is one.
 *
 * The last bits of an output depend on its place in its call. The tables are padded with zero taps,
 * so an infinity or a NaN may spread to a few more outputs than the formula says. The 16-bit forms
 * filter in single precision, then round to nearest with ties to even and saturate. Every form
 * gives
 * ::qelStatusWrongRecord, writing nothing, for a block that no Init completed and for tables built
 * for the other kind of data, real or complex.
 * @{ */
QelStatusCode qelsFIRMR_32f(const Qel32f* pSrc, Qel32f* pDst, int numIters,
                            const QelsFIRMRPlan_32f* pPlan, const Qel32f* pDlySrc, Qel32f* pDlyDst,
                            Qel8u* pBuf);
QelStatusCode qelsFIRMR_64f(const Qel64f* pSrc, Qel64f* pDst, int numIters,
                            const QelsFIRMRPlan_64f* pPlan, const Qel64f* pDlySrc, Qel64f* pDlyDst,
                            Qel8u* pBuf);
QelStatusCode qelsFIRMR_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int numIters,
                             const QelsFIRMRPlan_32fc* pPlan, const Qel32fc* pDlySrc,
                             Qel32fc* pDlyDst, Qel8u* pBuf);
QelStatusCode qelsFIRMR_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int numIters,
                             const QelsFIRMRPlan_64fc* pPlan, const Qel64fc* pDlySrc,
                             Qel64fc* pDlyDst, Qel8u* pBuf);
QelStatusCode qelsFIRMR32f_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int numIters,
                                const QelsFIRMRPlan32f_32fc* pPlan, const Qel32fc* pDlySrc,
                                Qel32fc* pDlyDst, Qel8u* pBuf);
QelStatusCode qelsFIRMR_16s(const Qel16s* pSrc, Qel16s* pDst, int numIters,
                            const QelsFIRMRPlan_32f* pPlan, const Qel16s* pDlySrc, Qel16s* pDlyDst,
                            Qel8u* pBuf);
QelStatusCode qelsFIRMR_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int numIters,
                             const QelsFIRMRPlan_32fc* pPlan, const Qel16sc* pDlySrc,
                             Qel16sc* pDlyDst, Qel8u* pBuf);
/** @} */

/** @name Adaptive states
 * The current taps and the delay line of a least-mean-squares filter. A state serves one call at a
 * time. `32f_16s` has single-precision taps and 16-bit data. After their null and length tests, all
 * operations give ::qelStatusWrongRecord for a state of the other form.
 *
 * The delay line is a circle of `tapsLen` samples, and its index names the oldest: with index 1,
 * the line (a, b, c) means x[-3] = b, x[-2] = c, x[-1] = a. That oldest sample enters no output.
 * @{ */
typedef struct QelsFIRLMSState_32f QelsFIRLMSState_32f;
typedef struct QelsFIRLMSState32f_16s QelsFIRLMSState32f_16s;
/** @} */

/** @name FIRLMSGetStateSize
 * The bytes that an adaptive state needs.
 *
 * - `tapsLen` (in): the number of taps.
 * - `dlyIndex` (in): ignored.
 * - `pStateSize` (out): the size.
 *
 * After the null test, ::qelStatusBadTapsLength if `tapsLen` < 1 or the size exceeds 2^31 - 1.
 * @{ */
QelStatusCode qelsFIRLMSGetStateSize_32f(int tapsLen, int dlyIndex, int* pStateSize);
QelStatusCode qelsFIRLMSGetStateSize32f_16s(int tapsLen, int dlyIndex, int* pStateSize);
/** @} */

/** @name FIRLMSInit
 * Builds an adaptive state.
 *
 * - `ppState` (out): the state, which lies inside `pBuffer`.
 * - `pTaps` (in): `tapsLen` starting taps, the first for the newest sample. Null means zeros.
 * - `pDlyLine`, `dlyIndex` (in): `tapsLen` samples (null means zeros) and the index of the oldest.
 * - `pBuffer` (out): as many bytes as the size query reported.
 *
 * After the null tests, ::qelStatusBadTapsLength as in the size query, then ::qelStatusBadArgument
 * for an index outside 0 ... `tapsLen` - 1.
 * @{ */
QelStatusCode qelsFIRLMSInit_32f(QelsFIRLMSState_32f** ppState, const Qel32f* pTaps, int tapsLen,
                                 const Qel32f* pDlyLine, int dlyIndex, Qel8u* pBuffer);
QelStatusCode qelsFIRLMSInit32f_16s(QelsFIRLMSState32f_16s** ppState, const Qel32f* pTaps,
                                    int tapsLen, const Qel16s* pDlyLine, int dlyIndex,
                                    Qel8u* pBuffer);
/** @} */

/** @name FIRLMSGetTaps
 * Reads the taps as they have adapted.
 *
 * - `pState` (in): the state.
 * - `pOutTaps` (out): `tapsLen` taps, in the order of Init.
 * @{ */
QelStatusCode qelsFIRLMSGetTaps_32f(const QelsFIRLMSState_32f* pState, Qel32f* pOutTaps);
QelStatusCode qelsFIRLMSGetTaps32f_16s(const QelsFIRLMSState32f_16s* pState, Qel32f* pOutTaps);
/** @} */

/** @name FIRLMSGetDlyLine
 * Reads the delay line: as it was given, or after a filter call the last samples with index 0.
 *
 * - `pState` (in): the state.
 * - `pDlyLine`, `pDlyLineIndex` (out): `tapsLen` samples and the index of the oldest.
 * @{ */
QelStatusCode qelsFIRLMSGetDlyLine_32f(const QelsFIRLMSState_32f* pState, Qel32f* pDlyLine,
                                       int* pDlyLineIndex);
QelStatusCode qelsFIRLMSGetDlyLine32f_16s(const QelsFIRLMSState32f_16s* pState, Qel16s* pDlyLine,
                                          int* pDlyLineIndex);
/** @} */

/** @name FIRLMSSetDlyLine
 * Replaces the delay line, and leaves the taps alone.
 *
 * - `pState` (in, out): the state.
 * - `pDlyLine`, `dlyLineIndex` (in): `tapsLen` samples (null means zeros) and the index of the
 *   oldest.
 *
 * Last of all, ::qelStatusBadArgument for an index outside 0 ... `tapsLen` - 1.
 * @{ */
QelStatusCode qelsFIRLMSSetDlyLine_32f(QelsFIRLMSState_32f* pState, const Qel32f* pDlyLine,
                                       int dlyLineIndex);
QelStatusCode qelsFIRLMSSetDlyLine32f_16s(QelsFIRLMSState32f_16s* pState, const Qel16s* pDlyLine,
                                          int dlyLineIndex);
/** @} */

/** @name FIRLMS
 * Filters, and after every sample moves the taps so that the output follows a reference:
 *
 *     y = the sum over k of taps[k] * x[n - k]
 *     taps[k] += 2 * mu * (pRef[n] - y) * x[n - k]
 *
 * - `pSrc`, `pRef` (in), `pDst` (out): `len` samples each. They must not overlap.
 * - `mu` (in): the step size.
 * - `pState` (in, out): the state, whose taps adapt and whose delay line advances.
 *
 * The 16-bit form rounds y in the caller's mode and saturates it, a NaN to -32768; the error comes
 * from y as it was. A signal gives the same bits however it is cut into calls if `tapsLen` is below
 * 8, or a multiple of 8 with `pSrc` aligned to its elements.
 * @{ */
QelStatusCode qelsFIRLMS_32f(const Qel32f* pSrc, const Qel32f* pRef, Qel32f* pDst, int len,
                             Qel32f mu, QelsFIRLMSState_32f* pState);
QelStatusCode qelsFIRLMS32f_16s(const Qel16s* pSrc, const Qel16s* pRef, Qel16s* pDst, int len,
                                Qel32f mu, QelsFIRLMSState32f_16s* pState);
/** @} */

/** @name Sparse states
 * The nonzero taps of a sparse filter and its last `order` input samples, where `order` is the
 * largest tap position. A state serves one call at a time.
 * @{ */
typedef struct QelsFIRSparseState_32f QelsFIRSparseState_32f;
typedef struct QelsFIRSparseState_32fc QelsFIRSparseState_32fc;
/** @} */

/** @name FIRSparseGetStateSize
 * The bytes that a sparse state needs.
 *
 * - `nzTapsLen` (in): the number of nonzero taps.
 * - `order` (in): at least the largest position, and at least 1 even for a lone tap at position 0.
 * - `pStateSize` (out): the size.
 *
 * After the null test, ::qelStatusBadTapsLength if either count is below 1 or the size exceeds
 * 2^31 - 1.
 * @{ */
QelStatusCode qelsFIRSparseGetStateSize_32f(int nzTapsLen, int order, int* pStateSize);
QelStatusCode qelsFIRSparseGetStateSize_32fc(int nzTapsLen, int order, int* pStateSize);
/** @} */

/** @name FIRSparseInit
 * Builds a sparse state.
 *
 * - `ppState` (out): the state, which lies inside `pBuffer`.
 * - `pNZTaps`, `pNZTapPos` (in): `nzTapsLen` taps and their delays in samples. The last is `order`.
 * - `pDlyLine` (in): `order` samples, the newest first: x[-1] ... x[-order]. Null means zeros.
 * - `pBuffer` (out): as many bytes as the size query reported.
 *
 * After the null tests, ::qelStatusBadTapsLength if `nzTapsLen` < 1; ::qelStatusBadTapPositions
 * unless the positions start at 0 or above and strictly increase; ::qelStatusBadTapsLength if the
 * state would exceed 2^31 - 1 bytes.
 * @{ */
QelStatusCode qelsFIRSparseInit_32f(QelsFIRSparseState_32f** ppState, const Qel32f* pNZTaps,
                                    const Qel32s* pNZTapPos, int nzTapsLen, const Qel32f* pDlyLine,
                                    Qel8u* pBuffer);
QelStatusCode qelsFIRSparseInit_32fc(QelsFIRSparseState_32fc** ppState, const Qel32fc* pNZTaps,
                                     const Qel32s* pNZTapPos, int nzTapsLen,
                                     const Qel32fc* pDlyLine, Qel8u* pBuffer);
/** @} */

/** @name FIRSparseGetDlyLine
 * Reads the last input samples of a sparse filter.
 *
 * - `pState` (in): the state.
 * - `pDlyLine` (out): `order` samples, the newest first.
 * @{ */
QelStatusCode qelsFIRSparseGetDlyLine_32f(const QelsFIRSparseState_32f* pState, Qel32f* pDlyLine);
QelStatusCode qelsFIRSparseGetDlyLine_32fc(const QelsFIRSparseState_32fc* pState,
                                           Qel32fc* pDlyLine);
/** @} */

/** @name FIRSparseSetDlyLine
 * Replaces the last input samples of a sparse filter.
 *
 * - `pState` (in, out): the state.
 * - `pDlyLine` (in): `order` samples, the newest first. Null means zeros.
 * @{ */
QelStatusCode qelsFIRSparseSetDlyLine_32f(QelsFIRSparseState_32f* pState, const Qel32f* pDlyLine);
QelStatusCode qelsFIRSparseSetDlyLine_32fc(QelsFIRSparseState_32fc* pState,
                                           const Qel32fc* pDlyLine);
/** @} */

/** @name FIRSparse
 * `pDst[k]` = the sum over j of `pNZTaps[j] * x[k - pNZTapPos[j]]`, where x is `pSrc` preceded by
 * the delay line. The sum starts at 0 and runs from the largest position down, so a signal gives
 * the same bits however it is cut into calls. The zero taps cost nothing.
 *
 * - `pSrc` (in), `pDst` (out): `len` samples each. They must not overlap.
 * - `pState` (in, out): the state, whose delay line advances.
 * @{ */
QelStatusCode qelsFIRSparse_32f(const Qel32f* pSrc, Qel32f* pDst, int len,
                                QelsFIRSparseState_32f* pState);
QelStatusCode qelsFIRSparse_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len,
                                 QelsFIRSparseState_32fc* pState);
/** @} */

QELS_END_DECLS

#endif
