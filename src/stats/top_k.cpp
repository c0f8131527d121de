// Top-K selection. Either method finds the best of a chunk, in the list's order and with equal
// values by position, and merges them into the list behind its own equal values.
#include "stats/top_k.hpp"

#include <algorithm>

#include "qels/sort.h"
#include "simd/memory.hpp"
#include "support/checks.hpp"

namespace qels {
namespace {

// The reported sizes: so many bytes an entry, and a fixed part.
constexpr int kBytesPerEntry = 24;
constexpr Count kScanSpareBytes = 768;
using KeySort = RadixSort<Qel32u, Qel32u>;

// An element of the chunk. Packed, since it lives in the caller's buffer.
template <class T>
struct [[gnu::packed]] Found {
  T value;
  Count position;
};

// Puts those of foundAt(0), ... foundAt(count - 1) into the list that outrank what they push out.
template <class T, class FoundAt, class Outranks>
void merge(TopKList<T> list, FoundAt foundAt, Count count, Qel64s firstIndex, Outranks outranks) {
  const auto beats = [&](Count found, Count entry) {
    return outranks(foundAt(found).value, loadOne(list.values + entry));
  };
  Count entering = 0;
  while (entering < count && beats(entering, list.len - 1 - entering)) ++entering;

  // From the back, so that no entry is overwritten before it has moved.
  for (Count staying = list.len - entering; entering > 0;) {
    const Count place = staying + entering - 1;
    if (staying == 0 || !beats(entering - 1, staying - 1)) {
      const Found<T> found = foundAt(--entering);
      storeOne(list.values + place, found.value);
      storeOne(list.indices + place, static_cast<Qel64s>(Int128{firstIndex} + found.position));
    } else {
      --staying;
      storeOne(list.values + place, loadOne(list.values + staying));
      storeOne(list.indices + place, loadOne(list.indices + staying));
    }
  }
}

// The first position from `at` on whose element is greater than the bar, or the chunk's length.
template <class T>
QELS_INLINE Count nextAbove(TopKChunk<T> chunk, Count at, T bar) {
  constexpr int kStep = 4 * kLanes<T>;
  if (chunk.values.stride == sizeof(T)) {
    for (; at <= chunk.len - kStep; at += kStep) {
      const auto above = load<kStep>(chunk.values.first + at) > splat<kStep>(bar);
      if (any(above)) return at + std::countr_zero(signBits(above));
    }
  }
  while (at < chunk.len && !(chunk.values[at] > bar)) ++at;
  return at;
}

// One pass against a bar: first the list's last value, then the worst of a full heap of the best so
// far. A NaN is above no bar.
template <class T>
void ownsTopKScan(TopKChunk<T> chunk, TopKList<T> list, Qel8u* buffer) {
  static_assert(sizeof(Found<T>) <= kBytesPerEntry);
  const auto comesFirst = [](Found<T> a, Found<T> b) {
    return a.value > b.value || (a.value == b.value && a.position < b.position);
  };
  auto* const best = reinterpret_cast<Found<T>*>(buffer);
  Count count = 0;
  T bar = loadOne(list.values + list.len - 1);
  for (Count at = 0; (at = nextAbove(chunk, at, bar)) < chunk.len; ++at) {
    if (count == list.len) std::pop_heap(best, best + count--, comesFirst);
    best[count++] = {chunk.values[at], at};
    std::push_heap(best, best + count, comesFirst);
    if (count == list.len) bar = best[0].value;
  }
  std::sort_heap(best, best + count, comesFirst);

  // The zeros of one chunk all take the sign of its first.
  for (Count i = 1; i < count; ++i) {
    if (best[i].value == best[i - 1].value) best[i].value = best[i - 1].value;
  }
  merge(
      list, [best](Count i) { return best[i]; }, count, chunk.firstIndex,
      [](T a, T b) { return a > b; });
}

constexpr bool isHint(QelAccuracyHint hint) {
  return hint >= qelPreferDefault && hint <= qelPreferAccuracy;
}

QelStatusCode topKBufferSize(Qel64s srcLen, Qel64s dstLen, QelDataKind kind, QelAccuracyHint hint,
                             Qel64s* pBufferSize) {
  if (srcLen < 1) return qelStatusBadLength;
  if (const auto status = checkArrays(dstLen, pBufferSize)) return status;
  if (kind != qelKind32f && kind != qelKind32s) return qelStatusBadDataKind;
  if (!isHint(hint)) return qelStatusBadArgument;
  const Int128 best = std::min(srcLen, dstLen);
  return hint == qelPreferAccuracy
             ? getBufferSize(pBufferSize, srcLen + best, kBytesPerEntry, KeySort::kCounterBytes)
             : getBufferSize(pBufferSize, best, kBytesPerEntry, kScanSpareBytes);
}

template <class T>
QelStatusCode topKInit(TopKList<T> list) {
  if (const auto status = checkArrays(list.len, list.values, list.indices)) return status;
  fillElements(kLowest<T>, list.values, list.len);
  fillElements(-1, list.indices, list.len);
  return qelStatusOk;
}

template <class T>
QelStatusCode topK(TopKChunk<T> chunk, TopKList<T> list, QelAccuracyHint hint, Qel8u* pBuffer) {
  if (const auto status = checkArrays(std::min({list.len, chunk.values.stride, chunk.len}),
                                      chunk.values.first, list.values, list.indices, pBuffer)) {
    return status;
  }
  if (!isHint(hint)) return qelStatusBadArgument;
  if (hint == qelPreferAccuracy) {
    ownsTopKRadix(chunk, list, pBuffer);
  } else {
    ownsTopKScan(chunk, list, pBuffer);
  }
  return qelStatusOk;
}

// The list's entries, moved as pairs of value and index, and compared by rank.
template <class T, class Ranks>
class Entries {
 public:
  Entries(TopKList<T> list, Ranks ranks) : list_(list), ranks_(ranks) {}

