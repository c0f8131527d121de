// The DCT of a short length by its defining sums.
//
// The cosine of an even bin is symmetric about the signal's middle and that of an odd bin
// antisymmetric. So both directions are sums over pairs of an even and an odd term, half as many as
// there are points, and neighbouring lanes take the two halves of a pair.
#pragma once

#include <cmath>

#include "transform/dft/access.hpp"
#include "transform/dft/dct/plan.hpp"
#include "transform/dft/root_table.hpp"

namespace qels {

// Room for the longest signal and the idle lanes of its last register.
template <class T>
using DirectDctValues = T[roundUp(kLongestDirectDct, kLanes<T>)];

template <class T>
void ownsDCTCosTable(int len, T* table) {
  const double step = kTwoPi / (4 * len);
  for (int j = 0; j < 4 * len; ++j) table[j] = static_cast<T>(std::cos(j * step));
}

// In lane l, the sum over i of terms[2 i + l % 2] cos(pi (at[l] + i steps[l]) / 2N).
template <class T>
QELS_INLINE Vec<T> cosineSums(const DctPlan<T>& plan, const T* terms, LaneOffsets<T> at,
                              const LaneOffsets<T>& steps) {
  const Count period = 4 * plan.len;
  Vec<T> sums{};
  for (int i = 0; i < plan.len; i += 2) {
    sums += asParts(splat(loadOne(pairsOf(terms + i)))) * gatherLanes(plan.cosTable, at);
    QELS_UNROLL
    for (int l = 0; l < kLanes<T>; ++l) {
      const Count next = at[l] + steps[l];
      at[l] = next < period ? next : next - period;
    }
  }
  return sums;
}

template <class T>
void ownsDCTFwdDirect(const DctPlan<T>& plan, const T* src, T* dst) {
  const int len = plan.len;
  DirectDctValues<T> terms;
  for (int n = 0; 2 * n < len; ++n) {
    const T early = loadOne(src + n);
    const T late = loadOne(src + len - 1 - n);
    const bool isMiddle = 2 * n + 1 == len;
    storeOne(pairsOf(terms) + n, {isMiddle ? early : early + late, isMiddle ? 0 : early - late});
  }
  for (int k = 0; k < len; k += kLanes<T>) {
    const auto bins = gathered<kLanes<T>>([k](int l) { return Count{k + l}; });
    const auto steps = gathered<kLanes<T>>([&](int l) { return 2 * bins[l]; });
    Vec<T> scales = splat(plan.acScale);
    if (k == 0) scales.raw[0] = plan.dcScale;
    const Vec<T> y = cosineSums(plan, terms, bins, steps) * scales;
    if (len - k >= kLanes<T>) {
      store(dst + k, y);
    } else {
      storePartial(dst + k, y, len - k);
    }
  }
}

template <class T>
void ownsDCTInvDirect(const DctPlan<T>& plan, const T* src, T* dst) {
  constexpr int kSamples = kLanes<T> / 2;
  const int len = plan.len;
  DirectDctValues<T> terms;
  ownsMulC(src, plan.acScale, terms, len);
  terms[0] = loadOne(src) * plan.dcScale;
  terms[len] = 0;
  for (int first = 0; 2 * first < len; first += kSamples) {
    const auto steps =
        gathered<kLanes<T>>([first](int l) { return Count{4 * (first + l / 2) + 2}; });
    const auto at = gathered<kLanes<T>>([&](int l) { return l % 2 * steps[l] / 2; });
    const Vec<T> sums = cosineSums(plan, terms, at, steps);
    for (int i = 0, n = first; i < kSamples && 2 * n < len; ++i, ++n) {
      const T even = sums.raw[2 * i];
      const T odd = 2 * n + 1 == len ? 0 : sums.raw[2 * i + 1];
      storeOne(dst + n, even + odd);
      storeOne(dst + len - 1 - n, even - odd);
    }
  }
}

}  // namespace qels
