// The median filter. The mask - 1 samples before the current one are its past, and a delay line is
// a copy of that.
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

#include "filter/conv/sorted_window.hpp"
#include "frame/memory/copy.hpp"
#include "qels/sliding.h"
#include "support/checks.hpp"
#include "support/layout.hpp"
#include "support/overlap.hpp"

namespace qels {
namespace {

constexpr Count kBufferBytesPerSample = 16;

constexpr Count oddMask(Count maskSize) { return maskSize % 2 == 0 ? maskSize - 1 : maskSize; }

constexpr bool isMask(Count maskSize) {
  return maskSize >= 1 && fitsInt(kBufferBytesPerSample * oddMask(maskSize));
}

constexpr QelStatusCode successWith(Count maskSize) {
  return maskSize % 2 == 0 ? qelStatusEvenMaskReduced : qelStatusOk;
}

// Without a delay line, the signal has always had its first value.
template <class T>
void loadPast(const T* pDlySrc, const T* src, T* past, Count len) {
  if (pDlySrc != nullptr) return copyElements(pDlySrc, past, len);
  std::fill_n(past, len, loadOne(src));
}

// Masks 3 and 5: the samples go round the slots of a ring, the first new one into the last slot,
// and comparisons of the slots pick the median. Of values that compare equal, the one in the slot
// that the comparisons name comes out; that shows only where their bits differ, in zeros of both
// signs, or in subnormals and zeros where denormals are zeros. Every other window has one median
// whatever picks it, and a network of minima and maxima finds it for a register of windows at a
// time.

// Slots a and b as lo <= hi: exchanged only where a is greater.
template <class T>
QELS_INLINE std::pair<T, T> inOrder(T a, T b) {
  const bool exchanged = decided(a > b);
  return {exchanged ? b : a, exchanged ? a : b};
}

// hi where t >= hi, else the larger of lo and t, which is t only where t is greater.
template <class T>
QELS_INLINE T medianOfSlots(T s0, T s1, T t) {
  const auto [lo, hi] = inOrder(s0, s1);
  return decided(t >= hi) ? hi : decided(t > lo) ? t : lo;
}

// The larger of the pairs' minima and the smaller of their maxima, each the first unless the second
// exceeds it, and slot 4 go as the three slots above.
template <class T>
QELS_INLINE T medianOfSlots(T s0, T s1, T s2, T s3, T s4) {
  const auto [lo1, hi1] = inOrder(s0, s1);
  const auto [lo2, hi2] = inOrder(s2, s3);
  return medianOfSlots(decided(lo2 > lo1) ? lo2 : lo1, decided(hi2 < hi1) ? hi2 : hi1, s4);
}

// The windows that start at x[0], x[1] ..., the first of them that of output `first`, by their
// slots: the sample of output n lies in slot (n + Mask - 1) mod Mask.
template <int Mask, class T>
QELS_COLD Vec<T> mediansBySlots(const T* x, Count first) {
  T lanes[kLanes<T>];
  for (int l = 0; l < kLanes<T>; ++l) {
    T slot[Mask];
    for (int d = 0; d < Mask; ++d) slot[(first + l + d) % Mask] = loadOne(x + l + d);
    if constexpr (Mask == 3) {
      lanes[l] = medianOfSlots(slot[0], slot[1], slot[2]);
    } else {
      lanes[l] = medianOfSlots(slot[0], slot[1], slot[2], slot[3], slot[4]);
    }
  }
  return load(lanes);
}

// -0 and the subnormals: the values that can compare equal to one with other bits. All lie below
// the least normal number in magnitude, with +0, whose bits are all clear.
template <class T>
QELS_INLINE Vec<T> mayTieApart(Vec<T> x) {
  using Bits = UnsignedOfSize<sizeof(T)>;
  const Vec<T> tiny = abs(x) < splat(std::numeric_limits<T>::min());
  return without(tiny, bitCast<T>(bitCast<Bits>(x) == splat(Bits{0})));
}

template <class T>
QELS_INLINE Vec<T> middleOf(Vec<T> a, Vec<T> b, Vec<T> c) {
  return max(min(a, b), min(max(a, b), c));
}

template <int Mask, class T>
QELS_INLINE Vec<T> mediansByNetwork(const T* x) {
  const Vec<T> a = load(x), b = load(x + 1), c = load(x + 2);
  if constexpr (Mask == 3) {
    return middleOf(a, b, c);
  } else {
    // Neither the least nor the greatest of four is the median of five.
    const Vec<T> d = load(x + 3);
    return middleOf(max(min(a, b), min(c, d)), min(max(a, b), max(c, d)), load(x + 4));
  }
}

// Where a window holds a value that may tie apart, the slots decide.
template <int Mask, class T>
QELS_COLD Vec<T> mediansWithTies(const T* x, Count first) {
  Vec<T> apart = mayTieApart(load(x + Mask - 1));
  for (int d = 0; d < Mask - 1; d += kLanes<T>) apart |= mayTieApart(load(x + d));
  return any(apart) ? mediansBySlots<Mask>(x, first) : mediansByNetwork<Mask>(x);
}

// The lanes where neither a nor b is a NaN, or where one is.
template <bool Ordered, class T>
QELS_INLINE Vec<T> orderedLanes(Vec<T> a, Vec<T> b) {
  if constexpr (sizeof(T) == 4) {
    return Ordered ? _mm_cmpord_ps(a, b) : _mm_cmpunord_ps(a, b);
  } else {
    return Ordered ? _mm_cmpord_pd(a, b) : _mm_cmpunord_pd(a, b);
  }
}

template <class T>
QELS_INLINE Vec<T> eitherIsNaN(Vec<T> a, Vec<T> b) {
  return orderedLanes<false>(a, b);
}

template <class T>
QELS_INLINE Vec<T> bothOrdered(Vec<T> a, Vec<T> b) {
  return orderedLanes<true>(a, b);
}

// Of the windows that start at x[0], x[1] ..., the first of them that of output `first`. Integers
// have no ties to tell apart. Two values that compare equal have the same bits unless both are
// zeros or subnormals, so the slots and the network can differ only where the median is one of
// those, or where a NaN upsets the order: only such windows are looked at again.
template <int Mask, class T>
QELS_INLINE Vec<T> medians(const T* x, Count first) {
  const Vec<T> median = mediansByNetwork<Mask>(x);
  if constexpr (std::floating_point<T>) {
    constexpr int kN = kLanes<T>;
    Vec<T> unsure = abs(median) < splat(std::numeric_limits<T>::min());
    unsure |= eitherIsNaN(load(x), load(x + Mask - 1));
    for (int d = kN; d < Mask - 1; d += 2 * kN) {
      unsure |= eitherIsNaN(load(x + d), load(x + std::min(d + kN, Mask - 1)));
    }
    if (any(unsure)) [[unlikely]]
      return mediansWithTies<Mask>(x, first);
  }
  return median;
}

// Two windows next to each other share all but their outer samples: those that start at an even
// sample j and at j + 1 share x[j + 1] ... x[j + Mask - 1]. For mask 3, with lo <= hi those two,
// the medians are max(lo, min(hi, x[j])) and max(lo, min(hi, x[j + 3])); for mask 5, with
// s1 <= s2 the middle two of the four shared, they are max(s1, min(s2, x[j])) and
// max(s1, min(s2, x[j + 5])). So one ordering serves two outputs, and a register of such pairs
// takes the even samples in one register and the odd ones in another.

// The windows that start at x[0] ... x[2 kN - 1].
template <int Mask, class T>
QELS_INLINE Vec<T, 2 * kLanes<T>> mediansByStrides(const T* x) {
  constexpr int kStep = 2 * kLanes<T>;
  const Vec<T, kStep> samples = load<kStep>(x), shifted = load<kStep>(x + 2);
  const Vec<T> even = everySecond<0>(samples), odd = everySecond<1>(samples);
  const Vec<T> second = everySecond<0>(shifted), third = everySecond<1>(shifted);
  Vec<T> ofEven, ofOdd;
  if constexpr (Mask == 3) {
    const Vec<T> lo = min(odd, second), hi = max(odd, second);
    ofEven = max(min(even, hi), lo);
    ofOdd = max(min(third, hi), lo);
  } else {
    const Vec<T, kStep> later = load<kStep>(x + 4);
    const Vec<T> fourth = everySecond<0>(later), fifth = everySecond<1>(later);
    const Vec<T> low = max(min(odd, second), min(third, fourth));
    const Vec<T> high = min(max(odd, second), max(third, fourth));
    const Vec<T> s1 = min(low, high), s2 = max(low, high);
    ofEven = max(min(even, s2), s1);
    ofOdd = max(min(fifth, s2), s1);
  }
  return zip(ofEven, ofOdd);
}

// Strides of 2 kN outputs of integers, down to `head` outputs. Returns the outputs left.
template <int Mask, class T>
Count filterByStrides(const T* src, T* dst, Count left, Count head) {
  constexpr int kStep = 2 * kLanes<T>;
  for (; left >= head + kStep; left -= kStep) {
    store(dst + left - kStep, mediansByStrides<Mask>(src + left - kStep - (Mask - 1)));
  }
  return left;
}

// The outputs of a block at x, the first of them output `first`, by the network and the slots.
template <int Mask, class T>
QELS_INLINE void mediansAgain(const T* x, T* out, Count first, Count len) {
  for (Count i = 0; i < len; i += kLanes<T>) {
    store(out + i, mediansWithTies<Mask>(x + i, first + i));
  }
}

// A block gathered on the stack, to its place.
template <class T, std::size_t kBlock>
QELS_INLINE void unstage(const T (&staged)[kBlock], T* to, Count len) {
  if (len == Count{kBlock}) {
    std::memcpy(to, staged, sizeof staged);
  } else {
    copyElements(staged, to, len);
  }
}

// Blocks of up to kBlock outputs in steps of kStep, from the end down to `head` outputs:
// `medians(x, out, first, len)` writes a block's outputs from its samples at x, the first of them
// output `first`. A block is gathered on the stack first where the destination may overwrite its
// samples (`Staged`). Returns the outputs left.
template <int Mask, bool Staged, Count kBlock, Count kStep, class T, class Medians>
QELS_INLINE Count filterByBlocks(const T* src, T* dst, Count left, Count head, Medians medians) {
  alignas(kRegisterBytes) T staged[Staged ? kBlock : 1];
  while (left >= head + kStep) {
    const Count len = std::min(kBlock, (left - head) / kStep * kStep);
    const Count first = left - len;  // the block's first output
    const T* x = src + first - (Mask - 1);
    T* const out = Staged ? staged : dst + first;
    medians(x, out, first, len);
    if constexpr (Staged) unstage(staged, dst + first, len);
    left = first;
  }
  return left;
}

// Singles by phases: a block's samples are split once, on the stack, into the odd ones and the
// even ones, and each register that a stride of 8 outputs reads is a load from those, a lane or
// two apart, so that a stride shuffles only to zip its medians. Pair k is samples 2k + 1 and
// 2k + 2, odd[k] and even[k + 1]: the windows that start at 2k and 2k + 1 share pair k and, of
// mask 5, pair k + 1, so mask 5 orders each pair once, as low[k] and high[k]. On floating point
// these comparisons come in another order than the slots', which can show only where a window
// holds a NaN or its median is zero or subnormal; where neither is so, any order gives the same
// bits, and a block where one is so is done again.
inline constexpr Count kPhasedBlock = 1024;

template <int Mask>
struct Phases {
  static constexpr Count kHalf = kPhasedBlock / 2 + kLanes<Qel32f>;
  static constexpr Count kPairs = Mask == 5 ? kHalf : 1;
  alignas(kRegisterBytes) Qel32f odd[kHalf];
  alignas(kRegisterBytes) Qel32f evenFrom[kHalf + kLanes<Qel32f>];
  alignas(kRegisterBytes) Qel32f low[kPairs];
  alignas(kRegisterBytes) Qel32f high[kPairs];
  // even[0] = x[0], and even[k + 1] = x[2k + 2] lies on a register boundary where odd[k] does.
  Qel32f* even() { return evenFrom + kLanes<Qel32f> - 1; }
};

// What a block has seen, byte by byte: the least of the lanes of its samples where they are not
// NaNs, all ones, and of its medians doubled, whose top byte is their exponent field, 0 for zeros
// and subnormals.
struct Doubts {
  Vec<Qel8u> least = splat(Qel8u{0xFF});

