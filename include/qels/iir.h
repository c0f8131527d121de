/** @file
 * Recursive (IIR) filters: of arbitrary order, as biquad cascades, zero-phase and sparse.
 *
 * A filter of order N computes
 *
 *     a0 y[n] = b0 x[n] + ... + bN x[n-N] - a1 y[n-1] - ... - aN y[n-N]
 *
 * and a cascade passes the signal through `numBq` such sections of order 2. Ask for the size of the
 * state, build it in a block of your own with the Init of the same name, then filter a signal in
 * calls of any lengths. A state serves one call at a time and must not be moved.
 *
 * A type straight after the operation is that of the taps, the delay line and all arithmetic, and
 * the last type that of the data: qelsIIR64f_16s_Sfs() filters 16-bit data in double precision.
 * Every function takes only states that were built for its own types.
 *
 * The filters never touch the floating-point modes. They round in the caller's mode, also to
 * integers, and a decaying output passes through slow subnormal numbers unless the caller flushes
 * them.
 *
 * **Accuracy.** A call is cut into blocks of 1,024 samples. A block longer than four times the
 * order (or the number of sections) is filtered several outputs at a time, a shorter one sample by
 * sample, so the last bits depend on the lengths of the calls. With poles close together or close
 * to the unit circle the first method is 10 to 60 times less accurate than the second, and it can
 * diverge: a Butterworth low-pass of order 6 at 0.05 of the Nyquist frequency does, as one section
 * in single precision. Give such narrow-band filters as biquads, or give them a double-precision
 * state.
 */
#ifndef QELS_IIR_H
#define QELS_IIR_H

#include "status.h"

QELS_BEGIN_DECLS

/** The taps, tables, delay line and work areas of a filter. */
typedef struct QelsIIRState QelsIIRState;

/** The taps and delay lines of a sparse filter. */
typedef struct QelsIIRSparseState_32f QelsIIRSparseState_32f;

/** @name Size of a state
 * Reports the size of the block that the Init of the same name needs.
 *
 * - `order` or `numBq` (in): the order, or the number of sections.
 * - `pBufferSize` (out): the size in bytes.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadFilterOrder if `order` or `numBq`
 * < 1, or ::qelStatusPlanTooLarge if the size would exceed 2^31 - 1.
 * @{ */
QelStatusCode qelsIIRGetStateSize_32f(int order, int* pBufferSize);
QelStatusCode qelsIIRGetStateSize_32fc(int order, int* pBufferSize);
QelStatusCode qelsIIRGetStateSize_64f(int order, int* pBufferSize);
QelStatusCode qelsIIRGetStateSize_64fc(int order, int* pBufferSize);
QelStatusCode qelsIIRGetStateSize32f_16s(int order, int* pBufferSize);
QelStatusCode qelsIIRGetStateSize32fc_16sc(int order, int* pBufferSize);
QelStatusCode qelsIIRGetStateSize64f_32f(int order, int* pBufferSize);
QelStatusCode qelsIIRGetStateSize64f_32s(int order, int* pBufferSize);
QelStatusCode qelsIIRGetStateSize64f_16s(int order, int* pBufferSize);
QelStatusCode qelsIIRGetStateSize64fc_32fc(int order, int* pBufferSize);
QelStatusCode qelsIIRGetStateSize64fc_32sc(int order, int* pBufferSize);
QelStatusCode qelsIIRGetStateSize64fc_16sc(int order, int* pBufferSize);
QelStatusCode qelsIIRGetStateSize_BiQuad_32f(int numBq, int* pBufferSize);
QelStatusCode qelsIIRGetStateSize_BiQuad_32fc(int numBq, int* pBufferSize);
QelStatusCode qelsIIRGetStateSize_BiQuad_64f(int numBq, int* pBufferSize);
QelStatusCode qelsIIRGetStateSize_BiQuad_64fc(int numBq, int* pBufferSize);
QelStatusCode qelsIIRGetStateSize32f_BiQuad_16s(int numBq, int* pBufferSize);
QelStatusCode qelsIIRGetStateSize32fc_BiQuad_16sc(int numBq, int* pBufferSize);
QelStatusCode qelsIIRGetStateSize64f_BiQuad_32f(int numBq, int* pBufferSize);
QelStatusCode qelsIIRGetStateSize64f_BiQuad_32s(int numBq, int* pBufferSize);
QelStatusCode qelsIIRGetStateSize64f_BiQuad_16s(int numBq, int* pBufferSize);
QelStatusCode qelsIIRGetStateSize64fc_BiQuad_32fc(int numBq, int* pBufferSize);
QelStatusCode qelsIIRGetStateSize64fc_BiQuad_32sc(int numBq, int* pBufferSize);
QelStatusCode qelsIIRGetStateSize64fc_BiQuad_16sc(int numBq, int* pBufferSize);
QelStatusCode qelsIIRGetStateSize_BiQuad_DF1_32f(int numBq, int* pBufferSize);
QelStatusCode qelsIIRGetStateSize64f_BiQuad_DF1_32s(int numBq, int* pBufferSize);
/** @} */

