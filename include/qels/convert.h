/** @file
 * Converting arrays from one element type to another.
 *
 * Nothing wraps and nothing warns: a result beyond an integer type's range, an infinity included,
 * becomes the nearer bound. Unless a function says otherwise, source and destination must not
 * overlap, and the caller's rounding mode does not matter. Under denormals-are-zero, subnormal
 * singles and doubles count as 0, and the mode is still set after the call: a conversion that gives
 * the caller's word back gives it whole, where reloading it without that bit would leave the
 * caller's later arithmetic reading subnormals as numbers.
 */
#ifndef QELS_CONVERT_H
#define QELS_CONVERT_H

#include "status.h"

QELS_BEGIN_DECLS

/** @name Single precision to integers
 * `pDst[n] = pSrc[n] * 2^-scaleFactor`, rounded and saturated: exact for every scale factor.
 *
 * - `pSrc` (in), `pDst` (out): `len` elements each. `pDst` may start where `pSrc` does.
 * - `rndMode` (in): the rounding; an unknown value acts as ::qelRoundHalfAway.
 * - `scaleFactor` (in): any value.
 *
 * A NaN gives 0, except under ::qelRoundHalfAway: there it gives the top of the range for 8s, 8u
 * and 16s, 0 for 16u, and the bound of its own sign for 32s.
 *
 * The caller's rounding and modes come back. Where the call raised the invalid-operation flag (a
 * NaN, or a value beyond 32 bits) or rounded in a field of its own (::qelRoundNearestEven under
 * another rounding, ::qelRoundHalfAway to 32s under one other than toward zero), the caller's
 * whole word comes back, flags and all; otherwise the flags that the call raised stay raised.
 * ::qelRoundHalfAway to 8 and 16 bits rounds toward zero and keeps them.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsConvert_32f8s_Sfs(const Qel32f* pSrc, Qel8s* pDst, int len, QelRounding rndMode,
                                    int scaleFactor);
QelStatusCode qelsConvert_32f8u_Sfs(const Qel32f* pSrc, Qel8u* pDst, int len, QelRounding rndMode,
                                    int scaleFactor);
QelStatusCode qelsConvert_32f16s_Sfs(const Qel32f* pSrc, Qel16s* pDst, int len, QelRounding rndMode,
                                     int scaleFactor);
QelStatusCode qelsConvert_32f16u_Sfs(const Qel32f* pSrc, Qel16u* pDst, int len, QelRounding rndMode,
                                     int scaleFactor);
QelStatusCode qelsConvert_32f32s_Sfs(const Qel32f* pSrc, Qel32s* pDst, int len, QelRounding rndMode,
                                     int scaleFactor);
/** @} */

/** @name Double precision to integers
 * `pDst[n] = pSrc[n] * 2^-scaleFactor`, rounded and saturated. ::qelRoundHalfAway adds its half in
 * double precision and in the caller's mode, which shows for one magnitude only: by default,
 * 0.49999999999999994 gives 1. For 16s and 32s the half is added to the magnitude and the sign put
 * back, so that -y gives the negated result of y in every rounding mode; for 8s, 8u, 16u and 64s a
 * negative value has 0.5 subtracted.
 *
 * - `pSrc` (in), `pDst` (out): `len` elements each. `pDst` may start where `pSrc` does.
 * - `rndMode` (in): the rounding; an unknown value acts as ::qelRoundHalfAway, except for 64s.
 * - `scaleFactor` (in): any value; for 8 and 16 bits it is held to -1008 ... 1022.
 *
 * | Result      | A NaN gives | and under ::qelRoundHalfAway                           |
 * |-------------|-------------|--------------------------------------------------------|
 * | 8s, 8u, 16u | 0           | 0 if `scaleFactor` is 0, else the top of the range     |
 * | 16s         | 32767       | the same                                               |
 * | 32s         | 0           | 2^31 - 1                                               |
 * | 64s         | -2^63       | the same                                               |
 *
 * The caller's rounding and modes come back. To 32s the flags go as from single precision. To
 * 16s the caller's whole word comes back, flags and all, where ::qelRoundNearestEven had to set its
 * rounding; otherwise, and to 8s, 8u, 16u and 64s always, the flags that the call raised stay
 * raised, the invalid-operation flag of a NaN among them.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadLength if `len` < 1, or, for 64s,
 * ::qelStatusRoundModeOutOfRange if the mode is unknown.
 * @{ */
QelStatusCode qelsConvert_64f8s_Sfs(const Qel64f* pSrc, Qel8s* pDst, int len, QelRounding rndMode,
                                    int scaleFactor);
