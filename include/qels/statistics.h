/** @file
 * Sums, means, deviations, norms, dot products and counts.
 *
 * Floating-point data are added into several partial sums, in a fixed order that may depend on the
 * length and on the arrays' addresses modulo 16. The same data at the same addresses always give
 * the same bits.
 */
#ifndef QELS_STATISTICS_H
#define QELS_STATISTICS_H

#include "status.h"

QELS_BEGIN_DECLS

/** What qelsZeroCrossing_32f() and qelsZeroCrossing_16s32f() measure of adjacent samples. */
typedef enum QelCrossingKind QELS_ENUM_BASE {
  qelCrossingNegProduct = 0, /**< The pairs whose product is below zero. */
  qelCrossingSignBit = 1,    /**< The pairs whose sign bits differ. */
  qelCrossingSignChange = 2  /**< Half the sum of `|sgn(x[n+1]) - sgn(x[n])|`. */
} QelCrossingKind;

/** @name Sum, integer
 * `*pSum` = the exact sum of `pSrc[n]`, times 2^-scaleFactor, rounded and saturated. The 16-bit
 * forms round in the caller's rounding mode, the `32s` form always to nearest with ties to even.
 *
 * - `pSrc` (in): `len` elements.
 * - `pSum` (out): one value.
 * - `scaleFactor` (in): any value.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsSum_16s_Sfs(const Qel16s* pSrc, int len, Qel16s* pSum, int scaleFactor);
QelStatusCode qelsSum_16s32s_Sfs(const Qel16s* pSrc, int len, Qel32s* pSum, int scaleFactor);
QelStatusCode qelsSum_16sc_Sfs(const Qel16sc* pSrc, int len, Qel16sc* pSum, int scaleFactor);
QelStatusCode qelsSum_16sc32sc_Sfs(const Qel16sc* pSrc, int len, Qel32sc* pSum, int scaleFactor);
QelStatusCode qelsSum_32s_Sfs(const Qel32s* pSrc, int len, Qel32s* pSum, int scaleFactor);
/** @} */

/** @name Sum, floating point
 * `*pSum` = the sum of `pSrc[n]`.
 *
 * - `pSrc` (in): `len` elements.
 * - `pSum` (out): one value.
 * - `hint` (in): ::qelPreferSpeed sums blocks of 32,768 values in single precision; any other value
 *   sums in double precision and rounds once.
 *
 * Up to 10^5 elements the error is within 2e-6 (fast), 6e-8 (accurate) or 1e-14 (double) of the sum
 * of the magnitudes.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsSum_32f(const Qel32f* pSrc, int len, Qel32f* pSum, QelAccuracyHint hint);
QelStatusCode qelsSum_32fc(const Qel32fc* pSrc, int len, Qel32fc* pSum, QelAccuracyHint hint);
QelStatusCode qelsSum_64f(const Qel64f* pSrc, int len, Qel64f* pSum);
QelStatusCode qelsSum_64fc(const Qel64fc* pSrc, int len, Qel64fc* pSum);
/** @} */

/** @name Mean, integer
 * `*pMean` = the exact sum of `pSrc[n]`, over `len`, times 2^-scaleFactor, rounded and saturated.
 *
 * The 16-bit forms round in the caller's rounding mode. The `32s` form rounds to nearest with ties
 * to even; with a positive scale factor it scales the mean so rounded, and rounds again with ties
 * away from zero.
 *
 * - `pSrc` (in): `len` elements.
 * - `pMean` (out): one value.
 * - `scaleFactor` (in): any value.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsMean_16s_Sfs(const Qel16s* pSrc, int len, Qel16s* pMean, int scaleFactor);
QelStatusCode qelsMean_16sc_Sfs(const Qel16sc* pSrc, int len, Qel16sc* pMean, int scaleFactor);
QelStatusCode qelsMean_32s_Sfs(const Qel32s* pSrc, int len, Qel32s* pMean, int scaleFactor);
/** @} */

