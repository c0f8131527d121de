// Transforms of an odd length r that is known only at run time, by symmetric pairs.
//
// With s[j] = x[j] + x[r-j] and d[j] = x[j] - x[r-j] for j = 1 to r/2, outputs q and r - q share
//   A = x[0] + sum of s[j] cos(2 pi j q / r)   and   B = -sum of d[j] sin(2 pi j q / r):
// going forward they are A + iB and A - iB. That takes a quarter of the defining sum's products.
#pragma once

#include "simd/scalar_operands.hpp"
#include "transform/complex_lanes.hpp"
#include "transform/points.hpp"

namespace qels {

// The order of the additions in A and B. It shows in the last bit, so each caller names its own.
enum class Summation {
  kCentreFirst,  // one running sum that begins with x[0]; B with zero
  kFromLeft,     // one running sum from the left: A begins with x[0], B with its first term
  kCentreLast,   // one running sum that begins at zero, and then x[0]
  kAlternating,  // from x[0] over the odd j, from zero over the even j; a lone last j after both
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

// A part of a root from the table, which holds no NaN: a NaN of the product can only be the
// value's, whichever operand comes first, so the compiler may put the root first and read the
// value from memory.
template <std::floating_point T>
QELS_INLINE T timesRootPart(T x, T part) {
  return x * part;
}

template <class T>
QELS_INLINE Vec<T> timesRootPart(Vec<T> x, PartOf<T> part) {
  return bitCast<T>(mulAnyOrder(asParts(x), splat(part)));
}

template <class V>
QELS_INLINE Split<V> timesRootPart(Split<V> z, ScalarOf<V> part) {
  return {timesRootPart(z.re, part), timesRootPart(z.im, part)};
}

// One term of A and of B, from a root (cos, -sin).
template <class V, class T>
QELS_INLINE Folded<V> weighed(Folded<V> pair, const T* root) {
  return {timesRootPart(pair.sum, root[0]), timesRootPart(pair.difference, root[1])};
}

// A running sum, kept where its last sum put it. An ordered sum writes its first operand's
// register, and the compiler would otherwise copy some running sums out of it and back on every
// step. A scalar is left as it is.
template <class V>
QELS_INLINE V keptInPlace(V sum) {
  if constexpr (std::floating_point<V>) {
    return sum;
  } else {
    return inRegisters(sum);
  }
}

template <class V>
QELS_INLINE Folded<V> keptInPlace(Folded<V> sums) {
  return {keptInPlace(sums.sum), keptInPlace(sums.difference)};
}

// A complex sum and difference of one point in one register of floats, where a term of A and one of
// B take a single product.
struct FoldedPoint {
  Vec<Qel32fc> both;
};

QELS_INLINE FoldedPoint operator+(FoldedPoint a, FoldedPoint b) { return {a.both + b.both}; }
QELS_INLINE FoldedPoint keptInPlace(FoldedPoint sums) { return {inRegisters(sums.both)}; }

QELS_INLINE FoldedPoint weighed(FoldedPoint pair, const Qel32f* root) {
  const auto factors = shuffle<0, 0, 1, 1>(asParts(loadPoint(pairsOf(root), 0)));
  return {mulParts(pair.both, bitCast<Qel32fc>(factors))};
}

QELS_INLINE FoldedPoint packed(Folded<Vec<Qel32fc>> pair) {
  return {zip(pair.sum, pair.difference).lo};
}
QELS_INLINE Folded<Vec<Qel32fc>> unpacked(FoldedPoint pair) {
  return {pair.both, reversed(pair.both)};
}

// A register of doubles holds a whole point, so its pairs need no packing.
QELS_INLINE Folded<Vec<Qel64fc>> packed(Folded<Vec<Qel64fc>> pair) { return pair; }
QELS_INLINE Folded<Vec<Qel64fc>> unpacked(Folded<Vec<Qel64fc>> pair) { return pair; }

// The roots e, e + step, e + 2 step, ... of a direct table, without a division. It counts in parts,
// which an address can scale in either precision.
template <class T>
class RootWalk {
 public:
  QELS_INLINE RootWalk(const ComplexOf<T>* roots, Count len, Count e, Count step)
      : parts_(partsOf(roots)), place_(2 * e), step_(2 * step), stepBack_(2 * (step - len)) {}

  template <class Pair>
  QELS_INLINE auto nextTerm(const Pair& pair) {
    const auto term = weighed(pair, parts_ + place_);
    place_ = place_ + stepBack_ < 0 ? place_ + step_ : place_ + stepBack_;
    return term;
  }

 private:
  const T* parts_;
  Count place_, step_, stepBack_;
};

// The first term of a running sum that begins with `centre`; of B alone, it is the term itself.
template <Summation order, class Sums>
QELS_INLINE Sums begunWith(Sums centre, Sums term) {
  if constexpr (order == Summation::kCentreLast) {
    return Sums{} + term;
  } else if constexpr (order == Summation::kFromLeft) {
    return {centre.sum + term.sum, term.difference};
  } else {
    return centre + term;
  }
}

// (A, B) of output q: `centre` and each weighed(pairs[j - 1], root j q). There are at least two.
// The odd and the even j walk the roots apart, so that neither waits for the other's index. A sum
// that begins at zero adds its first term to +0, which turns a first term of -0 into +0.
template <Summation order, class Sums, class Pair, FloatComplex C>
QELS_INLINE Sums symmetricSums(Sums centre, const Pair* pairs, Count len, const C* roots, Count q) {
  constexpr bool kAlternates = order == Summation::kAlternating;
  RootWalk<PartOf<C>> odd(roots, len, q, 2 * q);
  RootWalk<PartOf<C>> even(roots, len, 2 * q, 2 * q);
  const Pair* const last = pairs + len / 2 - 1;

  Sums sum = begunWith<order>(centre, odd.nextTerm(pairs[0]));
  Sums evenSum = (kAlternates ? Sums{} : sum) + even.nextTerm(pairs[1]);
  if (!kAlternates) sum = evenSum;
  Sums& evenTotal = kAlternates ? evenSum : sum;
  for (pairs += 2; pairs < last; pairs += 2) {
    sum = keptInPlace(sum + odd.nextTerm(pairs[0]));
    evenTotal = keptInPlace(evenTotal + even.nextTerm(pairs[1]));
  }
  if (kAlternates) sum = sum + evenSum;
  if (pairs == last) sum = sum + odd.nextTerm(*last);
  return order == Summation::kCentreLast ? sum + centre : sum;
}

}  // namespace qels