QelStatusCode qelsConvert_64f8u_Sfs(const Qel64f* pSrc, Qel8u* pDst, int len, QelRounding rndMode,
                                    int scaleFactor);
QelStatusCode qelsConvert_64f16s_Sfs(const Qel64f* pSrc, Qel16s* pDst, int len, QelRounding rndMode,
                                     int scaleFactor);
QelStatusCode qelsConvert_64f16u_Sfs(const Qel64f* pSrc, Qel16u* pDst, int len, QelRounding rndMode,
                                     int scaleFactor);
QelStatusCode qelsConvert_64f32s_Sfs(const Qel64f* pSrc, Qel32s* pDst, int len, QelRounding rndMode,
                                     int scaleFactor);
QelStatusCode qelsConvert_64f64s_Sfs(const Qel64f* pSrc, Qel64s* pDst, Qel32u len,
                                     QelRounding rndMode, int scaleFactor);
/** @} */

/** @name Integers to floating point
 * `pDst[n] = pSrc[n]`. Exact, except that 32s to 32f and 64s to 64f round in the caller's mode.
 *
 * - `pSrc` (in), `pDst` (out): `len` elements each. For 64s to 64f they may be the same memory.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsConvert_8s32f(const Qel8s* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsConvert_8u32f(const Qel8u* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsConvert_16s32f(const Qel16s* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsConvert_16u32f(const Qel16u* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsConvert_32s32f(const Qel32s* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsConvert_32s64f(const Qel32s* pSrc, Qel64f* pDst, int len);
QelStatusCode qelsConvert_64s64f(const Qel64s* pSrc, Qel64f* pDst, Qel32u len);
/** @} */

/** @name Integers to floating point, scaled
 * `pDst[n] = pSrc[n] * 2^-scaleFactor`. Exact, except that 32s to 32f rounds the integer in the
 * caller's mode before it is scaled.
 *
 * - `pSrc` (in), `pDst` (out): `len` elements each.
 * - `scaleFactor` (in): any value; it is held to the range in which every result is normal or 0.
 *
 * | Source | To 32f       | To 64f         |
 * |--------|--------------|----------------|
 * | 16s    | -112 ... 126 | -1008 ... 1022 |
 * | 32s    | -96 ... 126  | -992 ... 1022  |
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsConvert_16s32f_Sfs(const Qel16s* pSrc, Qel32f* pDst, int len, int scaleFactor);
QelStatusCode qelsConvert_16s64f_Sfs(const Qel16s* pSrc, Qel64f* pDst, int len, int scaleFactor);
QelStatusCode qelsConvert_32s32f_Sfs(const Qel32s* pSrc, Qel32f* pDst, int len, int scaleFactor);
QelStatusCode qelsConvert_32s64f_Sfs(const Qel32s* pSrc, Qel64f* pDst, int len, int scaleFactor);
/** @} */

/** @name Between single and double precision
 * `pDst[n] = pSrc[n]`, under the caller's rounding, flush-to-zero and denormals-are-zero modes.
 *
 * Widening is exact; a NaN keeps its payload and becomes quiet. Narrowing first clamps to
 * +-3.402823466e38, so it writes only finite numbers: an infinity becomes the largest single of its
 * sign, and every NaN the largest positive one.
 *
 * - `pSrc` (in), `pDst` (out): `len` elements each.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsConvert_32f64f(const Qel32f* pSrc, Qel64f* pDst, int len);
QelStatusCode qelsConvert_64f32f(const Qel64f* pSrc, Qel32f* pDst, int len);
/** @} */

/**
 * Half to single precision, exactly; a NaN keeps its payload and becomes quiet. If the caller has
 * set denormals-are-zero, a subnormal half becomes a zero of its sign.
 *
 * - `pSrc` (in), `pDst` (out): `len` elements each.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 */
QelStatusCode qelsConvert_16f32f(const Qel16f* pSrc, Qel32f* pDst, int len);

/** @name To half precision
 * `pDst[n] = pSrc[n]`, rounded to 11 significant bits.
 *
 * - `pSrc` (in), `pDst` (out): `len` elements each.
 * - `rndMode` (in): ::qelRoundNearestEven or ::qelRoundTowardZero, as which an unknown value acts.
 *
 * To nearest, a magnitude of 65520 or more becomes infinite and a NaN becomes 0x7FFF with its sign;
 * a magnitude below 2^-14 is rounded twice, to a multiple of 2^-37 and then of 2^-24. Toward zero,
 * a finite magnitude stops at 65504, and a NaN becomes quiet and keeps the top of its payload.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadLength if `len` < 1, or
 * ::qelStatusBadRoundMode for ::qelRoundHalfAway.
 * @{ */