/** @name Mean, floating point
 * `*pMean` = the sum of `pSrc[n]`, over `len`. The `32f` form divides the result of qelsSum_32f(),
 * which may have overflowed; the `32fc` form divides before it rounds to single precision; the
 * `64fc` form multiplies by 1/`len`.
 *
 * - `pSrc` (in): `len` elements.
 * - `pMean` (out): one value.
 * - `hint` (in): as for qelsSum_32f().
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsMean_32f(const Qel32f* pSrc, int len, Qel32f* pMean, QelAccuracyHint hint);
QelStatusCode qelsMean_32fc(const Qel32fc* pSrc, int len, Qel32fc* pMean, QelAccuracyHint hint);
QelStatusCode qelsMean_64f(const Qel64f* pSrc, int len, Qel64f* pMean);
QelStatusCode qelsMean_64fc(const Qel64fc* pSrc, int len, Qel64fc* pMean);
/** @} */

/** @name Standard deviation
 * `*pStdDev` = sqrt((n S2 - S1^2) / (n (n - 1))) in double precision, where n is `len`, S1 the sum
 * of the elements and S2 the sum of their squares.
 *
 * The sums come from one pass, and their difference cancels where the mean is large against the
 * deviation. With r = mean / deviation and u = 2^-53, the relative error of the deviation is about
 * u r^2, and at most 3 n u (1 + r^2) to first order: 1e-4 at r = 10^6, and nothing is left near
 * r = 10^8. This holds for `64f`, and for `32f` before its result is rounded to single precision;
 * under ::qelPreferSpeed, whose sums are in single precision, u is 2^-24. The 16-bit forms sum
 * exactly. Nine values from 99,999,991 to 99,999,999 (r = 3.7e7, u r^2 = 0.15) give a deviation
 * 2.6% low; nine from 0.99999991 to 0.99999999, 2.6% high from a 16-byte boundary and 49% low from
 * 8 bytes past one. Where u r^2 is not small, take the mean out first: qelsMean_64f(), then
 * qelsSubC_64f_I(), whose differences of values near the mean are exact. A negative difference
 * gives 0; data with a NaN or an infinity, or whose squares overflow, give a result that is not
 * finite.
 *
 * - `pSrc` (in): `len` elements.
 * - `pStdDev` (out): one value.
 * - `scaleFactor` (in): any value; the scaled result is rounded in the caller's rounding mode.
 * - `hint` (in): ::qelPreferSpeed sums blocks of 1,024 values in single precision; any other value
 *   sums in double precision.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 2.
 * @{ */
QelStatusCode qelsStdDev_16s_Sfs(const Qel16s* pSrc, int len, Qel16s* pStdDev, int scaleFactor);
QelStatusCode qelsStdDev_16s32s_Sfs(const Qel16s* pSrc, int len, Qel32s* pStdDev, int scaleFactor);
QelStatusCode qelsStdDev_32f(const Qel32f* pSrc, int len, Qel32f* pStdDev, QelAccuracyHint hint);
QelStatusCode qelsStdDev_64f(const Qel64f* pSrc, int len, Qel64f* pStdDev);
/** @} */

/** @name Mean and standard deviation
 * The mean, and the deviation as qelsStdDev_64f() describes it, from one pass over the data.
 *
 * - `pSrc` (in): `len` elements.
 * - `pMean`, `pStdDev` (out): one value each.
 * - `scaleFactor` (in): any value; both scaled results are rounded in the caller's rounding mode.
 * - `hint` (in): not read; the sums are always in double precision.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 2.
 * @{ */
QelStatusCode qelsMeanStdDev_16s_Sfs(const Qel16s* pSrc, int len, Qel16s* pMean, Qel16s* pStdDev,
                                     int scaleFactor);
QelStatusCode qelsMeanStdDev_16s32s_Sfs(const Qel16s* pSrc, int len, Qel32s* pMean, Qel32s* pStdDev,
                                        int scaleFactor);
QelStatusCode qelsMeanStdDev_32f(const Qel32f* pSrc, int len, Qel32f* pMean, Qel32f* pStdDev,
                                 QelAccuracyHint hint);
QelStatusCode qelsMeanStdDev_64f(const Qel64f* pSrc, int len, Qel64f* pMean, Qel64f* pStdDev);
/** @} */

