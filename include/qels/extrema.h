/** @file
 * The largest and the smallest elements of arrays.
 *
 * Integer extrema are exact, and an index is that of the first element equal to the extremum.
 *
 * A floating-point extremum is one of the elements, or its magnitude, bit for bit; without NaNs it
 * is the true extreme. The comparisons are those of the caller's modes: where denormals are zeros
 * a subnormal compares as a zero of its sign, and so ties with zeros, but the one chosen keeps its
 * own bits, in every path (the processor's minimum and maximum would give back a zero instead).
 * Elements meet a running value r in a fixed order, by one of two steps: keeping, which gives r
 * only where r is greater (`Min`: less) than the element, so that a tie or a NaN element replaces
 * r; or entering, which takes the element only where it is greater (less), so that a NaN never
 * enters. Which NaN or which zero comes out follows from that order, which depends on the address
 * and the length:
 *
 * - `Max`, `Min` (`32f`): keeping steps in four lanes and four accumulators, with the elements up
 *   to a 16-byte boundary in lane 0, one group of four more at an address that is not a multiple
 *   of 32, and the last 0 to 3 elements one by one after the lanes are folded. So (3, NaN) at a
 *   32-byte boundary gives NaN, and (NaN, 3) gives 3.
 * - `Max`, `Min` (`64f`): keeping steps in two lanes, element 0 taken as read at an address with
 *   bit 3 set, and lane 1 met by lane 0 last. So (3, NaN) at a 16-byte boundary gives 3, (NaN, 3)
 *   gives NaN, and (-0, +0) gives -0.
 * - `MaxAbs`, `MinAbs`: keeping steps, one by one in index order (`64f`, and `32f` up to eight
 *   elements after the first), so that (5, NaN, 2) gives 2 and (5, 2, NaN) gives NaN.
 * - The index forms with `pIndx` take entering steps from element 0, so that a NaN element 0 is
 *   the result with index 0 and a later NaN is skipped; except that from 34 elements `MaxIndx` and
 *   `MinIndx` (`32f`) fold chunks of 2,048 elements by keeping steps, and from 32 elements at an
 *   address that is a multiple of 8 (`64f`) fold the whole array so; a NaN in a chunk may then hide
 *   a larger number of that chunk. The index is that of the first element equal to the reported
 *   value (both zeros count as equal), or in the folded forms the first with its bits (in the
 *   chunk forms, within the chunk that raised it).
 * - `MinMax`, `MinMaxIndx`: keeping steps in lanes from element 0, both ends at once, the last
 *   elements in lane 0. So (1, 2, NaN) gives NaN for both, and (NaN, 1, 2) gives 1 and 2. The
 *   index is that of the first element equal to the value (a NaN equals nothing: index 0).
 */
#ifndef QELS_EXTREMA_H
#define QELS_EXTREMA_H

#include "status.h"

QELS_BEGIN_DECLS

/** @name Maximum and minimum
 * The largest or the smallest `pSrc[n]`.
 *
 * - `pSrc` (in): `len` elements.
 * - `pMax` or `pMin` (out): one value.
 * - `pIndx` (out): its position, from 0; may be null, and then the call is that of the form
 *   without it.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsMax_16s(const Qel16s* pSrc, int len, Qel16s* pMax);
QelStatusCode qelsMax_32s(const Qel32s* pSrc, int len, Qel32s* pMax);
QelStatusCode qelsMax_32f(const Qel32f* pSrc, int len, Qel32f* pMax);
QelStatusCode qelsMax_64f(const Qel64f* pSrc, int len, Qel64f* pMax);
QelStatusCode qelsMin_16s(const Qel16s* pSrc, int len, Qel16s* pMin);
QelStatusCode qelsMin_32s(const Qel32s* pSrc, int len, Qel32s* pMin);
QelStatusCode qelsMin_32f(const Qel32f* pSrc, int len, Qel32f* pMin);
QelStatusCode qelsMin_64f(const Qel64f* pSrc, int len, Qel64f* pMin);
QelStatusCode qelsMaxIndx_16s(const Qel16s* pSrc, int len, Qel16s* pMax, int* pIndx);
QelStatusCode qelsMaxIndx_32s(const Qel32s* pSrc, int len, Qel32s* pMax, int* pIndx);
QelStatusCode qelsMaxIndx_32f(const Qel32f* pSrc, int len, Qel32f* pMax, int* pIndx);
QelStatusCode qelsMaxIndx_64f(const Qel64f* pSrc, int len, Qel64f* pMax, int* pIndx);
QelStatusCode qelsMinIndx_16s(const Qel16s* pSrc, int len, Qel16s* pMin, int* pIndx);
QelStatusCode qelsMinIndx_32s(const Qel32s* pSrc, int len, Qel32s* pMin, int* pIndx);
QelStatusCode qelsMinIndx_32f(const Qel32f* pSrc, int len, Qel32f* pMin, int* pIndx);
QelStatusCode qelsMinIndx_64f(const Qel64f* pSrc, int len, Qel64f* pMin, int* pIndx);
/** @} */

