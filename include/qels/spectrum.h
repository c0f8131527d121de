/** @file
 * Stored spectra of real signals: their three formats, expansion to all bins, and products.
 *
 * The spectrum of N real samples has X[N - k] = conj(X[k]), so bins 0 to N/2 say everything. Bin 0
 * is real, and for even N so is bin N/2. With Rk and Ik for the parts of bin k:
 *
 * | format | N = 6 | N = 5 | values |
 * |---|---|---|---|
 * | CCS | R0 0 R1 I1 R2 I2 R3 0 | R0 0 R1 I1 R2 I2 | N + 2 for even N, N + 1 for odd N |
 * | Pack | R0 R1 I1 R2 I2 R3 | R0 R1 I1 R2 I2 | N |
 * | Perm | R0 R3 R1 I1 R2 I2 | as Pack | N |
 *
 * CCS is an array of complex values. Perm is what the transforms work in, and the fastest.
 */
#ifndef QELS_SPECTRUM_H
#define QELS_SPECTRUM_H

#include "status.h"

QELS_BEGIN_DECLS

/** @name Expansion of CCS
 * Writes all N bins. The stored ones are copied as they are, even imaginary parts of the real bins
 * that are not 0. The others are their conjugates, with the sign bit flipped: +0 becomes -0.
 *
 * - `pSrc` (in): N/2 + 1 complex values, N/2 rounded down.
 * - `pDst` (out): N complex values. It is the source or does not overlap it.
 * - `pSrcDst` (in, out): N complex values, which start with the stored ones.
 * - `dstLen`, `len` (in): N.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if N < 1.
 * @{ */
QelStatusCode qelsConjCcs_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int dstLen);
QelStatusCode qelsConjCcs_32fc_I(Qel32fc* pSrcDst, int len);
QelStatusCode qelsConjCcs_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int dstLen);
QelStatusCode qelsConjCcs_64fc_I(Qel64fc* pSrcDst, int len);
/** @} */

/** @name Expansion of Pack and Perm
 * Writes all N bins. The real bins get the imaginary part +0; the conjugates have their sign bit
 * flipped, so +0 becomes -0.
 *
 * - `pSrc` (in): N real values.
 * - `pDst` (out): N complex values. It starts where the source does or does not overlap it.
 * - `pSrcDst` (in, out): N complex values, whose first N reals hold the stored spectrum.
 * - `dstLen`, `len` (in): N.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if N < 1.
 * @{ */
QelStatusCode qelsConjPack_32fc(const Qel32f* pSrc, Qel32fc* pDst, int dstLen);
QelStatusCode qelsConjPack_32fc_I(Qel32fc* pSrcDst, int len);
QelStatusCode qelsConjPerm_32fc(const Qel32f* pSrc, Qel32fc* pDst, int dstLen);
QelStatusCode qelsConjPerm_32fc_I(Qel32fc* pSrcDst, int len);
QelStatusCode qelsConjPack_64fc(const Qel64f* pSrc, Qel64fc* pDst, int dstLen);
QelStatusCode qelsConjPack_64fc_I(Qel64fc* pSrcDst, int len);
QelStatusCode qelsConjPerm_64fc(const Qel64f* pSrc, Qel64fc* pDst, int dstLen);
QelStatusCode qelsConjPerm_64fc_I(Qel64fc* pSrcDst, int len);
/** @} */

/** @name Products
 * Multiplies two spectra of one format bin by bin, which convolves their signals cyclically. Real
 * bins are multiplied as reals and the others as complex numbers, each product, sum and difference
 * rounded in the caller's mode in the order written:
 *
 * - Pack: (a + bi)(c + di) = (ac - bd) + (ad + bc)i, with a + bi from `pSrc1` or `pSrcDst`;
 * - Perm: (ac - bd) + (bc + ad)i, with a + bi from `pSrc1` or `pSrc`.
 *
 * The real bins are `pSrc1` or `pSrcDst` times the other. A `pDst` that is `pSrc2` gives the
 * product in place with `pSrc1` as `pSrc`, and one that is only `pSrc1` the product in place with
 * `pSrc2`.
 *
 * - `pSrc1`, `pSrc2`, `pSrc` (in), `pDst` (out), `pSrcDst` (in, out): N values each. Any of them
 *   may be the same array; nothing else may overlap.
 * - `len` (in): N.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if N < 1.
 * @{ */
QelStatusCode qelsMulPack_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, Qel32f* pDst, int len);
QelStatusCode qelsMulPack_32f_I(const Qel32f* pSrc, Qel32f* pSrcDst, int len);
QelStatusCode qelsMulPerm_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, Qel32f* pDst, int len);
QelStatusCode qelsMulPerm_32f_I(const Qel32f* pSrc, Qel32f* pSrcDst, int len);
QelStatusCode qelsMulPack_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, Qel64f* pDst, int len);
QelStatusCode qelsMulPack_64f_I(const Qel64f* pSrc, Qel64f* pSrcDst, int len);
QelStatusCode qelsMulPerm_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, Qel64f* pDst, int len);
QelStatusCode qelsMulPerm_64f_I(const Qel64f* pSrc, Qel64f* pSrcDst, int len);
/** @} */

/** @name Product with a conjugate
 * `pSrcDst = pSrc * conj(pSrcDst)` bin by bin in Pack, which correlates the signals cyclically. It
 * is the **destination** that is conjugated: with a + bi from `pSrc` and c + di from `pSrcDst`, a
 * pair becomes (ac + bd) + (bc - ad)i, rounded in the caller's mode in the order written, and the
 * real bins are `pSrcDst * pSrc`. So a spectrum times its own conjugate has imaginary parts of
 * exactly 0 (-0 when rounding down).
 *
 * - `pSrc` (in), `pSrcDst` (in, out): N values each; the same array, or arrays that do not overlap.
 * - `len` (in): N.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if N < 1.
 * @{ */
QelStatusCode qelsMulPackConj_32f_I(const Qel32f* pSrc, Qel32f* pSrcDst, int len);
QelStatusCode qelsMulPackConj_64f_I(const Qel64f* pSrc, Qel64f* pSrcDst, int len);
/** @} */

QELS_END_DECLS

#endif
