/** @file
 * Changing the sampling rate: with a low-pass filter, by any factor or by a fixed ratio, and
 * without one, by a whole factor.
 *
 * A polyphase resampler needs a plan. Ask for its size, allocate that many bytes at any address and
 * call Init. The plan points into itself, so it cannot be moved. Resampling only reads it, so
 * threads may share one. A refused Init touches no byte of the block, so that a plan built there
 * before still works. Every operation refuses a block that no Init completed with
 * ::qelStatusWrongRecord; a plan of the other data type is not told apart.
 *
 * The filter is a sinc under a Kaiser window. `rollf`, above 0 and at most 1, is its cut-off as a
 * fraction of the lower rate's Nyquist frequency. `alpha`, from 1 to 713, is the window's beta, the
 * argument of I0 at its centre: the weight at a fraction u of the filter's half-length is
 * I0(alpha sqrt(1 - u^2)) / I0(alpha). Greater values give a deeper stop band and a wider
 * transition. The `alpha` of qelsWinKaiser_32f() is another measure, beta 2 / (N - 1).
 *
 * Time counts input samples from `pSrc[0]`. A call gives the outputs from `*pTime` up to, but not
 * including, trunc(`*pTime`) + `len`, and reads the filter's reach on **both sides** of that span.
 * To resample a stream, keep that reach in front of the time and behind `end`, the index at which
 * the outputs are to stop:
 *
 *     len = end - (int)time;      // not the number of new samples: the time may have passed some
 *     if (len > 0) resample(buffer, len, ..., &time, ...);
 *     drop n samples from the front of the buffer;  time -= n;
 *
 * 16-bit outputs are rounded half away from zero, and saturated.
 */
#ifndef QELS_RESAMPLE_H
#define QELS_RESAMPLE_H

#include "status.h"

QELS_BEGIN_DECLS

/** @name Resampling plans
 * @{ */
typedef struct QelsResamplePolyphasePlan_32f QelsResamplePolyphasePlan_32f;
typedef struct QelsResamplePolyphasePlan_16s QelsResamplePolyphasePlan_16s;
typedef struct QelsResamplePolyphaseFixedPlan_32f QelsResamplePolyphaseFixedPlan_32f;
typedef struct QelsResamplePolyphaseFixedPlan_16s QelsResamplePolyphaseFixedPlan_16s;
/** @} */

/** @name Any factor: plan size
 * - `window`, `nStep`, `hint` (in): as they will be given to Init.
 * - `pSize` (out): the plan's bytes.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadLength if `nStep` < 1, or
 * ::qelStatusBadArgument if `window` is not at least 2 / `nStep` or the size would exceed 2^31 - 1.
 * @{ */
QelStatusCode qelsResamplePolyphaseGetSize_32f(Qel32f window, int nStep, int* pSize);
QelStatusCode qelsResamplePolyphaseGetSize_16s(Qel32f window, int nStep, int* pSize,
                                               QelAccuracyHint hint);
/** @} */

/** @name Any factor: Init
 * Designs the filter, as a table in which the resampler interpolates.
 *
 * - `window` (in): the filter's whole width, in input samples.
 * - `nStep` (in): the table's points for each input sample.
 * - `rollf`, `alpha` (in): see above.
 * - `pPlan` (out): as many bytes as the size query reported.
 * - `hint` (in): the 16s form keeps its table in single precision for ::qelPreferAccuracy, and for
 *   any other value in integers that peak at 16,383. The 32f form ignores it.
 *
 * Returns ::qelStatusOk, the size query's errors, or ::qelStatusBadArgument for `rollf` or `alpha`.
 * @{ */
QelStatusCode qelsResamplePolyphaseInit_32f(Qel32f window, int nStep, Qel32f rollf, Qel32f alpha,
                                            QelsResamplePolyphasePlan_32f* pPlan,
                                            QelAccuracyHint hint);
QelStatusCode qelsResamplePolyphaseInit_16s(Qel32f window, int nStep, Qel32f rollf, Qel32f alpha,
                                            QelsResamplePolyphasePlan_16s* pPlan,
                                            QelAccuracyHint hint);
/** @} */

/** @name Any factor: resampling
 * Gives outputs at `*pTime`, and then every 1 / `factor` samples. Below a factor of 1 the filter is
 * stretched to the output's rate. Sums are formed in double precision.
 *
 * - `pSrc` (in): the span, and on each side of it (`window` / 2 + 1 / `nStep`) / min(`factor`, 1)
 *   samples, rounded up.
 * - `pDst` (out): room for (trunc(`*pTime`) + `len` - `*pTime`) * `factor` outputs, rounded up,
 *   and one more; it does not overlap the source. From a time of 0 or more that is at most
 *   `len * factor`, rounded up, and one more; a negative time adds its fraction to the span, so
 *   from -0.9, 10 samples at a factor of 2 give 22 outputs, and need a room of 23. The times
 *   advance by repeated addition of 1 / `factor`, and far from 0, where every addition rounds,
 *   more of them may lie below the span's end than that room. The call then stops when it is
 *   full, and `*pTime` is the time of the first output that it did not give, where the next call
 *   resumes the stream.
 * - `factor` (in): the output rate over the input rate.
 * - `norm` (in): a gain.
 * - `pTime` (in, out): the time of the first output; then that of the next one. A negative time
 *   lengthens the span by its fraction.
 * - `pOutlen` (out): the number of outputs.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength: if `len` < 1, if `factor`
 * is not above 0, if the time is not below 2^52 in magnitude, or if the factor is so large that a
 * step might not move the time or the outputs might number 2^31; then ::qelStatusWrongRecord.
 * @{ */
