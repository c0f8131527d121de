// The Haar transform. A pair of samples travels as one complex element, and the two bands as the
// halves of a Split, so the element-wise walk does all the moving.
#include "arith/add_sub.hpp"
#include "qels/wavelet.h"
#include "simd/pair_products.hpp"
#include "support/overlap.hpp"
#include "support/scalar_scaling.hpp"

namespace qels {
namespace {

// low is the mean of a pair and high is half its difference: (2, 6) gives high = (6 - 2) / 2 = 2
// and low = 2 + 2 = 4. The last sample of an odd len goes to low unchanged, so low takes (len + 1)
// / 2 values and high takes len / 2.
template <std::floating_point T>
QelStatusCode haarForward(const T* pSrc, Count len, T* pDstLow, T* pDstHigh) {
  if (const auto status = checkArrays(len, pSrc, pDstLow, pDstHigh)) return status;
  const auto split = [](Vec<ComplexOf<T>, kLanes<T>> pairs) {
    const auto [x0, x1] = deinterleave(pairs);
    const Vec<T> high = (x1 - x0) * splat(T{0.5});
    return Split{x0 + high, high};
  };
  transform(split, Split{pDstLow, pDstHigh}, len / 2, pairsOf(pSrc));
  if (len % 2 != 0) storeOne(pDstLow + len / 2, loadOne(pSrc + len - 1));
  return qelStatusOk;
}

// Undoes haarForward: low 4 and high 2 give back 4 - 2 = 2 and 4 + 2 = 6. The forward pass has
// done the halving, so there is no factor here.
template <std::floating_point T>
QelStatusCode haarInverse(const T* pSrcLow, const T* pSrcHigh, T* pDst, Count len) {
  if (const auto status = checkArrays(len, pSrcLow, pSrcHigh, pDst)) return status;
  const auto join = [](Vec<T> low, Vec<T> high) {
    return interleave(Split{low - high, low + high});
  };
  transform(join, pairsOf(pDst), len / 2, pSrcLow, pSrcHigh);
  if (len % 2 != 0) storeOne(pDst + len - 1, loadOne(pSrcLow + len / 2));
  return qelStatusOk;
}

// Shifted further, every sum or difference of two 16-bit samples rounds to 0.
constexpr int kMaxShift = Sum<Qel16s>::kMaxScale;

// x1 + Sign * x0 of eight pairs, as an operation for arith/scale.hpp. One multiply-add gives the
// exact value, with no need to take the pairs apart.
template <int Sign>
struct WithinPair {
  using Pairs = Vec<Qel16sc, kLanes<Qel16s>>;

