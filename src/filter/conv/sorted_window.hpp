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
// takes up to len - 1 passes, each one shorter; a pass that swaps nothing ends the sort.
template <class T>
void ownsMedianSortWindow(T* window, Count len) {
  for (Count end = len; end > 1; --end) {
    // The greatest value so far travels up with the pass.
    T travelling = window[0];
    bool swapped = false;
    for (Count j = 1; j < end; ++j) {
      const T next = window[j];
      const bool swaps = travelling > next;
      window[j - 1] = swaps ? next : travelling;
      travelling = swaps ? travelling : next;
      swapped |= swaps;
    }
    window[end - 1] = travelling;
    if (!swapped) return;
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