  QELS_INLINE void seeSamples(Vec<Qel32f> a, Vec<Qel32f> b) {
    least = min(bitCast<Qel8u>(bothOrdered(a, b)), least);
  }
  QELS_INLINE void seeMedians(Vec<Qel32f> medians) {
    const __m128i bits = bitCast<Qel8u>(medians);
    least = min(Vec<Qel8u>{_mm_add_epi32(bits, bits)}, least);
  }
  QELS_INLINE bool any() const { return (signBits(least == Vec<Qel8u>{}) & 0x8888) != 0; }
};

// Samples 8u + 1 ... 8u + 8 into their phases. Where a pair is unordered, its low is the odd
// sample and its high the even one, so that a NaN of either stands in one of them.
template <int Mask>
QELS_INLINE void splitPhases(const Qel32f* x, Count u, Phases<Mask>& p, Doubts& doubts) {
  const Vec<Qel32f, 8> samples = load<8>(x + 8 * u + 1);
  const Vec<Qel32f> odd = everySecond<0>(samples), even = everySecond<1>(samples);
  store(p.odd + 4 * u, odd);
  store(p.even() + 4 * u + 1, even);
  if constexpr (Mask == 5) {
    const Vec<Qel32f> high = max(odd, even), low = min(even, odd);
    store(p.high + 4 * u, high);
    store(p.low + 4 * u, low);
    doubts.seeSamples(low, high);
  } else {
    doubts.seeSamples(even, odd);
  }
}

// The 8 outputs that start at output 2s.
template <int Mask>
QELS_INLINE void strideOfPhases(Phases<Mask>& p, Count s, Qel32f* out, Doubts& doubts) {
  const Qel32f* const even = p.even();
  Vec<Qel32f> lo, hi;
  if constexpr (Mask == 3) {
    const Vec<Qel32f> odd = loadAligned(p.odd + s), next = loadAligned(even + s + 1);
    lo = min(odd, next);
    hi = max(odd, next);
  } else {
    const Vec<Qel32f> low = max(load(p.low + s + 1), loadAligned(p.low + s));
    const Vec<Qel32f> high = min(load(p.high + s + 1), loadAligned(p.high + s));
    lo = min(low, high);
    hi = max(high, low);
  }
  const Vec<Qel32f> ofEven = max(min(load(even + s), hi), lo);
  const Vec<Qel32f> ofOdd = max(min(load(p.odd + s + Mask / 2), hi), lo);
  const Vec<Qel32f, 8> medians = zip(ofEven, ofOdd);
  store(out + 2 * s, medians);
  doubts.seeMedians(medians.lo);
  doubts.seeMedians(medians.hi);
}

// The split runs this many groups of 8 samples ahead of the strides that read what it stores:
// loads that straddle two stores still on their way to the cache wait for both, and a split and a
// stride side by side keep the pipes of minima and maxima, of shuffles and of stores all busy,
// where one after the other they take turns.
inline constexpr Count kSplitAhead = 12;

// x[0] and the samples after a block's last group of 8, x[len + 1] ... x[len + Mask - 2].
template <int Mask>
QELS_INLINE Vec<Qel32f> samplesAtTheEnds(const Qel32f* x, Count len, Doubts& doubts) {
  const Vec<Qel32f> last = load(x + len + Mask - 5);
  doubts.seeSamples(last, load(x));
  return last;
}

// A block too short for the split to run ahead: each stride splits its own registers.
template <int Mask>
QELS_INLINE bool blockInRegisters(const Qel32f* x, Qel32f* out, Count len) {
  Doubts doubts;
  samplesAtTheEnds<Mask>(x, len, doubts);
  for (Count t = len / 8 - 1; t >= 0; --t) {
    const Vec<Qel32f, 8> samples = load<8>(x + 8 * t), medians = mediansByStrides<Mask>(x + 8 * t);
    store(out + 8 * t, medians);
    doubts.seeSamples(samples.lo, samples.hi);
    doubts.seeMedians(medians.lo);
    doubts.seeMedians(medians.hi);
  }
  return doubts.any();
}

// A block of strides at x, from the end down.
template <int Mask>
QELS_INLINE bool blockByPhases(const Qel32f* x, Qel32f* out, Count len) {
  const Count groups = len / 8;
  if (groups <= kSplitAhead) return blockInRegisters<Mask>(x, out, len);
  Doubts doubts;
  const Vec<Qel32f> last = samplesAtTheEnds<Mask>(x, len, doubts);
  Phases<Mask> p;
  storeLow<1>(p.even(), load(x));
  if constexpr (Mask == 5) {
    const Vec<Qel32f> odd = shuffle<1, 3, 1, 3>(last), next = shuffle<2, 2, 2, 2>(last);
    store(p.odd + 4 * groups, odd);
    store(p.high + 4 * groups, max(odd, next));
    store(p.low + 4 * groups, min(next, odd));
  } else {
    store(p.odd + 4 * groups, shuffle<3, 3, 3, 3>(last));
  }
  Count u = groups - 1;
  for (; u >= groups - kSplitAhead; --u) splitPhases(x, u, p, doubts);
  for (; u >= 1; u -= 2) {
    splitPhases(x, u, p, doubts);
    strideOfPhases(p, 4 * (u + kSplitAhead), out, doubts);
    splitPhases(x, u - 1, p, doubts);
    strideOfPhases(p, 4 * (u - 1 + kSplitAhead), out, doubts);
  }
  if (u == 0) {
    splitPhases(x, 0, p, doubts);
    strideOfPhases(p, 4 * kSplitAhead, out, doubts);
  }
  for (Count t = kSplitAhead - 1; t >= 0; --t) strideOfPhases(p, 4 * t, out, doubts);
  return doubts.any();
}

// Zeros and NaNs come in runs, in silence and in signals of few levels, and a block is long: so a
// block whose look fires is looked at again a part of 64 outputs at a time, and only the parts
// whose look fires are done again by the network and the slots; and the blocks after it go by
// parts from the start, until one passes whole.
inline constexpr Count kPart = 64;
static_assert(kPart / 8 <= kSplitAhead, "a part is strided in registers");

template <int Mask>
struct PhasedBlocks {
  bool byParts = false;