  QELS_INLINE bool before(Count i, Count j) const {
    return ranks_(loadOne(list_.values + i), loadOne(list_.values + j));
  }

  QELS_INLINE void swap(Count i, Count j) const {
    const T value = loadOne(list_.values + i);
    const Qel64s index = loadOne(list_.indices + i);
    storeOne(list_.values + i, loadOne(list_.values + j));
    storeOne(list_.indices + i, loadOne(list_.indices + j));
    storeOne(list_.values + j, value);
    storeOne(list_.indices + j, index);
  }

  // Entries [first, middle) and [middle, last) change places.
  void rotate(Count first, Count middle, Count last) const {
    reverse(first, middle);
    reverse(middle, last);
    reverse(first, last);
  }

  // The first of [first, last) that `entry` does not rank before, or, with `after`, the first that
  // ranks after it.
  Count partitionPoint(Count first, Count last, Count entry, bool after) const {
    while (first < last) {
      const Count half = first + (last - first) / 2;
      if (after ? !before(entry, half) : before(half, entry)) {
        first = half + 1;
      } else {
        last = half;
      }
    }
    return first;
  }

 private:
  void reverse(Count first, Count last) const {
    while (first < --last) swap(first++, last);
  }

  TopKList<T> list_;
  Ranks ranks_;
};

// Two ranked runs into one, equal entries of the first run ahead. No memory: the longer run's
// middle entry and its place in the other run split the work in two, which a rotation puts side by
// side.
template <class T, class Ranks>
void mergeRuns(const Entries<T, Ranks>& entries, Count first, Count middle, Count last) {
  while (middle != first && middle != last && entries.before(middle, middle - 1)) {
    if (last - first == 2) {
      entries.swap(first, middle);
      return;
    }
    Count cut1, cut2;
    if (middle - first > last - middle) {
      cut1 = first + (middle - first) / 2;
      cut2 = entries.partitionPoint(middle, last, cut1, false);
    } else {
      cut2 = middle + (last - middle) / 2;
      cut1 = entries.partitionPoint(first, middle, cut2, true);
    }
    entries.rotate(cut1, middle, cut2);
    const Count split = cut1 + (cut2 - middle);
    mergeRuns(entries, first, cut1, split);
    first = split;
    middle = cut2;
  }
}

// Signed integers in the radix order, ascending where it descends: floats as sign and magnitude.
template <class T>
QELS_INLINE Vec<Qel32s> signedRanks(Vec<T> x) {
  const auto bits = bitCast<Qel32s>(x);
  if constexpr (std::floating_point<T>) {
    return bits ^ bitCast<Qel32s>(bitCast<Qel32u>(bits >> 31) >> 1);
  } else {
    return bits;
  }
}

// Whether no entry ranks before the one ahead of it, sixteen at a time.
template <class T, class Ranks>
bool isRanked(TopKList<T> list, Ranks ranks) {
  constexpr int kStep = kLanes<T>;
  constexpr int kBlock = 4 * kStep;
  Count i = 1;
  for (; i <= list.len - kBlock; i += kBlock) {
    Vec<Qel32s> early{};
#pragma GCC unroll 4
    for (int k = 0; k < kBlock; k += kStep) {
      const auto ahead = signedRanks(load<kStep>(list.values + i + k - 1));
      early |= signedRanks(load<kStep>(list.values + i + k)) > ahead;
    }
    if (any(early)) return false;
  }
  for (; i < list.len; ++i) {
    if (ranks(loadOne(list.values + i), loadOne(list.values + i - 1))) return false;
  }
  return true;
}

// Sorts the list by rank and keeps the order of equal entries: runs of 16 by insertion, then
// merges. A list in order costs one reading.
template <class T, class Ranks>
void rank(TopKList<T> list, Ranks ranks) {
  constexpr Count kRun = 16;
  if (isRanked(list, ranks)) return;
  const Entries entries(list, ranks);
  for (Count start = 0; start < list.len; start += kRun) {
    const Count end = std::min(start + kRun, list.len);
    for (Count i = start + 1; i < end; ++i) {
      for (Count j = i; j > start && entries.before(j, j - 1); --j) entries.swap(j, j - 1);
    }
  }
  for (Count run = kRun; run < list.len; run *= 2) {
    for (Count first = 0; first < list.len - run; first += 2 * run) {
      mergeRuns(entries, first, first + run, std::min(first + 2 * run, list.len));
    }
  }
}

}  // namespace

template <class T>
void ownsTopKRadix(TopKChunk<T> chunk, TopKList<T> list, Qel8u* buffer, Count piece) {
  using Keys = RadixKeys<T, SortOrder::kDescending>;
  struct Item {
    Qel32u key, position;
  };
  static_assert(2 * sizeof(Item) <= kBytesPerEntry);
  const auto outranks = [](T a, T b) { return Keys::of(a) < Keys::of(b); };

  // The merge takes the list to be in the radix order, which one that a scan built need not be: it
  // holds its zeros of both signs as they came.
  rank(list, outranks);
  for (Count start = 0; start < chunk.len; start += piece) {
    const Count len = std::min(piece, chunk.len - start);
    const KeySort sort(buffer, len);
    auto* const sorted = sort.room<Item>();
    sort.run(
        [=](Count i) {
          return Item{Keys::of(chunk.values[start + i]), static_cast<Qel32u>(i)};
        },
        [](Item item) { return item.key; }, [](Item item) { return item; }, sorted, sorted + len);
    const auto foundAt = [=](Count i) {
      const Item item = loadOne(sorted + i);
      return Found<T>{Keys::elementOf(item.key), start + item.position};
    };
    merge(list, foundAt, std::min(len, list.len), chunk.firstIndex, outranks);
  }
}

template void ownsTopKRadix(TopKChunk<Qel32f>, TopKList<Qel32f>, Qel8u*, Count);
template void ownsTopKRadix(TopKChunk<Qel32s>, TopKList<Qel32s>, Qel8u*, Count);

}  // namespace qels

