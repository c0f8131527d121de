/** @file
 * Complex elements in polar form: power, magnitude, phase, and the conversions both ways.
 *
 * Unless a function says otherwise:
 * - Complex elements come as pairs in `pSrc` (in), or as their real parts in `pSrcRe` and their
 *   imaginary parts in `pSrcIm` (in). Every array holds `len` elements.
 * - `pDst` (out) may start where a source does whose elements are at least as large as its own;
 *   arrays must not overlap in any other way.
 * - A scale factor (in) may have any value. Phases are in radians.
 * - The status is ::qelStatusNullPointer, then ::qelStatusBadLength if `len` < 1, and otherwise
 *   ::qelStatusOk. There are no warnings.
 *
 * Where an error bound is given, the last bits may differ between processors, and with an element's
 * position and neighbours.
 */
#ifndef QELS_POLAR_H
#define QELS_POLAR_H

#include "status.h"

QELS_BEGIN_DECLS

/** @name PowerSpectr, to floating point
 * `pDst[n] = re * re + im * im`, in the caller's rounding mode. Floating-point squares are rounded
 * before their sum and may overflow; the sum for 16-bit parts is exact and is rounded once.
 * @{ */
QelStatusCode qelsPowerSpectr_16s32f(const Qel16s* pSrcRe, const Qel16s* pSrcIm, Qel32f* pDst,
                                     int len);
