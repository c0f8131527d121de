// Floating-point extrema, in the fixed order in which their elements, lanes and accumulators meet.
//
// Nothing is computed: the result is one of the elements (or its magnitude). Two kinds of step meet
// a running value r with a value x, and tell apart only ties and NaNs:
//   keeping   r if r is beyond x, else x: a tie or a NaN x gives x, and a NaN r is replaced;
//   entering  x if x is beyond r, else r: a tie keeps r, a NaN x never enters, and a NaN r stays.
// So which NaN or which zero comes out follows from the order alone, and each kernel spells it out.
//
// Every step compares as the caller's modes say, so that where denormals are zeros a subnormal ties
// with a zero, and the result has the chosen element's own bits. The processor's minimum and
// maximum make the same choices, but there give back a zero in place of a subnormal; so a kernel
// runs with them first, and again by masks and blends where its result is a zero that may stand
// for a subnormal (`byExtremesOrBits`).
#pragma once

#include <bit>
#include <cstdint>

#include "simd/choice.hpp"
#include "simd/memory.hpp"
#include "simd/reduce.hpp"
#include "simd/saturation.hpp"
#include "simd/shuffle.hpp"

namespace qels {

// An extreme and its position.
template <class T>
struct Found {
  T value;
  Count index;
};

// By says how a step takes the value it chooses (simd/choice.hpp).
template <bool kLargest, class By>
struct Steps {
  template <std::floating_point T>
  QELS_INLINE static bool beyond(T a, T b) {
    return kLargest ? a > b : a < b;
  }
  QELS_INLINE static bool chooses(bool outcome) { return By::chooses(outcome); }
  template <std::floating_point T>
  QELS_INLINE static T keep(T r, T x) {
    return chooses(beyond(r, x)) ? r : x;
  }
  // r where it is beyond x: the first operand of maxps and minps.
  template <class T>
  QELS_INLINE static Vec<T> keep(Vec<T> r, Vec<T> x) {
    return kLargest ? By::larger(r, x) : By::smaller(r, x);
  }
  template <class T>
  QELS_INLINE static Vec<T> isBeyond(Vec<T> a, Vec<T> b) {
    return kLargest ? a > b : a < b;
  }

