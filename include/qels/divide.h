/** @file
 * Quotients of arrays, and of an array and a constant in either order. Of two arrays, the second is
 * divided by the first.
 *
 * A destination may be the very array of a source of its type; arrays must not overlap in any other
 * way. The `_I` forms work in place: `pSrcDst` is both a source and the destination.
 *
 * A zero in an array of divisors is no error. Every element is computed, the call returns
 * ::qelStatusZeroDivisorSeen, and whatever the sign of the zero its element is:
 *
 * | type                   | dividend > 0      | dividend < 0     | otherwise |
 * |------------------------|-------------------|------------------|-----------|
 * | real floating point    | +infinity         | -infinity        | NaN       |
 * | real integer           | the largest value | the lowest value | 0         |
 *
 * That real NaN is the default one, 0x7FC00000 or 0x7FF8000000000000, except inside a block of
 * eight doubles (see qelsDiv_64f()), where a zero dividend gives it with its own sign and a NaN
 * dividend comes out itself, quieted.
 *
 * A complex floating-point divisor is zero if `re * re + im * im` is, underflow included, and gives
 * NaN in both parts: each part of the numerator, `dr * yr + yi * di` for the real part and
 * `dr * yi - di * yr` for the imaginary part, times the quiet NaN. Where that part is a NaN
 * already, its NaN comes out: of two, the first operand's, quieted with its sign and payload, and
 * of a zero times an infinity the processor's default NaN. So over (0, 0) the dividend (infinity,
 * NaN b) gives (0xFFC00000, b), and a dividend without a NaN or an infinity the quiet NaN
 * 0x7FC00000 (0x7FF8000000000000) in both parts; see qelsDiv_64fc() for its last element. A complex
 * integer divisor of zero gives (0, 0).
 *
 * A scaled integer result is the quotient times 2^-scaleFactor, rounded and then saturated. Unless
 * a function says otherwise it is rounded in the caller's floating-point mode, which by default is
 * to nearest with ties to even.
 */
#ifndef QELS_DIVIDE_H
#define QELS_DIVIDE_H

#include "status.h"

QELS_BEGIN_DECLS

/** @name Div, floating point
 * `pDst[n] = pSrc2[n] / pSrc1[n]`; in place, `pSrcDst[n] /= pSrc[n]`.
 *
 * A single-precision real quotient is that of IEEE arithmetic. In double precision only the first
 * element while `pDst` is 8 modulo 16, and the last `len` mod 8 after it, divide exactly. The
 * blocks of eight between share one division: with `A = d0 * d4`, `B = d2 * d6` and `R = 1 / (A *
 * B)` in each of two lanes (elements 0, 2, 4, 6 and 1, 3, 5, 7), `q0 = (d4 * (B * R)) * y0`, `q4 =
 * (d0 * (B * R)) * y4`, `q2 = (d6 * (A * R)) * y2` and `q6 = (d2 * (A * R)) * y6`, each then
 * rounded to a multiple of four units in the last place, halves away from zero (a NaN is only
 * truncated). So 1 over 1 to 8 gives 1, 0.5, 0x3FD5555555555558, 0.25 and so on. A block in which
 * a step of this, `A`, `B`, `A * B`, `R`, `B * R`, `A * R` or a reciprocal such as `d4 * (B * R)`,
 * is not a normal number, as with a zero or NaN divisor, divides exactly, and the two largest
 * magnitudes keep their unrounded products.
 *
 * A complex quotient is the dividend times the divisor's conjugate, times the reciprocal of the
 * divisor's squared magnitude: its error is within 5 epsilon of its magnitude, unless that first
 * product overflows or underflows. In single precision that reciprocal comes from the processor's
 * estimate `r` by one step, `(2 - m * r) * r`, for every squared magnitude `m` from 2^-126 on
 * while that step gives a normal number, up to about 2^126, and its last bits differ between
 * processors; beyond, and in double precision, the reciprocal is exact. Of an odd `len` of doubles,
 * the last element gives 0x7FF8000000000000 in both parts when `m` is zero, and also when it is a
 * NaN, which is no zero divisor.
 *
 * - `pSrc1`, `pSrc` (in): `len` divisors.
 * - `pSrc2` (in), `pSrcDst` (in, out): `len` dividends.
 * - `pDst` (out): `len` quotients.
 *
 * Returns ::qelStatusOk, the warning ::qelStatusZeroDivisorSeen, ::qelStatusNullPointer, or
 * ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsDiv_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, Qel32f* pDst, int len);
QelStatusCode qelsDiv_32f_I(const Qel32f* pSrc, Qel32f* pSrcDst, int len);
QelStatusCode qelsDiv_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, Qel64f* pDst, int len);
QelStatusCode qelsDiv_64f_I(const Qel64f* pSrc, Qel64f* pSrcDst, int len);
QelStatusCode qelsDiv_32fc(const Qel32fc* pSrc1, const Qel32fc* pSrc2, Qel32fc* pDst, int len);
QelStatusCode qelsDiv_32fc_I(const Qel32fc* pSrc, Qel32fc* pSrcDst, int len);
QelStatusCode qelsDiv_64fc(const Qel64fc* pSrc1, const Qel64fc* pSrc2, Qel64fc* pDst, int len);
QelStatusCode qelsDiv_64fc_I(const Qel64fc* pSrc, Qel64fc* pSrcDst, int len);
/** @} */