QelStatusCode qelsResamplePolyphase_32f(const Qel32f* pSrc, int len, Qel32f* pDst, Qel64f factor,
                                        Qel32f norm, Qel64f* pTime, int* pOutlen,
                                        const QelsResamplePolyphasePlan_32f* pPlan);
QelStatusCode qelsResamplePolyphase_16s(const Qel16s* pSrc, int len, Qel16s* pDst, Qel64f factor,
                                        Qel32f norm, Qel64f* pTime, int* pOutlen,
                                        const QelsResamplePolyphasePlan_16s* pPlan);
/** @} */

/** @name Fixed ratio: plan size
 * - `inRate`, `outRate`, `filterLen`, `hint` (in): as they will be given to Init.
 * - `pSize` (out): the plan's bytes.
 * - `pLen` (out): L, which is `filterLen` rounded up to a multiple of 4.
 * - `pHeight` (out): H, the number of filters: `outRate` over the rates' greatest common divisor.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadLength if a rate or `filterLen` is
 * below 1, or ::qelStatusBadArgument if the size would exceed 2^31 - 2.
 * @{ */
QelStatusCode qelsResamplePolyphaseFixedGetSize_32f(int inRate, int outRate, int filterLen,
                                                    int* pSize, int* pLen, int* pHeight);
QelStatusCode qelsResamplePolyphaseFixedGetSize_16s(int inRate, int outRate, int filterLen,
                                                    int* pSize, int* pLen, int* pHeight,
                                                    QelAccuracyHint hint);
/** @} */

/** @name Fixed ratio: Init
 * Designs H filters. Filter q serves the outputs that lie q / H after an input sample `x[i]`: its L
 * taps weigh `x[i + 1 - L/2]` to `x[i + L/2]`. Filter 0 has one more, and begins at `x[i - L/2]`.
 *
 * - `inRate`, `outRate` (in): only their ratio matters.
 * - `filterLen` (in): the filter's whole width, in input samples.
 * - `rollf`, `alpha` (in): see above.
 * - `pPlan` (out): as many bytes as the size query reported.
 * - `hint` (in): ::qelPreferAccuracy makes the resampler sum in double precision, and gives the 16s
 *   form taps in single precision. With any other value the 32f form sums in single precision, and
 *   the 16s form has integer taps in Q14 (16,384 stands for 1), which it sums exactly.
 *
 * Returns ::qelStatusOk, the size query's errors, or ::qelStatusBadArgument for `rollf` or `alpha`.
 * @{ */
QelStatusCode qelsResamplePolyphaseFixedInit_32f(int inRate, int outRate, int filterLen,
                                                 Qel32f rollf, Qel32f alpha,
                                                 QelsResamplePolyphaseFixedPlan_32f* pPlan,
                                                 QelAccuracyHint hint);
QelStatusCode qelsResamplePolyphaseFixedInit_16s(int inRate, int outRate, int filterLen,
                                                 Qel32f rollf, Qel32f alpha,
                                                 QelsResamplePolyphaseFixedPlan_16s* pPlan,
                                                 QelAccuracyHint hint);
/** @} */

/** @name Fixed ratio: the filters
 * Get copies the taps of filters 0 to `height - 1` out of a plan, and Set replaces them. The 16s
 * forms use Q14 for every plan.
 *
 * With a `step` of L + 4, filter i starts at `i * step`. With any other, filter 0 starts at 0 and
 * filter i at `i * step + 1`: a step of L leaves no gaps, and a smaller one reaches only the first
 * taps. Get writes zeros behind a filter's taps, up to L + 4 elements of each row and one more in
 * all; Set ignores them.
 *
 * - `pDst` (out), `pSrc` (in): `step * height + 1` elements.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadLength if `step` or `height` is
 * below 1, ::qelStatusWrongRecord, or ::qelStatusBadLength if `height` exceeds H.
 * @{ */
QelStatusCode qelsResamplePolyphaseGetFixedFilter_32f(
    Qel32f* pDst, int step, int height, const QelsResamplePolyphaseFixedPlan_32f* pPlan);
QelStatusCode qelsResamplePolyphaseGetFixedFilter_16s(
    Qel16s* pDst, int step, int height, const QelsResamplePolyphaseFixedPlan_16s* pPlan);
QelStatusCode qelsResamplePolyphaseSetFixedFilter_32f(const Qel32f* pSrc, int step, int height,
                                                      QelsResamplePolyphaseFixedPlan_32f* pPlan);