/** @name Norms, 16-bit
 * A norm of x[n] = `pSrc[n]`, or in the `NormDiff` forms of x[n] = `pSrc1[n] - pSrc2[n]`: `Inf` is
 * the largest |x[n]|, `L1` the sum of |x[n]|, `L2` the root of the sum of |x[n]|^2 and `L2Sqr`
 * that sum itself. Differences and sums are exact; the root is taken in double precision.
 *
 * - `pSrc`, or `pSrc1` and `pSrc2` (in): `len` elements each.
 * - `pNorm` (out): one value.
 * - `scaleFactor` (in): any value. The scaled norm is truncated, not rounded, and saturated.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsNorm_Inf_16s32f(const Qel16s* pSrc, int len, Qel32f* pNorm);
QelStatusCode qelsNorm_Inf_16s32s_Sfs(const Qel16s* pSrc, int len, Qel32s* pNorm, int scaleFactor);
QelStatusCode qelsNorm_L1_16s32f(const Qel16s* pSrc, int len, Qel32f* pNorm);
QelStatusCode qelsNorm_L1_16s32s_Sfs(const Qel16s* pSrc, int len, Qel32s* pNorm, int scaleFactor);
QelStatusCode qelsNorm_L1_16s64s_Sfs(const Qel16s* pSrc, int len, Qel64s* pNorm, int scaleFactor);
QelStatusCode qelsNorm_L2_16s32f(const Qel16s* pSrc, int len, Qel32f* pNorm);
QelStatusCode qelsNorm_L2_16s32s_Sfs(const Qel16s* pSrc, int len, Qel32s* pNorm, int scaleFactor);
QelStatusCode qelsNorm_L2Sqr_16s64s_Sfs(const Qel16s* pSrc, int len, Qel64s* pNorm,
                                        int scaleFactor);
QelStatusCode qelsNormDiff_Inf_16s32f(const Qel16s* pSrc1, const Qel16s* pSrc2, int len,
                                      Qel32f* pNorm);
QelStatusCode qelsNormDiff_Inf_16s32s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, int len,
                                          Qel32s* pNorm, int scaleFactor);
QelStatusCode qelsNormDiff_L1_16s32f(const Qel16s* pSrc1, const Qel16s* pSrc2, int len,
                                     Qel32f* pNorm);
QelStatusCode qelsNormDiff_L1_16s32s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, int len,
                                         Qel32s* pNorm, int scaleFactor);
QelStatusCode qelsNormDiff_L1_16s64s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, int len,
                                         Qel64s* pNorm, int scaleFactor);
QelStatusCode qelsNormDiff_L2_16s32f(const Qel16s* pSrc1, const Qel16s* pSrc2, int len,
                                     Qel32f* pNorm);
QelStatusCode qelsNormDiff_L2_16s32s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, int len,
                                         Qel32s* pNorm, int scaleFactor);
QelStatusCode qelsNormDiff_L2Sqr_16s64s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, int len,
                                            Qel64s* pNorm, int scaleFactor);
/** @} */

