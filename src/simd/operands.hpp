// What a walk reads and writes: an array, a constant, an array with chosen padding, a split pair.
//
// An operand tells its natural step (`lanes`) and moves N elements at index i, or only the first n
// of them:
//   source       load<N>(i), loadPartial<N>(i, n); to be asked for ahead, also prefetch<B, L>(i)
//   destination  store(i, x), storePartial(i, x, n), leadIn(); to stream, also storeStreaming(i, x)
//                and isAligned(i, bytes), which a source that must be aligned to stream has too
// A family with a layout of its own (three-byte integers, say) adds a type of this shape.
#pragma once

#include "simd/complex.hpp"
#include "simd/memory.hpp"
#include "support/checks.hpp"

namespace qels {

// A bare pointer given to a walk becomes one of these.
template <class T>
struct Array {
  using Element = std::remove_const_t<T>;
  static constexpr int lanes = kLanes<Element>;

  T* data;

  template <int N>
  QELS_INLINE Vec<Element, N> load(Count i) const {
    return qels::load<N>(data + i);
  }
  template <int N>
  QELS_INLINE Vec<Element, N> loadPartial(Count i, Count n) const {
    return qels::loadPartial<N>(data + i, n);
  }
  // Asks for the line `BytesAhead` past element i, to keep (`Locality` 3) or not (0). A hint never
  // faults, so it may point past the array's end.
  template <int BytesAhead, int Locality>
  QELS_INLINE void prefetch(Count i) const {
    __builtin_prefetch(reinterpret_cast<const Qel8u*>(data + i) + BytesAhead, 0, Locality);
  }
  template <int N>
  QELS_INLINE void store(Count i, Vec<Element, N> x) const {
    qels::store(data + i, x);
  }
  template <int N>
  QELS_INLINE void storePartial(Count i, Vec<Element, N> x, Count n) const {
    qels::storePartial(data + i, x, n);
  }
  template <int N>
  QELS_INLINE void storeStreaming(Count i, Vec<Element, N> x) const {
    qels::storeStreaming(data + i, x);
  }

  // The elements before a register boundary; none if the elements straddle it.
  QELS_INLINE Count leadIn() const {
    const auto bytes = static_cast<Qel64u>(bytesToBoundary(data, kRegisterBytes));
    return bytes % sizeof(T) == 0 ? static_cast<Count>(bytes / sizeof(T)) : 0;
  }
  QELS_INLINE bool isAligned(Count i, int bytes = kRegisterBytes) const {
    return bytesToBoundary(data + i, bytes) == 0;
  }
};

// One value in every lane, so that a kernel on two arrays also serves an array and a constant.
template <class T>
struct Broadcast {
  using Element = T;
  static constexpr int lanes = kLanes<T>;

  T value;

  template <int N>
  QELS_INLINE Vec<T, N> load(Count /*i*/) const {
    return splat<N>(value);
  }
  template <int N>
  QELS_INLINE Vec<T, N> loadPartial(Count i, Count /*n*/) const {
    return load<N>(i);
  }
};

template <class T>
Broadcast(T) -> Broadcast<T>;

// A source whose idle lanes hold `padding` where a zero would do harm, as among divisors.
template <class T>
struct Padded {
  using Element = T;
  static constexpr int lanes = kLanes<T>;

  const T* data;
  T padding;

  template <int N>
  QELS_INLINE Vec<T, N> load(Count i) const {
    return qels::load<N>(data + i);
  }
  template <int N>
  QELS_INLINE Vec<T, N> loadPartial(Count i, Count n) const {
    return qels::loadPartial<N>(data + i, n) | without(splat<N>(padding), firstLanes<T, N>(n));
  }
};

template <class T>
Padded(const T*, T) -> Padded<T>;

// A source whose partial loads fill the idle lanes with the elements they did load, over and over,
// for a step that as a whole takes another path when one of its lanes holds a special value.
template <class T>
struct Repeating : Array<T> {
  template <int N>
  QELS_INLINE Vec<std::remove_const_t<T>, N> loadPartial(Count i, Count n) const {
    alignas(kRegisterBytes) std::remove_const_t<T> cycle[N];
    for (Count k = 0; k < N; ++k) cycle[k] = loadOne(this->data + i + k % n);
    return qels::load<N>(&cycle[0]);
  }
};

template <class T>
Repeating(T*) -> Repeating<T>;

// Two arrays that move as one Split of vectors. A walk takes Split{pRe, pIm} for this.
template <class T>
struct SplitArrays {
  using Element = std::remove_const_t<T>;
  static constexpr int lanes = kLanes<Element>;

  Array<T> re, im;

  template <int N>
  QELS_INLINE Split<Vec<Element, N>> load(Count i) const {
    return {re.template load<N>(i), im.template load<N>(i)};
  }
  template <int N>
  QELS_INLINE Split<Vec<Element, N>> loadPartial(Count i, Count n) const {
    return {re.template loadPartial<N>(i, n), im.template loadPartial<N>(i, n)};
  }
  template <int N>
  QELS_INLINE void store(Count i, Split<Vec<Element, N>> z) const {
    re.store(i, z.re);
    im.store(i, z.im);
  }
  template <int N>
  QELS_INLINE void storePartial(Count i, Split<Vec<Element, N>> z, Count n) const {
    re.storePartial(i, z.re, n);
    im.storePartial(i, z.im, n);
  }
  template <int N>
  QELS_INLINE void storeStreaming(Count i, Split<Vec<Element, N>> z) const {
    re.storeStreaming(i, z.re);
    im.storeStreaming(i, z.im);
  }

  QELS_INLINE Count leadIn() const { return re.leadIn(); }
  QELS_INLINE bool isAligned(Count i, int bytes = kRegisterBytes) const {
    return re.isAligned(i, bytes) && im.isAligned(i, bytes);
  }
};

template <class T>
QELS_INLINE Array<T> asOperand(T* data) {
  return {data};
}

template <class T>
QELS_INLINE SplitArrays<T> asOperand(Split<T*> data) {
  return {{data.re}, {data.im}};
}

template <class Operand>
QELS_INLINE Operand asOperand(Operand operand) {
  return operand;
}

// Whether the caller left out an array.

template <class T>
constexpr bool isNull(const T* array) {
  return array == nullptr;
}

template <class T>
constexpr bool isNull(Split<T*> arrays) {
  return anyNull(arrays.re, arrays.im);
}

template <class T>
constexpr bool isNull(Padded<T> array) {
  return array.data == nullptr;
}

template <class T>
constexpr bool isNull(Broadcast<T> /*constant*/) {
  return false;
}

}  // namespace qels
