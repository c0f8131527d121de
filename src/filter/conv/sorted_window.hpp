// The samples of a moving window in ascending order. One leaves and one enters in a single pass of
// minima and maxima, with no branch that depends on the data.
#pragma once

#include <algorithm>

#include "simd/complex.hpp"
#include "simd/memory.hpp"
#include "support/layout.hpp"

namespace qels {

// Sorts ascending by exchange passes: a pass compares each neighbour with the one before it and
// swaps the two only where the first is greater, so equal values keep their order of arrival. It
// takes up to len - 1 passes, each one shorter; once the window is in order, the passes left would
// swap nothing. The values are never NaNs.
//
// The greatest value so far travels up with a pass. Four passes go side by side, each a step
// behind the one before and taking the value that it leaves, so that they wait on one another only
// through registers.
template <class T>
void ownsMedianSortWindow(T* window, Count len) {
  constexpr int kSideBySide = 4;
  // Lane 0 of each: minima and maxima in registers take no branch that depends on the data.
  Vec<T> travelling[kSideBySide];
  const auto at = [window](Count j) { return loadLow<1>(window + j); };
  const auto put = [window](Count j, Vec<T> x) { storeLow<1>(window + j, x); };
  // Pass k compares its value with the next and leaves the lesser behind: the next where it is
  // less, else its own.
  const auto exchange = [&](int k, Vec<T> next) {
    const Vec<T> left = min(next, travelling[k]);
    travelling[k] = max(travelling[k], next);
    return left;
  };
  Count end = len;
  for (; end > kSideBySide && !std::is_sorted(window, window + end); end -= kSideBySide) {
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
  for (; end > 1 && !std::is_sorted(window, window + end); --end) {
    travelling[0] = at(0);
    for (Count j = 1; j < end; ++j) put(j - 1, exchange(0, at(j)));
    put(end - 1, travelling[0]);
  }
}

template <class T>
class SortedWindow {
 public:
  // The elements that a window of `len` samples takes: whole registers.
  static constexpr Count room(Count len) { return roundUp(len, kLanes<T>); }

  // `memory` is aligned to a register and has that room; `len` is even.
  SortedWindow(T* memory, const T* samples, Count len) : sorted_(memory), len_(len) {
    std::transform(samples, samples + len, sorted_, comparable);
    std::fill(sorted_ + len, sorted_ + room(len), kTop);
    ownsMedianSortWindow(sorted_, len);
  }

  // The median of the window and one more sample.
  T medianWith(T sample) const {
    return std::max(sorted_[len_ / 2 - 1], std::min(sorted_[len_ / 2], comparable(sample)));
  }

  void replace(T leaving, T entering) {
    leaving = comparable(leaving);
    entering = comparable(entering);
    Count begin = 0;
    Count end = len_;
    if (len_ >= kWorthSearching) {
      // Only the samples between the two move.
      begin = countWhile([low = std::min(leaving, entering)](T x) { return x < low; });
      end = countWhile([high = std::max(leaving, entering)](T x) { return x <= high; });
    }
    exchange(splat(leaving), splat(entering), begin - begin % kLanes<T>, end);
  }

 private:
  using Limits = std::numeric_limits<T>;
  static constexpr T kTop = Limits::has_infinity ? Limits::infinity() : Limits::max();
  static constexpr T kBottom = Limits::has_infinity ? -kTop : Limits::lowest();
  static constexpr Count kWorthSearching = 32 * kLanes<T>;

  // A NaN has no place in an order. As +infinity it leaves the window as it came, without a trace.
  static T comparable(T sample) { return sample < kTop ? sample : kTop; }

  // The length of the leading run in which `holds` does. The bisection compiles without a branch.
  template <class Predicate>
  Count countWhile(Predicate holds) const {
    Count count = 0;
    for (Count span = len_; span > 1; span -= span / 2) {
      count += holds(sorted_[count + span / 2 - 1]) ? span / 2 : 0;
    }
    return count + (holds(sorted_[count]) ? 1 : 0);
  }

  // With s the window: t[k] = s[k] < leaving ? s[k] : s[k + 1] closes the gap, and
  // max(t[k - 1], min(t[k], entering)) opens one in the right place and fills it.
  void exchange(Vec<T> leaving, Vec<T> entering, Count begin, Count end) {
    constexpr int kN = kLanes<T>;
    T* const sorted = sorted_;
    Vec<T> current = loadAligned(sorted + begin);
    Vec<T> closedBefore = splat(kBottom);
    const auto step = [&](Count k, Vec<T> next) {
      const Vec<T> closed = select(current < leaving, current, slide<1>(current, next));
      storeAligned(sorted + k, max(slide<kN - 1>(closedBefore, closed), min(closed, entering)));
      closedBefore = closed;
      current = next;
    };
    Count k = begin;
    for (; k + kN < end; k += kN) step(k, loadAligned(sorted + k + kN));
    step(k, k + kN < len_ ? loadAligned(sorted + k + kN) : splat(kTop));
  }

  T* sorted_;
  Count len_;
};

}  // namespace qels
