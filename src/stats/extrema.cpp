// The largest and the smallest element or magnitude, and where it first occurs.
//
// Integer extrema are exact, and any order finds them: every lane starts as element 0 and takes
// only what is strictly beyond it, and the index is that of the first element equal to the result.
// Floating-point extrema follow the fixed orders of ordered_extrema.hpp.
#include "qels/extrema.h"
#include "simd/saturation.hpp"
#include "stats/ordered_extrema.hpp"
#include "stats/result.hpp"
#include "support/checks.hpp"

namespace qels {
namespace {

using Value = AsItIs;

// The flag is true for KeepingLargest and false for the other direction, so one Steps template
// serves both. By is handed on untouched.
template <class Keeping, class By>
using StepsOf = Steps<std::same_as<Keeping, KeepingLargest>, By>;

// The extreme key among `len` elements and one more, `seed`.
template <class Keeping, class Key, class T>
T extremeKey(const T* src, Count len, T seed) {
  // The seed also fills the lanes of a last register that the array leaves idle. It has to be an
  // element of the caller's array: a zero there would win the minimum of {5, 7}.
  const Terms keys(Key{}, len, Padded{src, seed});
  // The start goes through Key like the elements do. For the smallest magnitude of {-9, 4} with
  // seed -9, the keys are 9 and 4 and the result is 4; a start of plain -9 would beat both.
  return foldLanes<Keeping>(reduce<kLanes<T>, Keeping>(keys, Key{}(splat(seed))));
}

// The first position of a key that occurs; 0 for a NaN.
template <class Key, class T>
Count ownsFindFirst(const T* src, Count len, T key) {
  // Four registers are tested per step of the first loop. That loop tells only that a block holds
  // a match, not where.
  constexpr int kStride = 4 * kLanes<T>;
  // Key is applied to the elements before comparing, so a search by magnitude for 5 also stops at
  // -5. The wanted key is spread over a register once, outside the loops.
  const auto matches = [wanted = splat(key)](auto x) {
    return perRegister([wanted](Vec<T> some) { return Key{}(some) == wanted; }, x);
  };
  // Nothing before `at` matches; both loops keep this true. The wide loop leaves `at` at the start
  // of the first block with a match, or where fewer than four registers remain.
  Count at = 0;
  while (at <= len - kStride && !any(matches(load<kStride>(src + at)))) at += kStride;
  // The block that stopped the wide loop is read again from its start, now one register at a time,
  // to learn the lane.
  Terms rest(matches, len - at, src + at);
  // `rest` moves on inside next() and `at` in the loop header. The two must advance by the same
  // amount, or the returned position would be off.
  for (; rest.left() >= kLanes<T>; at += kLanes<T>) {
    // Bit k of the mask stands for element at + k.
    const unsigned found = signBits(rest.template next<kLanes<T>>());
    // The lowest set bit is the earliest element: a mask of 0b1100 at position 16 gives 16 + 2 =
    // 18. Taking the highest bit would return a later duplicate.
    if (found != 0) return at + std::countr_zero(found);
  }
  // An idle lane may match as well, but only behind the element that does.
  const unsigned found = signBits(rest.template last<kLanes<T>>());
  // A NaN equals nothing, itself included, so a NaN key passes through the whole array and ends
  // here with an empty mask.
  return found != 0 ? at + std::countr_zero(found) : 0;
}

// The comparison is strict, so a tie is not beyond. The chunk loop below relies on this to keep
// the earliest occurrence.
template <class Keeping, class T>
constexpr bool isBeyond(T x, T extreme) {
  // The direction is known at compile time, so one of the two comparisons drops out.
  return std::same_as<Keeping, KeepingLargest> ? x > extreme : x < extreme;
}

// Needs len of at least 1, because the integer path reads element 0 without looking at len.
template <class Keeping, class Key, class T>
T ownsExtremum(const T* src, Count len) {
  if constexpr (!std::floating_point<T>) {
    // Element 0 as the seed adds no value that the array does not hold, so the result is the key
    // of a real element.
    return extremeKey<Keeping, Key>(src, len, loadOne(src));
  } else {
    // Of the argument `by` just the type matters: it selects the Steps instance, and with it the
    // order in which the elements are combined.
    return ordered::byExtremesOrBits([=](auto by) {
      using S = StepsOf<Keeping, decltype(by)>;
      if constexpr (std::same_as<Key, Value>) {
        return ordered::ownsExtreme<S>(src, len);
      } else {
        return ordered::ownsExtremeMagnitude<S>(src, len);
      }
    });
  }
}

// The work is handed over as a lambda and not as a finished value, since computing it reads
// element 0 and must not happen before the arguments have been checked.
template <class Keeping, class Key, class T>
QelStatusCode extremum(const T* pSrc, int len, T* pValue) {
  return deliver(pSrc, len, pValue, [=] { return ownsExtremum<Keeping, Key>(pSrc, len); });
}

// In elements this is 4096 of 16 bits or 2048 of 32 bits.
constexpr Count kChunkBytes = 8192;

// The inner loop keeps no indices: only the last chunk that raised the extreme is searched.
template <class Keeping, class Key, class T>
Found<T> ownsExtremumAndIndex(const T* src, Count len) {
  if constexpr (std::floating_point<T>) {
    return ordered::byExtremesOrBits([=](auto by) {
      using S = StepsOf<Keeping, decltype(by)>;
      if constexpr (std::same_as<Key, Value>) {
        return ordered::ownsExtremeAndIndex<S>(src, len);
      } else {
        return ordered::ownsMagnitudeAndIndex<S>(src, len);
      }
    });
  } else {
    constexpr Count kChunk = kChunkBytes / sizeof(T);
    // `first` stays the plain element, since extremeKey applies Key to its seed itself; `extreme`
    // below holds the key.
    const T first = loadOne(src);
    // Key works on registers, so the single value is spread, converted and read back from lane 0.
    T extreme = lane<0>(Key{}(splat(first)));
    // If no chunk goes beyond element 0, this stays 0 and the search finds element 0 at once,
    // giving index 0.
    Count chunk = 0;
    for (Count at = 0; at < len; at += kChunk) {
      // With `first` as the seed of every chunk, a chunk with nothing beyond element 0 returns the
      // key of element 0 and cannot raise the extreme. The min() cuts the last chunk to what is
      // left.
      const T candidate = extremeKey<Keeping, Key>(src + at, std::min(kChunk, len - at), first);
      // A later chunk that merely ties must not move `chunk`. With 10000 elements of 16 bits and
      // the maximum at 5000 and 9000, the chunk at 4096 raises the extreme, the one at 8192 ties,
      // and the search returns 4096 + 904 = 5000.
      if (isBeyond<Keeping>(candidate, extreme)) {
        extreme = candidate;
        chunk = at;
      }
    }
    // A raised extreme is strictly beyond the seed's key, so it comes from the chunk itself and
    // the search there must hit. The position found is relative to the chunk, hence the added
    // offset.
    return {extreme,
            chunk + ownsFindFirst<Key>(src + chunk, std::min(kChunk, len - chunk), extreme)};
  }
}

// The value is required and the index is optional.
template <class Keeping, class Key, class T>
QelStatusCode extremumAndIndex(const T* pSrc, int len, T* pValue, int* pIndx) {
  // Without an index there is nothing to search for, so the plain reduction does the work and its
  // own argument handling applies.
  if (pIndx == nullptr) return extremum<Keeping, Key>(pSrc, len, pValue);
  // A non-zero status returns before any output is written.
  if (const auto status = checkArrays(len, pSrc, pValue)) return status;
  const Found<T> found = ownsExtremumAndIndex<Keeping, Key>(pSrc, len);
  // Value and index are both known before the first store, so an output that lies inside the
  // source cannot disturb the search.
  storeOne(pValue, found.value);
  storeInt(pIndx, found.index);
  return qelStatusOk;
}

// Both ends in one pass.

template <class V>
struct Range {
  // V is a register while reducing, a single element in the result, and a Count when the pair
  // holds positions.
  V low, high;
};

// Joins two ranges into the smallest one covering both. The ends never mix, so the terms can be
// joined in any order for integers.
struct Spanning {
  template <class V>
  QELS_INLINE Range<V> operator()(Range<V> running, Range<V> term) const {
    return {KeepingSmallest{}(running.low, term.low), KeepingLargest{}(running.high, term.high)};
  }
};

// Like ownsExtremum, this needs at least one element: the integer path starts both ends from
// element 0.
template <class T>
Range<T> ownsMinMax(const T* src, Count len) {
  if constexpr (std::floating_point<T>) {
    const auto [low, high] = ordered::byExtremesOrBits(
        [=](auto by) { return ordered::ownsSpan<decltype(by)>(src, len); });
    return {low, high};
  } else {
    // One element is a range whose ends coincide. For {3, -2, 7} the start is 3..3, and the terms
    // widen it to -2..7.
    const auto point = [](Vec<T> x) { return Range<Vec<T>>{x, x}; };
    const T first = loadOne(src);
    const auto range =
        reduce<kLanes<T>, Spanning>(Terms(point, len, Padded{src, first}), point(splat(first)));
    // The lanes of each end are independent until here, so each is folded with its own direction.
    return {foldLanes<KeepingSmallest>(range.low), foldLanes<KeepingLargest>(range.high)};
  }
}

template <class T>
QelStatusCode minMax(const T* pSrc, int len, T* pMin, T* pMax) {
  // Both outputs are required; there is no form that leaves one out.
  if (const auto status = checkArrays(len, pSrc, pMin, pMax)) return status;
  const Range<T> range = ownsMinMax(pSrc, len);
  storeOne(pMin, range.low);
  storeOne(pMax, range.high);
  return qelStatusOk;
}

// One pass finds the values, then a search for each end stops at its first match. Unlike
// extremumAndIndex, this demands both index pointers.
template <class T>
QelStatusCode minMaxAndIndices(const T* pSrc, int len, T* pMin, int* pMinIndx, T* pMax,
                               int* pMaxIndx) {
  if (const auto status = checkArrays(len, pSrc, pMin, pMinIndx, pMax, pMaxIndx)) return status;
  const Range<T> range = ownsMinMax(pSrc, len);
  // Both searches run before the first store, because an output inside pSrc would change what they
  // look at. For floating-point data equality decides, so a zero of either sign matches a zero,
  // and a NaN end reports index 0.
  const Range<Count> at{ownsFindFirst<Value>(pSrc, len, range.low),
                        ownsFindFirst<Value>(pSrc, len, range.high)};
  storeOne(pMin, range.low);
  storeInt(pMinIndx, at.low);
  storeOne(pMax, range.high);
  storeInt(pMaxIndx, at.high);
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

// The exported functions fix the direction, the key and the element type, and add no checks of
// their own.
QelStatusCode qelsMax_16s(const Qel16s* pSrc, int len, Qel16s* pMax) {
  return extremum<KeepingLargest, Value>(pSrc, len, pMax);
}

QelStatusCode qelsMax_32s(const Qel32s* pSrc, int len, Qel32s* pMax) {
  return extremum<KeepingLargest, Value>(pSrc, len, pMax);
}

QelStatusCode qelsMax_32f(const Qel32f* pSrc, int len, Qel32f* pMax) {
  return extremum<KeepingLargest, Value>(pSrc, len, pMax);
}

QelStatusCode qelsMax_64f(const Qel64f* pSrc, int len, Qel64f* pMax) {
  return extremum<KeepingLargest, Value>(pSrc, len, pMax);
}

QelStatusCode qelsMin_16s(const Qel16s* pSrc, int len, Qel16s* pMin) {
  return extremum<KeepingSmallest, Value>(pSrc, len, pMin);
}

QelStatusCode qelsMin_32s(const Qel32s* pSrc, int len, Qel32s* pMin) {
  return extremum<KeepingSmallest, Value>(pSrc, len, pMin);
}

QelStatusCode qelsMin_32f(const Qel32f* pSrc, int len, Qel32f* pMin) {
  return extremum<KeepingSmallest, Value>(pSrc, len, pMin);
}

QelStatusCode qelsMin_64f(const Qel64f* pSrc, int len, Qel64f* pMin) {
  return extremum<KeepingSmallest, Value>(pSrc, len, pMin);
}

// In the Indx functions with a single extreme, a null pIndx is accepted and just the value is
// stored.
QelStatusCode qelsMaxIndx_16s(const Qel16s* pSrc, int len, Qel16s* pMax, int* pIndx) {
  return extremumAndIndex<KeepingLargest, Value>(pSrc, len, pMax, pIndx);
}

QelStatusCode qelsMaxIndx_32s(const Qel32s* pSrc, int len, Qel32s* pMax, int* pIndx) {
  return extremumAndIndex<KeepingLargest, Value>(pSrc, len, pMax, pIndx);
}

// For floating-point data the index comes out of the ordered kernel together with the value, not
// from ownsFindFirst.
QelStatusCode qelsMaxIndx_32f(const Qel32f* pSrc, int len, Qel32f* pMax, int* pIndx) {
  return extremumAndIndex<KeepingLargest, Value>(pSrc, len, pMax, pIndx);
}

QelStatusCode qelsMaxIndx_64f(const Qel64f* pSrc, int len, Qel64f* pMax, int* pIndx) {
  return extremumAndIndex<KeepingLargest, Value>(pSrc, len, pMax, pIndx);
}

QelStatusCode qelsMinIndx_16s(const Qel16s* pSrc, int len, Qel16s* pMin, int* pIndx) {
  return extremumAndIndex<KeepingSmallest, Value>(pSrc, len, pMin, pIndx);
}

QelStatusCode qelsMinIndx_32s(const Qel32s* pSrc, int len, Qel32s* pMin, int* pIndx) {
  return extremumAndIndex<KeepingSmallest, Value>(pSrc, len, pMin, pIndx);
}

QelStatusCode qelsMinIndx_32f(const Qel32f* pSrc, int len, Qel32f* pMin, int* pIndx) {
  return extremumAndIndex<KeepingSmallest, Value>(pSrc, len, pMin, pIndx);
}

QelStatusCode qelsMinIndx_64f(const Qel64f* pSrc, int len, Qel64f* pMin, int* pIndx) {
  return extremumAndIndex<KeepingSmallest, Value>(pSrc, len, pMin, pIndx);
}

// The result is the magnitude and not the signed element: {-7, 3} gives 7.
QelStatusCode qelsMaxAbs_16s(const Qel16s* pSrc, int len, Qel16s* pMaxAbs) {
  return extremum<KeepingLargest, Magnitude>(pSrc, len, pMaxAbs);
}

QelStatusCode qelsMaxAbs_32s(const Qel32s* pSrc, int len, Qel32s* pMaxAbs) {
  return extremum<KeepingLargest, Magnitude>(pSrc, len, pMaxAbs);
}

QelStatusCode qelsMaxAbs_32f(const Qel32f* pSrc, int len, Qel32f* pMaxAbs) {
  return extremum<KeepingLargest, Magnitude>(pSrc, len, pMaxAbs);
}

QelStatusCode qelsMaxAbs_64f(const Qel64f* pSrc, int len, Qel64f* pMaxAbs) {
  return extremum<KeepingLargest, Magnitude>(pSrc, len, pMaxAbs);
}

// The smallest magnitude is the one nearest zero: {-9, 4, -2} gives 2, where qelsMin_16s gives -9.
QelStatusCode qelsMinAbs_16s(const Qel16s* pSrc, int len, Qel16s* pMinAbs) {
  return extremum<KeepingSmallest, Magnitude>(pSrc, len, pMinAbs);
}

QelStatusCode qelsMinAbs_32s(const Qel32s* pSrc, int len, Qel32s* pMinAbs) {
  return extremum<KeepingSmallest, Magnitude>(pSrc, len, pMinAbs);
}

QelStatusCode qelsMinAbs_32f(const Qel32f* pSrc, int len, Qel32f* pMinAbs) {
  return extremum<KeepingSmallest, Magnitude>(pSrc, len, pMinAbs);
}

QelStatusCode qelsMinAbs_64f(const Qel64f* pSrc, int len, Qel64f* pMinAbs) {
  return extremum<KeepingSmallest, Magnitude>(pSrc, len, pMinAbs);
}

// Elements of opposite sign tie by magnitude, and the first one wins: {3, -7, 7} gives 7 at index
// 1.
QelStatusCode qelsMaxAbsIndx_16s(const Qel16s* pSrc, int len, Qel16s* pMaxAbs, int* pIndx) {
  return extremumAndIndex<KeepingLargest, Magnitude>(pSrc, len, pMaxAbs, pIndx);
}

QelStatusCode qelsMaxAbsIndx_32s(const Qel32s* pSrc, int len, Qel32s* pMaxAbs, int* pIndx) {
  return extremumAndIndex<KeepingLargest, Magnitude>(pSrc, len, pMaxAbs, pIndx);
}

QelStatusCode qelsMaxAbsIndx_32f(const Qel32f* pSrc, int len, Qel32f* pMaxAbs, int* pIndx) {
  return extremumAndIndex<KeepingLargest, Magnitude>(pSrc, len, pMaxAbs, pIndx);
}

QelStatusCode qelsMaxAbsIndx_64f(const Qel64f* pSrc, int len, Qel64f* pMaxAbs, int* pIndx) {
  return extremumAndIndex<KeepingLargest, Magnitude>(pSrc, len, pMaxAbs, pIndx);
}

QelStatusCode qelsMinAbsIndx_16s(const Qel16s* pSrc, int len, Qel16s* pMinAbs, int* pIndx) {
  return extremumAndIndex<KeepingSmallest, Magnitude>(pSrc, len, pMinAbs, pIndx);
}

QelStatusCode qelsMinAbsIndx_32s(const Qel32s* pSrc, int len, Qel32s* pMinAbs, int* pIndx) {
  return extremumAndIndex<KeepingSmallest, Magnitude>(pSrc, len, pMinAbs, pIndx);
}

QelStatusCode qelsMinAbsIndx_32f(const Qel32f* pSrc, int len, Qel32f* pMinAbs, int* pIndx) {
  return extremumAndIndex<KeepingSmallest, Magnitude>(pSrc, len, pMinAbs, pIndx);
}

QelStatusCode qelsMinAbsIndx_64f(const Qel64f* pSrc, int len, Qel64f* pMinAbs, int* pIndx) {
  return extremumAndIndex<KeepingSmallest, Magnitude>(pSrc, len, pMinAbs, pIndx);
}

// Element types are deduced from the pointers, so the unsigned variants compare as unsigned: 200
// is above 100 here.
QelStatusCode qelsMinMax_8u(const Qel8u* pSrc, int len, Qel8u* pMin, Qel8u* pMax) {
  return minMax(pSrc, len, pMin, pMax);
}

QelStatusCode qelsMinMax_16u(const Qel16u* pSrc, int len, Qel16u* pMin, Qel16u* pMax) {
  return minMax(pSrc, len, pMin, pMax);
}

QelStatusCode qelsMinMax_16s(const Qel16s* pSrc, int len, Qel16s* pMin, Qel16s* pMax) {
  return minMax(pSrc, len, pMin, pMax);
}

QelStatusCode qelsMinMax_32u(const Qel32u* pSrc, int len, Qel32u* pMin, Qel32u* pMax) {
  return minMax(pSrc, len, pMin, pMax);
}

QelStatusCode qelsMinMax_32s(const Qel32s* pSrc, int len, Qel32s* pMin, Qel32s* pMax) {
  return minMax(pSrc, len, pMin, pMax);
}

QelStatusCode qelsMinMax_32f(const Qel32f* pSrc, int len, Qel32f* pMin, Qel32f* pMax) {
  return minMax(pSrc, len, pMin, pMax);
}

QelStatusCode qelsMinMax_64f(const Qel64f* pSrc, int len, Qel64f* pMin, Qel64f* pMax) {
  return minMax(pSrc, len, pMin, pMax);
}

// The outputs come in pairs, the minimum with its index and then the maximum with its index.
QelStatusCode qelsMinMaxIndx_8u(const Qel8u* pSrc, int len, Qel8u* pMin, int* pMinIndx, Qel8u* pMax,
                                int* pMaxIndx) {
  return minMaxAndIndices(pSrc, len, pMin, pMinIndx, pMax, pMaxIndx);
}

QelStatusCode qelsMinMaxIndx_16u(const Qel16u* pSrc, int len, Qel16u* pMin, int* pMinIndx,
                                 Qel16u* pMax, int* pMaxIndx) {
  return minMaxAndIndices(pSrc, len, pMin, pMinIndx, pMax, pMaxIndx);
}

QelStatusCode qelsMinMaxIndx_16s(const Qel16s* pSrc, int len, Qel16s* pMin, int* pMinIndx,
                                 Qel16s* pMax, int* pMaxIndx) {
  return minMaxAndIndices(pSrc, len, pMin, pMinIndx, pMax, pMaxIndx);
}

QelStatusCode qelsMinMaxIndx_32u(const Qel32u* pSrc, int len, Qel32u* pMin, int* pMinIndx,
                                 Qel32u* pMax, int* pMaxIndx) {
  return minMaxAndIndices(pSrc, len, pMin, pMinIndx, pMax, pMaxIndx);
}

QelStatusCode qelsMinMaxIndx_32s(const Qel32s* pSrc, int len, Qel32s* pMin, int* pMinIndx,
                                 Qel32s* pMax, int* pMaxIndx) {
  return minMaxAndIndices(pSrc, len, pMin, pMinIndx, pMax, pMaxIndx);
}

// The positions are searched for after the values are known, unlike in qelsMinIndx_32f and
// qelsMaxIndx_32f.
QelStatusCode qelsMinMaxIndx_32f(const Qel32f* pSrc, int len, Qel32f* pMin, int* pMinIndx,
                                 Qel32f* pMax, int* pMaxIndx) {
  return minMaxAndIndices(pSrc, len, pMin, pMinIndx, pMax, pMaxIndx);
}

QelStatusCode qelsMinMaxIndx_64f(const Qel64f* pSrc, int len, Qel64f* pMin, int* pMinIndx,
                                 Qel64f* pMax, int* pMaxIndx) {
  return minMaxAndIndices(pSrc, len, pMin, pMinIndx, pMax, pMaxIndx);
}
