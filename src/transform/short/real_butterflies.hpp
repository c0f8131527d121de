// The transforms between N <= 16 or 32 real values and their half spectrum, as straight-line code.
// A value is a scalar, or a register that holds one value of several signals. `first` scales the
// first stage, as in straight_line.hpp.
#pragma once

#include "transform/short/straight_line.hpp"

namespace qels {

// Bins 0 to N / 2 of a real signal; the others are their conjugates. The imaginary parts of bin 0
// and, for even N, of bin N / 2 take no part in any arithmetic.
template <class V, int N>
struct HalfSpectrum {
  Values<Split<V>, N / 2 + 1> bins;

  QELS_INLINE Split<V> operator[](int k) const { return 2 * k <= N ? bins[k] : conj(bins[N - k]); }
  QELS_INLINE void set(int k, Split<V> z) {
    bins[2 * k <= N ? k : N - k] = 2 * k <= N ? z : conj(z);
  }
};

template <int N, class V, class First = Unscaled>
QELS_INLINE HalfSpectrum<V, N> realDft(const Values<V, N>& x, First first = {});

template <int N, class V, class First = Unscaled>
QELS_INLINE Values<V, N> realInverseDft(const HalfSpectrum<V, N>& spectrum, First first = {});

namespace detail {

template <int P, class V, class First>
QELS_INLINE HalfSpectrum<V, P> realOddPrime(const Values<V, P>& x, First first) {
  const auto pairs = symmetricPairs(x, first);
  HalfSpectrum<V, P> spectrum;
  spectrum.set(0, {pairs.template cosineSum<true>(0), V{}});
  QELS_UNROLL
  for (int k = 1; k <= P / 2; ++k) {
    spectrum.set(k, {pairs.template cosineSum<true>(k), pairs.sineSum(k, -1)});
  }
  return spectrum;
}

// Each bin counts twice, once for itself and once for its conjugate: it is scaled by twice the
// scale. So a bin that doubling would overflow survives a scale that brings the samples back into
// range, and one whose scaled value is subnormal is rounded only once.
template <int P, class V, class First>
QELS_INLINE Values<V, P> realInverseOddPrime(const HalfSpectrum<V, P>& spectrum, First first) {
  SymmetricPairs<P, V> pairs;
  pairs.centre = first(spectrum[0].re);
  QELS_UNROLL
  for (int k = 1; k <= P / 2; ++k) {
    const Split<V> doubled = twice(first)(spectrum[k]);
    pairs.sums[k - 1] = doubled.re;
    pairs.differences[k - 1] = doubled.im;
  }
  Values<V, P> x;
  x[0] = pairs.template cosineSum<true>(0);
  QELS_UNROLL
  for (int n = 1; n <= P / 2; ++n) {
    const V even = pairs.template cosineSum<true>(n);
    const V odd = pairs.sineSum(n, -1);
    x[n] = even + odd;
    x[P - n] = even - odd;
  }
  return x;
}

// The kernel of length 3 by itself. Twice cos(2 pi / 3) is -1, so the real part of bin 1 enters
// once and is doubled after the scale; the imaginary part takes twice the scale, as above.
template <class V, class First>
QELS_INLINE Values<V, 3> realInverseOfThree(const HalfSpectrum<V, 3>& spectrum, First first) {
  const V centre = first(spectrum[0].re);
  const V along = first(spectrum[1].re);
  const V across = twice(first)(spectrum[1].im);
  const V base = centre - along;
  const V odd = times(across, -rootOfUnity<ScalarOf<V>, 3>(1).sin);
  return {centre + (along + along), base + odd, base - odd};
}

// The groups are real. Of the columns, the first is real and half of the rest are conjugates.
template <int N, class V, class First>
QELS_INLINE HalfSpectrum<V, N> realTwoStages(const Values<V, N>& x, First first) {
  using S = Stages<N>;
  constexpr Direction kDir = Direction::kForward;
  const auto groups = gathered<S::Q>([&](int g) {
    return realDft(gathered<S::P>([&](int p) { return x[S::input(g, p)]; }), first);
  });
  HalfSpectrum<V, N> spectrum;
  const auto realColumn = realDft(gathered<S::Q>([&](int g) { return groups[g][0].re; }));
  QELS_UNROLL
  for (int q = 0; q <= S::Q / 2; ++q) spectrum.set(S::output(0, q), realColumn[q]);
  QELS_UNROLL
  for (int k = 1; k <= S::P / 2; ++k) {
    const auto column = dft<S::Q, kDir>(
        gathered<S::Q>([&](int g) { return S::template twiddle<kDir>(groups[g][k], g, k); }));
    QELS_UNROLL
    for (int q = 0; q < S::Q; ++q) spectrum.set(S::output(k, q), column[q]);
  }
  return spectrum;
}

// Groups 0 and Q / 2 of the bins are spectra of real signals, and half of the rest are conjugates.
// So each column is a half spectrum again.
template <int N, class V, class First>
QELS_INLINE Values<V, N> realInverseTwoStages(const HalfSpectrum<V, N>& spectrum, First first) {
  using S = Stages<N>;
  constexpr Direction kDir = Direction::kInverse;
  Values<HalfSpectrum<V, S::Q>, S::P> columns;
  QELS_UNROLL
  for (int g = 0; g <= S::Q / 2; ++g) {
    const auto bin = [&](int p) { return spectrum[S::input(g, p)]; };
    if (g == 0 || 2 * g == S::Q) {
      const auto y = realInverseDft(HalfSpectrum<V, S::P>{gathered<S::P / 2 + 1>(bin)}, first);
      QELS_UNROLL
      for (int k = 0; k < S::P; ++k) columns[k].set(g, {y[k], V{}});
    } else {
      const auto y = dft<S::P, kDir>(gathered<S::P>(bin), first);
      QELS_UNROLL
      for (int k = 0; k < S::P; ++k) columns[k].set(g, S::template twiddle<kDir>(y[k], g, k));
    }
  }
  Values<V, N> x;
  QELS_UNROLL
  for (int k = 0; k < S::P; ++k) {
    const auto y = realInverseDft(columns[k]);
    QELS_UNROLL
    for (int q = 0; q < S::Q; ++q) x[S::output(k, q)] = y[q];
  }
  return x;
}

// The sums x[n] + x[n + N/2] give the even bins. The differences d give bins 1, 5, 9 ... as the
// complex transform of (d[n] - i d[n + N/4]) W^n, and bins 3, 7, 11 ... as conjugates of those.
template <Eighth eighth, int N, class V, class First>
QELS_INLINE HalfSpectrum<V, N> realPowerOfTwo(const Values<V, N>& x, First first) {
  constexpr Direction kDir = Direction::kForward;
  constexpr int kHalf = N / 2;
  constexpr int kQuarter = N / 4;
  const auto sums = gathered<kHalf>([&](int n) { return first(x[n] + x[n + kHalf]); });
  HalfSpectrum<V, kHalf> even;
  if constexpr (N == 16) {  // unlike length 8 by itself
    even = realPowerOfTwo<Eighth::kProductFirst>(sums, Unscaled{});
  } else {
    even = realDft(sums);
  }
  const auto odd = dft<kQuarter, kDir>(gathered<kQuarter>([&](int n) {
    const Split<V> z{x[n] - x[n + kHalf], x[n + kQuarter + kHalf] - x[n + kQuarter]};
    return timesRoot<N, kDir, eighth>(first(z), n);
  }));
  HalfSpectrum<V, N> spectrum;
  QELS_UNROLL
  for (int m = 0; m <= kQuarter; ++m) spectrum.set(2 * m, even[m]);
  QELS_UNROLL
  for (int m = 0; m < kQuarter; ++m) spectrum.set(4 * m + 1, odd[m]);
  return spectrum;
}

// The same graph, backwards. The odd bins count twice. At length 4 bin 1 alone takes twice the
// scale; at length 8 the turn by an eighth takes sqrt(2), twice its cosine; otherwise the turned
// values are doubled.
template <int N, class V, class First>
QELS_INLINE Values<V, N> realInversePowerOfTwo(const HalfSpectrum<V, N>& spectrum, First first) {
  constexpr Direction kDir = Direction::kInverse;
  constexpr int kHalf = N / 2;
  constexpr int kQuarter = N / 4;
  const auto evenBins = gathered<kQuarter + 1>([&](int m) { return spectrum[2 * m]; });
  const auto even = realInverseDft(HalfSpectrum<V, kHalf>{evenBins}, first);
  const auto oddBins = gathered<kQuarter>([&](int m) { return spectrum[4 * m + 1]; });
  Values<Split<V>, kQuarter> odd;
  if constexpr (N == 4) {
    odd = dft<kQuarter, kDir>(oddBins, twice(first));
  } else {
    odd = dft<kQuarter, kDir>(oddBins, first);
  }
  Values<V, N> x;
  QELS_UNROLL
  for (int n = 0; n < kQuarter; ++n) {
    Split<V> doubled;
    if (N == 4) {
      doubled = odd[n];
    } else if (N == 8 && n == 1) {
      const Split<V> z = odd[n];
      doubled = times(Split<V>{z.re - z.im, z.re + z.im}, 2 * kSqrtHalf<ScalarOf<V>>);
    } else {
      const Split<V> z = timesRoot<N, kDir>(odd[n], n);
      doubled = z + z;
    }
    x[n] = even[n] + doubled.re;
    x[n + kHalf] = even[n] - doubled.re;
    x[n + kQuarter] = even[n + kQuarter] - doubled.im;
    x[n + kQuarter + kHalf] = even[n + kQuarter] + doubled.im;
  }
  return x;
}

}  // namespace detail

template <int N, class V, class First>
QELS_INLINE HalfSpectrum<V, N> realDft(const Values<V, N>& x, First first) {
  if constexpr (N <= 2) {
    const auto y = dft<N, Direction::kForward>(x, first);
    return {gathered<N>([&](int k) { return Split<V>{y[k], V{}}; })};
  } else if constexpr (kIsOddPrime<N>) {
    return detail::realOddPrime(x, first);
  } else if constexpr (std::has_single_bit<unsigned>(N)) {
    return detail::realPowerOfTwo<Eighth::kSumFirst>(x, first);
  } else {
    return detail::realTwoStages(x, first);
  }
}

template <int N, class V, class First>
QELS_INLINE Values<V, N> realInverseDft(const HalfSpectrum<V, N>& spectrum, First first) {
  if constexpr (N <= 2) {
    return dft<N, Direction::kInverse>(gathered<N>([&](int k) { return spectrum[k].re; }), first);
  } else if constexpr (kIsOddPrime<N>) {
    return detail::realInverseOddPrime(spectrum, first);
  } else if constexpr (std::has_single_bit<unsigned>(N)) {
    return detail::realInversePowerOfTwo(spectrum, first);
  } else {
    return detail::realInverseTwoStages(spectrum, first);
  }
}

}  // namespace qels