/** @name Init, arbitrary order
 * Builds the state of one section in transposed direct form II. The taps are multiplied by 1/a0.
 *
 * - `ppState` (out): the state, which is `pBuf` rounded up to a multiple of 32.
 * - `pTaps` (in): 2 (`order` + 1) values: b0 ... bN, then a0 ... aN.
 * - `order` (in): N.
 * - `pDlyLine` (in): `order` values, as from qelsIIRGetDlyLine_32f(); null for zeros.
 * - `pBuf` (out): a block of the reported size, at any address.
 *
 * Returns what the size query does, or ::qelStatusZeroDivisor if a0 is zero. After that error
 * `*ppState` is set and the filters accept the state, but their output has no meaning.
 * @{ */
QelStatusCode qelsIIRInit_32f(QelsIIRState** ppState, const Qel32f* pTaps, int order,
                              const Qel32f* pDlyLine, Qel8u* pBuf);
QelStatusCode qelsIIRInit_32fc(QelsIIRState** ppState, const Qel32fc* pTaps, int order,
                               const Qel32fc* pDlyLine, Qel8u* pBuf);
QelStatusCode qelsIIRInit_64f(QelsIIRState** ppState, const Qel64f* pTaps, int order,
                              const Qel64f* pDlyLine, Qel8u* pBuf);
QelStatusCode qelsIIRInit_64fc(QelsIIRState** ppState, const Qel64fc* pTaps, int order,
                               const Qel64fc* pDlyLine, Qel8u* pBuf);
QelStatusCode qelsIIRInit32f_16s(QelsIIRState** ppState, const Qel32f* pTaps, int order,
                                 const Qel32f* pDlyLine, Qel8u* pBuf);
QelStatusCode qelsIIRInit32fc_16sc(QelsIIRState** ppState, const Qel32fc* pTaps, int order,
                                   const Qel32fc* pDlyLine, Qel8u* pBuf);
QelStatusCode qelsIIRInit64f_32f(QelsIIRState** ppState, const Qel64f* pTaps, int order,
                                 const Qel64f* pDlyLine, Qel8u* pBuf);
QelStatusCode qelsIIRInit64f_32s(QelsIIRState** ppState, const Qel64f* pTaps, int order,
                                 const Qel64f* pDlyLine, Qel8u* pBuf);
QelStatusCode qelsIIRInit64f_16s(QelsIIRState** ppState, const Qel64f* pTaps, int order,
                                 const Qel64f* pDlyLine, Qel8u* pBuf);
QelStatusCode qelsIIRInit64fc_32fc(QelsIIRState** ppState, const Qel64fc* pTaps, int order,
                                   const Qel64fc* pDlyLine, Qel8u* pBuf);
QelStatusCode qelsIIRInit64fc_32sc(QelsIIRState** ppState, const Qel64fc* pTaps, int order,
                                   const Qel64fc* pDlyLine, Qel8u* pBuf);
QelStatusCode qelsIIRInit64fc_16sc(QelsIIRState** ppState, const Qel64fc* pTaps, int order,
                                   const Qel64fc* pDlyLine, Qel8u* pBuf);
/** @} */

/** @name Init, biquad cascade
 * Builds the state of a cascade in transposed direct form II. Each section's taps are multiplied by
 * its 1/a0.
 *
 * - `ppState` (out), `pBuf` (out): as for qelsIIRInit_32f().
 * - `pTaps` (in): b0, b1, b2, a0, a1, a2 of each of the `numBq` sections.
 * - `pDlyLine` (in): two values for each section; null for zeros.
 *
 * Returns what qelsIIRInit_32f() does; ::qelStatusZeroDivisor stands for a section whose a0 **or
 * b0** is zero. A section that begins with a delay, b0 = 0, runs as an arbitrary-order filter of
 * order 2, or in the single-precision direct form I.
 * @{ */
