/** @file
 * Filter design: FIR taps by the windowed-sinc method, IIR taps by the bilinear transform.
 *
 * Frequencies are relative to the sampling rate and lie strictly between 0 and 0.5. A work buffer
 * may lie at any address, must not overlap the taps, and holds nothing of meaning before or after a
 * call.
 */
#ifndef QELS_DESIGN_H
#define QELS_DESIGN_H

#include "status.h"

QELS_BEGIN_DECLS

/** The window of an FIR design. Any other value applies none. */
typedef enum QelDesignWindow QELS_ENUM_BASE {
  qelDesignWinBartlett = 0,    /**< As qelsWinBartlett_64f(). */
  qelDesignWinBlackmanOpt = 1, /**< As qelsWinBlackmanOpt_64f(). */
  qelDesignWinHamming = 2,     /**< As qelsWinHamming_64f(). */
  qelDesignWinHann = 3         /**< As qelsWinHann_64f(). */
} QelDesignWindow;

/** The analogue prototype of an IIR design. */
typedef enum QelIIRDesign QELS_ENUM_BASE {
  qelIIRDesignButterworth = 0, /**< A flat pass band, 3 dB down at the cut-off. */
  qelIIRDesignChebyshev1 = 1   /**< Equal ripple in the pass band, which ends at the cut-off. */
} QelIIRDesign;

/**
 * The bytes of work buffer that any FIR design of this length needs.
 *
 * @param[in] tapsLen The number of taps, at least 5.
 * @param[out] pBufferSize The size.
 * @return ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `tapsLen` is below 5 or
 * the size would exceed 2^31 - 1.
 */
QelStatusCode qelsFIRGenGetBufferSize(int tapsLen, int* pBufferSize);

/** @name FIR design
 * The taps of a linear-phase filter: the ideal impulse response, centred and multiplied by a
 * window. They are symmetric, except that a highpass of even length is antisymmetric. A bandstop of
 * even length has a zero at half the sampling rate.
 *
 * - `rFreq` (in): the cut-off; `rLowFreq`, `rHighFreq` (in): the band's edges, in ascending order.
 * - `pTaps` (out): `tapsLen` taps, at least 5.
 * - `window` (in): a ::QelDesignWindow, or any other value for none.
 * - `normalise` (in): unless 0, the taps are scaled to a gain of 1 at frequency 0 (lowpass,
 *   bandstop), at 0.5 (highpass) or midway between the edges (bandpass). Where the gain there is 0,
 *   they are left as they are.
 * - `pBuffer` (scratch): as many bytes as qelsFIRGenGetBufferSize() reported.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength for too few taps and also
 * for frequencies that are out of range, out of order or NaN.
 * @{ */
QelStatusCode qelsFIRGenLowpass_64f(Qel64f rFreq, Qel64f* pTaps, int tapsLen,
                                    QelDesignWindow window, int normalise, Qel8u* pBuffer);
QelStatusCode qelsFIRGenHighpass_64f(Qel64f rFreq, Qel64f* pTaps, int tapsLen,
                                     QelDesignWindow window, int normalise, Qel8u* pBuffer);
QelStatusCode qelsFIRGenBandpass_64f(Qel64f rLowFreq, Qel64f rHighFreq, Qel64f* pTaps, int tapsLen,
                                     QelDesignWindow window, int normalise, Qel8u* pBuffer);
QelStatusCode qelsFIRGenBandstop_64f(Qel64f rLowFreq, Qel64f rHighFreq, Qel64f* pTaps, int tapsLen,
                                     QelDesignWindow window, int normalise, Qel8u* pBuffer);
/** @} */

/**
 * The bytes of work buffer that an IIR design needs: 16,800 for every order.
 *
 * @param[in] order From 1 to 12.
 * @param[out] pBufferSize The size.
 * @return ::qelStatusOk, ::qelStatusNullPointer or ::qelStatusBadDesignOrder.
 */
QelStatusCode qelsIIRGenGetBufferSize(int order, int* pBufferSize);

