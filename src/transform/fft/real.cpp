// The real FFT. N samples are read as N / 2 complex points; a split step turns their spectrum Z
// into that of the samples, and a merge step turns it back. Perm is the native format.
#include <algorithm>
#include <cmath>
#include <limits>

#include "qels/fft.h"
#include "simd/reduce.hpp"
#include "support/checks.hpp"
#include "support/scalar_scaling.hpp"
#include "transform/fft/complex.hpp"
#include "transform/spectrum_format.hpp"

namespace qels::fft {
namespace {

using enum SpectrumFormat;

// Both steps take the points k, k + 1 ... from the front and their partners n - k, n - k - 1 ...
// from the back, into the same lanes. `p` is the lowest address of either run.
template <class T>
struct Ends;

// The front has its neighbours exchanged and the back its two registers, so each costs little.
template <>
struct Ends<Qel32f> {
  using Points = Planar<Qel32f>;

  QELS_INLINE static Points loadFront(const Qel32fc* p) {
    const auto x = asParts(load<4>(p));
    return {shuffle<2, 0, 2, 0>(x.lo, x.hi), shuffle<3, 1, 3, 1>(x.lo, x.hi)};
  }
  QELS_INLINE static void storeFront(Qel32fc* p, Points z) {
    const auto x = interleave(z);
    store(p, reversed(x.lo));
    store(p + 2, reversed(x.hi));
  }
  QELS_INLINE static Points loadBack(const Qel32fc* p) {
    return deinterleave<Qel32fc>({load(p + 2), load(p)});
  }
  QELS_INLINE static void storeBack(Qel32fc* p, Points z) {
    const auto x = interleave(z);
    store(p + 2, x.lo);
    store(p, x.hi);
  }
};

template <>
struct Ends<Qel64f> {
  using Points = Planar<Qel64f>;