/** @name Largest and smallest magnitude
 * The largest or the smallest `|pSrc[n]|`. The magnitude of the most negative integer counts as the
 * most positive one.
 *
 * - `pSrc` (in): `len` elements.
 * - `pMaxAbs` or `pMinAbs` (out): one value.
 * - `pIndx` (out): its position, from 0; may be null, and then the call is that of the form
 *   without it.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsMaxAbs_16s(const Qel16s* pSrc, int len, Qel16s* pMaxAbs);
QelStatusCode qelsMaxAbs_32s(const Qel32s* pSrc, int len, Qel32s* pMaxAbs);
QelStatusCode qelsMaxAbs_32f(const Qel32f* pSrc, int len, Qel32f* pMaxAbs);
QelStatusCode qelsMaxAbs_64f(const Qel64f* pSrc, int len, Qel64f* pMaxAbs);
QelStatusCode qelsMinAbs_16s(const Qel16s* pSrc, int len, Qel16s* pMinAbs);
QelStatusCode qelsMinAbs_32s(const Qel32s* pSrc, int len, Qel32s* pMinAbs);
QelStatusCode qelsMinAbs_32f(const Qel32f* pSrc, int len, Qel32f* pMinAbs);
QelStatusCode qelsMinAbs_64f(const Qel64f* pSrc, int len, Qel64f* pMinAbs);
QelStatusCode qelsMaxAbsIndx_16s(const Qel16s* pSrc, int len, Qel16s* pMaxAbs, int* pIndx);
QelStatusCode qelsMaxAbsIndx_32s(const Qel32s* pSrc, int len, Qel32s* pMaxAbs, int* pIndx);
QelStatusCode qelsMaxAbsIndx_32f(const Qel32f* pSrc, int len, Qel32f* pMaxAbs, int* pIndx);
QelStatusCode qelsMaxAbsIndx_64f(const Qel64f* pSrc, int len, Qel64f* pMaxAbs, int* pIndx);
QelStatusCode qelsMinAbsIndx_16s(const Qel16s* pSrc, int len, Qel16s* pMinAbs, int* pIndx);
QelStatusCode qelsMinAbsIndx_32s(const Qel32s* pSrc, int len, Qel32s* pMinAbs, int* pIndx);
QelStatusCode qelsMinAbsIndx_32f(const Qel32f* pSrc, int len, Qel32f* pMinAbs, int* pIndx);
QelStatusCode qelsMinAbsIndx_64f(const Qel64f* pSrc, int len, Qel64f* pMinAbs, int* pIndx);
/** @} */

/** @name Minimum and maximum together
 * The smallest and the largest `pSrc[n]`, from one pass.
 *
 * - `pSrc` (in): `len` elements.
 * - `pMin`, `pMax` (out): one value each.
 * - `pMinIndx`, `pMaxIndx` (out): their first positions, from 0 (0 for a NaN); neither may be
 *   null.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsMinMax_8u(const Qel8u* pSrc, int len, Qel8u* pMin, Qel8u* pMax);
QelStatusCode qelsMinMax_16u(const Qel16u* pSrc, int len, Qel16u* pMin, Qel16u* pMax);
QelStatusCode qelsMinMax_16s(const Qel16s* pSrc, int len, Qel16s* pMin, Qel16s* pMax);
QelStatusCode qelsMinMax_32u(const Qel32u* pSrc, int len, Qel32u* pMin, Qel32u* pMax);
QelStatusCode qelsMinMax_32s(const Qel32s* pSrc, int len, Qel32s* pMin, Qel32s* pMax);
QelStatusCode qelsMinMax_32f(const Qel32f* pSrc, int len, Qel32f* pMin, Qel32f* pMax);
QelStatusCode qelsMinMax_64f(const Qel64f* pSrc, int len, Qel64f* pMin, Qel64f* pMax);
QelStatusCode qelsMinMaxIndx_8u(const Qel8u* pSrc, int len, Qel8u* pMin, int* pMinIndx, Qel8u* pMax,
                                int* pMaxIndx);
QelStatusCode qelsMinMaxIndx_16u(const Qel16u* pSrc, int len, Qel16u* pMin, int* pMinIndx,
                                 Qel16u* pMax, int* pMaxIndx);
QelStatusCode qelsMinMaxIndx_16s(const Qel16s* pSrc, int len, Qel16s* pMin, int* pMinIndx,
                                 Qel16s* pMax, int* pMaxIndx);
QelStatusCode qelsMinMaxIndx_32u(const Qel32u* pSrc, int len, Qel32u* pMin, int* pMinIndx,
                                 Qel32u* pMax, int* pMaxIndx);
QelStatusCode qelsMinMaxIndx_32s(const Qel32s* pSrc, int len, Qel32s* pMin, int* pMinIndx,
                                 Qel32s* pMax, int* pMaxIndx);
QelStatusCode qelsMinMaxIndx_32f(const Qel32f* pSrc, int len, Qel32f* pMin, int* pMinIndx,
                                 Qel32f* pMax, int* pMaxIndx);
QelStatusCode qelsMinMaxIndx_64f(const Qel64f* pSrc, int len, Qel64f* pMin, int* pMinIndx,
                                 Qel64f* pMax, int* pMaxIndx);
/** @} */

