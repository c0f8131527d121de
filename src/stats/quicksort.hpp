// The quicksort of values, with or without their indices.
//
// It is not stable, but the order in which equal values come out is promised: every exchange of the
// pivot step, the partition and the selection sort shows in the indices.
#pragma once

#include <algorithm>
#include <cmath>
#include <utility>

#include "simd/memory.hpp"
#include "stats/sort_order.hpp"

namespace qels {

template <class T, SortOrder direction, bool withIndices>
class Quicksort {
 public:
  // NaNs go to the end, in either direction.
  static void sort(T* values, int* indices, Count len) {
    const Quicksort sorter(values, indices, len);
    sorter.sortFirst(sorter.setNaNsAside());
  }

 private:
  static constexpr Count kMaxSelected = 9;  // a longer part is partitioned
  static constexpr int kMaxWaiting = 32;    // the part in hand at least halves with each that waits
  static constexpr int kWindow = 32;        // elements compared at once at either end of a part
  static constexpr int kStep = kLanes<T>;

  // Both ends belong to it.
  struct Part {
    Count lo, hi;
    Count size() const { return hi - lo + 1; }
  };

  Quicksort(T* values, int* indices, Count len) : values_(values), indices_(indices), len_(len) {}

  QELS_INLINE T at(Count i) const { return loadOne(values_ + i); }

  // For values and for vectors.
  template <class V>
  QELS_INLINE static auto follows(V a, V b) {
    return direction == SortOrder::kAscending ? a > b : a < b;
  }

  template <class Element>
  QELS_INLINE static void exchangeIn(Element* array, Count i, Count j) {
    const Element held = loadOne(array + i);
    storeOne(array + i, loadOne(array + j));
    storeOne(array + j, held);
  }

  QELS_INLINE void exchange(Count i, Count j) const {
    exchangeIn(values_, i, j);
    if constexpr (withIndices) exchangeIn(indices_, i, j);
  }

  // Exchanges the two if the first follows the second. Otherwise it exchanges one with itself,
  // which is cheaper than a branch that cannot be predicted.
  QELS_INLINE void order(Count first, Count second) const {
    exchange(first, first + ((second - first) & -Count{follows(at(first), at(second))}));
  }

  // Returns how many numbers there are; they keep their order.
  QELS_INLINE Count setNaNsAside() const {
    if constexpr (std::floating_point<T>) {
      Count numbers = 0;
      while (numbers <= len_ - kStep && !any(isNaN(load(values_ + numbers)))) numbers += kStep;
      for (Count i = numbers; i < len_; ++i) {
        if (!std::isnan(at(i))) exchange(numbers++, i);
      }
      return numbers;
    } else {
      return len_;
    }
  }

  QELS_INLINE void sortFirst(Count len) const {
    Part waiting[kMaxWaiting];
    int depth = 0;
    waiting[depth++] = {0, len - 1};
    while (depth > 0) {
      Part part = waiting[--depth];
      while (part.size() > kMaxSelected) {
        const auto [left, right] = split(part);
        const bool leftWaits = left.size() >= right.size();
        waiting[depth++] = leftWaits ? left : right;
        part = leftWaits ? right : left;
      }
      selectionSort(part);
    }
  }

  // Of equal candidates for the end, the value sort takes the first and the index sort the last.
  QELS_INLINE void selectionSort(Part part) const {
    for (Count end = part.hi; end > part.lo; --end) {
      Count chosen = part.lo;
      T extreme = at(chosen);
      for (Count i = part.lo + 1; i <= end; ++i) {
        const T x = at(i);
        const bool replaces = withIndices ? !follows(extreme, x) : follows(x, extreme);
        chosen += (i - chosen) & -Count{replaces};
        extreme = direction == SortOrder::kAscending ? std::max(extreme, x) : std::min(extreme, x);
      }
      exchange(chosen, end);
    }
  }

  // The median of three, which are put in order at the ends and the middle of the part.
  QELS_INLINE T choosePivot(Part part) const {
    const auto [lo, hi] = part;
    const Count mid = lo + part.size() / 2;
    if constexpr (std::floating_point<T>) {
      order(lo, hi);
      order(mid, hi);
      order(lo, mid);
    } else {
      // The end where the small values will be first takes the larger of its outer two.
      direction == SortOrder::kAscending ? order(lo + 1, lo) : order(hi, hi - 1);
      order(lo, mid);
      order(lo, hi);
      order(mid, hi);
    }
    return at(mid);
  }

  // The two parts still to sort. The run of pivots at the boundary belongs to neither.
  QELS_INLINE std::pair<Part, Part> split(Part part) const {
    const T pivot = choosePivot(part);
    const Count right = std::min(partition(part.lo + 1, part.hi + 1, pivot), part.hi);
    Count left = right - 1;
    while (left > part.lo && at(left) == pivot) --left;
    return {{part.lo, left}, {right, part.hi}};
  }

  // Exchanges the first element that follows the pivot with the last that does not, until there is
  // no such pair out of order; returns where the followers then begin.
  //
  // Comparisons are made a window at a time and kept as bits, so none of them is a branch.
  QELS_INLINE Count partition(Count begin, Count end, T pivot) const {
    while (end - begin >= 2 * kWindow) {
      const Count last = end - kWindow;
      Qel32u left = followersInWindow(begin, pivot);
      Qel32u right = ~followersInWindow(last, pivot);
      while (left != 0 && right != 0) {
        const int j = std::bit_width(right) - 1;
        exchange(begin + std::countr_zero(left), last + j);
        left &= left - 1;
        right ^= Qel32u{1} << j;
      }
      begin += std::countr_zero(left);
      end -= std::countl_zero(right);
    }
    return begin + partitionRest(begin, static_cast<int>(end - begin), pivot);
  }

  // The same for fewer than 64 elements, counted from `begin`.
  QELS_INLINE int partitionRest(Count begin, int n, T pivot) const {
    // As if a follower stood behind the last element.
    Qel64u left = followers(begin, n, pivot) | ~Qel64u{0} << n;
    Qel64u right = ~left;
    int boundary = n;  // the leftmost follower that has been moved
    while (right > (left & -left)) {
      boundary = std::bit_width(right) - 1;
      exchange(begin + std::countr_zero(left), begin + boundary);
      left &= left - 1;
      right ^= Qel64u{1} << boundary;
    }
    return std::min(std::countr_zero(left), boundary);
  }

  // Bit k: whether element begin + k follows the pivot.
  QELS_INLINE Qel32u followersInWindow(Count begin, T pivot) const {
    return signBits(follows(load<kWindow>(values_ + begin), splat<kWindow>(pivot)));
  }

  // The same for k below n. Higher bits mean nothing.
  QELS_INLINE Qel64u followers(Count begin, int n, T pivot) const {
    Qel64u bits = 0;
    for (int k = 0; k < n; k += kStep) {
      const Count i = begin + k;
      const Vec<T> x = i <= len_ - kStep ? load(values_ + i) : loadPartial(values_ + i, len_ - i);
      bits |= Qel64u{signBits(follows(x, splat(pivot)))} << k;
    }
    return bits;
  }

  T* values_;
  int* indices_;
  Count len_;
};

}  // namespace qels
