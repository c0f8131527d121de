// The passes of the engine for real signals of odd length.
//
// Between passes the data are half spectra: a real sequence of odd length m has the m reals
// Y[0], Re Y[1], Im Y[1], ... up to bin m / 2, the other bins being their conjugates. No pass works
// in place. Each inverse pass undoes its forward twin, up to the factor of its radix.
#pragma once

#include "transform/dft/access.hpp"
#include "transform/dft/mixed/any_radix.hpp"
#include "transform/dft/mixed/gather_order.hpp"

namespace qels {

// The same bin of one half spectrum in each lane.

template <class T>
QELS_INLINE Planar<T> gatherBins(const T* spectra, const LaneOffsets<T>& at, Count k) {
  const auto half = [&](int i) {
    const auto low = loadPoint(binAt(spectra + at[i], k), 0);
    return zip(low, loadPoint(binAt(spectra + at[i + kLanes<T> / 2 - 1], k), 0)).lo;
  };
  return deinterleave(Vec<ComplexOf<T>, kLanes<T>>{half(0), half(kLanes<T> / 2)});
}

template <class T>
QELS_INLINE void scatterBins(T* spectra, const LaneOffsets<T>& at, Count k, Planar<T> z) {
  const auto bins = interleave(z);
  QELS_UNROLL
  for (int i = 0; i < kLanes<T>; ++i) {
    const auto half = i < kLanes<T> / 2 ? bins.lo : bins.hi;
    storePoint(binAt(spectra + at[i], k), 0, kLanes<T> == 4 && i % 2 == 1 ? reversed(half) : half);
  }
}

// Calls visit(samples, spectra) with the offsets of a register's worth of the shortest transforms
// at a time. Lanes beyond the last transform repeat it.
template <class T, class Visit>
QELS_INLINE void forEachLaneSet(GatherOrder order, Count radix, Visit visit) {
  const Count transforms = order.transforms();
  for (Count first = 0; first < transforms; first += kLanes<T>) {
    LaneOffsets<T> samples;
    LaneOffsets<T> spectra;
    QELS_UNROLL
    for (int i = 0; i < kLanes<T>; ++i) {
      const bool repeats = i > 0 && first + i >= transforms;
      samples[i] = repeats ? samples[i - 1] : order.next();
      spectra[i] = repeats ? spectra[i - 1] : (first + i) * radix;
    }
    visit(samples, spectra);
  }
}

template <class Radix, class T>
[[gnu::noinline, gnu::flatten]] void realFirstPass(Radix radix, const MixedPlan<T>& plan,
                                                   const T* src, T* dst) {
  const GatherOrder order(plan);
  forEachLaneSet<T>(order, radix.size(), [&](const auto& samples, const auto& spectra) {
    realButterfly(
        radix, [&](Count j) { return gatherLanes(src + j * order.step(), samples); },
        [&](Vec<T> dc) { scatterLanes(dst, spectra, dc); },
        [&](Count q, Planar<T> z) { scatterBins(dst, spectra, q, z); });
  });
}

template <class Radix, class T>
[[gnu::noinline, gnu::flatten]] void realFinalPass(Radix radix, const MixedPlan<T>& plan,
                                                   const T* src, T* dst) {
  const GatherOrder order(plan);
  forEachLaneSet<T>(order, radix.size(), [&](const auto& samples, const auto& spectra) {
    realInverseButterfly(
        radix, gatherLanes(src, spectra), [&](Count q) { return gatherBins(src, spectra, q); },
        [&](Count j, Vec<T> x) { scatterLanes(dst + j * order.step(), samples, x); });
  });
}

// The real bins 0 of the r short spectra belong to the bins 0, m, 2 m, ... of the long one.
template <Direction dir, class Radix, class T>
QELS_INLINE void realColumn(Radix radix, Count m, const T* src, T* dst) {
  if constexpr (dir == Direction::kForward) {
    realButterfly(
        radix, [&](Count j) { return loadOne(src + j * m); }, [&](T dc) { storeOne(dst, dc); },
        [&](Count q, Split<T> z) {
          storeOne(binAt(dst, q * m), {z.re, z.im});
        });
  } else {
    const auto bin = [&](Count q) {
      return Split<T>{loadOne(src + 2 * q * m - 1), loadOne(src + 2 * q * m)};
    };
    realInverseButterfly(radix, loadOne(src), bin, [&](Count j, T x) { storeOne(dst + j * m, x); });
  }
}

// Width bins from k on, of the r short spectra, belong to the bins q m + k of the long one. Those
// of the upper half are kept as their conjugates, which run backwards from bin (r - q) m - k.
template <Direction dir, int Width, class Radix, class T>
QELS_INLINE void complexColumns(Radix radix, Count m, Count k, const ComplexOf<T>* factors,
                                const T* src, T* dst) {
  using V = Packed<T>;
  const auto twiddledRow = [&](Count row, V z) {
    return row == 0 ? z : twiddled<dir>(z, loadAligned(factors + (row - 1) * V::lanes));
  };
  const auto place = [&](Count q) {
    return 2 * q < radix.size() ? q * m + k : (radix.size() - q) * m - k - (Width - 1);
  };
  const auto asKept = [&](Count q, V z) {
    return 2 * q < radix.size() ? z : conj(backwards<Width>(z));
  };
  if constexpr (dir == Direction::kForward) {
    butterfly<dir>(
        radix, [&](Count j) { return twiddledRow(j, loadColumns<Width>(binAt(src + j * m, k))); },
        [&](Count q, V z) { storeColumns<Width>(binAt(dst, place(q)), asKept(q, z)); });
  } else {
    butterfly<dir>(
        radix, [&](Count q) { return asKept(q, loadColumns<Width>(binAt(src, place(q)))); },
        [&](Count j, V z) { storeColumns<Width>(binAt(dst + j * m, k), twiddledRow(j, z)); });
  }
}

// Joins r half spectra into one in each group of a stage; the inverse parts them.
template <Direction dir, class Radix, class T>
[[gnu::noinline, gnu::flatten]] void realTwiddlePass(Radix radix, const QelsDFTStageRec<T>& stage,
                                                     const T* src, T* dst) {
  constexpr int kWidth = Packed<T>::lanes;
  const Count m = stage.remLen;
  const Count end = m / 2 + 1;
  const ComplexOf<T>* twiddles = stage.twiddles;
  // A large radix keeps its pairs on the stack here, as in the real butterflies.
  constexpr bool kTabled = std::same_as<Radix, TabledRadix<T>>;
  Folded<Packed<T>> pairs[kTabled ? kMaxLeftoverPrime / 2 : 1];
  if constexpr (kTabled) radix.scratch = pairs;
  for (Count left = stage.count; left > 0; --left) {
    realColumn<dir>(radix, m, src, dst);
    const ComplexOf<T>* factors = twiddles;
    Count k = 1;
    for (; k + kWidth <= end; k += kWidth, factors += (radix.size() - 1) * kWidth) {
      complexColumns<dir, kWidth>(radix, m, k, factors, src, dst);
    }
    if (kWidth > 1 && k < end) complexColumns<dir, 1>(radix, m, k, factors, src, dst);
    src += radix.size() * m;
    dst += radix.size() * m;
  }
}

}  // namespace qels
