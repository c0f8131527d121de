/** @file
 * Symmetric windows: pDst[n] = pSrc[n] * w(n), for a window as long as the array. Below, N is `len`
 * and theta is 2 pi / (N - 1).
 *
 * - `pSrc` (in), `pDst` (out): `len` elements each; the same array, or two that do not overlap.
 * - `pSrcDst` (in, out): `len` elements.
 *
 * Both parts of a complex element take the same weight, and so do positions n and N - 1 - n. The
 * centre of an odd length is copied bit for bit, except by some Kaiser windows. A floating-point
 * sample at a weight of 0 is still a product: it keeps its sign, and an infinity gives a NaN.
 * 16-bit samples are multiplied in single precision, rounded in the caller's rounding mode and
 * saturated. A NaN product, which a NaN or infinite `alpha` can give, converts to -32768.
 *
 * Except for Kaiser's, weights come from recurrences, which above 16,384 elements are restarted
 * every 1,024 positions. Errors are therefore largest at that length: about 1e-9 in double
 * precision, 6e-5 for Bartlett in single precision, and 3 units in 16-bit samples at full scale.
 */
#ifndef QELS_WINDOW_H
#define QELS_WINDOW_H

#include "status.h"

QELS_BEGIN_DECLS

/** @name Bartlett window
 * w(n) = 1 - |2 n / (N - 1) - 1|. With N = 3 the ends are set to +0.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` is below 3.
 * @{ */
QelStatusCode qelsWinBartlett_16s(const Qel16s* pSrc, Qel16s* pDst, int len);
QelStatusCode qelsWinBartlett_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len);
QelStatusCode qelsWinBartlett_32f(const Qel32f* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsWinBartlett_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len);
QelStatusCode qelsWinBartlett_64f(const Qel64f* pSrc, Qel64f* pDst, int len);
QelStatusCode qelsWinBartlett_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len);
QelStatusCode qelsWinBartlett_16s_I(Qel16s* pSrcDst, int len);
QelStatusCode qelsWinBartlett_16sc_I(Qel16sc* pSrcDst, int len);
QelStatusCode qelsWinBartlett_32f_I(Qel32f* pSrcDst, int len);
QelStatusCode qelsWinBartlett_32fc_I(Qel32fc* pSrcDst, int len);
QelStatusCode qelsWinBartlett_64f_I(Qel64f* pSrcDst, int len);
QelStatusCode qelsWinBartlett_64fc_I(Qel64fc* pSrcDst, int len);
/** @} */

/** @name Hann window
 * w(n) = 0.5 - 0.5 cos(n theta). With N = 3, `_32f` and `_32fc` set the ends to +0.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` is below 3.
 * @{ */
QelStatusCode qelsWinHann_16s(const Qel16s* pSrc, Qel16s* pDst, int len);
QelStatusCode qelsWinHann_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len);
QelStatusCode qelsWinHann_32f(const Qel32f* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsWinHann_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len);
QelStatusCode qelsWinHann_64f(const Qel64f* pSrc, Qel64f* pDst, int len);
QelStatusCode qelsWinHann_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len);
QelStatusCode qelsWinHann_16s_I(Qel16s* pSrcDst, int len);
QelStatusCode qelsWinHann_16sc_I(Qel16sc* pSrcDst, int len);
QelStatusCode qelsWinHann_32f_I(Qel32f* pSrcDst, int len);
QelStatusCode qelsWinHann_32fc_I(Qel32fc* pSrcDst, int len);
QelStatusCode qelsWinHann_64f_I(Qel64f* pSrcDst, int len);
QelStatusCode qelsWinHann_64fc_I(Qel64fc* pSrcDst, int len);
/** @} */

/** @name Hamming window
 * w(n) = 0.54 - 0.46 cos(n theta). The two end samples of the 16-bit forms are truncated.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` is below 3.
 * @{ */
