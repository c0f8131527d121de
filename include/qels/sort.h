/** @file
 * Sorting, and keeping the largest values of a stream.
 */
#ifndef QELS_SORT_H
#define QELS_SORT_H

#include "status.h"

QELS_BEGIN_DECLS

/** @name Sort
 * Sorts an array in place by a median-of-three quicksort; bytes are counted instead from 128 on.
 * NaNs go to the end in either direction, and zeros of both signs compare equal. Data built to
 * defeat the pivot take quadratic time: the radix sorts take linear time on any.
 *
 * - `pSrcDst` (in, out): `len` elements.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsSortAscend_8u_I(Qel8u* pSrcDst, int len);
QelStatusCode qelsSortAscend_16u_I(Qel16u* pSrcDst, int len);
QelStatusCode qelsSortAscend_16s_I(Qel16s* pSrcDst, int len);
QelStatusCode qelsSortAscend_32s_I(Qel32s* pSrcDst, int len);
QelStatusCode qelsSortAscend_32f_I(Qel32f* pSrcDst, int len);
QelStatusCode qelsSortAscend_64f_I(Qel64f* pSrcDst, int len);
QelStatusCode qelsSortDescend_8u_I(Qel8u* pSrcDst, int len);
QelStatusCode qelsSortDescend_16u_I(Qel16u* pSrcDst, int len);
QelStatusCode qelsSortDescend_16s_I(Qel16s* pSrcDst, int len);
QelStatusCode qelsSortDescend_32s_I(Qel32s* pSrcDst, int len);
QelStatusCode qelsSortDescend_32f_I(Qel32f* pSrcDst, int len);
QelStatusCode qelsSortDescend_64f_I(Qel64f* pSrcDst, int len);
/** @} */

/** @name Sort with indices
 * Sorts an array in place by the quicksort of qelsSortAscend_32f_I(), and tells where each element
 * came from. Equal values come out in an order that depends only on the data, but is not in general
 * the one they had: the radix index sorts are stable.
 *
 * - `pSrcDst` (in, out): `len` elements.
 * - `pDstIndx` (out): `len` indices; entry k is the former position of the element now at k.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsSortIndexAscend_8u_I(Qel8u* pSrcDst, int* pDstIndx, int len);
QelStatusCode qelsSortIndexAscend_16u_I(Qel16u* pSrcDst, int* pDstIndx, int len);
QelStatusCode qelsSortIndexAscend_16s_I(Qel16s* pSrcDst, int* pDstIndx, int len);
QelStatusCode qelsSortIndexAscend_32s_I(Qel32s* pSrcDst, int* pDstIndx, int len);
QelStatusCode qelsSortIndexAscend_32f_I(Qel32f* pSrcDst, int* pDstIndx, int len);
QelStatusCode qelsSortIndexAscend_64f_I(Qel64f* pSrcDst, int* pDstIndx, int len);
QelStatusCode qelsSortIndexDescend_8u_I(Qel8u* pSrcDst, int* pDstIndx, int len);
QelStatusCode qelsSortIndexDescend_16u_I(Qel16u* pSrcDst, int* pDstIndx, int len);
QelStatusCode qelsSortIndexDescend_16s_I(Qel16s* pSrcDst, int* pDstIndx, int len);
QelStatusCode qelsSortIndexDescend_32s_I(Qel32s* pSrcDst, int* pDstIndx, int len);
QelStatusCode qelsSortIndexDescend_32f_I(Qel32f* pSrcDst, int* pDstIndx, int len);
QelStatusCode qelsSortIndexDescend_64f_I(Qel64f* pSrcDst, int* pDstIndx, int len);
/** @} */

/** @name Radix sort: buffer sizes
 * The bytes of work buffer for a radix sort of up to `len` elements. The `Index` queries serve the
 * index sorts, and the `_L` queries the `_L` sorts.
 *
 * - `dataKind` (in): the element type of a sort that exists in that form.
 * - `pBufferSize` (out): one value.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadLength if `len` < 1,
 * ::qelStatusBadDataKind with a size of 0, or ::qelStatusBufferTooLarge if the size does not fit.
 * The `_L` queries form the size exactly and refuse one beyond 2^63 - 1: reckoned in double
 * precision, the sizes next to 2^63 would round to it and come out as -2^63.
 * @{ */
QelStatusCode qelsSortRadixGetBufferSize(int len, QelDataKind dataKind, int* pBufferSize);
QelStatusCode qelsSortRadixGetBufferSize_L(QelSizeL len, QelDataKind dataKind,
                                           QelSizeL* pBufferSize);
QelStatusCode qelsSortRadixIndexGetBufferSize(int len, QelDataKind dataKind, int* pBufferSize);
QelStatusCode qelsSortRadixIndexGetBufferSize_L(QelSizeL len, QelDataKind dataKind,
                                                QelSizeL* pBufferSize);
/** @} */

