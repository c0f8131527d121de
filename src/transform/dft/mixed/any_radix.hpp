// The butterflies of the mixed-radix engines, for any radix and any form of value.
//
// Each reads its inputs through one function and hands its outputs to another, and has read all
// before it hands out any. In the complex ones the order of the operations is part of the result.
#pragma once

#include "transform/dft/mixed/radix.hpp"
#include "transform/dft/symmetric_sums.hpp"
#include "transform/short/real_butterflies.hpp"

namespace qels {

template <class V>
inline constexpr bool kIsPlanar = std::same_as<V, Planar<ScalarOf<V>>>;

// Gives total(output 0), which is always summed from the centre on, and emit(q, A, B) for each q.
// The folded pairs wait in `pairs`, room for radix / 2 of them.
template <Summation order, class T, class V, class Fold, class Total, class Emit>
QELS_INLINE void forEachHarmonic(TabledRadix<T> radix, Folded<V>* pairs, V centre, Fold fold,
                                 Total total, Emit emit) {
  V all = centre;
  for (Count j = 1; j <= radix.prime / 2; ++j) {
    pairs[j - 1] = fold(j);
    all = keptInPlace(all + pairs[j - 1].sum);
  }
  total(all);
  for (Count q = 1; q <= radix.prime / 2; ++q) {
    const auto sums =
        symmetricSums<order>(Folded<V>{centre, {}}, pairs, radix.prime, radix.table, q);
    emit(q, sums.sum, sums.difference);
  }
}

// Complex: input j is x(j), and output q goes to y(q, value).

template <Direction dir, class T, class Load, class Store>
QELS_INLINE void butterfly(TabledRadix<T> radix, Load x, Store y) {
  using V = decltype(x(0));
  constexpr Summation kOrder =
      std::same_as<T, Qel32f> ? (kIsPlanar<V> ? Summation::kFromLeft : Summation::kAlternating)
                              : (kIsPlanar<V> ? Summation::kCentreLast : Summation::kCentreFirst);
  // Two columns or transforms of single precision side by side fold twice the pairs that the work
  // buffer has room for, which is one's; they keep theirs on the stack.
  constexpr bool kOnStack = std::same_as<V, Vec<Qel32fc>>;
  Folded<V> stack[kOnStack ? kMaxLeftoverPrime / 2 : 1];
  forEachHarmonic<kOrder>(
      radix, kOnStack ? stack : static_cast<Folded<V>*>(radix.scratch), x(0),
      [&](Count j) { return folded(x(j), x(radix.prime - j)); }, [&](V total) { y(0, total); },
      [&](Count q, V a, V b) {
        y(q, a - rotated<dir>(b));
        y(radix.prime - q, a + rotated<dir>(b));
      });
}

template <Direction dir, int R, class Load, class Store>
QELS_INLINE void butterfly(FixedRadix<R> /*radix*/, Load x, Store y) {
  using V = decltype(x(0));
  if constexpr (kIsOddPrime<R>) {
    constexpr bool kCentreFirst = R == 5 && !kIsPlanar<V>;
    SymmetricPairs<R, V> pairs;
    QELS_UNROLL
    for (int j = 1; j <= R / 2; ++j) {
      const auto pair = folded(x(j), x(R - j));
      pairs.sums[j - 1] = pair.sum;
      pairs.differences[j - 1] = pair.difference;
    }
    pairs.centre = x(0);
    y(0, pairs.template cosineSum<kCentreFirst>(0));
    QELS_UNROLL
    for (int q = 1; q <= R / 2; ++q) {
      const V even = pairs.template cosineSum<kCentreFirst>(q);
      const V odd = rotated<dir>(pairs.sineSum(q));
      y(q, even + odd);
      y(R - q, even - odd);
    }
  } else if constexpr (kHasTwoStages<R>) {
    twoStages<R, dir, Method{.folded = true}>(x, y, Unscaled{}, Unscaled{});
  } else {
    const auto results = dft<R, dir>(gathered<R>(x));
    QELS_UNROLL
    for (int q = 0; q < R; ++q) y(q, results[q]);
  }
}

// Halves first: their sums give the even outputs, their differences the odd ones.
template <Direction dir, class Load, class Store>
QELS_INLINE void butterfly(FixedRadix<8> /*radix*/, Load x, Store y) {
  using V = decltype(x(0));
  constexpr auto kDiagonal = kSqrtHalf<ScalarOf<V>>;
  const auto halves = gathered<4>([&](int j) { return folded(x(j), x(j + 4)); });
  butterfly<dir>(
      FixedRadix<4>{}, [&](int j) { return halves[j].sum; }, [&](int q, V z) { y(2 * q, z); });
  const auto diagonal =
      folded(times(halves[1].difference, kDiagonal), times(halves[3].difference, kDiagonal));
  const auto straight = folded(halves[0].difference, diagonal.difference);
  const auto turned = folded(halves[2].difference, diagonal.sum);
  y(1, straight.sum + rotated<dir>(turned.sum));
  y(7, straight.sum - rotated<dir>(turned.sum));
  y(3, straight.difference - rotated<dir>(turned.difference));
  y(5, straight.difference + rotated<dir>(turned.difference));
}

// Real, of odd length: sample j is x(j), bin 0 goes to dc(value) and bin q to bin(q, value).

template <class T, class Load, class Dc, class Bin>
QELS_INLINE void realButterfly(TabledRadix<T> radix, Load x, Dc dc, Bin bin) {
  using V = decltype(x(0));
  Folded<V> pairs[kMaxLeftoverPrime / 2];
  forEachHarmonic<Summation::kAlternating>(
      radix, pairs, x(0), [&](Count j) { return folded(x(j), x(radix.prime - j)); }, dc,
      [&](Count q, V re, V im) {
        bin(q, Split<V>{re, im});
      });
}

template <int R, class Load, class Dc, class Bin>
QELS_INLINE void realButterfly(FixedRadix<R> /*radix*/, Load x, Dc dc, Bin bin) {
  const auto spectrum = realDft(gathered<R>(x));
  dc(spectrum[0].re);
  QELS_UNROLL
  for (int q = 1; q <= R / 2; ++q) bin(q, spectrum[q]);
}

// And back: bin q is bin(q), and sample j goes to x(j, value).

template <class T, class V, class Bin, class Store>
QELS_INLINE void realInverseButterfly(TabledRadix<T> radix, V dc, Bin bin, Store x) {
  Folded<V> pairs[kMaxLeftoverPrime / 2];
  forEachHarmonic<Summation::kAlternating>(
      radix, pairs, dc,
      [&](Count q) {
        const Split<V> z = bin(q);
        return Folded<V>{z.re + z.re, z.im + z.im};
      },
      [&](V total) { x(0, total); },
      [&](Count j, V a, V b) {
        x(j, a + b);
        x(radix.prime - j, a - b);
      });
}

template <int R, class V, class Bin, class Store>
QELS_INLINE void realInverseButterfly(FixedRadix<R> /*radix*/, V dc, Bin bin, Store x) {
  const auto bins = gathered<R / 2 + 1>([&](int q) { return q == 0 ? Split<V>{dc, {}} : bin(q); });
  const auto samples = realInverseDft(HalfSpectrum<V, R>{bins});
  QELS_UNROLL
  for (int j = 0; j < R; ++j) x(j, samples[j]);
}

}  // namespace qels