  // The pair (3, 10) gives 13 for Sign 1 and 7 for Sign -1. Such a result can need 17 bits, so it
  // stays in 32 until it has been scaled.
  QELS_INLINE static Vec<Qel32s, Pairs::lanes> exact(Pairs pairs) {
    return sumOfProducts(pairs, splat<Pairs::lanes>(Qel16sc{Sign, 1}));
  }
  QELS_INLINE static Vec<Qel16s> saturated(Pairs pairs) { return narrow<Qel16s>(exact(pairs)); }
  QELS_INLINE static Vec<Qel16s> shifted(int count, Pairs pairs) {
    return narrow<Qel16s>(roundedShiftWithHeadroom(exact(pairs), count));
  }
};

// Past kMaxShift the result is zero whatever the input, so zeroFill stands in for the kernel.
template <class Kernel, class ZeroFill>
void withShift(int shift, Kernel kernel, ZeroFill zeroFill) {
  withScale<kMaxShift, kSaturatingScale<Qel16s>>(shift, kernel, zeroFill);
}

// Works on whole registers of pairs, so src, low and high must not overlap; forwardScaled sends
// overlapping arrays to forwardPairByPair. The shift already includes the halving bit.
void ownsWTHaarFwd_16s(const Qel16s* src, Count half, Qel16s* low, Qel16s* high, int shift) {
  const auto kernel = [=](auto scale) {
    const auto split = [scale](auto pairs) {
      return Split{applyScaled<WithinPair<1>>(scale, pairs),
                   applyScaled<WithinPair<-1>>(scale, pairs)};
    };
    transform<kOneRegister>(split, Split{low, high}, half, pairsOf(src));
  };
  withShift(shift, kernel, [=] {
    zeroElements(low, half);
    zeroElements(high, half);
  });
}

// The difference comes first in each pair: high was made as x1 - x0, so low - high brings back x0.
void ownsWTHaarInv_16s(const Qel16s* low, const Qel16s* high, Qel16s* dst, Count half, int shift) {
  const auto kernel = [=](auto scale) {
    const auto join = [scale](Vec<Qel16s> l, Vec<Qel16s> h) {
      return interleave(Split{applyScaled<Difference<Qel16s>>(scale, l, h),
                              applyScaled<Sum<Qel16s>>(scale, l, h)});
    };
    transform<kTwoRegisters>(join, pairsOf(dst), half, low, high);
  };
  withShift(shift, kernel, [=] { zeroElements(dst, 2 * half); });
}

// Takes the exact 32-bit value so that scaling comes before narrowing: 30000 + 30000 does not fit
// 16 bits, but shifted by 1 it is 30000 again.
void storeScaled(Qel16s* dst, Qel32s exact, int shift) {
  storeOne(dst, scaleRounded<Qel16s>(exact, shift));
}

// For overlapping arrays, where a pair may read what an earlier one stored.
void forwardPairByPair(const Qel16s* src, Count half, Qel16s* low, Qel16s* high, int shift) {
  // Both samples are loaded before either store. Pair n writes only at index n of a band, so a
  // band that starts at src never covers a sample still to be read.
  for (Count n = 0; n < half; ++n) {
    const auto [x0, x1] = loadOne(pairsOf(src) + n);
    storeScaled(low + n, x0 + x1, shift);
    storeScaled(high + n, x1 - x0, shift);
  }
}

void inversePairByPair(const Qel16s* low, const Qel16s* high, Qel16s* dst, Count half, int shift) {
  for (Count n = 0; n < half; ++n) {
    const Qel16s l = loadOne(low + n);
    const Qel16s h = loadOne(high + n);
    storeScaled(dst + 2 * n, l - h, shift);
    storeScaled(dst + 2 * n + 1, l + h, shift);
  }
}

bool overlapsBands(const Qel16s* signal, const Qel16s* low, const Qel16s* high, Count half) {
  return overlap(signal, 2 * half, low, half) || overlap(signal, 2 * half, high, half);
}

QelStatusCode forwardScaled(const Qel16s* pSrc, Count len, Qel16s* pDstLow, Qel16s* pDstHigh,
                            int scaleFactor) {
  if (const auto status = checkArrays(len, pSrc, pDstLow, pDstHigh)) return status;
  const Count half = len / 2;
  // The cap comes before the addition, so the + 1 cannot overflow, and a capped factor still lands
  // past kMaxShift, where the outputs are zeros. With scaleFactor 0 the shift is 1: (2, 6) gives 8
  // / 2 = 4 and 4 / 2 = 2.
  const int shift = std::min(scaleFactor, kMaxShift) + 1;  // the halving is one more bit
  // Both bands are written here, so they are also tested against each other.
  if (overlapsBands(pSrc, pDstLow, pDstHigh, half) || overlap(pDstLow, half, pDstHigh, half)) {
    forwardPairByPair(pSrc, half, pDstLow, pDstHigh, shift);
  } else {
    ownsWTHaarFwd_16s(pSrc, half, pDstLow, pDstHigh, shift);
  }
  // A lone sample has no partner to be averaged with, so it takes scaleFactor without the halving
  // bit.
  if (len % 2 != 0) storeScaled(pDstLow + half, loadOne(pSrc + len - 1), scaleFactor);
  return qelStatusOk;
}

QelStatusCode inverseScaled(const Qel16s* pSrcLow, const Qel16s* pSrcHigh, Qel16s* pDst, Count len,
                            int scaleFactor) {
  if (const auto status = checkArrays(len, pSrcLow, pSrcHigh, pDst)) return status;
  const Count half = len / 2;
  // The bands are only read here, so they may overlap each other.
  if (overlapsBands(pDst, pSrcLow, pSrcHigh, half)) {
    inversePairByPair(pSrcLow, pSrcHigh, pDst, half, scaleFactor);
  } else {
    ownsWTHaarInv_16s(pSrcLow, pSrcHigh, pDst, half, scaleFactor);
  }
  if (len % 2 != 0) storeScaled(pDst + len - 1, loadOne(pSrcLow + half), scaleFactor);
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsWTHaarFwd_16s_Sfs(const Qel16s* pSrc, int len, Qel16s* pDstLow, Qel16s* pDstHigh,
                                    int scaleFactor) {
  return forwardScaled(pSrc, len, pDstLow, pDstHigh, scaleFactor);
}
QelStatusCode qelsWTHaarFwd_32f(const Qel32f* pSrc, int len, Qel32f* pDstLow, Qel32f* pDstHigh) {
  return haarForward(pSrc, len, pDstLow, pDstHigh);
}
QelStatusCode qelsWTHaarFwd_64f(const Qel64f* pSrc, int len, Qel64f* pDstLow, Qel64f* pDstHigh) {
  return haarForward(pSrc, len, pDstLow, pDstHigh);
}

// With factor 0 both ways, (2, 6) becomes low 4 and high 2 and comes back exactly. A pair with an
// odd sum, such as (3, 10), is rounded in the forward call.
QelStatusCode qelsWTHaarInv_16s_Sfs(const Qel16s* pSrcLow, const Qel16s* pSrcHigh, Qel16s* pDst,
                                    int len, int scaleFactor) {
  return inverseScaled(pSrcLow, pSrcHigh, pDst, len, scaleFactor);
}
QelStatusCode qelsWTHaarInv_32f(const Qel32f* pSrcLow, const Qel32f* pSrcHigh, Qel32f* pDst,
                                int len) {
  return haarInverse(pSrcLow, pSrcHigh, pDst, len);
}
QelStatusCode qelsWTHaarInv_64f(const Qel64f* pSrcLow, const Qel64f* pSrcHigh, Qel64f* pDst,
                                int len) {
  return haarInverse(pSrcLow, pSrcHigh, pDst, len);
}