QelStatusCode qelsWinHamming_16s(const Qel16s* pSrc, Qel16s* pDst, int len);
QelStatusCode qelsWinHamming_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len);
QelStatusCode qelsWinHamming_32f(const Qel32f* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsWinHamming_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len);
QelStatusCode qelsWinHamming_64f(const Qel64f* pSrc, Qel64f* pDst, int len);
QelStatusCode qelsWinHamming_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len);
QelStatusCode qelsWinHamming_16s_I(Qel16s* pSrcDst, int len);
QelStatusCode qelsWinHamming_16sc_I(Qel16sc* pSrcDst, int len);
QelStatusCode qelsWinHamming_32f_I(Qel32f* pSrcDst, int len);
QelStatusCode qelsWinHamming_32fc_I(Qel32fc* pSrcDst, int len);
QelStatusCode qelsWinHamming_64f_I(Qel64f* pSrcDst, int len);
QelStatusCode qelsWinHamming_64fc_I(Qel64fc* pSrcDst, int len);
/** @} */

/** @name Blackman window
 * w(n) = (alpha + 1) / 2 - 0.5 cos(n theta) - (alpha / 2) cos(2 n theta). The ends are set to +0
 * with N = 3 and in the 16-bit forms; otherwise their weight is 0 only to within rounding.
 *
 * - `alpha` (in): any value. Above 0.25 some weights exceed 1.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` is below 3.
 * @{ */
QelStatusCode qelsWinBlackman_16s(const Qel16s* pSrc, Qel16s* pDst, int len, Qel32f alpha);
QelStatusCode qelsWinBlackman_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len, Qel32f alpha);
QelStatusCode qelsWinBlackman_32f(const Qel32f* pSrc, Qel32f* pDst, int len, Qel32f alpha);
QelStatusCode qelsWinBlackman_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len, Qel32f alpha);
QelStatusCode qelsWinBlackman_64f(const Qel64f* pSrc, Qel64f* pDst, int len, Qel64f alpha);
QelStatusCode qelsWinBlackman_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len, Qel64f alpha);
QelStatusCode qelsWinBlackman_16s_I(Qel16s* pSrcDst, int len, Qel32f alpha);
QelStatusCode qelsWinBlackman_16sc_I(Qel16sc* pSrcDst, int len, Qel32f alpha);
QelStatusCode qelsWinBlackman_32f_I(Qel32f* pSrcDst, int len, Qel32f alpha);
QelStatusCode qelsWinBlackman_32fc_I(Qel32fc* pSrcDst, int len, Qel32f alpha);
QelStatusCode qelsWinBlackman_64f_I(Qel64f* pSrcDst, int len, Qel64f alpha);
QelStatusCode qelsWinBlackman_64fc_I(Qel64fc* pSrcDst, int len, Qel64f alpha);
/** @} */

/** @name Standard Blackman window
 * The Blackman window with alpha = -0.16.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` is below 3.
 * @{ */
QelStatusCode qelsWinBlackmanStd_16s(const Qel16s* pSrc, Qel16s* pDst, int len);
QelStatusCode qelsWinBlackmanStd_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len);
QelStatusCode qelsWinBlackmanStd_32f(const Qel32f* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsWinBlackmanStd_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len);
QelStatusCode qelsWinBlackmanStd_64f(const Qel64f* pSrc, Qel64f* pDst, int len);
QelStatusCode qelsWinBlackmanStd_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len);
QelStatusCode qelsWinBlackmanStd_16s_I(Qel16s* pSrcDst, int len);
QelStatusCode qelsWinBlackmanStd_16sc_I(Qel16sc* pSrcDst, int len);
QelStatusCode qelsWinBlackmanStd_32f_I(Qel32f* pSrcDst, int len);
QelStatusCode qelsWinBlackmanStd_32fc_I(Qel32fc* pSrcDst, int len);
QelStatusCode qelsWinBlackmanStd_64f_I(Qel64f* pSrcDst, int len);
QelStatusCode qelsWinBlackmanStd_64fc_I(Qel64fc* pSrcDst, int len);
/** @} */

/** @name Optimal Blackman window
 * The Blackman window with alpha = -0.25 / cos^2(theta / 2), whose side lobes fall off fastest.
 * With N = 4 all its weights are 0.
 *
 * Returns ::qelStatusOk; ::qelStatusBadLength if `len` is below 4, and only then
 * ::qelStatusNullPointer.
 * @{ */
