// The least-significant-digit radix sort: keys, digits, counters and the stable passes.
//
// What moves from pass to pass is an item: a key, an index, or both. The work buffer holds one
// table of counters a digit and then room for the items; it has no slack and is never aligned.
#pragma once

#include <array>
#include <utility>

#include "frame/memory/fill.hpp"
#include "qels/status.h"
#include "stats/sort_order.hpp"
#include "support/scalar_scaling.hpp"

namespace qels {

template <class T>
using RadixKey = UnsignedOfSize<sizeof(T)>;

// Maps elements one to one onto unsigned integers that ascend in the wanted order. Floating-point
// values are ordered as sign and magnitude, NaNs and zeros included.
template <class T, SortOrder direction>
struct RadixKeys {
  using Key = RadixKey<T>;

  QELS_INLINE static Key of(T x) {
    const auto bits = std::bit_cast<Key>(x);
    return bits ^ flipsIfNegative(bits) ^ kFlips;
  }

  QELS_INLINE static T elementOf(Key key) {
    const Key bits = key ^ kFlips;
    return std::bit_cast<T>(static_cast<Key>(bits ^ flipsIfNegative(bits)));
  }

 private:
  static constexpr int kTop = kBitsOf<T> - 1;
  static constexpr Key kSign = Key{std::is_signed_v<T>} << kTop;
  static constexpr Key kFlips =
      direction == SortOrder::kAscending ? kSign : static_cast<Key>(~kSign);

  // Turns sign and magnitude into the order of two's complement, and back.
  QELS_INLINE static Key flipsIfNegative(Key bits) {
    return std::floating_point<T> ? static_cast<Key>(-(bits >> kTop)) >> 1 : 0;
  }
};

struct RadixDigit {
  int shift;
  int buckets;
  int firstCounter;
};

// Narrow keys go by bytes, and each 32 bits of the others by 11, 11 and 10 bits.
template <class Key>
inline constexpr auto kRadixDigits = [] {
  std::array<RadixDigit, sizeof(Key) < 4 ? sizeof(Key) : sizeof(Key) / 4 * 3> digits{};
  int shift = 0;
  int counter = 0;
  for (RadixDigit& digit : digits) {
    const int bits = sizeof(Key) < 4 ? 8 : std::min(11, 32 - shift % 32);
    digit = {shift, 1 << bits, counter};
    shift += bits;
    counter += digit.buckets;
  }
  return digits;
}();

template <class Key>
inline constexpr int kRadixPasses = kRadixDigits<Key>.size();

template <class Key>
inline constexpr int kRadixCounters = kRadixDigits<Key>.back().firstCounter
                                      + kRadixDigits<Key>.back().buckets;

// All of it is inlined, so that no store through the buffer can be taken to change the members.
template <class Key, class Counter>
class RadixSort {
 public:
  static constexpr Count kCounterBytes = bytesOf<Counter>(kRadixCounters<Key>);

  RadixSort(Qel8u* buffer, Count len) : counters_(reinterpret_cast<Counter*>(buffer)), len_(len) {}

  // The buffer behind the counters.
  template <class Item>
  Item* room() const {
    return reinterpret_cast<Item*>(counters_ + kRadixCounters<Key>);
  }

  // Sorts itemAt(0), itemAt(1), ... by keyOf(item). The passes write `first`, `second`, `first`...
  // and the last one writes finish(item).
  template <class Item, class ItemAt, class KeyOf, class Finish>
  QELS_INLINE void run(ItemAt itemAt, KeyOf keyOf, Finish finish, Item* first, Item* second) const {
    count([=](Count i) { return keyOf(itemAt(i)); });
    for (const RadixDigit digit : kRadixDigits<Key>) countsToPlaces(digit);
    passesFrom<0>(itemAt, keyOf, finish, first, second);
  }

  // Counts every digit of keyAt(0), keyAt(1), ... in one reading.
  template <class KeyAt>
  QELS_INLINE void count(KeyAt keyAt) const {
    zeroElements(counters_, kRadixCounters<Key>);
    for (Count i = 0; i < len_; ++i) {
      const Key key = keyAt(i);
#pragma GCC unroll 6
      for (const RadixDigit digit : kRadixDigits<Key>) advance(digit, key);
    }
  }

  // After count(), for keys of one digit.
  Count occurrences(Key key) const { return loadOne(counters_ + key); }

 private:
  // Returns the counter of the key's bucket, and adds one to it.
  QELS_INLINE Counter advance(RadixDigit digit, Key key) const {
    Counter* const counter =
        counters_ + digit.firstCounter + (key >> digit.shift & (digit.buckets - 1));
    const Counter before = loadOne(counter);
    storeOne(counter, before + 1);
    return before;
  }

  // Each counter becomes the place of its bucket's first item.
  QELS_INLINE void countsToPlaces(RadixDigit digit) const {
    Counter* const table = counters_ + digit.firstCounter;
    Counter place = 0;
    for (int bucket = 0; bucket < digit.buckets; ++bucket) {
      storeOne(table + bucket, std::exchange(place, place + loadOne(table + bucket)));
    }
  }

  template <int Pass, class Item, class ItemAt, class KeyOf, class Finish>
  QELS_INLINE void passesFrom(ItemAt itemAt, KeyOf keyOf, Finish finish, Item* to,
                              Item* spare) const {
    constexpr bool kLast = Pass + 1 == kRadixPasses<Key>;
    for (Count i = 0; i < len_; ++i) {
      const Item item = itemAt(i);
      storeOne(to + advance(kRadixDigits<Key>[Pass], keyOf(item)), kLast ? finish(item) : item);
    }
    if constexpr (!kLast) {
      passesFrom<Pass + 1>([to](Count i) { return loadOne(to + i); }, keyOf, finish, spare, to);
    }
  }

  Counter* counters_;
  Count len_;
};

// Sorts bytes by counting them, in a buffer of kCounterBytes.
using ByteSort = RadixSort<Qel8u, Qel32u>;

template <SortOrder direction>
void countingSort(Qel8u* data, Count len, Qel8u* buffer) {
  using Keys = RadixKeys<Qel8u, direction>;
  const ByteSort sort(buffer, len);
  sort.count([data](Count i) { return Keys::of(data[i]); });
  for (int key = 0; key <= kHighest<Qel8u>; ++key) {
    const Count run = sort.occurrences(key);
    if (run != 0) fillElements(Keys::elementOf(key), data, run);
    data += run;
  }
}

// The elements at first + i * stride, counted in bytes.
template <class T>
struct Strided {
  const T* first;
  Count stride;

  QELS_INLINE T operator[](Count i) const {
    return loadAs<T>(reinterpret_cast<const Qel8u*>(first) + i * stride);
  }
};

// Reports fixedBytes + len * bytesEach, if Size holds that.
template <class Size>
QelStatusCode getBufferSize(Size* pSize, Int128 len, int bytesEach, Count fixedBytes) {
  const Int128 size = len * bytesEach + fixedBytes;
  if (size > kHighest<Size>) return qelStatusBufferTooLarge;
  storeOne(pSize, static_cast<Size>(size));
  return qelStatusOk;
}

}  // namespace qels