/** @name IIR design
 * The taps of H(z) = (b0 + b1 / z + ... + bn / z^n) / (1 + a1 / z + ... + an / z^n). The gain at
 * frequency 0 (lowpass) or 0.5 (highpass) is 1, or `ripple` dB less for an even Chebyshev order.
 * Only low-pass and high-pass filters are designed; a cascade of the two is not a band-pass design.
 *
 * The error of the denominator, as a fraction of its largest tap, grows with order and ripple. For
 * cut-offs from 0.001 to 0.499 it reaches about 4e-14 in a Butterworth design, and 3e-13, 1e-12 and
 * 7e-12 in a Chebyshev design of 0.1, 1 and 29 dB.
 *
 * The numerator is the binomial one, (1 + 1/z)^n or (1 - 1/z)^n, times the sum of the denominator
 * **as rounded** (with alternating signs for a highpass) over 2^n, so that the taps as they are
 * keep near the stated gain at 0 or 0.5. Where that sum is small beside the taps, at a high order
 * and a low cut-off, it keeps few digits, and the numerator leaves the exact design's, while the
 * denominators agree: a Butterworth lowpass at 0.01 is 3e-5 off at order 8, 5% at order 10, and 29
 * times the exact numerator at order 12, where the taps' gain at 0 is 1.02 and the exact numerator
 * over the same denominator would give 0.035. At 0.1 every order is within 1e-10.
 *
 * Rounded to double precision, the taps of a high order at an extreme cut-off describe an unstable
 * filter: a Butterworth lowpass at 0.01 from order 10. Rounded to single precision they are
 * unstable far sooner, at 0.01 from order 5, at 0.02 from order 6 and at 0.05 from order 9. No
 * status tells of this: keep the taps in double precision, as qelsIIRInit64f_32f() does.
 *
 * The design inverts its state matrices by cofactors. A cofactor whose elimination in order meets a
 * negligible pivot, such as a zero on the diagonal of a permutation, is taken again with column
 * exchanges: counted as 0, it would give a wrong inverse. A determinant that overflows fails the
 * inversion, where its reciprocal, 0, would give an inverse of zeros.
 *
 * - `rFreq` (in): the cut-off.
 * - `ripple` (in): of a Chebyshev pass band, in dB: above 0 and at most 29. Butterworth ignores it.
 * - `order` (in): n, from 1 to 12.
 * - `pTaps` (out): 2 (n + 1) taps: b0 ... bn, then 1, a1 ... an.
 * - `designType` (in): the prototype.
 * - `pBuffer` (scratch): as many bytes as qelsIIRGenGetBufferSize() reported.
 *
 * Returns ::qelStatusOk or, in this order, ::qelStatusNullPointer, ::qelStatusBadDesignFreq,
 * ::qelStatusBadDesignOrder, ::qelStatusBadPassbandDecibels, and ::qelStatusBadArgument for an
 * unknown `designType` or for arguments so extreme that the poles cannot be computed. A NaN is out
 * of every range, and an error leaves `pTaps` unwritten. So no design passes for a success that
 * wrote nothing (an unknown prototype) or taps that mean nothing (a NaN, a failed inversion or
 * eigenvalue iteration).
 *
 * The Chebyshev ripple enters as epsilon^2 = expm1(ripple ln(10) / 10): 10^(ripple / 10) - 1
 * would keep few digits of a small ripple, and give 0 below about 5e-16 dB. A ripple so small that
 * even expm1 gives 0 is refused with ::qelStatusBadPassbandDecibels.
 * @{ */
QelStatusCode qelsIIRGenLowpass_64f(Qel64f rFreq, Qel64f ripple, int order, Qel64f* pTaps,
                                    QelIIRDesign designType, Qel8u* pBuffer);
QelStatusCode qelsIIRGenHighpass_64f(Qel64f rFreq, Qel64f ripple, int order, Qel64f* pTaps,
                                     QelIIRDesign designType, Qel8u* pBuffer);
/** @} */

QELS_END_DECLS

#endif