/** @name Element-wise maximum and minimum
 * `pDst[n] = pSrc1[n]` where that is greater (`Min`: less) than `pSrc2[n]`, and `pSrc2[n]`
 * otherwise, so also on a tie and when either is a NaN. Where denormals are zeros a subnormal ties
 * with a zero, and the element chosen keeps its bits.
 *
 * - `pSrc1`, `pSrc2` (in), `pDst` (out): `len` elements each. They may overlap in any way: the
 *   result is that of working one element at a time, in ascending order.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` is 0.
 * @{ */
QelStatusCode qelsMaxEvery_8u(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel8u* pDst, Qel32u len);
QelStatusCode qelsMaxEvery_16u(const Qel16u* pSrc1, const Qel16u* pSrc2, Qel16u* pDst, Qel32u len);
QelStatusCode qelsMaxEvery_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, Qel32f* pDst, Qel32u len);
QelStatusCode qelsMaxEvery_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, Qel64f* pDst, Qel32u len);
QelStatusCode qelsMinEvery_8u(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel8u* pDst, Qel32u len);
QelStatusCode qelsMinEvery_16u(const Qel16u* pSrc1, const Qel16u* pSrc2, Qel16u* pDst, Qel32u len);
QelStatusCode qelsMinEvery_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, Qel32f* pDst, Qel32u len);
QelStatusCode qelsMinEvery_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, Qel64f* pDst, Qel32u len);
/** @} */

/** @name Element-wise maximum and minimum, in place
 * `pSrcDst[n] = pSrc[n]` where that is greater (`Min`: less); it stays on a tie and when either is
 * a NaN, bit for bit, also where denormals are zeros.
 *
 * - `pSrc` (in), `pSrcDst` (in, out): `len` elements each. They may overlap as in
 *   qelsMaxEvery_32f().
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsMaxEvery_8u_I(const Qel8u* pSrc, Qel8u* pSrcDst, int len);
QelStatusCode qelsMaxEvery_16u_I(const Qel16u* pSrc, Qel16u* pSrcDst, int len);
QelStatusCode qelsMaxEvery_16s_I(const Qel16s* pSrc, Qel16s* pSrcDst, int len);
QelStatusCode qelsMaxEvery_32s_I(const Qel32s* pSrc, Qel32s* pSrcDst, int len);
QelStatusCode qelsMaxEvery_32f_I(const Qel32f* pSrc, Qel32f* pSrcDst, int len);
QelStatusCode qelsMaxEvery_64f_I(const Qel64f* pSrc, Qel64f* pSrcDst, Qel32u len);
QelStatusCode qelsMinEvery_8u_I(const Qel8u* pSrc, Qel8u* pSrcDst, int len);
QelStatusCode qelsMinEvery_16u_I(const Qel16u* pSrc, Qel16u* pSrcDst, int len);
QelStatusCode qelsMinEvery_16s_I(const Qel16s* pSrc, Qel16s* pSrcDst, int len);
QelStatusCode qelsMinEvery_32s_I(const Qel32s* pSrc, Qel32s* pSrcDst, int len);
QelStatusCode qelsMinEvery_32f_I(const Qel32f* pSrc, Qel32f* pSrcDst, int len);
QelStatusCode qelsMinEvery_64f_I(const Qel64f* pSrc, Qel64f* pSrcDst, Qel32u len);
/** @} */

/** @name Order of the largest magnitude
 * `*pOrder` = the k with 2^(k-1) <= M < 2^k, where M is the largest finite `|pSrc[n]|`; 0 if M is 0
 * or nothing is finite. For integers that is the number of bits of M, so 16 for -32768. Every
 * subnormal M gives -126 (`32f`) or -1022 (`64f`). The floating-point forms leave the SSE
 * invalid-operation flag clear, also where it was raised before the call.
 *
 * - `pSrc` (in): `len` elements.
 * - `pOrder` (out): one value.
 *
 * Returns ::qelStatusBadLength if `len` < 1, which is tested first; ::qelStatusNullPointer; the
 * warning ::qelStatusMaxNotFinite if an infinity or a NaN was passed over; or ::qelStatusOk.
 * @{ */
QelStatusCode qelsMaxOrder_16s(const Qel16s* pSrc, int len, int* pOrder);
QelStatusCode qelsMaxOrder_32s(const Qel32s* pSrc, int len, int* pOrder);
QelStatusCode qelsMaxOrder_32f(const Qel32f* pSrc, int len, int* pOrder);
QelStatusCode qelsMaxOrder_64f(const Qel64f* pSrc, int len, int* pOrder);
/** @} */

QELS_END_DECLS

#endif
