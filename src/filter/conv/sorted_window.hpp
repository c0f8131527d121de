// The samples of a moving window in ascending order, and the step by which one leaves as the next
// enters. The window lies in the caller's work buffer, at any address.
#pragma once

#include <algorithm>
#include <bit>
#include <limits>

#include "frame/memory/copy.hpp"
#include "simd/choice.hpp"
#include "simd/complex.hpp"
#include "simd/memory.hpp"
#include "simd/shuffle.hpp"

namespace qels {

template <class T>
bool ascends(const T* window, Count len) {
  for (Count j = 1; j < len; ++j) {
    if (loadOne(window + j) < loadOne(window + j - 1)) return false;
  }
  return true;
}

// Two values trade places by their minimum and maximum (ByExtremes), or, in a window that holds a
// subnormal, which those give back as a zero where denormals are zeros, by a blend that keeps the
// bits (ByBits), at some cost.
// Sorts ascending by exchange passes: a pass compares each neighbour with the one before it and
// swaps the two only where the first is greater, so equal values keep their order of arrival. It
// takes up to len - 1 passes, each one shorter; once the window is in order, the passes left would
// swap nothing. The values are never NaNs.
//
// The greatest value so far travels up with a pass. Four passes go side by side, each a step
// behind the one before and taking the value that it leaves, so that they wait on one another only
// through registers.
template <class Choice, class T>
void sortByExchanges(T* window, Count len) {
  constexpr int kSideBySide = 4;
  // Lane 0 of each: the exchanges in registers take no branch that depends on the data.
  Vec<T> travelling[kSideBySide];
  const auto at = [window](Count j) { return loadLow<1>(window + j); };
  const auto put = [window](Count j, Vec<T> x) { storeLow<1>(window + j, x); };
  // Pass k compares its value with the next and leaves the lesser behind: the next where it is
  // less, else its own.
  const auto exchange = [&](int k, Vec<T> next) {
    const Vec<T> left = Choice::smaller(next, travelling[k]);
    travelling[k] = Choice::larger(travelling[k], next);
    return left;
  };
  Count end = len;
  for (; end > kSideBySide && !ascends(window, end); end -= kSideBySide) {
    // Pass k starts at step k + 1 and takes its step s at j = s - k. All end at the same step.
    for (int s = 1; s < kSideBySide; ++s) {
      travelling[s - 1] = at(0);
      for (int k = 0; k < s; ++k) put(s - k - 1, exchange(k, at(s - k)));
    }
    travelling[kSideBySide - 1] = at(0);
    for (Count s = kSideBySide; s < end; ++s) {
      Vec<T> next = at(s);
      QELS_UNROLL
      for (int k = 0; k < kSideBySide; ++k) next = exchange(k, next);
      put(s - kSideBySide, next);
    }
    for (int k = 0; k < kSideBySide; ++k) put(end - 1 - k, travelling[k]);
  }
  for (; end > 1 && !ascends(window, end); --end) {
    travelling[0] = at(0);
    for (Count j = 1; j < end; ++j) put(j - 1, exchange(0, at(j)));
    put(end - 1, travelling[0]);
  }
}

// Read from the bits: a comparison would take a subnormal for zero where denormals are zeros.
template <class T>
bool holdsSubnormal(const T* window, Count len) {
  if constexpr (std::floating_point<T>) {
    using Bits = UnsignedOfSize<sizeof(T)>;
    constexpr Bits kMagnitude = ~Bits{0} >> 1;
    constexpr Bits kLeastNormal = std::bit_cast<Bits>(std::numeric_limits<T>::min());
    for (Count j = 0; j < len; ++j) {
      const Bits magnitude = std::bit_cast<Bits>(loadOne(window + j)) & kMagnitude;
      if (magnitude != 0 && magnitude < kLeastNormal) return true;
    }
  }
  return false;
}

// Runs of this many are sorted by insertion before the merges begin.
inline constexpr Count kInsertionRun = 16;

// A value moves down past every greater one, and stops behind an equal one.
template <class T>
void sortByInsertion(T* window, Count len) {
  for (Count j = 1; j < len; ++j) {
    const T x = loadOne(window + j);
    Count k = j;
    for (; k > 0 && x < loadOne(window + k - 1); --k) storeOne(window + k, loadOne(window + k - 1));
    storeOne(window + k, x);
  }
}

// Of two ascending runs, a value of the second goes first only where it is less, so that equal
// values keep their order.
template <class T>
void merge(const T* left, Count leftLen, const T* right, Count rightLen, T* dst) {
  Count l = 0;
  Count r = 0;
  while (l < leftLen && r < rightLen) {
    const T a = loadOne(left + l);
    const T b = loadOne(right + r);
    const bool takesRight = b < a;
    storeOne(dst++, decided(takesRight) ? b : a);
    r += takesRight ? 1 : 0;
    l += takesRight ? 0 : 1;
  }
  copyElements(left + l, dst, leftLen - l);
  copyElements(right + r, dst + leftLen - l, rightLen - r);
}

// Stable, as the exchange passes are, and so the same bytes, in O(len log len). `scratch` has room
// for `len` values.
template <class T>
void sortByMerging(T* window, Count len, T* scratch) {
  for (Count start = 0; start < len; start += kInsertionRun) {
    sortByInsertion(window + start, std::min(kInsertionRun, len - start));
  }
  T* from = window;
  T* to = scratch;
  for (Count width = kInsertionRun; width < len; width *= 2) {
    for (Count low = 0; low < len; low += 2 * width) {
      const Count mid = std::min(low + width, len);
      const Count high = std::min(low + 2 * width, len);
      merge(from + low, mid - low, from + mid, high - mid, to + low);
    }
    std::swap(from, to);
  }
  if (from != window) copyElements(from, window, len);
}

// From this many values the first window is merged: the passes cost the square of its length.
inline constexpr Count kMergedWindow = 96;

// Sorts ascending and stably; `scratch` has room for `len` values.
template <class T>
void ownsMedianSortWindow(T* window, Count len, T* scratch) {
  if (len >= kMergedWindow) return sortByMerging(window, len, scratch);
  if (holdsSubnormal(window, len)) return sortByExchanges<ByBits>(window, len);
  sortByExchanges<ByExtremes>(window, len);
}

// The whole window, of an odd length. Each sample leaves where the first entry equal to it lies,
// and the entering one takes its place by shifting the entries between the two.
template <class T>
class SortedWindow {
 public:
  // `memory` has room for `len` values.
  SortedWindow(T* memory, Count len) : sorted_(memory), len_(len) {}

