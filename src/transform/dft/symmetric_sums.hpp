// Transforms of an odd length r that is known only at run time, by symmetric pairs.
//
// With s[j] = x[j] + x[r-j] and d[j] = x[j] - x[r-j] for j = 1 to r/2, outputs q and r - q share
//   A = x[0] + sum of s[j] cos(2 pi j q / r)   and   B = -sum of d[j] sin(2 pi j q / r):
// going forward they are A + iB and A - iB. That takes a quarter of the defining sum's products.
#pragma once

#include "transform/complex_lanes.hpp"
#include "transform/dft/root_table.hpp"

namespace qels {

// The order of the additions in A and B. It shows in the last bit, so each caller names its own.
enum class Summation {
  kCentreFirst,  // one running sum that begins with x[0]
  kCentreLast,   // one running sum, and then x[0]
  kAlternating,  // x[0] and the odd j in one sum, the even j in another; a lone last j after both
};

template <class V>
struct Folded {
  V sum, difference;
};

template <class V>
QELS_INLINE Folded<V> folded(V a, V b) {
  return {a + b, a - b};
}

template <class V>
QELS_INLINE Folded<V> operator+(Folded<V> a, Folded<V> b) {
  return {a.sum + b.sum, a.difference + b.difference};
}

// One term of A and of B, from a root (cos, -sin).
template <class V, class T>
QELS_INLINE Folded<V> weighed(Folded<V> pair, const T* root) {
  return {times(pair.sum, root[0]), times(pair.difference, root[1])};
}

// (A, B) of output q: `centre` and each weighed(pairs[j - 1], root j q). There are at least two.
template <Summation order, class Sums, class Pair, class T>
QELS_INLINE Sums symmetricSums(Sums centre, const Pair* pairs, Count len, DirectTable<T> table,
                               Count q) {
  const Qel32u* advance = table.indices(len) + q;
  const Pair* const end = pairs + len / 2;
  Qel32u place = 0;
  const auto nextTerm = [&] {
    place = advance[place / 2];
    return weighed(*pairs++, table.parts + place);
  };
  Sums sum = order == Summation::kCentreLast ? nextTerm() : centre + nextTerm();
  if constexpr (order == Summation::kAlternating) {
    Sums evenSum = nextTerm();
    while (end - pairs >= 2) {
      sum = sum + nextTerm();
      evenSum = evenSum + nextTerm();
    }
    sum = sum + evenSum;
  }
  while (pairs != end) sum = sum + nextTerm();
  return order == Summation::kCentreLast ? sum + centre : sum;
}

}  // namespace qels