QelStatusCode qelsPowerSpectr_16sc32f(const Qel16sc* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsPowerSpectr_32f(const Qel32f* pSrcRe, const Qel32f* pSrcIm, Qel32f* pDst,
                                  int len);
QelStatusCode qelsPowerSpectr_32fc(const Qel32fc* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsPowerSpectr_64f(const Qel64f* pSrcRe, const Qel64f* pSrcIm, Qel64f* pDst,
                                  int len);
QelStatusCode qelsPowerSpectr_64fc(const Qel64fc* pSrc, Qel64f* pDst, int len);
/** @} */

/** @name PowerSpectr, scaled integers
 * `pDst[n] = (re * re + im * im) * 2^-scaleFactor`, **truncated** and saturated: (1, 2) gives 0 at
 * scale factor 3.
 * @{ */
QelStatusCode qelsPowerSpectr_16s_Sfs(const Qel16s* pSrcRe, const Qel16s* pSrcIm, Qel16s* pDst,
                                      int len, int scaleFactor);
QelStatusCode qelsPowerSpectr_16sc_Sfs(const Qel16sc* pSrc, Qel16s* pDst, int len, int scaleFactor);
/** @} */

/** @name Magnitude, to floating point
 * `pDst[n] = sqrt(re * re + im * im)`, with a relative error below 1e-6 (single) or 2e-15 (double).
 *
 * The squares are formed in the elements' precision and in the caller's modes, so an overflow or
 * underflow that the caller has unmasked traps there. Where they overflow or underflow although the
 * parts are finite and not both zero (their sum is below the smallest normal number, or reaches the
 * largest, where rounding down holds an overflow), the formula would give +infinity, 0 or a root
 * short of digits: there the magnitude is taken without the squares, within an ulp, so (3e30, 4e30)
 * gives 5e30 and (3e-25, 4e-25) gives 5e-25 in single precision. Every other element, neighbours
 * included, keeps the formula's value. qelsMagnitude_32f() takes its roots, and all these forms
 * take the magnitudes done again, with every exception masked. Where denormals are zeros, those
 * read a subnormal part as zero too, as the squares do.
 *
 * qelsMagnitude_64fc() forms no squares. In that form an infinite part beats a NaN, and `len` is
 * checked before the pointers.
 * @{ */
QelStatusCode qelsMagnitude_16s32f(const Qel16s* pSrcRe, const Qel16s* pSrcIm, Qel32f* pDst,
                                   int len);
QelStatusCode qelsMagnitude_16sc32f(const Qel16sc* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsMagnitude_32f(const Qel32f* pSrcRe, const Qel32f* pSrcIm, Qel32f* pDst, int len);
QelStatusCode qelsMagnitude_32fc(const Qel32fc* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsMagnitude_64f(const Qel64f* pSrcRe, const Qel64f* pSrcIm, Qel64f* pDst, int len);
QelStatusCode qelsMagnitude_64fc(const Qel64fc* pSrc, Qel64f* pDst, int len);
/** @} */

/** @name Magnitude, scaled integers
 * `pDst[n] = sqrt(re * re + im * im) * 2^-scaleFactor`, rounded to nearest with ties to even in any
 * rounding mode, and saturated. The 16-bit forms are exact. The 32-bit form works in double
 * precision, and may be off by one very near a tie.
 * @{ */
QelStatusCode qelsMagnitude_16s_Sfs(const Qel16s* pSrcRe, const Qel16s* pSrcIm, Qel16s* pDst,
                                    int len, int scaleFactor);
QelStatusCode qelsMagnitude_16sc_Sfs(const Qel16sc* pSrc, Qel16s* pDst, int len, int scaleFactor);
QelStatusCode qelsMagnitude_32sc_Sfs(const Qel32sc* pSrc, Qel32s* pDst, int len, int scaleFactor);
/** @} */

/** @name Phase, to floating point
 * `pDst[n] = atan2(im, re)`, from -pi to pi, within 1e-6 (single) or 4e-15 (double). A NaN in
 * either part gives a NaN.
 *
 * qelsPhase_32fc() follows C's `atan2` for zeros and infinities. The other forms do too, with these
 * exceptions:
 *
 * | `re`      | `im`     | result, whatever the signs |
 * |-----------|----------|----------------------------|
 * | +0 or -0  | +0 or -0 | +0                         |
 * | +infinity | finite   | +0                         |
 * @{ */
QelStatusCode qelsPhase_16s32f(const Qel16s* pSrcRe, const Qel16s* pSrcIm, Qel32f* pDst, int len);
QelStatusCode qelsPhase_16sc32f(const Qel16sc* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsPhase_32f(const Qel32f* pSrcRe, const Qel32f* pSrcIm, Qel32f* pDst, int len);
QelStatusCode qelsPhase_32fc(const Qel32fc* pSrc, Qel32f* pDst, int len);
QelStatusCode qelsPhase_64f(const Qel64f* pSrcRe, const Qel64f* pSrcIm, Qel64f* pDst, int len);
QelStatusCode qelsPhase_64fc(const Qel64fc* pSrc, Qel64f* pDst, int len);
/** @} */

/** @name Phase, scaled integers
 * `pDst[n] = atan2(im, re) * 2^-scaleFactor`, formed in single precision, rounded in the caller's
 * mode and saturated; a scale factor of -13 gives Q13. (0, 0) gives 0.
 *
 * At scale factor 0 the phase is only estimated, to within 0.072 before it is rounded: (100, 52)
 * gives 1 for its 0.48. Below -28 it is rounded half away from zero.
 * @{ */
QelStatusCode qelsPhase_16s_Sfs(const Qel16s* pSrcRe, const Qel16s* pSrcIm, Qel16s* pDst, int len,
                                int scaleFactor);
QelStatusCode qelsPhase_16sc_Sfs(const Qel16sc* pSrc, Qel16s* pDst, int len, int scaleFactor);
/** @} */

/** @name CartToPolar, floating point
 * The Magnitude of each element into `pDstMagn` (out), then its Phase into `pDstPhase` (out), with
 * the results and checks of those functions. `pDstMagn` must not overlap a source.
 *
 * Both always run, and the first status that is not ::qelStatusOk is returned: if one destination
 * is null, the other is still filled. qelsCartToPolar_64fc() checks `len` before the pointers.
 * @{ */
QelStatusCode qelsCartToPolar_32f(const Qel32f* pSrcRe, const Qel32f* pSrcIm, Qel32f* pDstMagn,
                                  Qel32f* pDstPhase, int len);
QelStatusCode qelsCartToPolar_32fc(const Qel32fc* pSrc, Qel32f* pDstMagn, Qel32f* pDstPhase,
                                   int len);
QelStatusCode qelsCartToPolar_64f(const Qel64f* pSrcRe, const Qel64f* pSrcIm, Qel64f* pDstMagn,
                                  Qel64f* pDstPhase, int len);
QelStatusCode qelsCartToPolar_64fc(const Qel64fc* pSrc, Qel64f* pDstMagn, Qel64f* pDstPhase,
                                   int len);
/** @} */

/** qelsMagnitude_16sc_Sfs() into `pDstMagn` (out) with `magnScaleFactor`, then, unless that fails,
 * qelsPhase_16sc_Sfs() into `pDstPhase` (out) with `phaseScaleFactor`. So a null `pDstPhase` is
 * reported after the magnitudes are written. `pDstMagn` must not overlap `pSrc`. */
QelStatusCode qelsCartToPolar_16sc_Sfs(const Qel16sc* pSrc, Qel16s* pDstMagn, Qel16s* pDstPhase,
                                       int len, int magnScaleFactor, int phaseScaleFactor);

/** @name PolarToCart, floating point
 * `(re, im) = (m * cos(phase), m * sin(phase))`.
 *
 * Each part is a cosine or a sine times `m`, rounded once in the caller's mode: its error is that
 * of the cosine or the sine, times |m|, plus that of the product. The bounds below are in units of
 * 2^-24 |m| (double precision: of |m|) and hold wherever `m` and the part are normal numbers. For a
 * power of two the product is exact, and they are those of the cosine and the sine.
 *
 * - Double precision: within 1e-15 for every finite phase, in every mode. A phase of 0 gives `m`
 *   exactly.
 * - Single precision, phases within 2^13 of 0: the phase is reduced by pi, taken in five parts, to
 *   within pi/2 of 0, and the sine and the cosine come from one odd polynomial, each step rounded
 *   in the caller's mode; only the multiple of pi is rounded to nearest in any mode. The parts are
 *   then within 3.6 units rounding to nearest, 6.2 rounding up or down and 5.7 toward zero, or for
 *   a power of two within 2.6, 4.5 and 4. Where the cosine is no more than 3 units in the last
 *   place of the phase, it may take the other sign. A phase of 0 gives `0.99999994 * m`.
 * - Single precision, from 2^13 on, and for an infinite phase: the sine and the cosine of the
 *   accurate routine, the same in every mode, within 2.9 units; so the parts are within 3.9 units
 *   rounding to nearest and 4.9 otherwise. There the reduction would no longer be exact: from
 *   4,096 pi on its products round, and its error grows with the phase until the parts leave the
 *   circle (3,743 `m` at a phase of 99,569,984).
 * - A NaN gives NaNs, and so does an infinite phase. A NaN phase goes through the reduction, whose
 *   absolute value makes the cosine's NaN positive.
 *
 * - `pSrcMagn`, `pSrcPhase` (in): the magnitudes `m`, which may be negative, and the phases.
 * - `pDstRe`, `pDstIm` (out): the parts. Each may be one of the sources.
 * - `pDst` (out): the pairs. It must not overlap a source.
 * @{ */
QelStatusCode qelsPolarToCart_32f(const Qel32f* pSrcMagn, const Qel32f* pSrcPhase, Qel32f* pDstRe,
                                  Qel32f* pDstIm, int len);
QelStatusCode qelsPolarToCart_32fc(const Qel32f* pSrcMagn, const Qel32f* pSrcPhase, Qel32fc* pDst,
                                   int len);
QelStatusCode qelsPolarToCart_64f(const Qel64f* pSrcMagn, const Qel64f* pSrcPhase, Qel64f* pDstRe,
                                  Qel64f* pDstIm, int len);
QelStatusCode qelsPolarToCart_64fc(const Qel64f* pSrcMagn, const Qel64f* pSrcPhase, Qel64fc* pDst,
                                   int len);
/** @} */

/** `pDst[n] = (m * cos(phase), m * sin(phase))`, formed in single precision, rounded to nearest
 * with ties to even and saturated.
 *
 * The scale factors describe the **inputs**, so they are the negations of those with which
 * qelsCartToPolar_16sc_Sfs() wrote them. A value beyond the range of single precision counts as
 * infinite, and an infinite phase gives (0, 0).
 *
 * - `pSrcMagn` (in): `m = pSrcMagn[n] * 2^-magnScaleFactor`.
 * - `pSrcPhase` (in): `phase = pSrcPhase[n] * 2^-phaseScaleFactor`; 13 reads Q13.
 * - `pDst` (out): it must not overlap a source. */
QelStatusCode qelsPolarToCart_16sc_Sfs(const Qel16s* pSrcMagn, const Qel16s* pSrcPhase,
                                       Qel16sc* pDst, int len, int magnScaleFactor,
                                       int phaseScaleFactor);

QELS_END_DECLS

#endif
