/** @file
 * Signal generators: uniform and Gaussian noise, tones, triangle waves, chirps and ramps.
 *
 * A relative frequency is a frequency divided by the sampling rate; phases are in radians. "The
 * current mode" is the caller's floating-point rounding mode: to nearest with ties to even, unless
 * the caller changed it.
 */
#ifndef QELS_GENERATE_H
#define QELS_GENERATE_H

#include "status.h"

QELS_BEGIN_DECLS

/** @name Random-generator records
 * Ask for a record's size, allocate that many bytes at any address, call Init, and then draw values
 * in calls of any lengths. A record may be copied, and serves one caller at a time. Each function
 * accepts only the record of its own family and suffix.
 *
 * The seed alone determines the sequence. The source adds a linear congruential generator to a
 * subtract-with-borrow generator, and is not fit for cryptography.
 * @{ */
typedef struct QelsRandUniformContext_8u QelsRandUniformContext_8u;
typedef struct QelsRandUniformContext_16s QelsRandUniformContext_16s;
typedef struct QelsRandUniformContext_32f QelsRandUniformContext_32f;
typedef struct QelsRandUniformContext_64f QelsRandUniformContext_64f;
typedef struct QelsRandGaussContext_8u QelsRandGaussContext_8u;
typedef struct QelsRandGaussContext_16s QelsRandGaussContext_16s;
typedef struct QelsRandGaussContext_32f QelsRandGaussContext_32f;
typedef struct QelsRandGaussContext_64f QelsRandGaussContext_64f;
/** @} */

/** @name Random-generator sizes
 * The bytes that a record needs.
 *
 * - `pSize` (out): the size, from 56 to 80.
 *
 * Returns ::qelStatusOk or ::qelStatusNullPointer.
 * @{ */
QelStatusCode qelsRandUniformGetSize_8u(int* pSize);
QelStatusCode qelsRandUniformGetSize_16s(int* pSize);
QelStatusCode qelsRandUniformGetSize_32f(int* pSize);
QelStatusCode qelsRandUniformGetSize_64f(int* pSize);
QelStatusCode qelsRandGaussGetSize_8u(int* pSize);
QelStatusCode qelsRandGaussGetSize_16s(int* pSize);
QelStatusCode qelsRandGaussGetSize_32f(int* pSize);
QelStatusCode qelsRandGaussGetSize_64f(int* pSize);
/** @} */

/** @name Uniform Init
 * Starts, or starts again, a sequence of values that are uniform between two bounds.
 *
 * - `pState` (out): as many bytes as the size query of the same suffix reported.
 * - `low`, `high` (in): the bounds, in either order.
 * - `seed` (in): any value.
 *
 * Returns ::qelStatusOk or ::qelStatusNullPointer.
 * @{ */
QelStatusCode qelsRandUniformInit_8u(QelsRandUniformContext_8u* pState, Qel8u low, Qel8u high,
                                     unsigned int seed);
QelStatusCode qelsRandUniformInit_16s(QelsRandUniformContext_16s* pState, Qel16s low, Qel16s high,
                                      unsigned int seed);
QelStatusCode qelsRandUniformInit_32f(QelsRandUniformContext_32f* pState, Qel32f low, Qel32f high,
                                      unsigned int seed);
QelStatusCode qelsRandUniformInit_64f(QelsRandUniformContext_64f* pState, Qel64f low, Qel64f high,
                                      unsigned int seed);
/** @} */

/** @name Uniform values
 * The next values of the sequence. All lie between the bounds, either of which may occur. Integers
 * are rounded from a continuous value in the current mode, so each bound is half as likely as the
 * values between them. `_64f` draws 64 bits a value, and so has a sequence of its own; the others
 * draw 32.
 *
 * - `pDst` (out): `len` values.
 * - `pState` (in, out): the record.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadLength or ::qelStatusWrongRecord.
 * @{ */
QelStatusCode qelsRandUniform_8u(Qel8u* pDst, int len, QelsRandUniformContext_8u* pState);
QelStatusCode qelsRandUniform_16s(Qel16s* pDst, int len, QelsRandUniformContext_16s* pState);
QelStatusCode qelsRandUniform_32f(Qel32f* pDst, int len, QelsRandUniformContext_32f* pState);
QelStatusCode qelsRandUniform_64f(Qel64f* pDst, int len, QelsRandUniformContext_64f* pState);
/** @} */

/** @name Gaussian Init
 * Starts, or starts again, a sequence of normally distributed values.
 *
 * - `pState` (out): as many bytes as the size query of the same suffix reported.
 * - `mean`, `stdDev` (in): the mean and the standard deviation. A negative deviation mirrors the
 *   values about the mean.
 * - `seed` (in): any value.
 *
 * Returns ::qelStatusOk or ::qelStatusNullPointer.
 * @{ */
