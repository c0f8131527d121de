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