QelStatusCode qelsWinBlackmanOpt_16s(const Qel16s* pSrc, Qel16s* pDst, int len);
QelStatusCode qelsWinBlackmanOpt_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len);
QelStatusCode qelsWinBlackmanOpt_32f(const Qel32f* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsWinBlackmanOpt_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len);
QelStatusCode qelsWinBlackmanOpt_64f(const Qel64f* pSrc, Qel64f* pDst, int len);
QelStatusCode qelsWinBlackmanOpt_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len);
QelStatusCode qelsWinBlackmanOpt_16s_I(Qel16s* pSrcDst, int len);
QelStatusCode qelsWinBlackmanOpt_16sc_I(Qel16sc* pSrcDst, int len);
QelStatusCode qelsWinBlackmanOpt_32f_I(Qel32f* pSrcDst, int len);
QelStatusCode qelsWinBlackmanOpt_32fc_I(Qel32fc* pSrcDst, int len);
QelStatusCode qelsWinBlackmanOpt_64f_I(Qel64f* pSrcDst, int len);
QelStatusCode qelsWinBlackmanOpt_64fc_I(Qel64fc* pSrcDst, int len);
/** @} */

/** @name Kaiser window
 * w(n) = I0(alpha sqrt(n (N - 1 - n))) / I0(beta), where beta = |alpha| (N - 1) / 2 and I0 is the
 * modified Bessel function of order zero. Weights are good to 2e-5 in every type, and in `_64f`
 * and `_64fc` to 6e-6 relative (5.5e-6 the largest error found): I0 is a pair of polynomial
 * approximations, not a series, in double precision too. N may be 1.
 *
 * Outside `_64f` and `_64fc`, at some lengths the centre is multiplied by a computed weight near 1,
 * and the pair next to it is computed in double precision (integers then round half away from
 * zero, and a NaN product gives 0). For `_16sc` and `_32fc` those lengths differ between working in
 * place and out of place.
 *
 * `_16s` and `_16sc` switch to double precision for the whole window where the largest argument of
 * I0, at the centre, would take the power of two of the single-precision exponential out of the
 * exponent field: beyond 88.376259 when rounding to nearest, 88.029686 up, and 88.722839 down or
 * toward zero (beta about as large).
 *
 * - `alpha` (in): the shape per sample, beta 2 / (N - 1), where beta is the Kaiser window's usual
 *   parameter, the argument of I0 at the centre. Its sign does not matter, and 0 gives weights of
 *   1. The `alpha` of the resamplers in resample.h is beta itself.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadLength, or
 * ::qelStatusKaiserAlphaTooLarge if beta exceeds 308 (38 for `_32f` and `_32fc`).
 * @{ */
QelStatusCode qelsWinKaiser_16s(const Qel16s* pSrc, Qel16s* pDst, int len, Qel32f alpha);
QelStatusCode qelsWinKaiser_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len, Qel32f alpha);
QelStatusCode qelsWinKaiser_32f(const Qel32f* pSrc, Qel32f* pDst, int len, Qel32f alpha);
QelStatusCode qelsWinKaiser_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len, Qel32f alpha);
QelStatusCode qelsWinKaiser_64f(const Qel64f* pSrc, Qel64f* pDst, int len, Qel64f alpha);
QelStatusCode qelsWinKaiser_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len, Qel64f alpha);
QelStatusCode qelsWinKaiser_16s_I(Qel16s* pSrcDst, int len, Qel32f alpha);
QelStatusCode qelsWinKaiser_16sc_I(Qel16sc* pSrcDst, int len, Qel32f alpha);
QelStatusCode qelsWinKaiser_32f_I(Qel32f* pSrcDst, int len, Qel32f alpha);
QelStatusCode qelsWinKaiser_32fc_I(Qel32fc* pSrcDst, int len, Qel32f alpha);
QelStatusCode qelsWinKaiser_64f_I(Qel64f* pSrcDst, int len, Qel64f alpha);
QelStatusCode qelsWinKaiser_64fc_I(Qel64fc* pSrcDst, int len, Qel64f alpha);
/** @} */

QELS_END_DECLS

#endif
