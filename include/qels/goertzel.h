/** @file
 * One value of a signal's spectrum, at any frequency f, without a plan:
 *
 *     Y = sum over n of pSrc[n] * exp(-2 pi i f n)
 *
 * For f = k / N that is bin k of the DFT. The error grows with the length N.
 *
 * All forms take
 * - `pSrc` (in): `len` samples;
 * - `pVal` (out): the one result;
 * - `rFreq` (in): f in cycles per sample, 0 <= f < 1.
 *
 * They return ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadLength if `len` < 1, or
 * ::qelStatusBadRelFreq for any other frequency, a NaN included. Nothing is written on an error. A
 * NaN let through would give NaN parts, or 32767 in both parts of a 16-bit result, with
 * ::qelStatusOk.
 */
#ifndef QELS_GOERTZEL_H
#define QELS_GOERTZEL_H

#include "status.h"

QELS_BEGIN_DECLS

/** @name Goertzel filter in single precision
 * `*pVal = Y`, within 2^-23 (2 + N/16) times the sum of the magnitudes.
 *
 * Real samples enter with the imaginary part 1e-7 (all but the first of an odd length), so silence
 * does not give exactly 0.
 * @{ */
QelStatusCode qelsGoertz_32f(const Qel32f* pSrc, int len, Qel32fc* pVal, Qel32f rFreq);
QelStatusCode qelsGoertz_32fc(const Qel32fc* pSrc, int len, Qel32fc* pVal, Qel32f rFreq);
/** @} */

/** @name Goertzel filter on 16-bit samples
 * `*pVal = Y * 2^-scaleFactor`, summed in single precision to within 2^-23 (3 + N/4) times the sum
 * of the magnitudes. It is rounded to nearest with ties to even in any mode of the caller, and
 * saturates without a warning.
 *
 * - `scaleFactor` (in): values beyond -127 and 126 act as those.
 *
 * Real samples enter with the imaginary part 1e-7, as in qelsGoertz_32f(); a large negative scale
 * factor makes that visible.
 * @{ */
QelStatusCode qelsGoertz_16s_Sfs(const Qel16s* pSrc, int len, Qel16sc* pVal, Qel32f rFreq,
                                 int scaleFactor);
QelStatusCode qelsGoertz_16sc_Sfs(const Qel16sc* pSrc, int len, Qel16sc* pVal, Qel32f rFreq,
                                  int scaleFactor);
/** @} */

/** @name Goertzel filter in double precision
 * `*pVal = Y * exp(2 pi i f N)`: the phase is counted from the signal's end. That agrees with the
 * other forms only on whole bins, though the magnitude always does. The recurrence is least
 * accurate near f = 0 and f = 0.5.
 * @{ */
QelStatusCode qelsGoertz_64f(const Qel64f* pSrc, int len, Qel64fc* pVal, Qel64f rFreq);
QelStatusCode qelsGoertz_64fc(const Qel64fc* pSrc, int len, Qel64fc* pVal, Qel64f rFreq);
/** @} */

QELS_END_DECLS

#endif