  QELS_INLINE void operator()(const Qel32f* x, Qel32f* out, Count first, Count len) {
    if (!byParts && !blockByPhases<Mask>(x, out, len)) [[likely]]
      return;
    byParts = false;
    for (Count at = 0; at < len; at += kPart) {
      const Count part = std::min(kPart, len - at);
      if (blockInRegisters<Mask>(x + at, out + at, part)) {
        mediansAgain<Mask>(x + at, out + at, first + at, part);
        byParts = true;
      }
    }
  }
};

// Strides of singles, down to `head` outputs, in blocks, each looked at once for a NaN or a median
// of zero or subnormal. Returns the outputs left.
template <int Mask, bool Staged>
Count filterByPhases(const Qel32f* src, Qel32f* dst, Count left, Count head) {
  return filterByBlocks<Mask, Staged, kPhasedBlock, 8>(src, dst, left, head, PhasedBlocks<Mask>{});
}

// Runs side by side: a block of kN runs of `run` outputs each, run r in lane r, so that the windows
// of a lane follow one another from register to register. The samples go in by transposing the
// registers that the runs start at, and the medians come out the same way; in between, register m
// holds sample m of every run. Two windows next to each other share all but their outer samples,
// and of mask 5 the window pairs that follow share a sorted pair as well: the pair of samples 3 and
// 4 of one is that of samples 1 and 2 of the next. As in the phases, any order of comparisons
// gives the slots' bits unless a window holds a NaN or its median is zero or subnormal. The samples
// are looked at for NaNs as they go in, whose lanes clear those of `least`, and the medians are
// kept byte by byte and word by word as their least: an unsigned top byte of 0 is a positive zero
// or subnormal, a signed top word below 0x8100 a negative one, each also taking the least normal
// numbers of the bottom of the exponents, which only take the slower way. Neither needs a copy of
// the median or a change of its bits.
template <class T>
struct RunDoubts {
  __m128i least = _mm_set1_epi8(-1);
  __m128i leastWord = _mm_set1_epi16(0x7FFF);