QelStatusCode qelsRandGaussInit_8u(QelsRandGaussContext_8u* pState, Qel8u mean, Qel8u stdDev,
                                   unsigned int seed);
QelStatusCode qelsRandGaussInit_16s(QelsRandGaussContext_16s* pState, Qel16s mean, Qel16s stdDev,
                                    unsigned int seed);
QelStatusCode qelsRandGaussInit_32f(QelsRandGaussContext_32f* pState, Qel32f mean, Qel32f stdDev,
                                    unsigned int seed);
QelStatusCode qelsRandGaussInit_64f(QelsRandGaussContext_64f* pState, Qel64f mean, Qel64f stdDev,
                                    unsigned int seed);
/** @} */

/** @name Gaussian values
 * The next values of the sequence, by the polar method in double precision. Integers are rounded in
 * the current mode and saturated. Values come in pairs; one that waits in the record for the next
 * call may differ in its last bit from what a single longer call gives.
 *
 * - `pDst` (out): `len` values.
 * - `pState` (in, out): the record.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadLength or ::qelStatusWrongRecord.
 * @{ */
QelStatusCode qelsRandGauss_8u(Qel8u* pDst, int len, QelsRandGaussContext_8u* pState);
QelStatusCode qelsRandGauss_16s(Qel16s* pDst, int len, QelsRandGaussContext_16s* pState);
QelStatusCode qelsRandGauss_32f(Qel32f* pDst, int len, QelsRandGaussContext_32f* pState);
QelStatusCode qelsRandGauss_64f(Qel64f* pDst, int len, QelsRandGaussContext_64f* pState);
/** @} */

/** @name Tone
 * pDst[n] = magn * cos(2 pi rFreq n + phase); a complex tone has the sine as its imaginary part.
 *
 * - `pDst` (out): `len` samples.
 * - `magn` (in): above 0.
 * - `rFreq` (in): in [0, 0.5), or in [0, 1) for a complex tone.
 * - `pPhase` (in, out): the phase of the first sample, in [0, 2 pi); then that of the sample after
 *   the last, with which the next call continues the tone.
 * - `hint` (in): ::qelPreferSpeed, or any other value for accuracy.
 *
 * The accurate method is one recurrence in double precision. Its error, as a fraction of `magn`,
 * grows with the length and towards the frequencies 0 and 0.5: over 5,000 samples it is 1e-12 at
 * 0.12 and at worst 3e-9. The fast method restarts a recurrence in the phase's precision every
 * 1,024 samples (2,048 in double precision). In single precision it typically errs by 4e-6, but by
 * up to 3e-3 near multiples of 1/16 (complex: 1/8).
 *
 * 16-bit samples are truncated and saturated. The fast method truncates the first 16 values of each
 * block, and rounds the others in the current mode. Both methods take their 16-bit anchors from a
 * faster cosine, whose error the recurrence grows: over 5,000 samples the accurate method errs by
 * up to 2e-3 of `magn`, most at low frequencies.
 *
 * Returns ::qelStatusOk or, in this order, ::qelStatusNullPointer for `pPhase`,
 * ::qelStatusBadToneMagnitude, ::qelStatusBadToneFreq, ::qelStatusBadTonePhase,
 * ::qelStatusNullPointer for `pDst`, ::qelStatusBadLength. A NaN is out of every range.
 * @{ */
QelStatusCode qelsTone_16s(Qel16s* pDst, int len, Qel16s magn, Qel32f rFreq, Qel32f* pPhase,
                           QelAccuracyHint hint);
QelStatusCode qelsTone_16sc(Qel16sc* pDst, int len, Qel16s magn, Qel32f rFreq, Qel32f* pPhase,
                            QelAccuracyHint hint);
QelStatusCode qelsTone_32f(Qel32f* pDst, int len, Qel32f magn, Qel32f rFreq, Qel32f* pPhase,
                           QelAccuracyHint hint);
QelStatusCode qelsTone_32fc(Qel32fc* pDst, int len, Qel32f magn, Qel32f rFreq, Qel32f* pPhase,
                            QelAccuracyHint hint);
QelStatusCode qelsTone_64f(Qel64f* pDst, int len, Qel64f magn, Qel64f rFreq, Qel64f* pPhase,
                           QelAccuracyHint hint);
QelStatusCode qelsTone_64fc(Qel64fc* pDst, int len, Qel64f magn, Qel64f rFreq, Qel64f* pPhase,
                            QelAccuracyHint hint);
/** @} */