  // As a gather of the reduction walk: lanes 0 and 2, 1 and 3, then those two, each r first.
  template <class V>
  QELS_INLINE V operator()(V r, V x) const {
    return keep(r, x);
  }
};

// The magnitude clears the sign bit, of a NaN too.
struct AsItIs {
  template <class X>
  QELS_INLINE X operator()(X x) const {
    return x;
  }
};

struct Magnitude {
  template <class T, int N>
  QELS_INLINE Vec<T, N> operator()(Vec<T, N> x) const {
    if constexpr (std::integral<T>) {
      return absSaturated(x);
    } else {
      return abs(x);
    }
  }
  template <std::floating_point T>
  QELS_INLINE T operator()(T x) const {
    using Bits = UnsignedOfSize<sizeof(T)>;
    return std::bit_cast<T>(std::bit_cast<Bits>(x) & ~std::bit_cast<Bits>(T{-0.0}));
  }
};

namespace ordered {

template <class T>
QELS_INLINE std::uintptr_t addressOf(const T* p) {
  return reinterpret_cast<std::uintptr_t>(p);
}

template <class T>
QELS_INLINE Vec<T> withLow(Vec<T> v, T low) {
  if constexpr (sizeof(T) == 4) {
    return _mm_move_ss(v, _mm_set_ss(low));
  } else {
    return _mm_move_sd(v, _mm_set_sd(low));
  }
}

// Steps src[from], ..., src[len - 1] into r, in order.
template <class S, class Key = AsItIs, class T>
QELS_INLINE T keepEach(T r, const T* src, Count from, Count len) {
  for (Count i = from; i < len; ++i) r = S::keep(r, Key{}(loadOne(src + i)));
  return r;
}

// The largest (smallest) of four float lanes, as keeping steps.
template <class S>
QELS_INLINE Qel32f fold(Vec<Qel32f> v) {
  return foldLanes<S>(v);
}

template <class S>
Qel32f ownsExtreme(const Qel32f* src, Count len) {
  Vec<Qel32f> v = splat(loadOne(src));
  Count i = 0;
  // Elements that straddle registers are read in groups of four from the first.
  if (addressOf(src) % sizeof(Qel32f) != 0) {
    for (; i <= len - 4; i += 4) v = S::keep(v, load(src + i));
    return keepEach<S>(fold<S>(v), src, i, len);
  }
  Qel32f low = loadOne(src);
  for (; i < len && addressOf(src + i) % kRegisterBytes != 0; ++i)
    low = S::keep(low, loadOne(src + i));
  if (i == len) return low;
  v = withLow(v, low);
  if (addressOf(src + i) % (2 * kRegisterBytes) != 0) {
    if (len - i < 4) return keepEach<S>(low, src, i, len);
    v = S::keep(v, load(src + i));
    i += 4;
    if (i == len) return fold<S>(v);
  }
  Vec<Qel32f> acc[4] = {v, v, v, v};
  for (; i <= len - 16; i += 16) {
    for (int k = 0; k < 4; ++k) acc[k] = S::keep(acc[k], load(src + i + 4 * k));
  }
  v = S::keep(S::keep(acc[0], acc[2]), S::keep(acc[1], acc[3]));
  for (; i <= len - 4; i += 4) v = S::keep(v, load(src + i));
  return keepEach<S>(fold<S>(v), src, i, len);
}

template <class S>
Qel64f ownsExtreme(const Qel64f* src, Count len) {
  Vec<Qel64f> v = splat(loadOne(src));
  // At an address with bit 3 set, element 0 is already in both lanes.
  Count i = (addressOf(src) & 8) != 0 ? 1 : 0;
  Vec<Qel64f> acc[4] = {v, v, v, v};
  for (; i <= len - 8; i += 8) {
    for (int k = 0; k < 4; ++k) acc[k] = S::keep(acc[k], load(src + i + 2 * k));
  }
  v = S::keep(S::keep(acc[0], acc[1]), S::keep(acc[2], acc[3]));
  if (len - i >= 4) {
    v = S::keep(v, load(src + i));
    v = S::keep(v, load(src + i + 2));
    i += 4;
  }
  if (len - i >= 2) {
    v = S::keep(v, load(src + i));
    i += 2;
  }
  if (i < len) v = withLow(v, S::keep(lane<0>(v), loadOne(src + i)));
  return S::keep(lane<1>(v), lane<0>(v));
}

template <class S>
Qel32f ownsExtremeMagnitude(const Qel32f* src, Count len) {
  constexpr Magnitude kMagnitude;
  Qel32f r = kMagnitude(loadOne(src));
  const Count after = len - 1;
  const Count misalignment = static_cast<Count>(addressOf(src + 1) % kRegisterBytes);
  const Count lead = misalignment != 0 ? (kRegisterBytes - misalignment) / 4 : 0;
  Count i = 1;
  if (after >= 8 && misalignment % 4 == 0 && after >= lead + 8) {
    r = keepEach<S, Magnitude>(r, src, 1, 1 + lead);
    i = 1 + lead;
    Vec<Qel32f> v = splat(r);
    for (; i <= len - 8; i += 8) {
      v = S::keep(v, kMagnitude(load(src + i)));
      v = S::keep(v, kMagnitude(load(src + i + 4)));
    }
    r = fold<S>(v);
  }
  return keepEach<S, Magnitude>(r, src, i, len);
}

// Every magnitude after the first, in index order.
template <class S>
Qel64f ownsExtremeMagnitude(const Qel64f* src, Count len) {
  return keepEach<S, Magnitude>(Magnitude{}(loadOne(src)), src, 1, len);
}

// Index forms.

template <class T>
using IndexLanes = Vec<SignedOfSize<sizeof(T)>>;

template <class T>
QELS_INLINE IndexLanes<T> indexLanes(Count i) {
  if constexpr (sizeof(T) == 4) {
    return _mm_setr_epi32(static_cast<int>(i), static_cast<int>(i + 1), static_cast<int>(i + 2),
                          static_cast<int>(i + 3));
  } else {
    return _mm_set_epi64x(i + 1, i);
  }
}

// Lanes that each keep the element that entered last, and its index.
template <class S, class T>
struct EnteringLanes {
  Vec<T> value;
  IndexLanes<T> index;