  QELS_INLINE void seeSamples(Vec<T> a, Vec<T> b) {
    least = _mm_min_epu8(least, bitCast<Qel8u>(bothOrdered(a, b)));
  }
  QELS_INLINE void seeMedian(Vec<T> median) {
    least = _mm_min_epu8(least, bitCast<Qel8u>(median));
    leastWord = _mm_min_epi16(leastWord, bitCast<Qel8u>(median));
  }
  QELS_INLINE bool any() const {
    constexpr unsigned kTopBytes = 0x8080;
    const __m128i negative = _mm_set1_epi16(std::bit_cast<Qel16s>(Qel16u{0x8100}));
    const __m128i doubtful =
        _mm_cmpeq_epi8(least, _mm_setzero_si128()) | _mm_cmplt_epi16(leastWord, negative);
    return (static_cast<unsigned>(_mm_movemask_epi8(doubtful)) & kTopBytes) != 0;
  }
};

// Sample m of each of the runs, `run` apart from x + m, for m from 0 on: a register each.
template <class T>
QELS_INLINE void samplesOfRuns(const T* x, Count run, RunDoubts<T>& doubts, Vec<T>& a, Vec<T>& b) {
  a = load(x);
  b = load(x + run);
  doubts.seeSamples(a, b);
  transpose(a, b);
}
// Medians m, m + 1 ... of each run, at out + m.
template <class T>
QELS_INLINE void storeRuns(T* out, Count run, Vec<T> a, Vec<T> b) {
  transpose(a, b);
  store(out, a);
  store(out + run, b);
}
// Samples a <= b, as two registers.
template <class T>
struct Sorted {
  Vec<T> lo, hi;
  QELS_INLINE Sorted(Vec<T> a, Vec<T> b) : lo(min(a, b)), hi(max(a, b)) {}
};

// The medians of the windows that start at samples 0 and 1 of 0 ... 5, from samples 0 and 5 and the
// sorted pairs of samples 1 and 2 and of 3 and 4: the middle two of those four bound both.
template <class T>
QELS_INLINE void pairOfMedians(Vec<T> first, Sorted<T> p, Sorted<T> q, Vec<T> last,
                               RunDoubts<T>& doubts, Vec<T>& a, Vec<T>& b) {
  const Sorted<T> middle(max(p.lo, q.lo), min(p.hi, q.hi));
  a = max(min(first, middle.hi), middle.lo);
  b = max(min(last, middle.hi), middle.lo);
  doubts.seeMedian(a);
  doubts.seeMedian(b);
}

// Mask 3: the windows that start at samples 0 and 1 of 0 ... 3 share samples 1 and 2.
template <class T>
QELS_INLINE void pairOfMedians(Vec<T> first, Sorted<T> p, Vec<T> last, RunDoubts<T>& doubts,
                               Vec<T>& a, Vec<T>& b) {
  a = max(min(first, p.hi), p.lo);
  b = max(min(last, p.hi), p.lo);
  doubts.seeMedian(a);
  doubts.seeMedian(b);
}

// A turn of the runs: the next two registers of samples from `at`, and two of medians to `to`. Mask
// 5 reads samples 0 and 3 and the sorted pair of 1 and 2 of the registers before these, and leaves
// samples 4 and 5 in w4 and w5 and the sorted pair of 3 and 4 in r, so that the next turn reads 2,
// 4 and 5. Mask 3 reads samples 0 and 1 and leaves its own in w0 and w1. Each turn leaves its
// registers in place of some of those it reads, and two turns a round, each reading what the other
// leaves, keep them where they are.
template <class T>
QELS_INLINE void turnOfRuns(const T* at, T* to, Count run, RunDoubts<T>& doubts, Vec<T> v0,
                            Vec<T> v3, Sorted<T> p, Vec<T>& w4, Vec<T>& w5, Sorted<T>& r) {
  Vec<T> a, b;
  samplesOfRuns(at, run, doubts, w4, w5);
  r = Sorted<T>(v3, w4);
  pairOfMedians(v0, p, r, w5, doubts, a, b);
  storeRuns(to, run, a, b);
}

template <class T>
QELS_INLINE void turnOfRuns(const T* at, T* to, Count run, RunDoubts<T>& doubts, Vec<T> v0,
                            Vec<T> v1, Vec<T>& w0, Vec<T>& w1) {
  Vec<T> a, b;
  samplesOfRuns(at, run, doubts, w0, w1);
  pairOfMedians(v0, Sorted<T>(v1, w0), w1, doubts, a, b);
  storeRuns(to, run, a, b);
}

constexpr Count kMostRun = 32;

// The medians of a block of kN runs of `run` outputs each at x, to out. Returns whether the block
// holds a NaN or a median of zero or subnormal, and then its outputs are another order's.
template <int Mask, class T>
QELS_INLINE bool mediansByRuns(const T* x, T* out, Count run) {
  constexpr int kN = kLanes<T>;
  static_assert((Mask - 1) % kN == 0, "the last run's last register ends with the samples");
  RunDoubts<T> doubts;
  Count i = 0;
  static_assert(kN == 2, "a run takes a lane of doubles");
  if constexpr (Mask == 3) {
    Vec<T> v0, v1, w0, w1;
    samplesOfRuns(x, run, doubts, v0, v1);
    for (; i + 4 <= run; i += 4) {
      turnOfRuns(x + i + 2, out + i, run, doubts, v0, v1, w0, w1);
      turnOfRuns(x + i + 4, out + i + 2, run, doubts, w0, w1, v0, v1);
    }
    if (i < run) turnOfRuns(x + i + 2, out + i, run, doubts, v0, v1, w0, w1);
  } else {
    // Sample 2 of one turn is sample 0 of the next, so the registers of the even samples take
    // turns: each turn loads its sample 4 over its sample 0.
    Vec<T> even0, v1, even2, v3;
    samplesOfRuns(x, run, doubts, even0, v1);
    samplesOfRuns(x + 2, run, doubts, even2, v3);
    Sorted<T> p(v1, even2), q = p;
    for (; i + 4 <= run; i += 4) {
      turnOfRuns(x + i + 4, out + i, run, doubts, even0, v3, p, even0, v3, q);
      turnOfRuns(x + i + 6, out + i + 2, run, doubts, even2, v3, q, even2, v3, p);
    }
    if (i < run) turnOfRuns(x + i + 4, out + i, run, doubts, even0, v3, p, even0, v3, q);
  }
  return doubts.any();
}

template <int Mask, class T>
QELS_INLINE void blockByRuns(const T* x, T* out, Count first, Count len) {
  if (mediansByRuns<Mask>(x, out, len / kLanes<T>)) [[unlikely]]
    mediansAgain<Mask>(x, out, first, len);
}

// Blocks of kN runs, down to `head` outputs, each run a whole number of registers. Returns the
// outputs left. Out of line, so that the code around it leaves the registers of the turns where
// they are: inlined, a change elsewhere in the filter gave mask 3 four more copies a round.
template <int Mask, bool Staged, class T>
[[gnu::noinline]] Count filterByRuns(const T* src, T* dst, Count left, Count head) {
  constexpr int kN = kLanes<T>;
  return filterByBlocks<Mask, Staged, kMostRun * kN, kN * kN>(src, dst, left, head,
                                                              blockByRuns<Mask, T>);
}

// The first len of kMost elements, len <= kMost. A copy of a count that is known when the library
// is compiled takes a few moves, where another calls the C library.
template <Count kMost, class T>
void copyUpTo(const T* src, T* dst, Count len) {
  if (len == kMost) return copyElements(src, dst, kMost);
  copyElements(src, dst, len);
}

// An output depends on no later sample, so going from the end to the start works in place.
template <int Mask, class T>
void filterByNetwork(const T* src, T* dst, Count len, const T* pDlySrc, T* pDlyDst) {
  constexpr int kPast = Mask - 1;
  constexpr int kN = kLanes<T>;
  constexpr int kHead = roundUp(kPast + kN, kN);

  // The first outputs are those of a copy, in which the past precedes the signal.
  std::array<T, kPast + kHead> start{};
  loadPast(pDlySrc, src, start.data(), kPast);
  copyUpTo<kHead>(src, start.data() + kPast, std::min<Count>(len, kHead));
  std::array<T, kPast> outgoing;
  copyElements(len < kPast ? start.data() + len : src + len - kPast, outgoing.data(), kPast);

  // Doubles go by runs, singles by phases, and the 32s filters of mask 5 by strides.
  Count left = len;
  if constexpr (std::same_as<T, Qel64f>) {
    left = overlap(src, len, dst, len) ? filterByRuns<Mask, true>(src, dst, left, kHead)
                                       : filterByRuns<Mask, false>(src, dst, left, kHead);
  } else if constexpr (std::same_as<T, Qel32f>) {
    left = overlap(src, len, dst, len) ? filterByPhases<Mask, true>(src, dst, left, kHead)
                                       : filterByPhases<Mask, false>(src, dst, left, kHead);
  } else if constexpr (Mask == 5 && kN == 4) {
    left = filterByStrides<Mask>(src, dst, left, kHead);
  }
  for (; left > kHead; left -= kN) {
    store(dst + left - kN, medians<Mask>(src + left - kN - kPast, left - kN));
  }
  std::array<T, kHead> head;
  for (int i = 0; i < kHead; i += kN) store(&head[i], medians<Mask>(&start[i], i));
  copyUpTo<kHead>(head.data(), dst, left);
  if (pDlyDst != nullptr) copyElements(outgoing.data(), pDlyDst, kPast);
}

// Longer masks: the window is kept twice, sorted and in a ring in order of arrival, one behind the
// other in the buffer, at whatever address it has. Until the ring is filled it is the sort's
// scratch.
template <class T>
void filterBySorting(const T* src, T* dst, Count len, Count mask, const T* pDlySrc, T* pDlyDst,
                     Qel8u* buffer) {
  T* const sorted = reinterpret_cast<T*>(buffer);
  T* const ring = sorted + mask;
  SortedWindow<T> window(sorted, mask);
  const T first = loadOne(src);
  if (pDlySrc == nullptr) {
    window.fill(first);
    for (Count j = 0; j < mask; ++j) storeOne(ring + j, first);
  } else {
    window.sort(pDlySrc, first, ring);
    copyElements(pDlySrc, ring, mask - 1);
    storeOne(ring + mask - 1, first);
  }
  storeOne(dst, window.median());

  Count oldest = 0;
  for (Count i = 1; i < len; ++i) {
    const T sample = loadOne(src + i);
    window.replace(loadOne(ring + oldest), sample);
    storeOne(ring + oldest, sample);
    if (++oldest == mask) oldest = 0;
    storeOne(dst + i, window.median());
  }

  if (pDlyDst == nullptr) return;
  // All but the oldest, from the one after it.
  const Count next = oldest + 1 == mask ? 0 : oldest + 1;
  const Count head = std::min(mask - next, mask - 1);
  copyElements(ring + next, pDlyDst, head);
  copyElements(ring, pDlyDst + head, mask - 1 - head);
}

template <class T>
QelStatusCode filterMedian(const T* pSrc, T* pDst, int len, int maskSize, const T* pDlySrc,
                           T* pDlyDst, Qel8u* pBuffer) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  if (!isMask(maskSize)) return qelStatusBadMaskSize;
  if (pBuffer == nullptr) return qelStatusNullPointer;

