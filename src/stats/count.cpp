// Counts of zero crossings, and of the elements in a range.
#include "qels/statistics.h"
#include "simd/exact_sum.hpp"
#include "simd/sign_mask.hpp"
#include "stats/result.hpp"

namespace qels {
namespace {

// A mask as integers: -1 where it holds.
template <class T>
QELS_INLINE auto hits(Vec<T> mask) {
  return bitCast<SignedOfSize<sizeof(T)>>(mask);
}

// The hits of all adjacent pairs. A pair of zeros must have none.
template <class T, class Hits>
Qel64s countPairs(const T* src, Count len, Hits hitsOf) {
  // A hit is -1, so the total is negated to give a count. The len samples form len - 1 pairs, the
  // last being src[len - 2] with src[len - 1]; a single sample forms none.
  return -exactTotal<kLanes<T>>(hitsOf, len - 1, src, src + 1);
}

constexpr auto kNegativeProduct = []<class T>(Vec<T> a, Vec<T> b) {
  if constexpr (std::integral<T>) {
    // The high half of the 32-bit product carries its sign: 1 * -1 gives 0xFFFF, a hit, while 1 *
    // 1 and 0 * -1 give 0.
    return negativeLanes(Vec<T>{_mm_mulhi_epi16(a, b)});
  } else {
    // A NaN compares false, and so does a product that underflows to -0, so neither counts.
    return hits(a * b < Vec<T>{});
  }
};

constexpr auto kSignBitsDiffer = []<class T>(Vec<T> a, Vec<T> b) {
  // The xor has its top bit set where the sign bits differ, so 0 goes with the positive values,
  // but -0.0 with the negative ones.
  return negativeLanes(bitCast<SignedOfSize<sizeof(T)>>(a ^ b));
};

// |sgn(a) - sgn(b)|: the changes of being negative and of being positive, as which a NaN counts.
constexpr auto kSignSteps = []<class T>(Vec<T> a, Vec<T> b) {
  const Vec<T> zero{};
  // From -1 to 2 both tests change, giving -2; from 0 to 2 only the second does, giving -1.
  return hits((a < zero) ^ (b < zero)) + hits((a <= zero) ^ (b <= zero));
};

template <class T>
Qel32f ownsZeroCrossing(const T* src, Count len, QelCrossingKind kind) {
  if (kind == qelCrossingNegProduct) {
    return static_cast<Qel32f>(countPairs(src, len, kNegativeProduct));
  }
  if (kind == qelCrossingSignBit) return static_cast<Qel32f>(countPairs(src, len, kSignBitsDiffer));
  const Qel64s steps = countPairs(src, len, kSignSteps);
  // A full crossing is two steps, hence the half. The samples 0, 3 make one step: integers drop it
  // to 0, floating point returns 0.5.
  return std::integral<T> ? static_cast<Qel32f>(steps >> 1) : static_cast<Qel32f>(steps) / 2;
}

template <class T>
QelStatusCode zeroCrossing(const T* pSrc, Qel32u len, Qel32f* pCrossings, QelCrossingKind kind) {
  if (const auto status = checkArrays(len, pSrc, pCrossings)) return status;
  if (kind < qelCrossingNegProduct || kind > qelCrossingSignChange) return qelStatusBadCrossingKind;
  storeOne(pCrossings, ownsZeroCrossing(pSrc, len, kind));
  return qelStatusOk;
}

int countBetween(const Qel32s* src, Count len, Qel32s lower, Qel32s upper) {
  const auto inside = [=](Vec<Qel32s> x) { return (splat(lower) < x) & (x < splat(upper)); };
  // The padding equals lower, which the strict comparison excludes, so filler lanes add nothing.
  return static_cast<int>(-exactTotal<4>(inside, len, Padded{src, lower}));
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsZeroCrossing_16s32f(const Qel16s* pSrc, Qel32u len, Qel32f* pCrossings,
                                      QelCrossingKind crossingKind) {
  return zeroCrossing(pSrc, len, pCrossings, crossingKind);
}

QelStatusCode qelsZeroCrossing_32f(const Qel32f* pSrc, Qel32u len, Qel32f* pCrossings,
                                   QelCrossingKind crossingKind) {
  return zeroCrossing(pSrc, len, pCrossings, crossingKind);
}

QelStatusCode qelsCountInRange_32s(const Qel32s* pSrc, int len, int* pCount, Qel32s lowerBound,
                                   Qel32s upperBound) {
  return deliver(pSrc, len, pCount,
                 [=] { return countBetween(pSrc, len, lowerBound, upperBound); });
}