/** @name Norms, floating point
 * A norm of x[n] = `pSrc[n]`, or in the `NormDiff` forms of x[n] = `pSrc1[n] - pSrc2[n]`: `Inf` is
 * the largest |x[n]|, `L1` the sum of |x[n]|, `L2` the root of the sum of |x[n]|^2.
 *
 * Squares and sums are formed in the precision of the data, also where the result is wider, and
 * may overflow to infinity or underflow. Up to 10^4 elements the single-precision norms are within
 * 5e-6 of the true ones. `Inf` skips NaNs; `L1` and `L2` pass them on.
 *
 * - `pSrc`, or `pSrc1` and `pSrc2` (in): `len` elements each.
 * - `pNorm` (out): one value.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsNorm_Inf_32f(const Qel32f* pSrc, int len, Qel32f* pNorm);
QelStatusCode qelsNorm_Inf_64f(const Qel64f* pSrc, int len, Qel64f* pNorm);
QelStatusCode qelsNorm_Inf_32fc32f(const Qel32fc* pSrc, int len, Qel32f* pNorm);
QelStatusCode qelsNorm_Inf_64fc64f(const Qel64fc* pSrc, int len, Qel64f* pNorm);
QelStatusCode qelsNorm_L1_32f(const Qel32f* pSrc, int len, Qel32f* pNorm);
QelStatusCode qelsNorm_L1_64f(const Qel64f* pSrc, int len, Qel64f* pNorm);
QelStatusCode qelsNorm_L1_32fc64f(const Qel32fc* pSrc, int len, Qel64f* pNorm);
QelStatusCode qelsNorm_L1_64fc64f(const Qel64fc* pSrc, int len, Qel64f* pNorm);
QelStatusCode qelsNorm_L2_32f(const Qel32f* pSrc, int len, Qel32f* pNorm);
QelStatusCode qelsNorm_L2_64f(const Qel64f* pSrc, int len, Qel64f* pNorm);
QelStatusCode qelsNorm_L2_32fc64f(const Qel32fc* pSrc, int len, Qel64f* pNorm);
QelStatusCode qelsNorm_L2_64fc64f(const Qel64fc* pSrc, int len, Qel64f* pNorm);
QelStatusCode qelsNormDiff_Inf_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, int len,
                                   Qel32f* pNorm);
QelStatusCode qelsNormDiff_Inf_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, int len,
                                   Qel64f* pNorm);
QelStatusCode qelsNormDiff_Inf_32fc32f(const Qel32fc* pSrc1, const Qel32fc* pSrc2, int len,
                                       Qel32f* pNorm);
QelStatusCode qelsNormDiff_Inf_64fc64f(const Qel64fc* pSrc1, const Qel64fc* pSrc2, int len,
                                       Qel64f* pNorm);
QelStatusCode qelsNormDiff_L1_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, int len, Qel32f* pNorm);
QelStatusCode qelsNormDiff_L1_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, int len, Qel64f* pNorm);
QelStatusCode qelsNormDiff_L1_32fc64f(const Qel32fc* pSrc1, const Qel32fc* pSrc2, int len,
                                      Qel64f* pNorm);
QelStatusCode qelsNormDiff_L1_64fc64f(const Qel64fc* pSrc1, const Qel64fc* pSrc2, int len,
                                      Qel64f* pNorm);
QelStatusCode qelsNormDiff_L2_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, int len, Qel32f* pNorm);
QelStatusCode qelsNormDiff_L2_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, int len, Qel64f* pNorm);
QelStatusCode qelsNormDiff_L2_32fc64f(const Qel32fc* pSrc1, const Qel32fc* pSrc2, int len,
                                      Qel64f* pNorm);
QelStatusCode qelsNormDiff_L2_64fc64f(const Qel64fc* pSrc1, const Qel64fc* pSrc2, int len,
                                      Qel64f* pNorm);
/** @} */

/** @name Dot product, floating point
 * `*pDp` = the sum of `pSrc1[n] * pSrc2[n]`. Neither operand is conjugated.
 *
 * Products and sums are formed in the result's precision. Up to 10^4 elements the error is within
 * 2e-6 (single) or 2e-14 (double) of the sum of the products' magnitudes. The last bits do not
 * depend on the arrays' addresses in the `32f64f`, `32fc64fc` and `64fc` forms.
 *
 * - `pSrc1`, `pSrc2` (in): `len` elements each; they may overlap.
 * - `pDp` (out): one value.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsDotProd_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, int len, Qel32f* pDp);
QelStatusCode qelsDotProd_32f64f(const Qel32f* pSrc1, const Qel32f* pSrc2, int len, Qel64f* pDp);
QelStatusCode qelsDotProd_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, int len, Qel64f* pDp);
QelStatusCode qelsDotProd_32f32fc(const Qel32f* pSrc1, const Qel32fc* pSrc2, int len, Qel32fc* pDp);
QelStatusCode qelsDotProd_32f32fc64fc(const Qel32f* pSrc1, const Qel32fc* pSrc2, int len,
                                      Qel64fc* pDp);
QelStatusCode qelsDotProd_64f64fc(const Qel64f* pSrc1, const Qel64fc* pSrc2, int len, Qel64fc* pDp);
QelStatusCode qelsDotProd_32fc(const Qel32fc* pSrc1, const Qel32fc* pSrc2, int len, Qel32fc* pDp);
QelStatusCode qelsDotProd_32fc64fc(const Qel32fc* pSrc1, const Qel32fc* pSrc2, int len,
                                   Qel64fc* pDp);
QelStatusCode qelsDotProd_64fc(const Qel64fc* pSrc1, const Qel64fc* pSrc2, int len, Qel64fc* pDp);
/** @} */