QelStatusCode qelsIIRInit_BiQuad_32f(QelsIIRState** ppState, const Qel32f* pTaps, int numBq,
                                     const Qel32f* pDlyLine, Qel8u* pBuf);
QelStatusCode qelsIIRInit_BiQuad_32fc(QelsIIRState** ppState, const Qel32fc* pTaps, int numBq,
                                      const Qel32fc* pDlyLine, Qel8u* pBuf);
QelStatusCode qelsIIRInit_BiQuad_64f(QelsIIRState** ppState, const Qel64f* pTaps, int numBq,
                                     const Qel64f* pDlyLine, Qel8u* pBuf);
QelStatusCode qelsIIRInit_BiQuad_64fc(QelsIIRState** ppState, const Qel64fc* pTaps, int numBq,
                                      const Qel64fc* pDlyLine, Qel8u* pBuf);
QelStatusCode qelsIIRInit32f_BiQuad_16s(QelsIIRState** ppState, const Qel32f* pTaps, int numBq,
                                        const Qel32f* pDlyLine, Qel8u* pBuf);
QelStatusCode qelsIIRInit32fc_BiQuad_16sc(QelsIIRState** ppState, const Qel32fc* pTaps, int numBq,
                                          const Qel32fc* pDlyLine, Qel8u* pBuf);
QelStatusCode qelsIIRInit64f_BiQuad_32f(QelsIIRState** ppState, const Qel64f* pTaps, int numBq,
                                        const Qel64f* pDlyLine, Qel8u* pBuf);
QelStatusCode qelsIIRInit64f_BiQuad_32s(QelsIIRState** ppState, const Qel64f* pTaps, int numBq,
                                        const Qel64f* pDlyLine, Qel8u* pBuf);
QelStatusCode qelsIIRInit64f_BiQuad_16s(QelsIIRState** ppState, const Qel64f* pTaps, int numBq,
                                        const Qel64f* pDlyLine, Qel8u* pBuf);
QelStatusCode qelsIIRInit64fc_BiQuad_32fc(QelsIIRState** ppState, const Qel64fc* pTaps, int numBq,
                                          const Qel64fc* pDlyLine, Qel8u* pBuf);
QelStatusCode qelsIIRInit64fc_BiQuad_32sc(QelsIIRState** ppState, const Qel64fc* pTaps, int numBq,
                                          const Qel64fc* pDlyLine, Qel8u* pBuf);
QelStatusCode qelsIIRInit64fc_BiQuad_16sc(QelsIIRState** ppState, const Qel64fc* pTaps, int numBq,
                                          const Qel64fc* pDlyLine, Qel8u* pBuf);
/** @} */

/** @name Init, biquad cascade in direct form I
 * As qelsIIRInit_BiQuad_32f(), for a cascade whose delay line is made of samples. The
 * single-precision kind accepts b0 = 0, and gives the same bits however a signal is cut into calls.
 *
 * - `pDlyLine` (in): x[-2], x[-1], y[-2], y[-1] of each section; null for zeros.
 * @{ */
QelStatusCode qelsIIRInit_BiQuad_DF1_32f(QelsIIRState** ppState, const Qel32f* pTaps, int numBq,
                                         const Qel32f* pDlyLine, Qel8u* pBuf);
QelStatusCode qelsIIRInit64f_BiQuad_DF1_32s(QelsIIRState** ppState, const Qel64f* pTaps, int numBq,
                                            const Qel32s* pDlyLine, Qel8u* pBuf);
/** @} */

/** @name Reading the delay line
 * Copies the filter's memory. In transposed form, with the taps divided by a0 and t the last
 * sample, element k of a section is the sum over i > k of `b[i] x[t+k+1-i] - a[i] y[t+k+1-i]`.
 *
 * - `pState` (in): a state of the function's types. qelsIIRGetDlyLine_32f() also takes one in
 *   direct form I. For 32-bit integers that form has its own function, which gives the unscaled
 *   samples rounded to nearest even and saturated: setting them again loses their fractions.
 * - `pDlyLine` (out): as many values as the state's Init takes.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer or ::qelStatusWrongRecord.
 * @{ */
