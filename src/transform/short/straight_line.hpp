// dft<N, direction>: the complex transform of N <= 16 or 32 values, as straight-line code, for any
// form of value in transform/complex_lanes.hpp.
//
// A scale costs least where there are fewest values to multiply or an idle multiplier, so each
// butterfly takes a policy `first` for its first stage: the elements that enter it alone, and the
// sums and differences of those that enter in pairs.
#pragma once

#include <numeric>

#include "transform/four_points.hpp"

namespace qels {

// The choices that show in the last bit of a result, or only in its speed.
struct Method {
  bool centreFirst = false;  // odd primes: x0 starts each sum; otherwise it is added last
  bool folded = false;     // length 16: rotate the differences of the first stage, not its results
  bool halfEmpty = false;  // each Vec<Qel32fc> holds one value, so two transforms can share it
  Eighth eighth = Eighth::kProductFirst;  // length 8: when sqrt(1/2) meets the odd differences
};

template <int N>
inline constexpr bool kIsOddPrime = N == 3 || N == 5 || N == 7 || N == 11 || N == 13;

template <int N>
inline constexpr bool kHasTwoStages = N > 4 && !kIsOddPrime<N>;

// N = P Q: first Q groups are transformed with length P, then P columns with length Q. Coprime
// factors take the prime-factor index maps and need no twiddles; the others are Cooley and Tukey's.
template <int N>
struct Stages {
  static constexpr int P = N % 7 == 0 ? 7 : N % 5 == 0 ? 5 : N % 3 == 0 ? 3 : 4;
  static constexpr int Q = N / P;
  static constexpr bool coprime = std::gcd(P, Q) == 1;

  // The multiple of `step` that leaves 1 on division by `modulus`.
  static constexpr int unit(int step, int modulus) {
    int multiple = step;
    while (multiple % modulus != 1) multiple += step;
    return multiple;
  }
  static constexpr int groupStep = coprime ? P : 1;
  static constexpr int columnStep = coprime ? unit(Q, P) : 1;
  static constexpr int resultStep = coprime ? unit(P, Q) : P;

  static constexpr int input(int group, int p) { return (groupStep * group + Q * p) % N; }
  static constexpr int output(int column, int q) {
    return (columnStep * column + resultStep * q) % N;
  }

  // An odd length's factors going forward are full products as written, (a + ib)(cos - i sin) =
  // (a cos + b sin) + i (b cos - a sin): the sine's sign goes on the rounded product, which a
  // stored -sin would round the other way. The powers of two keep the products of their lanes.
  template <Direction dir, class V>
  QELS_INLINE static V twiddle(V z, int group, int column) {
    const int k = group * column;
    if constexpr (coprime) {
      return z;
    } else if constexpr (N % 2 != 0 && dir == Direction::kForward &&
                         requires { timesConj(z, z); }) {
      if (k == 0) return z;
      const auto root = rootOfUnity<ScalarOf<V>, N>(k);
      return timesConj(z, splat<kValuesIn<V>>(ComplexOf<ScalarOf<V>>{root.cos, root.sin}));
    } else {
      return timesRoot<N, dir, Eighth::kProductFirst>(z, k);
    }
  }
};

template <int N, Direction dir, Method method = Method{}, class V, class First = Unscaled>
QELS_INLINE Values<V, N> dft(const Values<V, N>& x, First first = {});

template <Direction dir, class V, class First>
QELS_INLINE Values<V, 4> fourPoints(const Values<V, 4>& x, First first) {
  return radix4<dir>([&](int j) { return x[j]; }, first);
}

// Four points whose result k is also multiplied by W16^(j k), j = 1, 2 or 3. Results 1 and 3 come
// from the same two differences, so rotating those serves both. For j = 2 the cosine is the sine,
// and the differences may be joined before the product.
template <Direction dir, Eighth eighth, class V, class First>
QELS_INLINE Values<V, 4> foldedFourPoints(const Values<V, 4>& x, int j, First first) {
  const auto root = rootOfUnity<ScalarOf<V>, 16>(j);
  const auto [evenSum, evenDifference, oddSum, oddDifference] =
      radix4Halves([&](int n) { return x[n]; }, first);
  const bool sumsFirst = j == 2 && eighth == Eighth::kSumFirst;
  const V p = sumsFirst ? times(evenDifference - oddDifference, root.cos)
                        : times(evenDifference, root.cos) - times(oddDifference, root.sin);
  const V q = sumsFirst ? times(evenDifference + oddDifference, root.cos)
                        : times(evenDifference, root.sin) + times(oddDifference, root.cos);
  const V second = timesRoot<16, dir, Eighth::kProductFirst>(evenSum - oddSum, 2 * j);
  const V third = j == 1   ? q + rotated<dir>(p)
                  : j == 2 ? rotated<dir>(q) - p
                           : rotated<dir>(rotated<dir>(q) - p);
  return {evenSum + oddSum, p + rotated<dir>(q), second, third};
}

// The terms of an odd length P, folded about element 0. Here and below j runs from 1 to P / 2 and
// is kept at index j - 1.
template <int P, class V>
struct SymmetricPairs {
  static constexpr int kPairs = P / 2;

  V centre;
  Values<V, kPairs> sums, differences;