/** @name Radix sort
 * Sorts an array in place, in a time that grows linearly with its length.
 *
 * Floating-point values are ordered by their bits, as sign and magnitude. Ascending, that is: NaNs
 * with the sign bit set, -Inf, the negative numbers, -0, +0, the positive numbers, +Inf, the other
 * NaNs. Descending is the exact reverse.
 *
 * - `pSrcDst` (in, out): `len` elements.
 * - `pBuffer` (work): the bytes that qelsSortRadixGetBufferSize() reports, or for the `_L` forms
 *   qelsSortRadixGetBufferSize_L().
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1.
 * @{ */
QelStatusCode qelsSortRadixAscend_8u_I(Qel8u* pSrcDst, int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixAscend_16u_I(Qel16u* pSrcDst, int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixAscend_16s_I(Qel16s* pSrcDst, int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixAscend_32u_I(Qel32u* pSrcDst, int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixAscend_32s_I(Qel32s* pSrcDst, int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixAscend_32f_I(Qel32f* pSrcDst, int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixAscend_64u_I(Qel64u* pSrcDst, int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixAscend_64s_I(Qel64s* pSrcDst, int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixAscend_64f_I(Qel64f* pSrcDst, int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixAscend_32s_I_L(Qel32s* pSrcDst, QelSizeL len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixAscend_32f_I_L(Qel32f* pSrcDst, QelSizeL len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixAscend_64u_I_L(Qel64u* pSrcDst, QelSizeL len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixAscend_64s_I_L(Qel64s* pSrcDst, QelSizeL len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixAscend_64f_I_L(Qel64f* pSrcDst, QelSizeL len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixDescend_8u_I(Qel8u* pSrcDst, int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixDescend_16u_I(Qel16u* pSrcDst, int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixDescend_16s_I(Qel16s* pSrcDst, int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixDescend_32u_I(Qel32u* pSrcDst, int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixDescend_32s_I(Qel32s* pSrcDst, int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixDescend_32f_I(Qel32f* pSrcDst, int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixDescend_64u_I(Qel64u* pSrcDst, int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixDescend_64s_I(Qel64s* pSrcDst, int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixDescend_64f_I(Qel64f* pSrcDst, int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixDescend_32s_I_L(Qel32s* pSrcDst, QelSizeL len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixDescend_32f_I_L(Qel32f* pSrcDst, QelSizeL len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixDescend_64u_I_L(Qel64u* pSrcDst, QelSizeL len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixDescend_64s_I_L(Qel64s* pSrcDst, QelSizeL len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixDescend_64f_I_L(Qel64f* pSrcDst, QelSizeL len, Qel8u* pBuffer);
/** @} */

/** @name Radix index sort
 * Finds the permutation that puts the source in the order of qelsSortRadixAscend_32f_I(), and
 * leaves the source as it is. Equal elements keep their order, in both directions.
 *
 * - `pSrc` (in): `len` elements, element n at `n * srcStride` bytes from it.
 * - `srcStride` (in): in bytes, of either sign; at least an element in magnitude.
 * - `pDstIndx` (out): `len` indices; entry k is the n of the element that comes k-th.
 * - `pBuffer` (work): the bytes that qelsSortRadixIndexGetBufferSize() reports, or for the `_L`
 *   forms qelsSortRadixIndexGetBufferSize_L().
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `len` < 1 or the stride
 * is too short or the most negative value of its type.
 * @{ */
QelStatusCode qelsSortRadixIndexAscend_8u(const Qel8u* pSrc, int srcStride, int* pDstIndx, int len,
                                          Qel8u* pBuffer);
QelStatusCode qelsSortRadixIndexAscend_16u(const Qel16u* pSrc, int srcStride, int* pDstIndx,
                                           int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixIndexAscend_16s(const Qel16s* pSrc, int srcStride, int* pDstIndx,
                                           int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixIndexAscend_32u(const Qel32u* pSrc, int srcStride, int* pDstIndx,
                                           int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixIndexAscend_32s(const Qel32s* pSrc, int srcStride, int* pDstIndx,
                                           int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixIndexAscend_32f(const Qel32f* pSrc, int srcStride, int* pDstIndx,
                                           int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixIndexAscend_64u(const Qel64u* pSrc, int srcStride, int* pDstIndx,
                                           int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixIndexAscend_64s(const Qel64s* pSrc, int srcStride, int* pDstIndx,
                                           int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixIndexAscend_64f(const Qel64f* pSrc, int srcStride, int* pDstIndx,
                                           int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixIndexAscend_64u_L(const Qel64u* pSrc, QelSizeL srcStride,
                                             QelSizeL* pDstIndx, QelSizeL len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixIndexAscend_64s_L(const Qel64s* pSrc, QelSizeL srcStride,
                                             QelSizeL* pDstIndx, QelSizeL len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixIndexDescend_8u(const Qel8u* pSrc, int srcStride, int* pDstIndx, int len,
                                           Qel8u* pBuffer);
QelStatusCode qelsSortRadixIndexDescend_16u(const Qel16u* pSrc, int srcStride, int* pDstIndx,
                                            int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixIndexDescend_16s(const Qel16s* pSrc, int srcStride, int* pDstIndx,
                                            int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixIndexDescend_32u(const Qel32u* pSrc, int srcStride, int* pDstIndx,
                                            int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixIndexDescend_32s(const Qel32s* pSrc, int srcStride, int* pDstIndx,
                                            int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixIndexDescend_32f(const Qel32f* pSrc, int srcStride, int* pDstIndx,
                                            int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixIndexDescend_64u(const Qel64u* pSrc, int srcStride, int* pDstIndx,
                                            int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixIndexDescend_64s(const Qel64s* pSrc, int srcStride, int* pDstIndx,
                                            int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixIndexDescend_64f(const Qel64f* pSrc, int srcStride, int* pDstIndx,
                                            int len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixIndexDescend_64u_L(const Qel64u* pSrc, QelSizeL srcStride,
                                              QelSizeL* pDstIndx, QelSizeL len, Qel8u* pBuffer);
QelStatusCode qelsSortRadixIndexDescend_64s_L(const Qel64s* pSrc, QelSizeL srcStride,
                                              QelSizeL* pDstIndx, QelSizeL len, Qel8u* pBuffer);
/** @} */

/**
 * The bytes of work buffer for qelsTopK_32f() or qelsTopK_32s().
 *
 * - `srcLen` (in): the length of the longest chunk.
 * - `dstLen` (in): the length of the list.
 * - `dataKind` (in): ::qelKind32f or ::qelKind32s.
 * - `hint` (in): the one that the selection will be given.
 * - `pBufferSize` (out): one value.
 *
 * Returns, tested in this order: ::qelStatusBadLength if `srcLen` < 1; ::qelStatusNullPointer;
 * ::qelStatusBadLength if `dstLen` < 1; ::qelStatusBadDataKind; ::qelStatusBadArgument for an
 * unknown hint; ::qelStatusBufferTooLarge; or ::qelStatusOk.
 */
QelStatusCode qelsTopKGetBufferSize(Qel64s srcLen, Qel64s dstLen, QelDataKind dataKind,
                                    QelAccuracyHint hint, Qel64s* pBufferSize);

/** @name Top K: starting a list
 * Empties a list: every value becomes the most negative finite one of its type, and every index -1.
 *
 * - `pDstValue`, `pDstIndex` (out): `dstLen` entries each.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, or ::qelStatusBadLength if `dstLen` < 1.
 * @{ */
QelStatusCode qelsTopKInit_32s(Qel32s* pDstValue, Qel64s* pDstIndex, Qel64s dstLen);
QelStatusCode qelsTopKInit_32f(Qel32f* pDstValue, Qel64s* pDstIndex, Qel64s dstLen);
/** @} */

/** @name Top K: adding a chunk
 * Merges a chunk of a stream, of any length, into the list of the `dstLen` largest values so far.
 *
 * Every entry of the list takes part, however short the chunk. Merged into only as many entries as
 * the chunk holds, the list would drop values of the stream: (7, 5, 5) and then the chunk (6, 6)
 * would give (7, 6, 5), where the three largest are (7, 6, 6).
 *
 * The list is in descending order, and of equal values the one that came first stands first. So a
 * value no greater than that of an empty entry never enters, and -Inf neither.
 *
 * - `pSrc` (in): `srcLen` elements, element n at `n * srcStride` bytes from it.
 * - `srcIndex` (in): the position of the chunk's first element in the stream.
 * - `pDstValue`, `pDstIndex` (in, out): the list, `dstLen` values and their positions in the
 *   stream.
 * - `hint` (in): ::qelPreferDefault and ::qelPreferSpeed scan the chunk, which suits a short list.
 *   NaNs then never enter; zeros are equal, and those of one chunk take the sign of its first.
 *   ::qelPreferAccuracy sorts the list and the chunk together in the order of
 *   qelsSortRadixDescend_32f_I(), where +0 ranks above -0 and a NaN without its sign bit above
 *   +Inf, whatever order the list was in.
 * - `pBuffer` (work): the bytes that qelsTopKGetBufferSize() reports.
 *
 * Returns ::qelStatusOk, ::qelStatusNullPointer, ::qelStatusBadLength if a length or the stride is
 * below 1, or ::qelStatusBadArgument for an unknown hint.
 * @{ */
QelStatusCode qelsTopK_32s(const Qel32s* pSrc, Qel64s srcIndex, Qel64s srcStride, Qel64s srcLen,
                           Qel32s* pDstValue, Qel64s* pDstIndex, Qel64s dstLen,
                           QelAccuracyHint hint, Qel8u* pBuffer);
QelStatusCode qelsTopK_32f(const Qel32f* pSrc, Qel64s srcIndex, Qel64s srcStride, Qel64s srcLen,
                           Qel32f* pDstValue, Qel64s* pDstIndex, Qel64s dstLen,
                           QelAccuracyHint hint, Qel8u* pBuffer);
/** @} */

QELS_END_DECLS

#endif