QelStatusCode qelsIIRGetDlyLine_32f(const QelsIIRState* pState, Qel32f* pDlyLine);
QelStatusCode qelsIIRGetDlyLine_32fc(const QelsIIRState* pState, Qel32fc* pDlyLine);
QelStatusCode qelsIIRGetDlyLine_64f(const QelsIIRState* pState, Qel64f* pDlyLine);
QelStatusCode qelsIIRGetDlyLine_64fc(const QelsIIRState* pState, Qel64fc* pDlyLine);
QelStatusCode qelsIIRGetDlyLine32f_16s(const QelsIIRState* pState, Qel32f* pDlyLine);
QelStatusCode qelsIIRGetDlyLine32fc_16sc(const QelsIIRState* pState, Qel32fc* pDlyLine);
QelStatusCode qelsIIRGetDlyLine64f_32f(const QelsIIRState* pState, Qel64f* pDlyLine);
QelStatusCode qelsIIRGetDlyLine64f_32s(const QelsIIRState* pState, Qel64f* pDlyLine);
QelStatusCode qelsIIRGetDlyLine64f_16s(const QelsIIRState* pState, Qel64f* pDlyLine);
QelStatusCode qelsIIRGetDlyLine64fc_32fc(const QelsIIRState* pState, Qel64fc* pDlyLine);
QelStatusCode qelsIIRGetDlyLine64fc_32sc(const QelsIIRState* pState, Qel64fc* pDlyLine);
QelStatusCode qelsIIRGetDlyLine64fc_16sc(const QelsIIRState* pState, Qel64fc* pDlyLine);
QelStatusCode qelsIIRGetDlyLine64f_DF1_32s(const QelsIIRState* pState, Qel32s* pDlyLine);
/** @} */

/** @name Setting the delay line
 * Replaces the filter's memory.
 *
 * - `pState` (in, out): a state that the matching Get function takes.
 * - `pDlyLine` (in): as many values as the state's Init takes; null for zeros.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer or ::qelStatusWrongRecord.
 * @{ */
QelStatusCode qelsIIRSetDlyLine_32f(QelsIIRState* pState, const Qel32f* pDlyLine);
QelStatusCode qelsIIRSetDlyLine_32fc(QelsIIRState* pState, const Qel32fc* pDlyLine);
QelStatusCode qelsIIRSetDlyLine_64f(QelsIIRState* pState, const Qel64f* pDlyLine);
QelStatusCode qelsIIRSetDlyLine_64fc(QelsIIRState* pState, const Qel64fc* pDlyLine);
QelStatusCode qelsIIRSetDlyLine32f_16s(QelsIIRState* pState, const Qel32f* pDlyLine);
QelStatusCode qelsIIRSetDlyLine32fc_16sc(QelsIIRState* pState, const Qel32fc* pDlyLine);
QelStatusCode qelsIIRSetDlyLine64f_32f(QelsIIRState* pState, const Qel64f* pDlyLine);
QelStatusCode qelsIIRSetDlyLine64f_32s(QelsIIRState* pState, const Qel64f* pDlyLine);
QelStatusCode qelsIIRSetDlyLine64f_16s(QelsIIRState* pState, const Qel64f* pDlyLine);
QelStatusCode qelsIIRSetDlyLine64fc_32fc(QelsIIRState* pState, const Qel64fc* pDlyLine);
QelStatusCode qelsIIRSetDlyLine64fc_32sc(QelsIIRState* pState, const Qel64fc* pDlyLine);
QelStatusCode qelsIIRSetDlyLine64fc_16sc(QelsIIRState* pState, const Qel64fc* pDlyLine);
QelStatusCode qelsIIRSetDlyLine64f_DF1_32s(QelsIIRState* pState, const Qel32s* pDlyLine);
/** @} */

/** @name Filtering floating-point data
 * Filters the next `len` samples. A double-precision state rounds only what it writes to `pDst`.
 *
 * - `pSrc` (in), `pDst` (out), or `pSrcDst` (in, out): `len` elements each. The arrays are the
 *   same or do not overlap.
 * - `pState` (in, out): a state of the function's types, in any form.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadLength if `len` < 1, or
 * ::qelStatusWrongRecord.
 * @{ */