  QELS_INLINE static Points loadFront(const Qel64fc* p) { return deinterleave(load<2>(p)); }
  QELS_INLINE static void storeFront(Qel64fc* p, Points z) { store(p, interleave(z)); }
  QELS_INLINE static Points loadBack(const Qel64fc* p) {
    return deinterleave(reversed(load<2>(p)));
  }
  QELS_INLINE static void storeBack(Qel64fc* p, Points z) { store(p, reversed(interleave(z))); }
};

template <class T>
struct Partners {
  Planar<T> front, back;
};

// Runs step(front, back, factors) on the pairs k = first + 1 ... first + count. The middle point is
// its own partner, and keeps the value that it gets as the back one.
template <class Z, class T, class Step>
QELS_INLINE void forEachPair(const Z* src, Z* dst, Count n, Count first, Count count,
                             const Planar<T>* factors, Step step) {
  for (Count k = first; k < first + count; k += kLanes<T>) {
    const Count back = n - k - kLanes<T>;
    const Partners<T> result =
        step(Ends<T>::loadFront(src + k + 1), Ends<T>::loadBack(src + back), *factors++);
    Ends<T>::storeFront(dst + k + 1, result.front);
    Ends<T>::storeBack(dst + back, result.back);
  }
}

// The same for all pairs, with each W^k formed from a two-level table.
template <class Z, class T, class Step>
QELS_INLINE void forEachPairTwoLevel(const Z* src, Z* dst, Count n, const Planar<T>* table,
                                     Step step) {
  const auto* coarse = reinterpret_cast<const Split<T>*>(table + kFineFactors<T> / kLanes<T>);
  for (Count first = 0; first < n / 2; first += kFineFactors<T>, ++coarse) {
    const Planar<T> w{splat(coarse->re), splat(coarse->im)};
    forEachPair(src, dst, n, first, kFineFactors<T>, table,
                [&](Planar<T> a, Planar<T> b, Planar<T> fine) { return step(a, b, w * fine); });
  }
}

template <class T>
constexpr bool isTwoLevel(Count n) {
  return 2 * n >= lengthOf(Orders<T>::firstTwoLevel);
}

// With e = a + conj b, the front becomes e + f and the back conj(e - f).
template <class T>
QELS_INLINE Partners<T> combined(Planar<T> a, Planar<T> b, Planar<T> f) {
  const Planar<T> e{a.re + b.re, a.im - b.im};
  return {e + f, {e.re - f.re, f.im - e.im}};
}

// X[k] = (a + conj b) / 2 - i W^k (a - conj b) / 2, with a = Z[k] and b = Z[n - k]. The direct
// table has the halving and the first term folded into its factors.
template <class Z, class T>
[[gnu::flatten]] void ownsFFTRealSplit(Z* data, Count n, const Planar<T>* table) {
  const auto turned = [](Planar<T> a, Planar<T> b, Planar<T> w) {
    const Vec<T> sum = a.im + b.im;
    const Vec<T> difference = a.re - b.re;
    return Planar<T>{sum * w.re + difference * w.im, sum * w.im - difference * w.re};
  };
  if (isTwoLevel<T>(n)) {
    return forEachPairTwoLevel(data, data, n, table, [&](Planar<T> a, Planar<T> b, Planar<T> w) {
      a = times(a, T{0.5});
      b = times(b, T{0.5});
      return combined(a, b, turned(a, b, w));
    });
  }
  forEachPair(data, data, n, 0, n / 2, table, [&](Planar<T> a, Planar<T> b, Planar<T> w) {
    const Planar<T> f = turned(a, b, w);
    return Partners<T>{{b.re + f.re, f.im - b.im}, {a.re - f.re, f.im - a.im}};
  });
}

// 2 Z[k] = (a + conj b) + i W^-k (a - conj b), with a = X[k] and b = X[n - k]. Halved, the bins
// give Z[k] itself.
template <bool halved, class Z, class T>
[[gnu::flatten]] void ownsFFTRealMerge(const Z* src, Z* dst, Count n, const Planar<T>* table) {
  const auto step = [](Planar<T> a, Planar<T> b, Planar<T> w) {
    if constexpr (halved) {
      a = times(a, T{0.5});
      b = times(b, T{0.5});
    }
    const Vec<T> sum = a.im + b.im;
    const Vec<T> difference = a.re - b.re;
    return combined<T>(a, b, {difference * w.im - sum * w.re, difference * w.re + sum * w.im});
  };
  if (isTwoLevel<T>(n)) return forEachPairTwoLevel(src, dst, n, table, step);
  forEachPair(src, dst, n, 0, n / 2, table, step);
}

// Point 0 of the complex spectrum and the two real bins are each other's sum and difference.
template <class T>
QELS_INLINE void storeSumAndDifference(T* dst, T a, T b) {
  storeOne(dst, addInOrder(a, b));
  storeOne(dst + 1, a - b);
}

template <class T>
void toPerm(const FftPlan<T>& plan, const T* src, T* dst, Qel8u* buffer) {
  using Z = ComplexOf<T>;
  constexpr Direction kDir = Direction::kForward;
  if (plan.order <= Orders<T>::lastStraightReal) {
    return transformStraight<kDir, T>(plan, plan.order, src, dst);
  }
  Z* const points = pairsOf(dst);
  transformComplex<kDir, Z>(plan, plan.order - 1, pairsOf(src), points, buffer);
  storeSumAndDifference(dst, loadOne(dst), loadOne(dst + 1));
  ownsFFTRealSplit(points, lengthOf(plan.order - 1), plan.realForward);
}

// Below this, no value in an inverse of 2^order points can leave the range: the merge at most
// quintuples a value, and each later sum adds no more terms than there are points.
template <class T>
T largestWholeBin(int order) {
  return powerOfTwo<T>(std::numeric_limits<T>::max_exponent - 3 - order);
}

// A NaN counts as nothing. Eight running registers keep two maxima going each cycle.
template <class T>
T largestMagnitude(const T* src, Count len) {
  constexpr int kStep = 2 * kLanes<T>;
  const auto magnitude = [](auto x) { return abs(x); };
  return foldLanes<KeepingLargest>(
      reduce<kStep, KeepingLargest>(Terms(magnitude, len, src), Vec<T, kStep>{}));
}

// For the orders beyond the straight-line kernels. Perm and CCS differ only in where `lastBin` was.
//
// The merge doubles every bin. Where a bin is so large that a step on the way could overflow, a
// scaled inverse halves the bins first and takes twice the scale, which leaves a bin near the
// largest value room to be scaled back. Halves lose bits where they are subnormal, so all other
// spectra are merged whole.
template <class T>
void fromPairs(const FftPlan<T>& plan, const T* src, T lastBin, T* dst, Qel8u* buffer) {
  using Z = ComplexOf<T>;
  Z* const points = pairsOf(dst);
  const Count n = lengthOf(plan.order - 1);
  const T first = loadOne(src);
  const auto wholeBins = [&] {
    if (!plan.template isScaled<Direction::kInverse>()) return true;
    const T largest = std::max(
        {std::abs(first), std::abs(lastBin), largestMagnitude(src + 2, lengthOf(plan.order) - 2)});
    return largest < largestWholeBin<T>(plan.order);
  };
  if (wholeBins()) {
    storeSumAndDifference(dst, first, lastBin);
    ownsFFTRealMerge<false>(pairsOf(src), points, n, plan.realInverse);
    return transformComplex<Direction::kInverse, Z>(plan, plan.order - 1, points, points, buffer);
  }
  FftPlan<T> twice = plan;
  twice.scale = plan.scale + plan.scale;
  storeSumAndDifference(dst, first * T{0.5}, lastBin * T{0.5});
  ownsFFTRealMerge<true>(pairsOf(src), points, n, plan.realInverse);
  transformComplex<Direction::kInverse, Z>(twice, plan.order - 1, points, points, buffer);
}

template <SpectrumFormat format, class T>
QelStatusCode realForward(const T* pSrc, T* pDst, const void* pPlan, Qel8u* pBuffer) {
  if (const auto status = checkTransform<T>(pPlan, anyNull(pSrc, pDst), pBuffer)) return status;
  const auto& plan = fftHeader<T>(pPlan);
  toPerm(plan, pSrc, pDst, pBuffer);
  if (format != kPerm) moveBins<kPerm, format>(pDst, pDst, lengthOf(plan.order));
  return qelStatusOk;
}

template <SpectrumFormat format, class T>
QelStatusCode realInverse(const T* pSrc, T* pDst, const void* pPlan, Qel8u* pBuffer) {
  if (const auto status = checkTransform<T>(pPlan, anyNull(pSrc, pDst), pBuffer)) return status;
  const auto& plan = fftHeader<T>(pPlan);
  const Count len = lengthOf(plan.order);
  const bool isStraight = plan.order <= Orders<T>::lastStraightReal;
  Count lastBin = binPositions(format, len).last;
  if (format == kPack || (format == kCcs && isStraight)) {
    moveBins<format, kPerm>(pSrc, pDst, len);
    pSrc = pDst;
    lastBin = 1;
  }
  if (isStraight) {
    transformStraight<Direction::kInverse, T>(plan, plan.order, pSrc, pDst);
  } else {
    fromPairs(plan, pSrc, loadOne(pSrc + lastBin), pDst, pBuffer);
  }
  return qelStatusOk;
}

}  // namespace
}  // namespace qels::fft