/** @name Triangle wave
 * A wave that falls linearly from `magn` at phase 0 to `-magn` at phase pi + `asym`, and rises to
 * `magn` again at 2 pi. The imaginary part of a complex wave is the same wave, shifted so that it
 * rises through zero at phase 0. Samples are computed in double precision; 16-bit ones are
 * truncated.
 *
 * - `pDst` (out): `len` samples.
 * - `magn` (in): above 0.
 * - `rFreq` (in): in [0, 0.5), also for a complex wave.
 * - `asym` (in): in [-pi, pi). 0 gives a symmetric wave and -pi a rising sawtooth. The
 *   single-precision number nearest to -pi lies below it, and is refused.
 * - `pPhase` (in, out): the phase of the first sample, in [0, 2 pi); then that of the sample after
 *   the last, with which the next call continues the wave.
 *
 * Returns ::qelStatusOk or, in this order, ::qelStatusNullPointer for `pPhase`,
 * ::qelStatusBadTriangleMagnitude, ::qelStatusBadTriangleFreq, ::qelStatusBadAsymmetry,
 * ::qelStatusBadTrianglePhase, ::qelStatusNullPointer for `pDst`, ::qelStatusBadLength. A NaN is
 * out of every range.
 * @{ */
QelStatusCode qelsTriangle_16s(Qel16s* pDst, int len, Qel16s magn, Qel32f rFreq, Qel32f asym,
                               Qel32f* pPhase);
QelStatusCode qelsTriangle_16sc(Qel16sc* pDst, int len, Qel16s magn, Qel32f rFreq, Qel32f asym,
                                Qel32f* pPhase);
QelStatusCode qelsTriangle_32f(Qel32f* pDst, int len, Qel32f magn, Qel32f rFreq, Qel32f asym,
                               Qel32f* pPhase);
QelStatusCode qelsTriangle_32fc(Qel32fc* pDst, int len, Qel32f magn, Qel32f rFreq, Qel32f asym,
                                Qel32f* pPhase);
QelStatusCode qelsTriangle_64f(Qel64f* pDst, int len, Qel64f magn, Qel64f rFreq, Qel64f asym,
                               Qel64f* pPhase);
QelStatusCode qelsTriangle_64fc(Qel64fc* pDst, int len, Qel64f magn, Qel64f rFreq, Qel64f asym,
                                Qel64f* pPhase);
/** @} */

/** @name Jaehne chirp
 * pDst[n] = magn * sin(pi n^2 / (2 len)), a sweep from frequency 0 to half the sampling rate. The
 * unsigned forms add `magn`. Integers are rounded to nearest with ties to even, and saturated.
 *
 * Only `_32s` and `_64f` hold the phase in double precision; in the others the error reaches about
 * 2e-7 * len * magn.
 *
 * - `pDst` (out): `len` samples.
 * - `magn` (in): not negative.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadLength or
 * ::qelStatusNegativeMagnitude.
 * @{ */
QelStatusCode qelsVectorJaehne_8u(Qel8u* pDst, int len, Qel8u magn);
QelStatusCode qelsVectorJaehne_16u(Qel16u* pDst, int len, Qel16u magn);
QelStatusCode qelsVectorJaehne_16s(Qel16s* pDst, int len, Qel16s magn);
QelStatusCode qelsVectorJaehne_32s(Qel32s* pDst, int len, Qel32s magn);
QelStatusCode qelsVectorJaehne_32f(Qel32f* pDst, int len, Qel32f magn);
QelStatusCode qelsVectorJaehne_64f(Qel64f* pDst, int len, Qel64f magn);
/** @} */

/** @name Ramp
 * pDst[n] = offset + slope * n, computed in double precision and rounded once, in the current mode.
 * Integers saturate, and a NaN gives 0. With a slope of 0 the integer forms round the offset half
 * away from zero instead.
 *
 * - `pDst` (out): `len` values.
 * - `offset`, `slope` (in): any values.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer or ::qelStatusBadLength.
 * @{ */
QelStatusCode qelsVectorSlope_8u(Qel8u* pDst, int len, Qel32f offset, Qel32f slope);
QelStatusCode qelsVectorSlope_16u(Qel16u* pDst, int len, Qel32f offset, Qel32f slope);
QelStatusCode qelsVectorSlope_16s(Qel16s* pDst, int len, Qel32f offset, Qel32f slope);
QelStatusCode qelsVectorSlope_32u(Qel32u* pDst, int len, Qel64f offset, Qel64f slope);
QelStatusCode qelsVectorSlope_32s(Qel32s* pDst, int len, Qel64f offset, Qel64f slope);
QelStatusCode qelsVectorSlope_32f(Qel32f* pDst, int len, Qel32f offset, Qel32f slope);
QelStatusCode qelsVectorSlope_64f(Qel64f* pDst, int len, Qel64f offset, Qel64f slope);
/** @} */

QELS_END_DECLS

#endif