QelStatusCode qelsIIR_32f(const Qel32f* pSrc, Qel32f* pDst, int len, QelsIIRState* pState);
QelStatusCode qelsIIR_32f_I(Qel32f* pSrcDst, int len, QelsIIRState* pState);
QelStatusCode qelsIIR_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len, QelsIIRState* pState);
QelStatusCode qelsIIR_32fc_I(Qel32fc* pSrcDst, int len, QelsIIRState* pState);
QelStatusCode qelsIIR_64f(const Qel64f* pSrc, Qel64f* pDst, int len, QelsIIRState* pState);
QelStatusCode qelsIIR_64f_I(Qel64f* pSrcDst, int len, QelsIIRState* pState);
QelStatusCode qelsIIR_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len, QelsIIRState* pState);
QelStatusCode qelsIIR_64fc_I(Qel64fc* pSrcDst, int len, QelsIIRState* pState);
QelStatusCode qelsIIR64f_32f(const Qel32f* pSrc, Qel32f* pDst, int len, QelsIIRState* pState);
QelStatusCode qelsIIR64f_32f_I(Qel32f* pSrcDst, int len, QelsIIRState* pState);
QelStatusCode qelsIIR64fc_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len, QelsIIRState* pState);
QelStatusCode qelsIIR64fc_32fc_I(Qel32fc* pSrcDst, int len, QelsIIRState* pState);
/** @} */

/** @name Filtering integer data
 * As qelsIIR_32f(), with `pDst[n] = y[n] * 2^-scaleFactor`, rounded in the caller's mode and
 * saturated without a warning. The recursion goes on with the unscaled, unrounded y.
 *
 * - `scaleFactor` (in): any value. The factor is 0 from 127 up and 2^127 from -127 down; with a
 *   double-precision state read 1023 for 127.
 *
 * A NaN gives the lowest integer with a single-precision state and the highest with a double one.
 * @{ */
QelStatusCode qelsIIR32f_16s_Sfs(const Qel16s* pSrc, Qel16s* pDst, int len, QelsIIRState* pState,
                                 int scaleFactor);
QelStatusCode qelsIIR32f_16s_ISfs(Qel16s* pSrcDst, int len, QelsIIRState* pState, int scaleFactor);
QelStatusCode qelsIIR32fc_16sc_Sfs(const Qel16sc* pSrc, Qel16sc* pDst, int len,
                                   QelsIIRState* pState, int scaleFactor);
QelStatusCode qelsIIR32fc_16sc_ISfs(Qel16sc* pSrcDst, int len, QelsIIRState* pState,
                                    int scaleFactor);
QelStatusCode qelsIIR64f_32s_Sfs(const Qel32s* pSrc, Qel32s* pDst, int len, QelsIIRState* pState,
                                 int scaleFactor);
QelStatusCode qelsIIR64f_32s_ISfs(Qel32s* pSrcDst, int len, QelsIIRState* pState, int scaleFactor);
QelStatusCode qelsIIR64f_16s_Sfs(const Qel16s* pSrc, Qel16s* pDst, int len, QelsIIRState* pState,
                                 int scaleFactor);
QelStatusCode qelsIIR64f_16s_ISfs(Qel16s* pSrcDst, int len, QelsIIRState* pState, int scaleFactor);
QelStatusCode qelsIIR64fc_32sc_Sfs(const Qel32sc* pSrc, Qel32sc* pDst, int len,
                                   QelsIIRState* pState, int scaleFactor);
QelStatusCode qelsIIR64fc_32sc_ISfs(Qel32sc* pSrcDst, int len, QelsIIRState* pState,
                                    int scaleFactor);
QelStatusCode qelsIIR64fc_16sc_Sfs(const Qel16sc* pSrc, Qel16sc* pDst, int len,
                                   QelsIIRState* pState, int scaleFactor);
QelStatusCode qelsIIR64fc_16sc_ISfs(Qel16sc* pSrcDst, int len, QelsIIRState* pState,
                                    int scaleFactor);
/** @} */