  const Count mask = oddMask(maskSize);
  if (mask == 1) {
    moveElements(pSrc, pDst, len);
  } else if (mask == 3) {
    filterByNetwork<3>(pSrc, pDst, len, pDlySrc, pDlyDst);
  } else if (mask == 5) {
    filterByNetwork<5>(pSrc, pDst, len, pDlySrc, pDlyDst);
  } else {
    filterBySorting(pSrc, pDst, len, mask, pDlySrc, pDlyDst, pBuffer);
  }
  return successWith(maskSize);
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsFilterMedianGetBufferSize(int maskSize, QelDataKind dataKind, int* pBufferSize) {
  if (pBufferSize == nullptr) return qelStatusNullPointer;
  if (!isMask(maskSize)) return qelStatusBadMaskSize;
  if (dataKind != qelKind8u && dataKind != qelKind16s && dataKind != qelKind32s &&
      dataKind != qelKind32f && dataKind != qelKind64f) {
    return qelStatusBadDataKind;
  }
  storeInt(pBufferSize, kBufferBytesPerSample * oddMask(maskSize));
  return successWith(maskSize);
}

QelStatusCode qelsFilterMedian_8u(const Qel8u* pSrc, Qel8u* pDst, int len, int maskSize,
                                  const Qel8u* pDlySrc, Qel8u* pDlyDst, Qel8u* pBuffer) {
  return filterMedian(pSrc, pDst, len, maskSize, pDlySrc, pDlyDst, pBuffer);
}
QelStatusCode qelsFilterMedian_8u_I(Qel8u* pSrcDst, int len, int maskSize, const Qel8u* pDlySrc,
                                    Qel8u* pDlyDst, Qel8u* pBuffer) {
  return filterMedian(pSrcDst, pSrcDst, len, maskSize, pDlySrc, pDlyDst, pBuffer);
}

QelStatusCode qelsFilterMedian_16s(const Qel16s* pSrc, Qel16s* pDst, int len, int maskSize,
                                   const Qel16s* pDlySrc, Qel16s* pDlyDst, Qel8u* pBuffer) {
  return filterMedian(pSrc, pDst, len, maskSize, pDlySrc, pDlyDst, pBuffer);
}
QelStatusCode qelsFilterMedian_16s_I(Qel16s* pSrcDst, int len, int maskSize, const Qel16s* pDlySrc,
                                     Qel16s* pDlyDst, Qel8u* pBuffer) {
  return filterMedian(pSrcDst, pSrcDst, len, maskSize, pDlySrc, pDlyDst, pBuffer);
}

QelStatusCode qelsFilterMedian_32s(const Qel32s* pSrc, Qel32s* pDst, int len, int maskSize,
                                   const Qel32s* pDlySrc, Qel32s* pDlyDst, Qel8u* pBuffer) {
  return filterMedian(pSrc, pDst, len, maskSize, pDlySrc, pDlyDst, pBuffer);
}
QelStatusCode qelsFilterMedian_32s_I(Qel32s* pSrcDst, int len, int maskSize, const Qel32s* pDlySrc,
                                     Qel32s* pDlyDst, Qel8u* pBuffer) {
  return filterMedian(pSrcDst, pSrcDst, len, maskSize, pDlySrc, pDlyDst, pBuffer);
}

QelStatusCode qelsFilterMedian_32f(const Qel32f* pSrc, Qel32f* pDst, int len, int maskSize,
                                   const Qel32f* pDlySrc, Qel32f* pDlyDst, Qel8u* pBuffer) {
  return filterMedian(pSrc, pDst, len, maskSize, pDlySrc, pDlyDst, pBuffer);
}
QelStatusCode qelsFilterMedian_32f_I(Qel32f* pSrcDst, int len, int maskSize, const Qel32f* pDlySrc,
                                     Qel32f* pDlyDst, Qel8u* pBuffer) {
  return filterMedian(pSrcDst, pSrcDst, len, maskSize, pDlySrc, pDlyDst, pBuffer);
}

QelStatusCode qelsFilterMedian_64f(const Qel64f* pSrc, Qel64f* pDst, int len, int maskSize,
                                   const Qel64f* pDlySrc, Qel64f* pDlyDst, Qel8u* pBuffer) {
  return filterMedian(pSrc, pDst, len, maskSize, pDlySrc, pDlyDst, pBuffer);
}
QelStatusCode qelsFilterMedian_64f_I(Qel64f* pSrcDst, int len, int maskSize, const Qel64f* pDlySrc,
                                     Qel64f* pDlyDst, Qel8u* pBuffer) {
  return filterMedian(pSrcDst, pSrcDst, len, maskSize, pDlySrc, pDlyDst, pBuffer);
}