QelStatusCode qelsConvert_32f16f(const Qel32f* pSrc, Qel16f* pDst, int len, QelRounding rndMode);
QelStatusCode qelsConvert_16s16f(const Qel16s* pSrc, Qel16f* pDst, int len, QelRounding rndMode);
/** @} */

/**
 * Half precision to integers: `pDst[n] = pSrc[n] * 2^-scaleFactor`, rounded and saturated. Exact
 * for every scale factor, subnormal halves included. A NaN gives 0.
 *
 * - `pSrc` (in), `pDst` (out): `len` elements each.
 * - `rndMode` (in): ::qelRoundNearestEven or ::qelRoundTowardZero, as which an unknown value acts.
 * - `scaleFactor` (in): any value.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadLength if `len` < 1, or
 * ::qelStatusBadRoundMode for ::qelRoundHalfAway.
 */
QelStatusCode qelsConvert_16f16s_Sfs(const Qel16f* pSrc, Qel16s* pDst, int len, QelRounding rndMode,
                                     int scaleFactor);

/** @name Between integers
 * `pDst[n] = pSrc[n]`, saturated.
 *
 * - `pSrc` (in), `pDst` (out): `len` elements each. For 8s to 8u they may be the same memory.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsConvert_8s8u(const Qel8s* pSrc, Qel8u* pDst, int len);
QelStatusCode qelsConvert_8s16s(const Qel8s* pSrc, Qel16s* pDst, int len);
QelStatusCode qelsConvert_16s32s(const Qel16s* pSrc, Qel32s* pDst, int len);
QelStatusCode qelsConvert_32s16s(const Qel32s* pSrc, Qel16s* pDst, int len);
/** @} */

/** @name Between integers, scaled
 * `pDst[n] = pSrc[n] * 2^-scaleFactor`, rounded and saturated.
 *
 * - `pSrc` (in), `pDst` (out): `len` elements each. `pDst` may start where `pSrc` does.
 * - `rndMode` (in): the rounding; an unknown value acts as ::qelRoundHalfAway. 32s to 16s always
 *   rounds to nearest with ties to even.
 * - `scaleFactor` (in): any value; above 31 it acts as 31 for 32s, above 63 as 63 for 64s.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsConvert_8u8s_Sfs(const Qel8u* pSrc, Qel8s* pDst, int len, QelRounding rndMode,
                                   int scaleFactor);
QelStatusCode qelsConvert_16s8s_Sfs(const Qel16s* pSrc, Qel8s* pDst, Qel32u len,
                                    QelRounding rndMode, int scaleFactor);
QelStatusCode qelsConvert_32s16s_Sfs(const Qel32s* pSrc, Qel16s* pDst, int len, int scaleFactor);
QelStatusCode qelsConvert_64s32s_Sfs(const Qel64s* pSrc, Qel32s* pDst, int len, QelRounding rndMode,
                                     int scaleFactor);
/** @} */

/** @name From 24-bit integers
 * `pDst[n] = pSrc[n]`, exactly. A 24-bit element is three bytes, the least significant first.
 *
 * - `pSrc` (in): 3 * `len` bytes.
 * - `pDst` (out): `len` elements.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsConvert_24s32s(const Qel8u* pSrc, Qel32s* pDst, int len);
QelStatusCode qelsConvert_24s32f(const Qel8u* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsConvert_24u32u(const Qel8u* pSrc, Qel32u* pDst, int len);
QelStatusCode qelsConvert_24u32f(const Qel8u* pSrc, Qel32f* pDst, int len);
/** @} */

/** @name To 24-bit integers
 * `pDst[n] = pSrc[n] * 2^-scaleFactor`, rounded to nearest with ties to even and saturated. A NaN
 * gives the bottom of the range.
 *
 * - `pSrc` (in): `len` elements.
 * - `pDst` (out): 3 * `len` bytes, each element's least significant first.
 * - `scaleFactor` (in): any value; for integers it acts as 31 above 31, and for 32f it is held to
 *   -127 ... 127.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsConvert_32s24s_Sfs(const Qel32s* pSrc, Qel8u* pDst, int len, int scaleFactor);
QelStatusCode qelsConvert_32u24u_Sfs(const Qel32u* pSrc, Qel8u* pDst, int len, int scaleFactor);
QelStatusCode qelsConvert_32f24s_Sfs(const Qel32f* pSrc, Qel8u* pDst, int len, int scaleFactor);
QelStatusCode qelsConvert_32f24u_Sfs(const Qel32f* pSrc, Qel8u* pDst, int len, int scaleFactor);
/** @} */

QELS_END_DECLS

#endif