/** @name Filtering several channels
 * Filters channel after channel, each as qelsIIR_32f() or qelsIIR64f_32s_Sfs() does.
 *
 * - `ppSrc` (in), `ppDst` (out), or `ppSrcDst` (in, out): `nChannels` arrays of `len` elements.
 * - `ppState` (in, out): `nChannels` states, all of one form. The `32f` functions take cascades
 *   only.
 * - `pScaleFactor` (in): `nChannels` scale factors.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadLength, ::qelStatusBadChannelCount
 * (`Sfs`: ::qelStatusBadScaledChannelCount) if `nChannels` < 1, or ::qelStatusWrongRecord. A
 * channel's own pointers and state are checked when its turn comes, so those before it have been
 * filtered by then.
 * @{ */
QelStatusCode qelsIIR_32f_P(const Qel32f* const* ppSrc, Qel32f* const* ppDst, int len,
                            int nChannels, QelsIIRState* const* ppState);
QelStatusCode qelsIIR_32f_IP(Qel32f* const* ppSrcDst, int len, int nChannels,
                             QelsIIRState* const* ppState);
QelStatusCode qelsIIR64f_32s_PSfs(const Qel32s* const* ppSrc, Qel32s* const* ppDst, int len,
                                  int nChannels, QelsIIRState* const* ppState,
                                  const int* pScaleFactor);
QelStatusCode qelsIIR64f_32s_IPSfs(Qel32s* const* ppSrcDst, int len, int nChannels,
                                   QelsIIRState* const* ppState, const int* pScaleFactor);
/** @} */

/** @name Size of a zero-phase state
 * As qelsIIRGetStateSize_32f(), for qelsIIRIIRInit_32f() and its siblings.
 * @{ */
QelStatusCode qelsIIRIIRGetStateSize_32f(int order, int* pBufferSize);
QelStatusCode qelsIIRIIRGetStateSize_64f(int order, int* pBufferSize);
QelStatusCode qelsIIRIIRGetStateSize64f_32f(int order, int* pBufferSize);
/** @} */

/** @name Init, zero phase
 * As qelsIIRInit_32f(), and also finds the initial conditions: the delay line in which the filter
 * rests under a constant input of 1. The ordinary functions accept the state too.
 *
 * - `pDlyLine` (in): `order` values for the first call; null for the initial conditions.
 * - `pBuffer` (out): a block of the size reported for a zero-phase state.
 *
 * The initial conditions take the taps divided by a0. Where a0 + a1 + ... + aN is zero, a pole
 * at z = 1, no delay line is at rest: they are infinite or NaN, and the Init succeeds. The
 * zero-phase filter refuses a state whose Init failed. After the error for a0 = 0, `*ppState` is
 * set, and the block holds the initial conditions of the taps with a0 read as 1.
 * @{ */
QelStatusCode qelsIIRIIRInit_32f(QelsIIRState** ppState, const Qel32f* pTaps, int order,
                                 const Qel32f* pDlyLine, Qel8u* pBuffer);
QelStatusCode qelsIIRIIRInit_64f(QelsIIRState** ppState, const Qel64f* pTaps, int order,
                                 const Qel64f* pDlyLine, Qel8u* pBuffer);
QelStatusCode qelsIIRIIRInit64f_32f(QelsIIRState** ppState, const Qel64f* pTaps, int order,
                                    const Qel64f* pDlyLine, Qel8u* pBuffer);
/** @} */

/** @name The delay line of a zero-phase state
 * Reads or replaces the values from which the next forward pass starts, once they are multiplied by
 * the first sample of the extended signal. Every filter call puts the initial conditions back.
 *
 * - `pState`: a state of arbitrary order and of the function's types.
 * - `pDlyLine` (Get: out, Set: in): `order` values. Setting null restores the initial conditions,
 *   or stores zeros in an ordinary state.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer or ::qelStatusWrongRecord.
 * @{ */
QelStatusCode qelsIIRIIRGetDlyLine_32f(const QelsIIRState* pState, Qel32f* pDlyLine);
QelStatusCode qelsIIRIIRSetDlyLine_32f(QelsIIRState* pState, const Qel32f* pDlyLine);
QelStatusCode qelsIIRIIRGetDlyLine_64f(const QelsIIRState* pState, Qel64f* pDlyLine);
QelStatusCode qelsIIRIIRSetDlyLine_64f(QelsIIRState* pState, const Qel64f* pDlyLine);
QelStatusCode qelsIIRIIRGetDlyLine64f_32f(const QelsIIRState* pState, Qel64f* pDlyLine);
QelStatusCode qelsIIRIIRSetDlyLine64f_32f(QelsIIRState* pState, const Qel64f* pDlyLine);
/** @} */

