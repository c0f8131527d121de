// The sorts that need no work buffer.
#include "stats/quicksort.hpp"

#include "qels/sort.h"
#include "stats/radix.hpp"
#include "support/checks.hpp"

namespace qels {
namespace {

// From this length, counting bytes beats comparing them.
constexpr int kBytesWorthCounting = 128;

// Writes the identity permutation 0, 1, ..., len - 1. Entry k then names where value k stood, and
// goes on doing so as long as each later exchange moves both arrays alike.
void ownsIndexRamp_32s(int* indices, Count len) {
  for (Count i = 0; i < len; ++i) storeOne(indices + i, static_cast<int>(i));
}

template <SortOrder direction, class T>
QelStatusCode sortValues(T* pSrcDst, int len) {
  // A status that tests true ends the call before any element is read or written.
  if (const auto status = checkArrays(len, pSrcDst)) return status;
  // Equal bytes cannot be told apart, so values alone come out the same by either method: 127
  // bytes are compared, 128 are counted. Wider types never compile this branch.
  if constexpr (sizeof(T) == 1) {
    if (len >= kBytesWorthCounting) {
      // The counters live on the stack, so the caller supplies no work buffer.
      Qel8u counters[ByteSort::kCounterBytes];
      countingSort<direction>(pSrcDst, len, counters);
      return qelStatusOk;
    }
  }
  // The null indices are never touched, since `exchange` moves them only where the last template
  // argument is true.
  Quicksort<T, direction, false>::sort(pSrcDst, nullptr, len);
  return qelStatusOk;
}

// Bytes are not counted here at any length, because the order of equal values shows in the
// indices. Ascending, 5 3 3 becomes 3 3 5 with indices 2 1 0: the 5 changes places with the last
// 3, and the two equal values then stay as they are.
template <SortOrder direction, class T>
QelStatusCode sortWithIndices(T* pSrcDst, int* pDstIndx, int len) {
  if (const auto status = checkArrays(len, pSrcDst, pDstIndx)) return status;
  // Must come before the sort, which only permutes these entries; what the caller had in them is
  // overwritten.
  ownsIndexRamp_32s(pDstIndx, len);
  Quicksort<T, direction, true>::sort(pSrcDst, pDstIndx, len);
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsSortAscend_8u_I(Qel8u* pSrcDst, int len) {
  return sortValues<SortOrder::kAscending>(pSrcDst, len);
}

QelStatusCode qelsSortAscend_16u_I(Qel16u* pSrcDst, int len) {
  return sortValues<SortOrder::kAscending>(pSrcDst, len);
}

QelStatusCode qelsSortAscend_16s_I(Qel16s* pSrcDst, int len) {
  return sortValues<SortOrder::kAscending>(pSrcDst, len);
}

QelStatusCode qelsSortAscend_32s_I(Qel32s* pSrcDst, int len) {
  return sortValues<SortOrder::kAscending>(pSrcDst, len);
}

QelStatusCode qelsSortAscend_32f_I(Qel32f* pSrcDst, int len) {
  return sortValues<SortOrder::kAscending>(pSrcDst, len);
}

QelStatusCode qelsSortAscend_64f_I(Qel64f* pSrcDst, int len) {
  return sortValues<SortOrder::kAscending>(pSrcDst, len);
}

QelStatusCode qelsSortDescend_8u_I(Qel8u* pSrcDst, int len) {
  return sortValues<SortOrder::kDescending>(pSrcDst, len);
}

QelStatusCode qelsSortDescend_16u_I(Qel16u* pSrcDst, int len) {
  return sortValues<SortOrder::kDescending>(pSrcDst, len);
}

QelStatusCode qelsSortDescend_16s_I(Qel16s* pSrcDst, int len) {
  return sortValues<SortOrder::kDescending>(pSrcDst, len);
}

QelStatusCode qelsSortDescend_32s_I(Qel32s* pSrcDst, int len) {
  return sortValues<SortOrder::kDescending>(pSrcDst, len);
}

// NaNs end up behind the numbers here too, so with NaNs present the result is not the ascending
// one reversed.
QelStatusCode qelsSortDescend_32f_I(Qel32f* pSrcDst, int len) {
  return sortValues<SortOrder::kDescending>(pSrcDst, len);
}

QelStatusCode qelsSortDescend_64f_I(Qel64f* pSrcDst, int len) {
  return sortValues<SortOrder::kDescending>(pSrcDst, len);
}

// The values are sorted in place as well; the indices count from 0 and refer to the order before
// the call.
QelStatusCode qelsSortIndexAscend_8u_I(Qel8u* pSrcDst, int* pDstIndx, int len) {
  return sortWithIndices<SortOrder::kAscending>(pSrcDst, pDstIndx, len);
}

QelStatusCode qelsSortIndexAscend_16u_I(Qel16u* pSrcDst, int* pDstIndx, int len) {
  return sortWithIndices<SortOrder::kAscending>(pSrcDst, pDstIndx, len);
}

QelStatusCode qelsSortIndexAscend_16s_I(Qel16s* pSrcDst, int* pDstIndx, int len) {
  return sortWithIndices<SortOrder::kAscending>(pSrcDst, pDstIndx, len);
}

QelStatusCode qelsSortIndexAscend_32s_I(Qel32s* pSrcDst, int* pDstIndx, int len) {
  return sortWithIndices<SortOrder::kAscending>(pSrcDst, pDstIndx, len);
}

QelStatusCode qelsSortIndexAscend_32f_I(Qel32f* pSrcDst, int* pDstIndx, int len) {
  return sortWithIndices<SortOrder::kAscending>(pSrcDst, pDstIndx, len);
}

QelStatusCode qelsSortIndexAscend_64f_I(Qel64f* pSrcDst, int* pDstIndx, int len) {
  return sortWithIndices<SortOrder::kAscending>(pSrcDst, pDstIndx, len);
}

QelStatusCode qelsSortIndexDescend_8u_I(Qel8u* pSrcDst, int* pDstIndx, int len) {
  return sortWithIndices<SortOrder::kDescending>(pSrcDst, pDstIndx, len);
}

QelStatusCode qelsSortIndexDescend_16u_I(Qel16u* pSrcDst, int* pDstIndx, int len) {
  return sortWithIndices<SortOrder::kDescending>(pSrcDst, pDstIndx, len);
}

QelStatusCode qelsSortIndexDescend_16s_I(Qel16s* pSrcDst, int* pDstIndx, int len) {
  return sortWithIndices<SortOrder::kDescending>(pSrcDst, pDstIndx, len);
}

QelStatusCode qelsSortIndexDescend_32s_I(Qel32s* pSrcDst, int* pDstIndx, int len) {
  return sortWithIndices<SortOrder::kDescending>(pSrcDst, pDstIndx, len);
}

// For NaN 2 1 the NaN is first moved behind the numbers, which gives 2 1 NaN with indices 1 2 0,
// and only the two numbers are then sorted.
QelStatusCode qelsSortIndexDescend_32f_I(Qel32f* pSrcDst, int* pDstIndx, int len) {
  return sortWithIndices<SortOrder::kDescending>(pSrcDst, pDstIndx, len);
}

QelStatusCode qelsSortIndexDescend_64f_I(Qel64f* pSrcDst, int* pDstIndx, int len) {
  return sortWithIndices<SortOrder::kDescending>(pSrcDst, pDstIndx, len);
}