/** @name Dot product, 16-bit
 * `*pDp` = the exact sum of `pSrc1[n] * pSrc2[n]`. Neither operand is conjugated. The `16s32f` form
 * rounds that sum once, in the caller's rounding mode.
 *
 * - `pSrc1`, `pSrc2` (in): `len` elements each; they may overlap.
 * - `pDp` (out): one value.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsDotProd_16s64s(const Qel16s* pSrc1, const Qel16s* pSrc2, int len, Qel64s* pDp);
QelStatusCode qelsDotProd_16s32f(const Qel16s* pSrc1, const Qel16s* pSrc2, int len, Qel32f* pDp);
QelStatusCode qelsDotProd_16s16sc64sc(const Qel16s* pSrc1, const Qel16sc* pSrc2, int len,
                                      Qel64sc* pDp);
QelStatusCode qelsDotProd_16sc64sc(const Qel16sc* pSrc1, const Qel16sc* pSrc2, int len,
                                   Qel64sc* pDp);
/** @} */

/** @name Dot product, scaled
 * `*pDp` = the sum of `pSrc1[n] * pSrc2[n]`, times 2^-scaleFactor, rounded to nearest with ties to
 * even in any rounding mode, and saturated.
 *
 * The `16s32s` form sums exactly. The forms with a 32-bit operand sum in double precision, which is
 * exact while the sum of the products' magnitudes stays below 2^53.
 *
 * - `pSrc1`, `pSrc2` (in): `len` elements each; they may overlap.
 * - `pDp` (out): one value.
 * - `scaleFactor` (in): limited to [-31, 31] in the `16s32s` form and to [-31, 93] in the others.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsDotProd_16s32s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, int len, Qel32s* pDp,
                                     int scaleFactor);
QelStatusCode qelsDotProd_16s32s32s_Sfs(const Qel16s* pSrc1, const Qel32s* pSrc2, int len,
                                        Qel32s* pDp, int scaleFactor);
QelStatusCode qelsDotProd_32s_Sfs(const Qel32s* pSrc1, const Qel32s* pSrc2, int len, Qel32s* pDp,
                                  int scaleFactor);
/** @} */

/** @name Zero crossings
 * Measures how often the signal changes sign, over its `len` - 1 pairs of adjacent samples.
 *
 * - ::qelCrossingNegProduct never counts a zero, nor a `32f` product that underflows or is a NaN.
 * - ::qelCrossingSignBit tells -0 from +0.
 * - ::qelCrossingSignChange counts a step to or from zero as a half, and a NaN as positive. The
 *   `16s` form drops a last half from the total; the `32f` form keeps it.
 *
 * The parameters:
 * - `pSrc` (in): `len` samples.
 * - `pCrossings` (out): one value, the exact measure rounded to single precision.
 * - `crossingKind` (in): the measure.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadLength if `len` is 0, or
 * ::qelStatusBadCrossingKind.
 * @{ */
QelStatusCode qelsZeroCrossing_16s32f(const Qel16s* pSrc, Qel32u len, Qel32f* pCrossings,
                                      QelCrossingKind crossingKind);
QelStatusCode qelsZeroCrossing_32f(const Qel32f* pSrc, Qel32u len, Qel32f* pCrossings,
                                   QelCrossingKind crossingKind);
/** @} */

/**
 * Counts the elements with `lowerBound < pSrc[n] < upperBound`. Neither bound is included, and
 * crossed bounds give 0.
 *
 * - `pSrc` (in): `len` elements.
 * - `pCount` (out): one value.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 */
QelStatusCode qelsCountInRange_32s(const Qel32s* pSrc, int len, int* pCount, Qel32s lowerBound,
                                   Qel32s upperBound);

/** @name Nearest table entry
 * Finds the entry of an ascending table that is nearest to a value, or to each of `len` values.
 *
 * A value halfway between two entries goes to the lower. One at or below entry 0 gives index 0;
 * otherwise, of repeated entries not above the value, the last is found. The table's order is not
 * checked.
 *
 * - `val`, or `pVals` (in): one value, or `len`.
 * - `pOutVal`, or `pOutVals` (out): the entries found; `pOutVals` may be `pVals`.
 * - `pOutIndex`, or `pOutIndexes` (out): their positions in the table.
 * - `pTable` (in): `tableLen` entries.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if a length is below 1.
 * @{ */
QelStatusCode qelsFindNearestOne_16u(Qel16u val, Qel16u* pOutVal, int* pOutIndex,
                                     const Qel16u* pTable, int tableLen);
QelStatusCode qelsFindNearest_16u(const Qel16u* pVals, Qel16u* pOutVals, int* pOutIndexes, int len,
                                  const Qel16u* pTable, int tableLen);
/** @} */

QELS_END_DECLS

#endif