  // centre + sum of cos(2 pi j k / P) sums[j]
  template <bool centreFirst>
  QELS_INLINE V cosineSum(int k) const {
    const auto term = [&](int j) {
      return k == 0 ? sums[j - 1] : times(sums[j - 1], rootOfUnity<ScalarOf<V>, P>(j * k).cos);
    };
    V sum = centreFirst ? centre + term(1) : term(1);
    QELS_UNROLL
    for (int j = 2; j <= kPairs; ++j) sum = sum + term(j);
    return centreFirst ? sum : sum + centre;
  }

  // sign * sum of sin(2 pi j k / P) differences[j]
  QELS_INLINE V sineSum(int k, int sign = 1) const {
    const auto term = [&](int j) {
      return times(differences[j - 1], sign * rootOfUnity<ScalarOf<V>, P>(j * k).sin);
    };
    V sum = term(1);
    QELS_UNROLL
    for (int j = 2; j <= kPairs; ++j) sum = sum + term(j);
    return sum;
  }
};

template <int P, class V, class First>
QELS_INLINE SymmetricPairs<P, V> symmetricPairs(const Values<V, P>& x, First first) {
  SymmetricPairs<P, V> pairs;
  pairs.centre = first(x[0]);
  QELS_UNROLL
  for (int j = 1; j <= P / 2; ++j) {
    pairs.sums[j - 1] = first(x[j] + x[P - j]);
    pairs.differences[j - 1] = first(x[j] - x[P - j]);
  }
  return pairs;
}

template <int P, Direction dir, bool centreFirst, class V, class First>
QELS_INLINE Values<V, P> oddPrimePoints(const Values<V, P>& x, First first) {
  const auto pairs = symmetricPairs(x, first);
  Values<V, P> y;
  y[0] = pairs.template cosineSum<centreFirst>(0);
  QELS_UNROLL
  for (int k = 1; k <= P / 2; ++k) {
    const V even = pairs.template cosineSum<centreFirst>(k);
    const V odd = rotated<dir>(pairs.sineSum(k));
    y[k] = even + odd;
    y[P - k] = even - odd;
  }
  return y;
}

// Transforms the rows load(r, 0 .. N - 1) for r < Rows, and hands over each result by
// store(r, k, value). Rows of half-empty registers go two at a time.
template <int Rows, int N, Direction dir, Method method, class Load, class Store, class First>
QELS_INLINE void dftOfRows(Load load, Store store, First first) {
  constexpr int kPaired = method.halfEmpty ? Rows / 2 * 2 : 0;
  if constexpr (method.halfEmpty) {
    QELS_UNROLL
    for (int r = 0; r < kPaired; r += 2) {
      const auto both = gathered<N>([&](int n) { return zip(load(r, n), load(r + 1, n)).lo; });
      const auto y = dft<N, dir, method>(both, first);
      QELS_UNROLL
      for (int k = 0; k < N; ++k) {
        store(r, k, y[k]);
        store(r + 1, k, reversed(y[k]));
      }
    }
  }
  QELS_UNROLL
  for (int r = kPaired; r < Rows; ++r) {
    const auto y = dft<N, dir, method>(gathered<N>([&](int n) { return load(r, n); }), first);
    QELS_UNROLL
    for (int k = 0; k < N; ++k) store(r, k, y[k]);
  }
}

// A composite length, from load(n) to store(k, value). Every load precedes the first store, but
// each comes as late and each store as early as that allows, which spares registers. `between`
// scales what passes from one stage to the other.
template <int N, Direction dir, Method method, class Load, class Store, class First, class Between>
QELS_INLINE void twoStages(Load load, Store store, First first, Between between) {
  using S = Stages<N>;
  Values<Values<decltype(load(0)), S::P>, S::Q> groups;
  const auto input = [&](int group, int p) { return load(S::input(group, p)); };
  if constexpr (N == 8 || (N == 16 && method.folded)) {
    QELS_UNROLL
    for (int g = 0; g < S::Q; ++g) {
      const auto x = gathered<4>([&](int p) { return input(g, p); });
      groups[g] = g == 0 ? fourPoints<dir>(x, first)
                         : foldedFourPoints<dir, method.eighth>(x, g * 16 / N, first);
    }
  } else {
    dftOfRows<S::Q, S::P, dir, method>(
        input, [&](int g, int k, auto z) { groups[g][k] = S::template twiddle<dir>(z, g, k); },
        first);
  }
  dftOfRows<S::P, S::Q, dir, method>([&](int k, int g) { return between(groups[g][k]); },
                                     [&](int k, int q, auto z) { store(S::output(k, q), z); },
                                     Unscaled{});
}

template <int N, Direction dir, Method method, class V, class First>
QELS_INLINE Values<V, N> dft(const Values<V, N>& x, First first) {
  if constexpr (N == 1) {
    return {first(x[0])};
  } else if constexpr (N == 2) {
    return {first(x[0] + x[1]), first(x[0] - x[1])};
  } else if constexpr (N == 4) {
    return fourPoints<dir>(x, first);
  } else if constexpr (kIsOddPrime<N>) {
    return oddPrimePoints<N, dir, method.centreFirst>(x, first);
  } else {
    Values<V, N> y;
    twoStages<N, dir, method>([&](int n) { return x[n]; }, [&](int k, V z) { y[k] = z; }, first,
                              Unscaled{});
    return y;
  }
}

}  // namespace qels
