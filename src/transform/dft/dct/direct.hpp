// The DCT of a short length by its defining sums.
//
// The cosine of an even bin is symmetric about the signal's middle and that of an odd bin
// antisymmetric, so each sum has half as many terms as there are points. Neighbouring lanes take
// neighbouring outputs.
#pragma once

#include <bit>
#include <cmath>

#include "scalar/correctly_rounded.hpp"
#include "transform/dft/access.hpp"
#include "transform/dft/dct/dct_plan.hpp"
#include "transform/dft/root_table.hpp"

namespace qels {

template <class T>
void ownsDCTCosTable(int len, T* table) {
  const double step = kTwoPi / (4 * len);
  for (int j = 0; j < 4 * len; ++j) table[j] = static_cast<T>(scalar::cos(j * step));
}

// So many outputs are summed side by side, in either precision.
inline constexpr int kDctOutputs = 4;

template <class T>
using DctSums = Vec<T, kDctOutputs>;

inline constexpr int kMaxDctTerms = (kLongestDirectDct + 1) / 2;

// The numbers first, first + step, first + 2 step, ...
struct Progression {
  Count first, step;
};

// The plan's cosines, continued beyond their period of 4 N so that only the index of the first lane
// has to wrap around. The plan has no room for that.
template <class T>
class RepeatedCosines {
 public:
  // The lanes' indices lie at most `maxGap` apart, and that is at most 2 N.
  QELS_INLINE RepeatedCosines(const DctPlan<T>& plan, Count maxGap) : period_(4 * plan.len) {
    const T* const table = plan.cosTable;
    const Count period = period_;
    const Count end = period + (kDctOutputs - 1) * maxGap;
    for (Count j = 0; j < period; j += kDctOutputs) {
      const auto cosines = load<kDctOutputs>(table + j);
      store(cosines_ + j, cosines);
      store(cosines_ + j + period, cosines);
      if (j + 2 * period < end) store(cosines_ + j + 2 * period, cosines);
    }
  }

  // In lane l, the sum over i < count of weights[i] cos(pi (indices[i] + l gaps[i]) / 2N).
  QELS_INLINE DctSums<T> sums(const Vec<T>* weights, Count count, Progression indices,
                              Progression gaps) const {
    const Count stepBack = period_ - indices.step;
    Values<Vec<T>, kDctOutputs / kLanes<T>> total{};
    for (Count i = 0, at = indices.first, gap = gaps.first; i < count; ++i, gap += gaps.step) {
      QELS_UNROLL
      for (int l = 0; l < kDctOutputs; l += kLanes<T>) {
        const auto offsets = gathered<kLanes<T>>([&](int j) { return (l + j) * gap; });
        total[l / kLanes<T>] += weights[i] * gatherLanes(cosines_ + at, offsets);
      }
      at -= stepBack;
      if (at < 0) at += period_;
    }
    return std::bit_cast<DctSums<T>>(total);
  }

 private:
  Count period_;
  alignas(kRegisterBytes) T cosines_[3 * 4 * kLongestDirectDct];  // three periods
};

// The even bins take the sum of two mirrored samples, the odd bins their difference.
template <class T>
void ownsDCTFwdDirect(const DctPlan<T>& plan, const T* src, T* dst) {
  const Count len = plan.len;
  const Count terms = (len + 1) / 2;
  const RepeatedCosines<T> cosines(plan, len);
  Vec<T> weights[kMaxDctTerms];
  for (Count n = 0; n < terms; ++n) {
    const T early = loadOne(src + n);
    const T late = loadOne(src + len - 1 - n);
    const bool isMiddle = 2 * n + 1 == len;
    const ComplexOf<T> pair{isMiddle ? early : early + late, isMiddle ? 0 : early - late};
    weights[n] = asParts(splat(pair));
  }
  const T acScale = plan.acScale;
  const T firstScales[] = {plan.dcScale, acScale, acScale, acScale};
  DctSums<T> scales = load<kDctOutputs>(firstScales);
  for (Count k = 0; k < len; k += kDctOutputs, scales = splat<kDctOutputs>(acScale)) {
    const DctSums<T> bins = cosines.sums(weights, terms, {k, 2 * k}, {1, 2}) * scales;
    if (len - k >= kDctOutputs) {
      store(dst + k, bins);
    } else {
      storePartial(dst + k, bins, len - k);
    }
  }
}

// Two mirrored samples are the sum and the difference of the even bins' share and the odd bins'.
template <class T>
void ownsDCTInvDirect(const DctPlan<T>& plan, const T* src, T* dst) {
  const Count len = plan.len;
  const RepeatedCosines<T> cosines(plan, 2 * len);
  Vec<T> weights[2][kMaxDctTerms];
  for (Count k = 0; k < len; ++k) {
    weights[k % 2][k / 2] = splat(loadOne(src + k) * (k == 0 ? plan.dcScale : plan.acScale));
  }
  for (Count first = 0; 2 * first < len; first += kDctOutputs) {
    const Count rate = 2 * first + 1;  // of the first lane's index, from bin to bin
    T even[kDctOutputs];
    T odd[kDctOutputs];
    store(even, cosines.sums(weights[0], (len + 1) / 2, {0, 2 * rate}, {0, 4}));
    store(odd, cosines.sums(weights[1], len / 2, {rate, 2 * rate}, {2, 4}));
    for (Count l = 0, n = first; l < kDctOutputs && 2 * n < len; ++l, ++n) {
      if (2 * n + 1 == len) odd[l] = 0;  // the table's cosines of a right angle are not quite 0
      storeOne(dst + n, even[l] + odd[l]);
      storeOne(dst + len - 1 - n, even[l] - odd[l]);
    }
  }
}

}  // namespace qels