using namespace qels;

QelStatusCode qelsFFTFwd_RToCCS_32f(const Qel32f* pSrc, Qel32f* pDst,
                                    const QelsFFTPlan_R_32f* pPlan, Qel8u* pBuffer) {
  return fft::realForward<SpectrumFormat::kCcs>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsFFTFwd_RToCCS_32f_I(Qel32f* pSrcDst, const QelsFFTPlan_R_32f* pPlan,
                                      Qel8u* pBuffer) {
  return qelsFFTFwd_RToCCS_32f(pSrcDst, pSrcDst, pPlan, pBuffer);
}
QelStatusCode qelsFFTFwd_RToPack_32f(const Qel32f* pSrc, Qel32f* pDst,
                                     const QelsFFTPlan_R_32f* pPlan, Qel8u* pBuffer) {
  return fft::realForward<SpectrumFormat::kPack>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsFFTFwd_RToPack_32f_I(Qel32f* pSrcDst, const QelsFFTPlan_R_32f* pPlan,
                                       Qel8u* pBuffer) {
  return qelsFFTFwd_RToPack_32f(pSrcDst, pSrcDst, pPlan, pBuffer);
}
QelStatusCode qelsFFTFwd_RToPerm_32f(const Qel32f* pSrc, Qel32f* pDst,
                                     const QelsFFTPlan_R_32f* pPlan, Qel8u* pBuffer) {
  return fft::realForward<SpectrumFormat::kPerm>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsFFTFwd_RToPerm_32f_I(Qel32f* pSrcDst, const QelsFFTPlan_R_32f* pPlan,
                                       Qel8u* pBuffer) {
  return qelsFFTFwd_RToPerm_32f(pSrcDst, pSrcDst, pPlan, pBuffer);
}

QelStatusCode qelsFFTFwd_RToCCS_64f(const Qel64f* pSrc, Qel64f* pDst,
                                    const QelsFFTPlan_R_64f* pPlan, Qel8u* pBuffer) {
  return fft::realForward<SpectrumFormat::kCcs>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsFFTFwd_RToCCS_64f_I(Qel64f* pSrcDst, const QelsFFTPlan_R_64f* pPlan,
                                      Qel8u* pBuffer) {
  return qelsFFTFwd_RToCCS_64f(pSrcDst, pSrcDst, pPlan, pBuffer);
}
QelStatusCode qelsFFTFwd_RToPack_64f(const Qel64f* pSrc, Qel64f* pDst,
                                     const QelsFFTPlan_R_64f* pPlan, Qel8u* pBuffer) {
  return fft::realForward<SpectrumFormat::kPack>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsFFTFwd_RToPack_64f_I(Qel64f* pSrcDst, const QelsFFTPlan_R_64f* pPlan,
                                       Qel8u* pBuffer) {
  return qelsFFTFwd_RToPack_64f(pSrcDst, pSrcDst, pPlan, pBuffer);
}
QelStatusCode qelsFFTFwd_RToPerm_64f(const Qel64f* pSrc, Qel64f* pDst,
                                     const QelsFFTPlan_R_64f* pPlan, Qel8u* pBuffer) {
  return fft::realForward<SpectrumFormat::kPerm>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsFFTFwd_RToPerm_64f_I(Qel64f* pSrcDst, const QelsFFTPlan_R_64f* pPlan,
                                       Qel8u* pBuffer) {
  return qelsFFTFwd_RToPerm_64f(pSrcDst, pSrcDst, pPlan, pBuffer);
}

QelStatusCode qelsFFTInv_CCSToR_32f(const Qel32f* pSrc, Qel32f* pDst,
                                    const QelsFFTPlan_R_32f* pPlan, Qel8u* pBuffer) {
  return fft::realInverse<SpectrumFormat::kCcs>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsFFTInv_CCSToR_32f_I(Qel32f* pSrcDst, const QelsFFTPlan_R_32f* pPlan,
                                      Qel8u* pBuffer) {
  return qelsFFTInv_CCSToR_32f(pSrcDst, pSrcDst, pPlan, pBuffer);
}
QelStatusCode qelsFFTInv_PackToR_32f(const Qel32f* pSrc, Qel32f* pDst,
                                     const QelsFFTPlan_R_32f* pPlan, Qel8u* pBuffer) {
  return fft::realInverse<SpectrumFormat::kPack>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsFFTInv_PackToR_32f_I(Qel32f* pSrcDst, const QelsFFTPlan_R_32f* pPlan,
                                       Qel8u* pBuffer) {
  return qelsFFTInv_PackToR_32f(pSrcDst, pSrcDst, pPlan, pBuffer);
}
QelStatusCode qelsFFTInv_PermToR_32f(const Qel32f* pSrc, Qel32f* pDst,
                                     const QelsFFTPlan_R_32f* pPlan, Qel8u* pBuffer) {
  return fft::realInverse<SpectrumFormat::kPerm>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsFFTInv_PermToR_32f_I(Qel32f* pSrcDst, const QelsFFTPlan_R_32f* pPlan,
                                       Qel8u* pBuffer) {
  return qelsFFTInv_PermToR_32f(pSrcDst, pSrcDst, pPlan, pBuffer);
}

QelStatusCode qelsFFTInv_CCSToR_64f(const Qel64f* pSrc, Qel64f* pDst,
                                    const QelsFFTPlan_R_64f* pPlan, Qel8u* pBuffer) {
  return fft::realInverse<SpectrumFormat::kCcs>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsFFTInv_CCSToR_64f_I(Qel64f* pSrcDst, const QelsFFTPlan_R_64f* pPlan,
                                      Qel8u* pBuffer) {
  return qelsFFTInv_CCSToR_64f(pSrcDst, pSrcDst, pPlan, pBuffer);
}
QelStatusCode qelsFFTInv_PackToR_64f(const Qel64f* pSrc, Qel64f* pDst,
                                     const QelsFFTPlan_R_64f* pPlan, Qel8u* pBuffer) {
  return fft::realInverse<SpectrumFormat::kPack>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsFFTInv_PackToR_64f_I(Qel64f* pSrcDst, const QelsFFTPlan_R_64f* pPlan,
                                       Qel8u* pBuffer) {
  return qelsFFTInv_PackToR_64f(pSrcDst, pSrcDst, pPlan, pBuffer);
}
QelStatusCode qelsFFTInv_PermToR_64f(const Qel64f* pSrc, Qel64f* pDst,
                                     const QelsFFTPlan_R_64f* pPlan, Qel8u* pBuffer) {
  return fft::realInverse<SpectrumFormat::kPerm>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsFFTInv_PermToR_64f_I(Qel64f* pSrcDst, const QelsFFTPlan_R_64f* pPlan,
                                       Qel8u* pBuffer) {
  return qelsFFTInv_PermToR_64f(pSrcDst, pSrcDst, pPlan, pBuffer);
}
