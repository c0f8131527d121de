// The radix sorts of values and of indices, and their size queries.
#include "frame/memory/copy.hpp"
#include "qels/sort.h"
#include "stats/radix.hpp"
#include "support/checks.hpp"

namespace qels {
namespace {

// The 64-bit integers have one sort for either width of length.
template <class T, class Len>
using CounterFor = UnsignedOfSize<std::integral<T> && sizeof(T) == 8 ? 8 : sizeof(Len)>;

// Sorts in place with keys as the items: the first pass reads elements through Keys::of, any
// passes between move bare keys, and the last one turns each key back into the bits of its
// element. Equal keys come from identical bits, so stability cannot be seen in the result; the
// passes still need it to keep the order of the lower digits.
template <SortOrder direction, class Counter, class T>
void ownsSortRadix(T* data, Count len, Qel8u* buffer) {
  using Key = RadixKey<T>;
  using Keys = RadixKeys<T, direction>;
  const RadixSort<Key, Counter> sort(buffer, len);
  // The caller's array doubles as the second item buffer, so from the second pass on it holds keys
  // instead of elements until the sort is done.
  auto* const array = reinterpret_cast<Key*>(data);
  auto* const spare = sort.template room<Key>();
  // The first pass must write to the spare room: it is still reading `data`, and scattering into
  // the same array would overwrite elements not yet read.
  sort.run([data](Count i) { return Keys::of(loadOne(data + i)); }, [](Key key) { return key; },
           [](Key key) { return std::bit_cast<Key>(Keys::elementOf(key)); }, spare, array);
  // Passes write spare, array, spare and so on, so an odd number ends in the spare room. 16-bit
  // keys take 2 passes and 64-bit keys 6, which end in the array; 32-bit keys take 3 and need this
  // copy.
  if (kRadixPasses<Key> % 2 != 0) copyElements(spare, array, len);
}

// Len picks the counter width through CounterFor, and valueBufferSize makes the same choice. The
// two must agree, since the spare room starts right behind the counters: wider counters here than
// in the query would push the items past the end of the buffer.
template <SortOrder direction, class T, class Len>
QelStatusCode sortRadix(T* pSrcDst, Len len, Qel8u* pBuffer) {
  if (const auto status = checkArrays(len, pSrcDst, pBuffer)) return status;
  // Bytes need no passes over items: countingSort counts the 256 values and rewrites the array as
  // runs, using only the counters. Those are 32 bits wide whatever Len is, so a length has to fit
  // them.
  if constexpr (sizeof(T) == 1) {
    countingSort<direction>(pSrcDst, len, pBuffer);
  } else {
    ownsSortRadix<direction, CounterFor<T, Len>>(pSrcDst, len, pBuffer);
  }
  return qelStatusOk;
}

// The last pass must write the caller's array; the others alternate to suit.
template <SortOrder direction, class T, class Index>
QelStatusCode sortRadixIndex(const T* pSrc, Index stride, Index* pDstIndx, Index len,
                             Qel8u* pBuffer) {
  // Held as a signed Index so that -kSize below is negative; negating the unsigned sizeof would
  // wrap to a huge number.
  constexpr Index kSize = sizeof(T);
  if (const auto status = checkArrays(len, pSrc, pDstIndx, pBuffer)) return status;
  // The stride is in bytes and may be negative, but its magnitude must reach the element size. For
  // 4-byte elements -3 to 3 are refused, zero included, while 4, -4 and 6 pass. The lowest Index
  // is refused separately; it has no positive counterpart.
  if (stride == kLowest<Index> || (-kSize < stride && stride < kSize)) return qelStatusBadLength;

  const RadixSort<RadixKey<T>, std::make_unsigned_t<Index>> sort(pBuffer, len);
  Index* first = pDstIndx;
  auto* second = sort.template room<Index>();
  // The first, third and fifth passes write `first`. One or three passes thus end in pDstIndx as
  // it stands, and two or six need the swap. No copy follows, unlike in ownsSortRadix, because the
  // first pass reads pSrc and is free to write either buffer.
  if (kRadixPasses<RadixKey<T>> % 2 == 0) std::swap(first, second);
  const Strided<T> source{pSrc, stride};
  // Serves twice: it makes the starting items 0, 1, 2, ... and, as the finish of the last pass,
  // leaves an index as it is.
  const auto asIndex = [](Count i) { return static_cast<Index>(i); };
  // Items are bare indices, so the count and each pass fetch the keys from the source again. The
  // source must therefore stay unchanged throughout and not overlap pDstIndx or the buffer. Ties
  // keep rising indices in both directions: 5, 3, 5 gives 1, 0, 2 ascending and 0, 2, 1
  // descending.
  sort.run(
      asIndex, [source](Index i) { return RadixKeys<T, direction>::of(source[i]); }, asIndex, first,
      second);
  return qelStatusOk;
}

// A query gives answer(T{}) for a kind that names the element type T. Where there is no such sort
// it writes 0.

template <class Size>
QelStatusCode refuseKind(Size* pBufferSize) {
  // Reached only from within query, after checkArrays has accepted pBufferSize.
  storeOne(pBufferSize, 0);
  return qelStatusBadDataKind;
}

// Turns the run-time kind into a compile-time type: the argument's value is ignored and only its
// type counts. `answer` is instantiated for all nine types, so its body must compile even for
// those it refuses.
template <class Size, class Answer>
QelStatusCode query(Size len, QelDataKind kind, Size* pBufferSize, Answer answer) {
  if (const auto status = checkArrays(len, pBufferSize)) return status;
  switch (kind) {
    case qelKind8u:
      return answer(Qel8u{});
    case qelKind16u:
      return answer(Qel16u{});
    case qelKind16s:
      return answer(Qel16s{});
    case qelKind32u:
      return answer(Qel32u{});
    case qelKind32s:
      return answer(Qel32s{});
    case qelKind32f:
      return answer(Qel32f{});
    case qelKind64u:
      return answer(Qel64u{});
    case qelKind64s:
      return answer(Qel64s{});
    case qelKind64f:
      return answer(Qel64f{});
    default:
      return refuseKind(pBufferSize);
  }
}

// Room for the counters plus one key an element. With int lengths, 1000 floats take 5120 counters
// of 4 bytes and 4000 bytes of keys, 24480 in all.
template <class Size>
QelStatusCode valueBufferSize(Size len, QelDataKind kind, Size* pBufferSize) {
  return query(len, kind, pBufferSize, [=]<class T>(T) {
    // True for 32s, 32f, 64u, 64s and 64f, the types that have an in-place _L sort below. Adding
    // or removing such an export means changing this condition too.
    constexpr bool kHasLongForm = sizeof(T) >= 4 && !std::same_as<T, Qel32u>;
    if (std::same_as<Size, QelSizeL> && !kHasLongForm) return refuseKind(pBufferSize);
    // The sum is formed in 128 bits and then compared with the range of Size. 2^28 elements of 8
    // bytes need 2^31 bytes for the keys alone, too much for int; the call then fails and leaves
    // *pBufferSize unwritten.
    return getBufferSize(pBufferSize, len, sizeof(T),
                         RadixSort<RadixKey<T>, CounterFor<T, Size>>::kCounterBytes);
  });
}

// Here the items are indices, so the room grows with sizeof(Size) and not with the element: 1000
// 16-bit elements with int indices take 512 counters and 1000 indices of 4 bytes, 6048 in all.
template <class Size>
QelStatusCode indexBufferSize(Size len, QelDataKind kind, Size* pBufferSize) {
  return query(len, kind, pBufferSize, [=]<class T>(T) {
    // Narrower than for values: only 64u and 64s have an _L index sort, so 64f is refused here
    // though valueBufferSize accepts it.
    constexpr bool kHasLongForm = sizeof(T) == 8 && std::integral<T>;
    if (std::same_as<Size, QelSizeL> && !kHasLongForm) return refuseKind(pBufferSize);
    // The counters follow the index type even for 64-bit integers, as in sortRadixIndex. For 1000
    // elements of 64s and int lengths this gives 44960 bytes, where valueBufferSize gives 89920,
    // so one query cannot stand in for the other.
    return getBufferSize(pBufferSize, len, sizeof(Size),
                         RadixSort<RadixKey<T>, std::make_unsigned_t<Size>>::kCounterBytes);
  });
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsSortRadixGetBufferSize(int len, QelDataKind dataKind, int* pBufferSize) {
  return valueBufferSize(len, dataKind, pBufferSize);
}

QelStatusCode qelsSortRadixGetBufferSize_L(QelSizeL len, QelDataKind dataKind,
                                           QelSizeL* pBufferSize) {
  return valueBufferSize(len, dataKind, pBufferSize);
}

QelStatusCode qelsSortRadixIndexGetBufferSize(int len, QelDataKind dataKind, int* pBufferSize) {
  return indexBufferSize(len, dataKind, pBufferSize);
}

QelStatusCode qelsSortRadixIndexGetBufferSize_L(QelSizeL len, QelDataKind dataKind,
                                                QelSizeL* pBufferSize) {
  return indexBufferSize(len, dataKind, pBufferSize);
}

QelStatusCode qelsSortRadixAscend_8u_I(Qel8u* pSrcDst, int len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kAscending>(pSrcDst, len, pBuffer);
}

QelStatusCode qelsSortRadixAscend_16u_I(Qel16u* pSrcDst, int len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kAscending>(pSrcDst, len, pBuffer);
}

QelStatusCode qelsSortRadixAscend_16s_I(Qel16s* pSrcDst, int len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kAscending>(pSrcDst, len, pBuffer);
}

QelStatusCode qelsSortRadixAscend_32u_I(Qel32u* pSrcDst, int len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kAscending>(pSrcDst, len, pBuffer);
}

QelStatusCode qelsSortRadixAscend_32s_I(Qel32s* pSrcDst, int len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kAscending>(pSrcDst, len, pBuffer);
}

// Ascending order runs from negative NaNs through minus infinity, -0 and +0 to plus infinity and
// positive NaNs. For instance -1.0f has the key 0x407FFFFF and 1.0f the key 0xBF800000.
QelStatusCode qelsSortRadixAscend_32f_I(Qel32f* pSrcDst, int len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kAscending>(pSrcDst, len, pBuffer);
}

// Counters are 8 bytes wide here although len is an int, so the buffer is as large as for the _L
// form.
QelStatusCode qelsSortRadixAscend_64u_I(Qel64u* pSrcDst, int len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kAscending>(pSrcDst, len, pBuffer);
}

QelStatusCode qelsSortRadixAscend_64s_I(Qel64s* pSrcDst, int len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kAscending>(pSrcDst, len, pBuffer);
}

QelStatusCode qelsSortRadixAscend_64f_I(Qel64f* pSrcDst, int len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kAscending>(pSrcDst, len, pBuffer);
}

// Counters are as wide as QelSizeL, so the size must come from the _L query; the int query can
// report too little for the same length.
QelStatusCode qelsSortRadixAscend_32s_I_L(Qel32s* pSrcDst, QelSizeL len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kAscending>(pSrcDst, len, pBuffer);
}

QelStatusCode qelsSortRadixAscend_32f_I_L(Qel32f* pSrcDst, QelSizeL len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kAscending>(pSrcDst, len, pBuffer);
}

QelStatusCode qelsSortRadixAscend_64u_I_L(Qel64u* pSrcDst, QelSizeL len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kAscending>(pSrcDst, len, pBuffer);
}

QelStatusCode qelsSortRadixAscend_64s_I_L(Qel64s* pSrcDst, QelSizeL len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kAscending>(pSrcDst, len, pBuffer);
}

QelStatusCode qelsSortRadixAscend_64f_I_L(Qel64f* pSrcDst, QelSizeL len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kAscending>(pSrcDst, len, pBuffer);
}

// Descending keys are the complements of ascending ones: 255 gets key 0 and is written first.
QelStatusCode qelsSortRadixDescend_8u_I(Qel8u* pSrcDst, int len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kDescending>(pSrcDst, len, pBuffer);
}

QelStatusCode qelsSortRadixDescend_16u_I(Qel16u* pSrcDst, int len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kDescending>(pSrcDst, len, pBuffer);
}

// Flipping all bits but the sign maps 32767 to 0, 0 to 0x7FFF, -1 to 0x8000 and -32768 to 0xFFFF.
QelStatusCode qelsSortRadixDescend_16s_I(Qel16s* pSrcDst, int len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kDescending>(pSrcDst, len, pBuffer);
}

QelStatusCode qelsSortRadixDescend_32u_I(Qel32u* pSrcDst, int len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kDescending>(pSrcDst, len, pBuffer);
}

QelStatusCode qelsSortRadixDescend_32s_I(Qel32s* pSrcDst, int len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kDescending>(pSrcDst, len, pBuffer);
}

QelStatusCode qelsSortRadixDescend_32f_I(Qel32f* pSrcDst, int len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kDescending>(pSrcDst, len, pBuffer);
}

QelStatusCode qelsSortRadixDescend_64u_I(Qel64u* pSrcDst, int len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kDescending>(pSrcDst, len, pBuffer);
}

QelStatusCode qelsSortRadixDescend_64s_I(Qel64s* pSrcDst, int len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kDescending>(pSrcDst, len, pBuffer);
}

QelStatusCode qelsSortRadixDescend_64f_I(Qel64f* pSrcDst, int len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kDescending>(pSrcDst, len, pBuffer);
}

QelStatusCode qelsSortRadixDescend_32s_I_L(Qel32s* pSrcDst, QelSizeL len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kDescending>(pSrcDst, len, pBuffer);
}

QelStatusCode qelsSortRadixDescend_32f_I_L(Qel32f* pSrcDst, QelSizeL len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kDescending>(pSrcDst, len, pBuffer);
}

QelStatusCode qelsSortRadixDescend_64u_I_L(Qel64u* pSrcDst, QelSizeL len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kDescending>(pSrcDst, len, pBuffer);
}

QelStatusCode qelsSortRadixDescend_64s_I_L(Qel64s* pSrcDst, QelSizeL len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kDescending>(pSrcDst, len, pBuffer);
}

QelStatusCode qelsSortRadixDescend_64f_I_L(Qel64f* pSrcDst, QelSizeL len, Qel8u* pBuffer) {
  return sortRadix<SortOrder::kDescending>(pSrcDst, len, pBuffer);
}

// srcStride is in bytes, 1 for packed bytes, while pDstIndx receives element numbers: entry k
// names the element at k * srcStride bytes from pSrc.
QelStatusCode qelsSortRadixIndexAscend_8u(const Qel8u* pSrc, int srcStride, int* pDstIndx, int len,
                                          Qel8u* pBuffer) {
  return sortRadixIndex<SortOrder::kAscending>(pSrc, srcStride, pDstIndx, len, pBuffer);
}

QelStatusCode qelsSortRadixIndexAscend_16u(const Qel16u* pSrc, int srcStride, int* pDstIndx,
                                           int len, Qel8u* pBuffer) {
  return sortRadixIndex<SortOrder::kAscending>(pSrc, srcStride, pDstIndx, len, pBuffer);
}

QelStatusCode qelsSortRadixIndexAscend_16s(const Qel16s* pSrc, int srcStride, int* pDstIndx,
                                           int len, Qel8u* pBuffer) {
  return sortRadixIndex<SortOrder::kAscending>(pSrc, srcStride, pDstIndx, len, pBuffer);
}

QelStatusCode qelsSortRadixIndexAscend_32u(const Qel32u* pSrc, int srcStride, int* pDstIndx,
                                           int len, Qel8u* pBuffer) {
  return sortRadixIndex<SortOrder::kAscending>(pSrc, srcStride, pDstIndx, len, pBuffer);
}

QelStatusCode qelsSortRadixIndexAscend_32s(const Qel32s* pSrc, int srcStride, int* pDstIndx,
                                           int len, Qel8u* pBuffer) {
  return sortRadixIndex<SortOrder::kAscending>(pSrc, srcStride, pDstIndx, len, pBuffer);
}

// -0 and +0 have different keys and are no tie: 0.0, -0.0 gives 1, 0.
QelStatusCode qelsSortRadixIndexAscend_32f(const Qel32f* pSrc, int srcStride, int* pDstIndx,
                                           int len, Qel8u* pBuffer) {
  return sortRadixIndex<SortOrder::kAscending>(pSrc, srcStride, pDstIndx, len, pBuffer);
}

QelStatusCode qelsSortRadixIndexAscend_64u(const Qel64u* pSrc, int srcStride, int* pDstIndx,
                                           int len, Qel8u* pBuffer) {
  return sortRadixIndex<SortOrder::kAscending>(pSrc, srcStride, pDstIndx, len, pBuffer);
}

QelStatusCode qelsSortRadixIndexAscend_64s(const Qel64s* pSrc, int srcStride, int* pDstIndx,
                                           int len, Qel8u* pBuffer) {
  return sortRadixIndex<SortOrder::kAscending>(pSrc, srcStride, pDstIndx, len, pBuffer);
}

QelStatusCode qelsSortRadixIndexAscend_64f(const Qel64f* pSrc, int srcStride, int* pDstIndx,
                                           int len, Qel8u* pBuffer) {
  return sortRadixIndex<SortOrder::kAscending>(pSrc, srcStride, pDstIndx, len, pBuffer);
}

// Stride, indices and length share one type, which sortRadixIndex deduces from all three.
QelStatusCode qelsSortRadixIndexAscend_64u_L(const Qel64u* pSrc, QelSizeL srcStride,
                                             QelSizeL* pDstIndx, QelSizeL len, Qel8u* pBuffer) {
  return sortRadixIndex<SortOrder::kAscending>(pSrc, srcStride, pDstIndx, len, pBuffer);
}

QelStatusCode qelsSortRadixIndexAscend_64s_L(const Qel64s* pSrc, QelSizeL srcStride,
                                             QelSizeL* pDstIndx, QelSizeL len, Qel8u* pBuffer) {
  return sortRadixIndex<SortOrder::kAscending>(pSrc, srcStride, pDstIndx, len, pBuffer);
}

QelStatusCode qelsSortRadixIndexDescend_8u(const Qel8u* pSrc, int srcStride, int* pDstIndx, int len,
                                           Qel8u* pBuffer) {
  return sortRadixIndex<SortOrder::kDescending>(pSrc, srcStride, pDstIndx, len, pBuffer);
}

QelStatusCode qelsSortRadixIndexDescend_16u(const Qel16u* pSrc, int srcStride, int* pDstIndx,
                                            int len, Qel8u* pBuffer) {
  return sortRadixIndex<SortOrder::kDescending>(pSrc, srcStride, pDstIndx, len, pBuffer);
}

QelStatusCode qelsSortRadixIndexDescend_16s(const Qel16s* pSrc, int srcStride, int* pDstIndx,
                                            int len, Qel8u* pBuffer) {
  return sortRadixIndex<SortOrder::kDescending>(pSrc, srcStride, pDstIndx, len, pBuffer);
}

QelStatusCode qelsSortRadixIndexDescend_32u(const Qel32u* pSrc, int srcStride, int* pDstIndx,
                                            int len, Qel8u* pBuffer) {
  return sortRadixIndex<SortOrder::kDescending>(pSrc, srcStride, pDstIndx, len, pBuffer);
}

QelStatusCode qelsSortRadixIndexDescend_32s(const Qel32s* pSrc, int srcStride, int* pDstIndx,
                                            int len, Qel8u* pBuffer) {
  return sortRadixIndex<SortOrder::kDescending>(pSrc, srcStride, pDstIndx, len, pBuffer);
}

QelStatusCode qelsSortRadixIndexDescend_32f(const Qel32f* pSrc, int srcStride, int* pDstIndx,
                                            int len, Qel8u* pBuffer) {
  return sortRadixIndex<SortOrder::kDescending>(pSrc, srcStride, pDstIndx, len, pBuffer);
}

QelStatusCode qelsSortRadixIndexDescend_64u(const Qel64u* pSrc, int srcStride, int* pDstIndx,
                                            int len, Qel8u* pBuffer) {
  return sortRadixIndex<SortOrder::kDescending>(pSrc, srcStride, pDstIndx, len, pBuffer);
}

QelStatusCode qelsSortRadixIndexDescend_64s(const Qel64s* pSrc, int srcStride, int* pDstIndx,
                                            int len, Qel8u* pBuffer) {
  return sortRadixIndex<SortOrder::kDescending>(pSrc, srcStride, pDstIndx, len, pBuffer);
}

QelStatusCode qelsSortRadixIndexDescend_64f(const Qel64f* pSrc, int srcStride, int* pDstIndx,
                                            int len, Qel8u* pBuffer) {
  return sortRadixIndex<SortOrder::kDescending>(pSrc, srcStride, pDstIndx, len, pBuffer);
}

// With a negative stride pSrc points at element 0, the highest in memory, and later indices lie
// below it.
QelStatusCode qelsSortRadixIndexDescend_64u_L(const Qel64u* pSrc, QelSizeL srcStride,
                                              QelSizeL* pDstIndx, QelSizeL len, Qel8u* pBuffer) {
  return sortRadixIndex<SortOrder::kDescending>(pSrc, srcStride, pDstIndx, len, pBuffer);
}

QelStatusCode qelsSortRadixIndexDescend_64s_L(const Qel64s* pSrc, QelSizeL srcStride,
                                              QelSizeL* pDstIndx, QelSizeL len, Qel8u* pBuffer) {
  return sortRadixIndex<SortOrder::kDescending>(pSrc, srcStride, pDstIndx, len, pBuffer);
}