/** @name DivC, floating point
 * `pDst[n] = pSrc[n] / val`; in place, `pSrcDst[n] /= val`.
 *
 * Each element is multiplied by the rounded reciprocal of `val`, as by qelsMulC_32f() and its
 * siblings, so the last bit may differ from the true quotient's. A real `val` of 1 copies the bits,
 * an infinite one stores +0 everywhere, and one whose reciprocal overflows is truly divided by.
 * Beyond a magnitude of 2^126 (2^1022 for doubles) the reciprocal is subnormal: flush-to-zero and
 * denormals-are-zero then make it 0, and with it the quotients.
 *
 * - `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 * - `val` (in): the constant.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadLength if `len` < 1, or
 * ::qelStatusZeroDivisor if `val` is zero.
 * @{ */
QelStatusCode qelsDivC_32f(const Qel32f* pSrc, Qel32f val, Qel32f* pDst, int len);
QelStatusCode qelsDivC_32f_I(Qel32f val, Qel32f* pSrcDst, int len);
QelStatusCode qelsDivC_64f(const Qel64f* pSrc, Qel64f val, Qel64f* pDst, int len);
QelStatusCode qelsDivC_64f_I(Qel64f val, Qel64f* pSrcDst, int len);
QelStatusCode qelsDivC_32fc(const Qel32fc* pSrc, Qel32fc val, Qel32fc* pDst, int len);
QelStatusCode qelsDivC_32fc_I(Qel32fc val, Qel32fc* pSrcDst, int len);
QelStatusCode qelsDivC_64fc(const Qel64fc* pSrc, Qel64fc val, Qel64fc* pDst, int len);
QelStatusCode qelsDivC_64fc_I(Qel64fc val, Qel64fc* pSrcDst, int len);
/** @} */

/** @name DivCRev
 * `pDst[n] = val / pSrc[n]`; in place, `pSrcDst[n] = val / pSrcDst[n]`.
 * Quotients of either type are correctly rounded in the caller's mode.
 *
 * - `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 * - `val` (in): the constant.
 *
 * Returns ::qelStatusOk, the warning ::qelStatusZeroDivisorSeen, ::qelStatusNullPointer, or
 * ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsDivCRev_16u(const Qel16u* pSrc, Qel16u val, Qel16u* pDst, int len);
QelStatusCode qelsDivCRev_16u_I(Qel16u val, Qel16u* pSrcDst, int len);
QelStatusCode qelsDivCRev_32f(const Qel32f* pSrc, Qel32f val, Qel32f* pDst, int len);
QelStatusCode qelsDivCRev_32f_I(Qel32f val, Qel32f* pSrcDst, int len);
/** @} */

/** @name Div, integers
 * `pDst[n] = pSrc2[n] / pSrc1[n]`, scaled; in place, `pSrcDst[n] = pSrcDst[n] / pSrc[n]`, scaled.
 *
 * The `16sc` forms, and the `32s` forms with a negative `scaleFactor`, can be off by one next to a
 * rounding boundary; the others are exact. Above a `scaleFactor` of 8 (`8u`), 15 (`16s`), 16
 * (`16u`), 31 (`32s16s`) or 32 (`16sc`, `32s`) a quotient is 0 in every mode.
 *
 * - `pSrc1`, `pSrc` (in): `len` divisors.
 * - `pSrc2` (in), `pSrcDst` (in, out): `len` dividends.
 * - `pDst` (out): `len` quotients.
 * - `scaleFactor` (in): any value.
 *
 * Returns ::qelStatusOk, the warning ::qelStatusZeroDivisorSeen, ::qelStatusNullPointer, or
 * ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsDiv_8u_Sfs(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel8u* pDst, int len,
                             int scaleFactor);
QelStatusCode qelsDiv_8u_ISfs(const Qel8u* pSrc, Qel8u* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsDiv_16u_Sfs(const Qel16u* pSrc1, const Qel16u* pSrc2, Qel16u* pDst, int len,
                              int scaleFactor);
QelStatusCode qelsDiv_16u_ISfs(const Qel16u* pSrc, Qel16u* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsDiv_16s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel16s* pDst, int len,
                              int scaleFactor);
QelStatusCode qelsDiv_16s_ISfs(const Qel16s* pSrc, Qel16s* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsDiv_16sc_Sfs(const Qel16sc* pSrc1, const Qel16sc* pSrc2, Qel16sc* pDst, int len,
                               int scaleFactor);
QelStatusCode qelsDiv_16sc_ISfs(const Qel16sc* pSrc, Qel16sc* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsDiv_32s_Sfs(const Qel32s* pSrc1, const Qel32s* pSrc2, Qel32s* pDst, int len,
                              int scaleFactor);
QelStatusCode qelsDiv_32s_ISfs(const Qel32s* pSrc, Qel32s* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsDiv_32s16s_Sfs(const Qel16s* pSrc1, const Qel32s* pSrc2, Qel16s* pDst, int len,
                                 int scaleFactor);
/** @} */