QelStatusCode qelsResamplePolyphaseSetFixedFilter_16s(const Qel16s* pSrc, int step, int height,
                                                      QelsResamplePolyphaseFixedPlan_16s* pPlan);
/** @} */

/** @name Fixed ratio: resampling
 * Gives outputs at the multiple of 1 / H nearest to `*pTime`, and then every `inRate / outRate`
 * samples. When that is more than 1, the filters' sums are divided by it.
 *
 * - `pSrc` (in): the span, and L / 2 samples on each side of it.
 * - `pDst` (out): room for `len * outRate / inRate`, rounded up; it does not overlap the source.
 * - `norm` (in): a gain.
 * - `pTime` (in, out): the time of the first output; then that of the next one. It keeps its
 *   distance from the multiples of 1 / H. A negative time lengthens the span by its fraction, and
 *   `pDst` then needs room for `len` + 1 samples' worth of outputs.
 * - `pOutlen` (out): the number of outputs, which may be 0.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadLength if `len` < 1 or the time is
 * not below 2^52 in magnitude, ::qelStatusWrongRecord, or ::qelStatusBadLength if the outputs would
 * number 2^31 or more.
 * @{ */
QelStatusCode qelsResamplePolyphaseFixed_32f(const Qel32f* pSrc, int len, Qel32f* pDst, Qel32f norm,
                                             Qel64f* pTime, int* pOutlen,
                                             const QelsResamplePolyphaseFixedPlan_32f* pPlan);
QelStatusCode qelsResamplePolyphaseFixed_16s(const Qel16s* pSrc, int len, Qel16s* pDst, Qel32f norm,
                                             Qel64f* pTime, int* pOutlen,
                                             const QelsResamplePolyphaseFixedPlan_16s* pPlan);
/** @} */

/** @name Down-sampling
 * `pDst[k]` = `pSrc[*pPhase + k * factor]`, as far as the source reaches.
 *
 * - `pSrc` (in): `srcLen` elements.
 * - `pDst` (out): room for `(srcLen - 1) / factor + 1` elements; it does not overlap the source.
 * - `pDstLen` (out): the number written, which may be 0.
 * - `pPhase` (in, out): 0 to `factor - 1`; then the phase for the stream's next block.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadLength, ::qelStatusBadSampleFactor
 * if `factor` < 1, or ::qelStatusBadSamplePhase.
 * @{ */
QelStatusCode qelsSampleDown_16s(const Qel16s* pSrc, int srcLen, Qel16s* pDst, int* pDstLen,
                                 int factor, int* pPhase);
QelStatusCode qelsSampleDown_16sc(const Qel16sc* pSrc, int srcLen, Qel16sc* pDst, int* pDstLen,
                                  int factor, int* pPhase);
QelStatusCode qelsSampleDown_32f(const Qel32f* pSrc, int srcLen, Qel32f* pDst, int* pDstLen,
                                 int factor, int* pPhase);
QelStatusCode qelsSampleDown_32fc(const Qel32fc* pSrc, int srcLen, Qel32fc* pDst, int* pDstLen,
                                  int factor, int* pPhase);
QelStatusCode qelsSampleDown_64f(const Qel64f* pSrc, int srcLen, Qel64f* pDst, int* pDstLen,
                                 int factor, int* pPhase);
QelStatusCode qelsSampleDown_64fc(const Qel64fc* pSrc, int srcLen, Qel64fc* pDst, int* pDstLen,
                                  int factor, int* pPhase);
/** @} */

/** @name Up-sampling
 * `pDst[k * factor + *pPhase]` = `pSrc[k]`, and all other outputs are 0.
 *
 * - `pSrc` (in): `srcLen` elements.
 * - `pDst` (out): `factor * srcLen` elements, which do not overlap the source.
 * - `pDstLen` (out): that number.
 * - `pPhase` (in): 0 to `factor - 1`. It is never written.
 *
 * Returns the statuses of down-sampling, and last ::qelStatusBadLength if `factor * srcLen` exceeds
 * 2^31 - 1.
 * @{ */
QelStatusCode qelsSampleUp_16s(const Qel16s* pSrc, int srcLen, Qel16s* pDst, int* pDstLen,
                               int factor, int* pPhase);
QelStatusCode qelsSampleUp_16sc(const Qel16sc* pSrc, int srcLen, Qel16sc* pDst, int* pDstLen,
                                int factor, int* pPhase);
QelStatusCode qelsSampleUp_32f(const Qel32f* pSrc, int srcLen, Qel32f* pDst, int* pDstLen,
                               int factor, int* pPhase);
QelStatusCode qelsSampleUp_32fc(const Qel32fc* pSrc, int srcLen, Qel32fc* pDst, int* pDstLen,
                                int factor, int* pPhase);
QelStatusCode qelsSampleUp_64f(const Qel64f* pSrc, int srcLen, Qel64f* pDst, int* pDstLen,
                               int factor, int* pPhase);
QelStatusCode qelsSampleUp_64fc(const Qel64fc* pSrc, int srcLen, Qel64fc* pDst, int* pDstLen,
                                int factor, int* pPhase);
/** @} */

QELS_END_DECLS

#endif