  void fill(T sample) {
    for (Count j = 0; j < len_; ++j) storeOne(sorted_ + j, comparable(sample));
  }

  // The past, oldest first, then the current sample; `scratch` has room for the window.
  void sort(const T* past, T current, T* scratch) {
    for (Count j = 0; j + 1 < len_; ++j) storeOne(sorted_ + j, comparable(loadOne(past + j)));
    storeOne(sorted_ + len_ - 1, comparable(current));
    ownsMedianSortWindow(sorted_, len_, scratch);
  }

  T median() const { return loadOne(sorted_ + len_ / 2); }

  // The lowest entry equal to the leaving value j goes. If the entering value v is not below it,
  // the entries above j and below v move down a place and v takes the last one freed; otherwise
  // those below j and above v move up. All at once: with s the window, c[k] = s[k] < leaving ?
  // s[k] : s[k + 1] closes the gap, and with p(x) = x < v (x <= v where v is below the leaving
  // value), s[k] = p(c[k]) ? c[k] : p(c[k - 1]) ? v : c[k - 1] opens one and fills it.
  void replace(T leaving, T entering) {
    leaving = comparable(leaving);
    entering = comparable(entering);
    Count begin = 0;
    Count end = len_;
    if (len_ >= kWorthSearching) {
      // Only the entries between the two values move.
      const T low = std::min(leaving, entering);
      const T high = std::max(leaving, entering);
      begin = countWhile(0, len_, [low](T x) { return x < low; });
      end = countWhile(begin, len_, [high](T x) { return x <= high; });
    }
    exchange(leaving, entering, begin, end);
  }

 private:
  using Limits = std::numeric_limits<T>;
  static constexpr T kTop = Limits::has_infinity ? Limits::infinity() : Limits::max();
  static constexpr T kBottom = Limits::has_infinity ? -kTop : Limits::lowest();
  static constexpr Count kWorthSearching = 32 * kLanes<T>;

  // Registers as long as they fit in the window, each with the entry after it, then entries one by
  // one in lane 0. Below `begin` every entry is less than both values, so p holds there: a sentinel
  // at the bottom stands in, and where p fails on it the entering value is that same bottom.
  void exchange(T leaving, T entering, Count begin, Count end) {
    if (entering < leaving) return exchange<true>(leaving, entering, begin, end);
    exchange<false>(leaving, entering, begin, end);
  }

  // p(x) is x <= v where kUpToEqual, else x < v. An integer x <= v is x < v + 1, which exists
  // since v is below another; floating-point values compare as they are, in the caller's mode.
  template <bool kUpToEqual>
  void exchange(T leaving, T entering, Count begin, Count end) {
    constexpr int kN = kLanes<T>;
    T* const sorted = sorted_;
    const Vec<T> gone = splat(leaving);
    const Vec<T> v = splat(entering);
    const Vec<T> bound = splat(kUpToEqual && std::integral<T> ? T(entering + 1) : entering);
    const auto holds = [&](Vec<T> x) {
      if constexpr (kUpToEqual && std::floating_point<T>) {
        return x <= bound;
      } else {
        return x < bound;
      }
    };
    const auto close = [&](Vec<T> current, Vec<T> next) {
      return select(current < gone, current, next);
    };
    const auto open = [&](Vec<T> closed, Vec<T> before) {
      return select(holds(closed), closed, select(holds(before), v, before));
    };
    Vec<T> closedBefore = splat(kBottom);
    Count k = begin;
    for (; k < end && k + kN < len_; k += kN) {
      const Vec<T> current = load(sorted + k);
      const Vec<T> closed = close(current, load(sorted + k + 1));
      store(sorted + k, open(closed, slide<kN - 1>(closedBefore, closed)));
      closedBefore = closed;
    }
    Vec<T> before = slide<kN - 1>(closedBefore, closedBefore);
    for (; k < end; ++k) {
      const Vec<T> next = k + 1 < len_ ? loadLow<1>(sorted + k + 1) : splat(kTop);
      const Vec<T> closed = close(loadLow<1>(sorted + k), next);
      storeLow<1>(sorted + k, open(closed, before));
      before = closed;
    }
  }

  // A NaN has no place in an order. As +infinity it leaves the window as it came, without a trace.
  static T comparable(T sample) { return decided(sample < kTop) ? sample : kTop; }

  // The end of the leading run of [begin, end) in which `holds` does. The bisection compiles
  // without a branch.
  template <class Predicate>
  Count countWhile(Count begin, Count end, Predicate holds) const {
    if (begin >= end) return begin;
    Count at = begin;
    for (Count span = end - begin; span > 1; span -= span / 2) {
      at += holds(loadOne(sorted_ + at + span / 2 - 1)) ? span / 2 : 0;
    }
    return at + (holds(loadOne(sorted_ + at)) ? 1 : 0);
  }

  T* sorted_;
  Count len_;
};

}  // namespace qels