/** @name Zero-phase filtering
 * Filters a whole signal forward and then backward, which squares the magnitude response and
 * cancels the phase. Against transients the signal is extended at each end by 3 `order` samples
 * reflected through the end sample, `2 x[0] - x[j]`, and each pass starts from the initial
 * conditions times its first sample. Nothing carries over from one call to the next. A
 * forward-backward filter that extends by 3 (`order` + 1) samples, three times the number of taps
 * of each polynomial, gives other values near the ends.
 *
 * - `pSrc` (in), `pDst` (out), or `pSrcDst` (in, out): `len` elements each. The arrays are the
 *   same or do not overlap.
 * - `pState` (in, out): a state from the zero-phase Init of the same types.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusWrongRecord, or last of all
 * ::qelStatusSignalTooShort if `len` <= 3 `order`.
 * @{ */
QelStatusCode qelsIIRIIR_32f(const Qel32f* pSrc, Qel32f* pDst, int len, QelsIIRState* pState);
QelStatusCode qelsIIRIIR_32f_I(Qel32f* pSrcDst, int len, QelsIIRState* pState);
QelStatusCode qelsIIRIIR_64f(const Qel64f* pSrc, Qel64f* pDst, int len, QelsIIRState* pState);
QelStatusCode qelsIIRIIR_64f_I(Qel64f* pSrcDst, int len, QelsIIRState* pState);
QelStatusCode qelsIIRIIR64f_32f(const Qel32f* pSrc, Qel32f* pDst, int len, QelsIIRState* pState);
QelStatusCode qelsIIRIIR64f_32f_I(Qel32f* pSrcDst, int len, QelsIIRState* pState);
/** @} */

/** Reports the size of the block that qelsIIRSparseInit_32f() needs.
 *
 * - `nzTapsLen1`, `nzTapsLen2` (in): the numbers of feed-forward and of feedback taps.
 * - `order1`, `order2` (in): at least the highest position of each. Init cannot check this.
 * - `pStateSize` (out): the size in bytes.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadFilterOrder if `nzTapsLen1` < 1 or
 * `nzTapsLen2` < 0, ::qelStatusBadTapPositions if an order is negative, or ::qelStatusPlanTooLarge
 * if the size would exceed 2^31 - 1.
 */
QelStatusCode qelsIIRSparseGetStateSize_32f(int nzTapsLen1, int nzTapsLen2, int order1, int order2,
                                            int* pStateSize);

/** Builds the state of a filter with few taps at any delays:
 *
 *     y[n] = sum of b[j] x[n - p[j]] + sum of a[j] y[n - q[j]]
 *
 * Unlike those of the other filters, the feedback taps are **added**.
 *
 * - `ppState` (out): the state, which is `pBuffer` rounded up to a multiple of 16.
 * - `pNZTaps` (in): the `nzTapsLen1` taps b, then the `nzTapsLen2` taps a.
 * - `pNZTapPos` (in): their positions p >= 0, then q >= 1, each list strictly increasing.
 * - `pDlyLine` (in): x[-1], x[-2], ... back to the last p, then y[-1], y[-2], ... back to the last
 *   q; null for zeros.
 * - `pBuffer` (out): a block of the reported size, at any address.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadFilterOrder if either list is empty,
 * ::qelStatusBadTapPositions or ::qelStatusPlanTooLarge.
 */
QelStatusCode qelsIIRSparseInit_32f(QelsIIRSparseState_32f** ppState, const Qel32f* pNZTaps,
                                    const Qel32s* pNZTapPos, int nzTapsLen1, int nzTapsLen2,
                                    const Qel32f* pDlyLine, Qel8u* pBuffer);

/** Filters the next `len` samples. Each output adds its feed-forward and then its feedback terms,
 * from the highest position to the lowest, so the bits do not depend on the lengths of the calls.
 *
 * - `pSrc` (in), `pDst` (out): `len` elements each. The arrays must not overlap.
 * - `pState` (in, out): from qelsIIRSparseInit_32f(); nothing checks that it is.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 */
QelStatusCode qelsIIRSparse_32f(const Qel32f* pSrc, Qel32f* pDst, int len,
                                QelsIIRSparseState_32f* pState);

QELS_END_DECLS

#endif
