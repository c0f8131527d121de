// The median filter. The mask - 1 samples before the current one are its past, and a delay line is
// a copy of that.
#include <array>
#include <limits>
#include <utility>

#include "filter/conv/sorted_window.hpp"
#include "frame/memory/copy.hpp"
#include "qels/sliding.h"
#include "support/checks.hpp"
#include "support/layout.hpp"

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

template <class T>
QELS_INLINE Vec<T> eitherIsNaN(Vec<T> a, Vec<T> b) {
  if constexpr (sizeof(T) == 4) {
    return _mm_cmpunord_ps(a, b);
  } else {
    return _mm_cmpunord_pd(a, b);
  }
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

// Mask 5 on two lanes, down to `head` outputs: a step of two samples orders the pairs at x[2] and
// x[3] that the step before ordered at its x[0] and x[1], so each step orders one pair of its own.
// The medians are those of mediansByNetwork, operand for operand. Returns the outputs left.
template <class T>
Count filterByPairs(const T* src, T* dst, Count left, Count head) {
  constexpr int kPast = 4;
  const T* x = src + left - kPast;
  Vec<T> lo = min(load(x), load(x + 1)), hi = max(load(x), load(x + 1));
  for (; left > head; left -= 2) {
    x = src + left - 2 - kPast;
    const Vec<T> a = load(x), b = load(x + 1), e = load(x + 4);
    const Vec<T> ownLo = min(a, b), ownHi = max(a, b);
    Vec<T> median = middleOf(max(ownLo, lo), min(ownHi, hi), e);
    const Vec<T> unsure = (abs(median) < splat(std::numeric_limits<T>::min())) | eitherIsNaN(a, e) |
                          eitherIsNaN(load(x + 2), e);
    if (any(unsure)) [[unlikely]]
      median = mediansWithTies<5>(x, left - 2);
    store(dst + left - 2, median);
    lo = ownLo;
    hi = ownHi;
  }
  return left;
}

// Mask 5 on four lanes, eight outputs a step, down to `head` outputs. The windows that start at an
// odd sample j and at j - 1 share the four samples x[j] ... x[j + 3]: with s1 <= s2 the middle two
// of them, the medians are max(s1, min(s2, x[j + 4])) and max(s1, min(s2, x[j - 1])), so one
// ordering of those four serves two outputs. On floating point that is another order of
// comparisons than the network's, which can show only where a window holds a NaN or its median is
// zero or subnormal, and those steps are done again by the network and the slots. Returns the
// outputs left.
template <class T>
Count filterByStrides(const T* src, T* dst, Count left, Count head) {
  constexpr int kPast = 4;
  for (; left >= head + 8; left -= 8) {
    const T* x = src + left - 8 - kPast;  // the window of output left - 8
    const Vec<T, 8> samples = load<8>(x);
    const Vec<T> even = everySecond<0>(samples), odd = everySecond<1>(samples);
    const Vec<T> second = everySecond<0>(load<8>(x + 2)), third = everySecond<1>(load<8>(x + 2));
    const Vec<T, 8> later = load<8>(x + 4);
    const Vec<T> fourth = everySecond<0>(later), fifth = everySecond<1>(later);
    const Vec<T> low = max(min(odd, second), min(third, fourth));
    const Vec<T> high = min(max(odd, second), max(third, fourth));
    const Vec<T> s1 = min(low, high), s2 = max(low, high);
    const Vec<T> ofEven = max(s1, min(s2, even)), ofOdd = max(s1, min(s2, fifth));
    if constexpr (std::floating_point<T>) {
      const Vec<T> nearest = min(abs(ofEven), abs(ofOdd));
      const Vec<T> unsure = (nearest < splat(std::numeric_limits<T>::min())) |
                            eitherIsNaN(samples.lo, samples.hi) | eitherIsNaN(load(x + 8), nearest);
      if (any(unsure)) [[unlikely]] {
        // In place, the first four outputs would overwrite samples of the last four windows.
        const Vec<T> first = mediansWithTies<5>(x, left - 8);
        store(dst + left - 4, mediansWithTies<5>(x + 4, left - 4));
        store(dst + left - 8, first);
        continue;
      }
    }
    store(dst + left - 8, zip(ofEven, ofOdd));
  }
  return left;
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
  copyElements(src, start.data() + kPast, std::min<Count>(len, kHead));
  std::array<T, kPast> outgoing;
  copyElements(len < kPast ? start.data() + len : src + len - kPast, outgoing.data(), kPast);

  Count left = len;
  if constexpr (Mask == 5 && kN == 2) {
    if (left > kHead) left = filterByPairs(src, dst, left, kHead);
  } else if constexpr (Mask == 5 && kN == 4) {
    left = filterByStrides(src, dst, left, kHead);
  }
  for (; left > kHead; left -= kN) {
    store(dst + left - kN, medians<Mask>(src + left - kN - kPast, left - kN));
  }
  std::array<T, kHead> head;
  for (int i = 0; i < kHead; i += kN) store(&head[i], medians<Mask>(&start[i], i));
  copyElements(head.data(), dst, left);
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