/** @name Div_Round
 * `pDst[n] = pSrc2[n] / pSrc1[n]`, scaled; in place, `pSrcDst[n] = pSrcDst[n] / pSrc[n]`, scaled.
 * The result is exactly rounded as `rndMode` says, in any floating-point mode of the caller's.
 *
 * - `pSrc1`, `pSrc` (in): `len` divisors.
 * - `pSrc2` (in), `pSrcDst` (in, out): `len` dividends.
 * - `pDst` (out): `len` quotients.
 * - `rndMode` (in): the rounding.
 * - `scaleFactor` (in): any value.
 *
 * Returns ::qelStatusOk, the warning ::qelStatusZeroDivisorSeen, ::qelStatusNullPointer,
 * ::qelStatusBadLength if `len` < 1, or ::qelStatusBadRoundMode.
 * @{ */
QelStatusCode qelsDiv_Round_8u_Sfs(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel8u* pDst, int len,
                                   QelRounding rndMode, int scaleFactor);
QelStatusCode qelsDiv_Round_8u_ISfs(const Qel8u* pSrc, Qel8u* pSrcDst, int len, QelRounding rndMode,
                                    int scaleFactor);
QelStatusCode qelsDiv_Round_16u_Sfs(const Qel16u* pSrc1, const Qel16u* pSrc2, Qel16u* pDst, int len,
                                    QelRounding rndMode, int scaleFactor);
QelStatusCode qelsDiv_Round_16u_ISfs(const Qel16u* pSrc, Qel16u* pSrcDst, int len,
                                     QelRounding rndMode, int scaleFactor);
QelStatusCode qelsDiv_Round_16s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel16s* pDst, int len,
                                    QelRounding rndMode, int scaleFactor);
QelStatusCode qelsDiv_Round_16s_ISfs(const Qel16s* pSrc, Qel16s* pSrcDst, int len,
                                     QelRounding rndMode, int scaleFactor);
/** @} */

/** @name DivC, integers
 * `pDst[n] = pSrc[n] / val`, scaled; in place, `pSrcDst[n] = pSrcDst[n] / val`, scaled.
 *
 * The unsigned forms are exact. The `16s` and `16sc` forms multiply by a rounded reciprocal and can
 * be off by one next to a rounding boundary: in `16s`, 91 / 14 gives 7. Above a `scaleFactor` of 8
 * (`8u`), 15 (`16s`, `16sc`) or 16 (`16u`) a quotient is 0 in every mode. A `16u` division by 1,
 * and a `16sc` division with a `scaleFactor` below -16, round to nearest even in every mode.
 *
 * - `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): `len` elements each.
 * - `val` (in): the constant.
 * - `scaleFactor` (in): any value.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadLength if `len` < 1, or
 * ::qelStatusZeroDivisor if `val` is zero.
 * @{ */
QelStatusCode qelsDivC_8u_Sfs(const Qel8u* pSrc, Qel8u val, Qel8u* pDst, int len, int scaleFactor);
QelStatusCode qelsDivC_8u_ISfs(Qel8u val, Qel8u* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsDivC_16u_Sfs(const Qel16u* pSrc, Qel16u val, Qel16u* pDst, int len,
                               int scaleFactor);
QelStatusCode qelsDivC_16u_ISfs(Qel16u val, Qel16u* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsDivC_16s_Sfs(const Qel16s* pSrc, Qel16s val, Qel16s* pDst, int len,
                               int scaleFactor);
QelStatusCode qelsDivC_16s_ISfs(Qel16s val, Qel16s* pSrcDst, int len, int scaleFactor);
QelStatusCode qelsDivC_16sc_Sfs(const Qel16sc* pSrc, Qel16sc val, Qel16sc* pDst, int len,
                                int scaleFactor);
QelStatusCode qelsDivC_16sc_ISfs(Qel16sc val, Qel16sc* pSrcDst, int len, int scaleFactor);
/** @} */

/**
 * `pSrcDst[n] = pSrcDst[n] / val`, scaled, and rounded to nearest in any mode of the caller's.
 *
 * Each element is multiplied by a 63-bit reciprocal, so unless `val` is a power of two a result can
 * be off by one next to a tie: 9 / 3 with a `scaleFactor` of 1 gives 1. A `val` of 0 saturates
 * every element but 0 by its sign.
 *
 * - `val` (in): the divisor.
 * - `pSrcDst` (in, out): `len` elements.
 * - `scaleFactor` (in): any value.
 *
 * Returns ::qelStatusOk, the warning ::qelStatusZeroDivisorSeen if `val` is 0,
 * ::qelStatusNullPointer, or ::qelStatusBadLength if `len` is 0.
 */
QelStatusCode qelsDivC_64s_ISfs(Qel64s val, Qel64s* pSrcDst, Qel32u len, int scaleFactor);

QELS_END_DECLS

#endif