using namespace qels;

QelStatusCode qelsTopKGetBufferSize(Qel64s srcLen, Qel64s dstLen, QelDataKind dataKind,
                                    QelAccuracyHint hint, Qel64s* pBufferSize) {
  return topKBufferSize(srcLen, dstLen, dataKind, hint, pBufferSize);
}

QelStatusCode qelsTopKInit_32s(Qel32s* pDstValue, Qel64s* pDstIndex, Qel64s dstLen) {
  return topKInit<Qel32s>({pDstValue, pDstIndex, dstLen});
}

QelStatusCode qelsTopKInit_32f(Qel32f* pDstValue, Qel64s* pDstIndex, Qel64s dstLen) {
  return topKInit<Qel32f>({pDstValue, pDstIndex, dstLen});
}

QelStatusCode qelsTopK_32s(const Qel32s* pSrc, Qel64s srcIndex, Qel64s srcStride, Qel64s srcLen,
                           Qel32s* pDstValue, Qel64s* pDstIndex, Qel64s dstLen,
                           QelAccuracyHint hint, Qel8u* pBuffer) {
  return topK<Qel32s>({{pSrc, srcStride}, srcLen, srcIndex}, {pDstValue, pDstIndex, dstLen}, hint,
                      pBuffer);
}

QelStatusCode qelsTopK_32f(const Qel32f* pSrc, Qel64s srcIndex, Qel64s srcStride, Qel64s srcLen,
                           Qel32f* pDstValue, Qel64s* pDstIndex, Qel64s dstLen,
                           QelAccuracyHint hint, Qel8u* pBuffer) {
  return topK<Qel32f>({{pSrc, srcStride}, srcLen, srcIndex}, {pDstValue, pDstIndex, dstLen}, hint,
                      pBuffer);
}
