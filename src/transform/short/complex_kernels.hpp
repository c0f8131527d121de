// The short complex transforms, from memory to memory: which form of value and which method each
// length takes, and where its scale goes. Every kernel loads all before it stores anything, so the
// arrays may overlap in any way.
#pragma once

#include "transform/points.hpp"
#include "transform/short/real_butterflies.hpp"

namespace qels {

namespace detail {

// `scale` if the condition holds, and no scale otherwise.
template <bool condition, class Scale>
QELS_INLINE auto scaleIf(Scale scale) {
  if constexpr (condition) {
    return scale;
  } else {
    return Unscaled{};
  }
}

// The columns of length 32 have eight points, and round differently from length 8 itself.
template <int N>
inline constexpr Eighth kEighthOfLength = N == 32 ? Eighth::kSumFirst : Eighth::kProductFirst;

// One point to a register.
template <int N, Direction dir, class Data, class Scale>
QELS_INLINE void pointByPoint(In<Data> src, Out<Data> dst, Scale scale) {
  constexpr bool kSingle = std::same_as<PartOf<Data>, Qel32f>;
  constexpr Method kMethod{.centreFirst = SplitData<Data>,
                           .folded = dir == Direction::kForward,
                           .halfEmpty = kSingle,
                           .eighth = kEighthOfLength<N>};
  constexpr bool kScaleFirst = SplitData<Data> && N != 8 && N < 16;
  constexpr bool kScaleBetween = std::same_as<Data, Qel32fc> && (N == 6 || N == 10 || N == 14);
  const auto first = scaleIf<kScaleFirst>(scale);
  const auto last = scaleIf<!(kScaleFirst || kScaleBetween)>(scale);

  const auto input = [&](int n) { return loadPoint(src, n); };
  const auto output = [&](int k, auto z) { storePoint(dst, k, last(z)); };
  if constexpr (kHasTwoStages<N>) {
    twoStages<N, dir, kMethod>(input, output, first, scaleIf<kScaleBetween>(scale));
  } else {
    const auto y = dft<N, dir, kMethod>(gathered<N>(input), first);
    QELS_UNROLL
    for (int k = 0; k < N; ++k) output(k, y[k]);
  }
}

// Results 1 and 3 of the four points in the high halves, turned by an eighth. Both come from the
// sum and the difference of the same two differences.
template <Direction dir>
QELS_INLINE Vec<Qel32fc> foldedEighths(const Values<Vec<Qel32fc>, 4>& x) {
  const Vec<Qel32fc> even = x[0] - x[2];
  const Vec<Qel32fc> odd = x[1] - x[3];
  const Vec<Qel32fc> both = times(zip(even - odd, even + odd).hi, kSqrtHalf<Qel32f>);
  return both + rotated<dir>(reversed(both));
}

// Eight points in four registers: the even points are transformed in the low halves, beside the odd
// points in the high halves.
template <Direction dir, bool folded = false>
QELS_INLINE Values<Vec<Qel32fc>, 4> eightPointsInPairs(const Values<Vec<Qel32fc>, 4>& x) {
  const auto y = dft<4, dir>(x);
  const auto eighths =
      asParts(folded ? foldedEighths<dir>(x) : timesRoot<8, dir>(zip(y[1], y[3]).hi, 1));
  const auto even01 = zip(y[0], y[1]).lo;
  const auto even23 = zip(y[2], y[3]).lo;
  const auto odd01 = bitCast<Qel32fc>(shuffle<2, 3, 0, 1>(asParts(y[0]), eighths));
  const auto odd23 = rotated<dir>(bitCast<Qel32fc>(shuffle<2, 3, 2, 3>(asParts(y[2]), eighths)));
  return {even01 + odd01, even23 + odd23, even01 - odd01, even23 - odd23};
}

template <Direction dir, class Scale>
QELS_INLINE void eightSingles(const Qel32fc* src, Qel32fc* dst, Scale scale) {
  constexpr bool kFolded = dir == Direction::kInverse;
  const auto y =
      eightPointsInPairs<dir, kFolded>(gathered<4>([&](int r) { return load(src + 2 * r); }));
  QELS_UNROLL
  for (int r = 0; r < 4; ++r) store(dst + 2 * r, scale(y[r]));
}

template <Direction dir, class Scale>
QELS_INLINE void eightSingles(Split<const Qel32f*> src, Split<Qel32f*> dst, Scale scale) {
  const auto low = interleave(loadPoints<Planar<Qel32f>>(src, 0));
  const auto high = interleave(loadPoints<Planar<Qel32f>>(src, 4));
  const auto y = eightPointsInPairs<dir>({low.lo, low.hi, high.lo, high.hi});
  storePoints(dst, 0, scale(deinterleave<Qel32fc>({y[0], y[1]})));
  storePoints(dst, 4, scale(deinterleave<Qel32fc>({y[2], y[3]})));
}

// N = 4 Q in full registers. Neighbouring groups run in neighbouring lanes; a transposition then
// puts neighbouring columns there, whose results are neighbours in the spectrum.
template <int N, Direction dir, class Data, class Scale>
QELS_INLINE void acrossLanes(In<Data> src, Out<Data> dst, Scale scale) {
  using V = NativeForm<Data>;
  constexpr int kWidth = kValuesIn<V>;
  constexpr int Q = N / 4;
  constexpr bool kScaleEarly = N == 16 && !SplitData<Data>;

  Values<Values<V, Q>, 4 / kWidth> columns;
  QELS_UNROLL
  for (int g = 0; g < Q; g += kWidth) {
    auto y = dft<4, dir>(gathered<4>([&](int p) { return loadPoints<V>(src, g + Q * p); }));
    QELS_UNROLL
    for (int k = 1; k < 4; ++k) y[k] = timesRoots<N, dir>(y[k], g * k, k);
    QELS_UNROLL
    for (int k = 0; k < 4; k += kWidth) {
      const auto square = transposed<V>(gathered<kWidth>([&](int l) { return y[k + l]; }));
      QELS_UNROLL
      for (int l = 0; l < kWidth; ++l) columns[k / kWidth][g + l] = square[l];
    }
  }
  QELS_UNROLL
  for (int k = 0; k < 4; k += kWidth) {
    const auto y = dft<Q, dir, Method{.eighth = kEighthOfLength<N>}>(columns[k / kWidth],
                                                                     scaleIf<kScaleEarly>(scale));
    QELS_UNROLL
    for (int q = 0; q < Q; ++q) storePoints(dst, k + 4 * q, scaleIf<!kScaleEarly>(scale)(y[q]));
  }
}

// The spectrum of 8 or 16 real values, with the odd bins of 16 summed directly: differences n and
// 8 - n have the same cosine and sine up to the sign, and are joined before the product.
template <int N, class V>
QELS_INLINE HalfSpectrum<V, N> realDftByPairs(const Values<V, N>& x) {
  if constexpr (N == 8) {
    return realDft(x);
  } else {
    const auto even = realDft(gathered<8>([&](int n) { return x[n] + x[n + 8]; }));
    const auto d = gathered<8>([&](int n) { return x[n] - x[n + 8]; });
    HalfSpectrum<V, N> spectrum;
    QELS_UNROLL
    for (int m = 0; m <= 4; ++m) spectrum.set(2 * m, even[m]);
    QELS_UNROLL
    for (int k = 1; k <= 3; k += 2) {
      const auto term = [&](int n) {
        const auto root = rootOfUnity<ScalarOf<V>, N>(n * k);
        return Split<V>{times(d[n] - d[8 - n], root.cos), times(d[n] + d[8 - n], -root.sin)};
      };
      const Split<V> evenTerms = Split<V>{d[0], k == 1 ? -d[4] : d[4]} + term(2);
      const Split<V> oddTerms = term(1) + term(3);
      spectrum.set(k, evenTerms + oddTerms);
      spectrum.set(k + 8, evenTerms - oddTerms);
    }
    return spectrum;
  }
}

// The real parts and the imaginary parts are two real signals, transformed side by side. With C and
// S for the cosine and sine sums of both, the inverse transform is C + i S.
template <int N, class Scale>
QELS_INLINE void inverseAsTwoReals(Split<const Qel64f*> src, Split<Qel64f*> dst, Scale scale) {
  const auto sums = realDftByPairs(gathered<N>([&](int n) { return asParts(loadPoint(src, n)); }));
  QELS_UNROLL
  for (int k = 0; k <= N / 2; ++k) {
    const auto cosines = bitCast<Qel64fc>(sums[k].re);
    if (k == 0 || k == N / 2) {
      storePoint(dst, k, scale(cosines));
    } else {
      const auto sines = rotated<Direction::kForward>(bitCast<Qel64fc>(sums[k].im));
      storePoint(dst, k, scale(cosines + sines));
      storePoint(dst, N - k, scale(cosines - sines));
    }
  }
}

}  // namespace detail

template <int N, Direction dir, class Data, class Scale>
QELS_INLINE void complexKernel(In<Data> src, Out<Data> dst, Scale scale) {
  constexpr bool kSingle = std::same_as<PartOf<Data>, Qel32f>;
  if constexpr (kSingle && N == 8) {
    detail::eightSingles<dir>(src, dst, scale);
  } else if constexpr (kSingle && N >= 16) {
    detail::acrossLanes<N, dir, Data>(src, dst, scale);
  } else if constexpr (SplitData<Data> && dir == Direction::kInverse && (N == 8 || N == 16)) {
    detail::inverseAsTwoReals<N>(src, dst, scale);
  } else {
    detail::pointByPoint<N, dir, Data>(src, dst, scale);
  }
}

}  // namespace qels