  QELS_INLINE void enter(Vec<T> x, Count at) {
    const auto took = bitCast<SignedOfSize<sizeof(T)>>(S::isBeyond(x, value));
    value = S::keep(x, value);
    index = select(took, indexLanes<T>(at), index);
  }
};

// Entering steps over src[from], ..., src[len - 1], in order.
template <class S, class Key, class T>
QELS_INLINE void enterEach(Found<T>& r, const T* src, Count from, Count len) {
  for (Count i = from; i < len; ++i) {
    const T x = Key{}(loadOne(src + i));
    if (S::chooses(S::beyond(x, r.value))) r = {x, i};
  }
}

// The smallest index among lanes whose value equals `wanted`.
template <class S, class T, int Registers>
QELS_INLINE Count smallestIndexOf(const EnteringLanes<S, T> (&lanes)[Registers], T wanted) {
  Count found = -1;
  for (const auto& some : lanes) {
    alignas(kRegisterBytes) SignedOfSize<sizeof(T)> at[kLanes<T>];
    storeAligned(at, some.index);
    const unsigned equal = signBits(some.value == splat(wanted));
    for (int k = 0; k < kLanes<T>; ++k) {
      if ((equal >> k & 1) != 0 && (found < 0 || at[k] < found)) found = at[k];
    }
  }
  return found;
}

// Element 0 meets every later one by entering steps: the elements up to a register boundary one by
// one, then `Pass` elements at a time across lanes (one register of floats, or two of doubles),
// whose fold by keeping steps is taken, and the rest one by one.
template <class S, class Key, int Pass, class T>
Found<T> ownsEnteringExtreme(const T* src, Count len) {
  constexpr int kRegisters = sizeof(T) == 4 ? 1 : 2;
  Found<T> r{Key{}(loadOne(src)), 0};
  const Count after = len - 1;
  const Count bytes = bytesToBoundary(src + 1, kRegisterBytes);
  const Count lead = bytes / static_cast<Count>(sizeof(T));
  Count i = 1;
  if (after >= Pass && bytes % sizeof(T) == 0 && after >= lead + Pass) {
    enterEach<S, Key>(r, src, 1, 1 + lead);
    i = 1 + lead;
    const IndexLanes<T> start = splat(static_cast<SignedOfSize<sizeof(T)>>(r.index));
    EnteringLanes<S, T> lanes[kRegisters];
    for (auto& some : lanes) some = {splat(r.value), start};
    for (; i <= len - Pass; i += Pass) {
      for (int k = 0; k < Pass / kLanes<T>; ++k) {
        const Count at = i + k * kLanes<T>;
        lanes[k % kRegisters].enter(Key{}(load(src + at)), at);
      }
    }
    Vec<T> folded = lanes[0].value;
    if constexpr (kRegisters == 2) folded = S::keep(lanes[0].value, lanes[1].value);
    const T m = foldLanes<S>(folded);
    // A lane took an element only if it holds one beyond the start, which is then no NaN.
    bool moved = false;
    for (const auto& some : lanes) moved = moved || any(S::isBeyond(some.value, splat(r.value)));
    r = {m, moved && m == m ? smallestIndexOf(lanes, m) : r.index};
  }
  enterEach<S, Key>(r, src, i, len);
  return r;
}

// The first of n elements whose bits are those of `wanted`, which occurs among them.
template <class T>
Count firstWithBits(const T* src, Count n, T wanted) {
  using Bits = SignedOfSize<sizeof(T)>;
  const Vec<Bits> bits = splat(std::bit_cast<Bits>(wanted));
  constexpr int kStep = 4 * kLanes<T>;
  Count at = 0;
  for (; at <= n - kStep; at += kStep) {
    const auto equal = bitCast<Bits>(load<kStep>(src + at)) == repeated<kStep>(bits);
    if (any(equal)) break;
  }
  while (at < n && std::bit_cast<Bits>(loadOne(src + at)) != std::bit_cast<Bits>(wanted)) ++at;
  return at;
}

// The keeping fold of a chunk of floats, a multiple of eight long: two accumulators of four lanes
// start as its first eight elements.
template <class S>
Qel32f ownsBlockExtreme(const Qel32f* src, Count n) {
  Vec<Qel32f> a = load(src), b = load(src + 4);
  Count i = 8;
  for (; i <= n - 16; i += 16) {
    a = S::keep(a, load(src + i));
    b = S::keep(b, load(src + i + 4));
    a = S::keep(a, load(src + i + 8));
    b = S::keep(b, load(src + i + 12));
  }
  if (i < n) {
    a = S::keep(a, load(src + i));
    b = S::keep(b, load(src + i + 4));
  }
  return fold<S>(S::keep(a, b));
}

constexpr Count kChunk32f = 2048;

// Long float arrays in chunks, of which only one that raises the extreme is searched.
template <class S>
Found<Qel32f> ownsChunkedExtreme(const Qel32f* src, Count len) {
  Found<Qel32f> r{loadOne(src), 0};
  const Count lead = std::min<Count>((bytesToBoundary(src, kRegisterBytes) + 3) / 4, len);
  enterEach<S, AsItIs>(r, src, 0, lead);
  if (lead == len) return r;
  const Count blocks = (len - lead) / 8 * 8;
  for (Count at = lead, end = lead + blocks; at < end;) {
    const Count n = end - at > kChunk32f ? kChunk32f : end - at;
    const Qel32f m = ownsBlockExtreme<S>(src + at, n);
    if (S::chooses(S::beyond(m, r.value))) r = {m, at + firstWithBits(src + at, n, m)};
    at += n;
  }
  enterEach<S, AsItIs>(r, src, lead + blocks, len);
  return r;
}

// Long double arrays at an address that is a multiple of 8: a keeping fold of the whole array,
// then a search for its bits.
template <class S>
Found<Qel64f> ownsFoldedExtreme(const Qel64f* src, Count len) {
  Vec<Qel64f> acc[2] = {splat(loadOne(src)), splat(loadOne(src))};
  Count i = (addressOf(src) & 8) != 0 ? 1 : 0;
  for (; i <= len - 4; i += 4) {
    acc[0] = S::keep(acc[0], load(src + i));
    acc[1] = S::keep(acc[1], load(src + i + 2));
  }
  for (; i < len; ++i) acc[0] = withLow(acc[0], S::keep(lane<0>(acc[0]), loadOne(src + i)));
  const Qel64f value = foldLanes<S>(S::keep(acc[0], acc[1]));
  return {value, firstWithBits(src, len, value)};
}

template <class S>
Found<Qel32f> ownsExtremeAndIndex(const Qel32f* src, Count len) {
  if (len < 34) return ownsEnteringExtreme<S, AsItIs, 8>(src, len);
  return ownsChunkedExtreme<S>(src, len);
}

template <class S>
Found<Qel64f> ownsExtremeAndIndex(const Qel64f* src, Count len) {
  if (addressOf(src) % 8 == 0 && len >= 32) return ownsFoldedExtreme<S>(src, len);
  return ownsEnteringExtreme<S, AsItIs, 4>(src, len);
}

template <class S, class T>
Found<T> ownsMagnitudeAndIndex(const T* src, Count len) {
  return ownsEnteringExtreme<S, Magnitude, 4>(src, len);
}

// Both ends at once: a running maximum and minimum, each of one register, start as element 0; two
// registers a pass go to both, and the rest into lane 0.
template <class T>
struct Span {
  T low, high;
};

template <class S, class T>
QELS_INLINE T foldSpan(Vec<T> v) {
  if constexpr (sizeof(T) == 4) {
    const T s0 = S::keep(lane<2>(v), lane<0>(v)), s1 = S::keep(lane<3>(v), lane<1>(v));
    return S::keep(s1, s0);
  } else {
    return S::keep(lane<1>(v), lane<0>(v));
  }
}

template <class By, class T>
Span<T> ownsSpan(const T* src, Count len) {
  using Low = Steps<false, By>;
  using High = Steps<true, By>;
  Vec<T> low = splat(loadOne(src)), high = low;
  constexpr int kPass = 2 * kLanes<T>;
  Count i = 0;
  for (; i <= len - kPass; i += kPass) {
    for (int k = 0; k < 2; ++k) {
      const Vec<T> x = load(src + i + k * kLanes<T>);
      high = High::keep(high, x);
      low = Low::keep(low, x);
    }
  }
  T low0 = lane<0>(low), high0 = lane<0>(high);
  for (; i < len; ++i) {
    const T x = loadOne(src + i);
    high0 = High::keep(high0, x);
    low0 = Low::keep(low0, x);
  }
  return {foldSpan<Low>(withLow(low, low0)), foldSpan<High>(withLow(high, high0))};
}

// Whether a result of the processor's minimum or maximum may hold a zero in place of a subnormal:
// only a zero can, and only where denormals are zeros.
template <std::floating_point T>
QELS_INLINE bool mayStandForSubnormal(T x) {
  using Bits = UnsignedOfSize<sizeof(T)>;
  return (std::bit_cast<Bits>(x) << 1) == 0 && denormalsAreZero();
}

template <class T>
QELS_INLINE bool mayStandForSubnormal(Found<T> found) {
  return mayStandForSubnormal(found.value);
}

template <class T>
QELS_INLINE bool mayStandForSubnormal(Span<T> span) {
  return mayStandForSubnormal(span.low) || mayStandForSubnormal(span.high);
}

// kernel(by) with the processor's minimum and maximum, which compare as the steps do and so make
// the same choices, and again by the bits where that result may hide a subnormal. An index found
// on the way is one of a chosen element, and so right where the value is.
template <class Kernel>
QELS_INLINE auto byExtremesOrBits(Kernel kernel) {
  const auto result = kernel(ByExtremes{});
  if (!mayStandForSubnormal(result)) [[likely]]
    return result;
  return kernel(ByBits{});
}

}  // namespace ordered
}  // namespace qels
