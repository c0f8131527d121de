// Up- and down-sampling without a filter. Samples are only moved, so types of one size share their
// code.
#include <algorithm>
#include <utility>

#include "frame/memory/copy.hpp"
#include "frame/memory/fill.hpp"
#include "qels/resample.h"
#include "simd/memory.hpp"
#include "simd/shuffle.hpp"
#include "support/checks.hpp"

namespace qels {
namespace {

// The integers that stand for any sample of T's size.
template <class T>
using BitsOfSample = std::conditional_t<sizeof(T) == 16, Qel64sc, SignedOfSize<sizeof(T)>>;

// Up-sampling clears the outputs of this many source bytes before it places the samples.
constexpr Count kSpreadBlockBytes = 16384;

QelStatusCode checkSampling(const void* pSrc, int srcLen, const void* pDst, const int* pDstLen,
                            int factor, const int* pPhase) {
  if (const auto status = checkArrays(srcLen, pSrc, pDst, pDstLen, pPhase)) return status;
  if (factor < 1) return qelStatusBadSampleFactor;
  const int phase = loadOne(pPhase);
  return phase >= 0 && phase < factor ? qelStatusOk : qelStatusBadSamplePhase;
}

// The samples p[0], p[stride], ... of one 64-bit half, packed in a general register. Eight 16-bit
// samples reach a vector register faster that way than one by one.
template <class T, std::size_t... I>
QELS_INLINE Qel64u packed(const T* p, Count stride, std::index_sequence<I...> /*lanes*/) {
  using Bits = UnsignedOfSize<sizeof(T)>;
  return (... | (Qel64u{static_cast<Bits>(loadOne(p + Count{I} * stride))} << (8 * sizeof(T) * I)));
}

// p[0], p[stride], p[2 * stride], ...
template <class T>
QELS_INLINE Vec<T> strided(const T* p, Count stride) {
  if constexpr (sizeof(T) == 2) {
    constexpr auto kQuarter = std::make_index_sequence<4>{};
    return _mm_set_epi64x(static_cast<Qel64s>(packed(p + 4 * stride, stride, kQuarter)),
                          static_cast<Qel64s>(packed(p, stride, kQuarter)));
  } else if constexpr (sizeof(T) == 4) {
    return _mm_setr_epi32(loadOne(p), loadOne(p + stride), loadOne(p + 2 * stride),
                          loadOne(p + 3 * stride));
  } else if constexpr (sizeof(T) == 8) {
    return _mm_set_epi64x(loadOne(p + stride), loadOne(p));
  } else {
    return load(p);
  }
}

// Down-sampling keeps src[0], src[factor], src[2 * factor], ... below src[span] and tells how many
// it kept. The walk counts in source positions, so that no division gives it its length.

// Gathered from single samples, a register a turn; two for samples of a whole register, where the
// loop would cost as much as the samples.
template <class T>
Count ownsSampleDown(const T* src, Count span, T* dst, Count factor) {
  constexpr int kN = kLanes<T>;
  constexpr int kTurn = kN == 1 ? 2 : kN;
  Count i = 0;
  T* out = dst;
  for (; i < span - (kTurn - 1) * factor; i += kTurn * factor, out += kTurn) {
#pragma GCC unroll 2
    for (int k = 0; k < kTurn; k += kN) store(out + k, strided(src + i + k * factor, factor));
  }
  for (; i < span; i += factor) storeOne(out++, loadOne(src + i));
  return out - dst;
}

// Whole registers stop short of the last kept sample, which may end the source.
template <class T>
Count ownsSampleDownBy2(const T* src, Count span, T* dst) {
  constexpr int kN = kLanes<T>;
  Count k = 0;
  for (; 2 * (k + kN) < span; k += kN) {
    store(dst + k, everySecond<0, T>(load<2 * kN>(src + 2 * k)));
  }
  return k + ownsSampleDown(src + 2 * k, span - 2 * k, dst + k, 2);
}

// Four samples of four bytes out of three registers: lanes 0 and 3 of the first, 2 of the second
// and 1 of the third.
template <OfSize<4> T>
Count ownsSampleDownBy3(const T* src, Count span, T* dst) {
  Count k = 0;
  for (; 3 * (k + 4) < span; k += 4) {
    const T* p = src + 3 * k;
    store(dst + k, shuffle<0, 3, 0, 2>(load(p), shuffle<2, 2, 1, 1>(load(p + 4), load(p + 8))));
  }
  return k + ownsSampleDown(src + 3 * k, span - 3 * k, dst + k, 3);
}

// Factors of 3 and more.
template <class T>
Count ownsSampleDownBy(const T* src, Count span, T* dst, Count factor) {
  if constexpr (sizeof(T) == 4) {
    if (factor == 3) return ownsSampleDownBy3(src, span, dst);
  }
  return ownsSampleDown(src, span, dst, factor);
}

template <class T>
void ownsSampleUp(const T* src, Count srcLen, T* dst, Count factor, Count phase) {
  constexpr Count kBlock = kSpreadBlockBytes / sizeof(T);
  for (Count begin = 0; begin < srcLen; begin += kBlock) {
    const Count end = std::min(begin + kBlock, srcLen);
    zeroElements(dst + begin * factor, (end - begin) * factor);
    for (Count k = begin; k < end; ++k) storeOne(dst + k * factor + phase, loadOne(src + k));
  }
}

template <int Phase, class T>
void ownsSampleUpBy2(const T* src, Count srcLen, T* dst) {
  constexpr int kN = kLanes<T>;
  const auto spread = [](Vec<T> x) { return Phase == 0 ? zip(x, Vec<T>{}) : zip(Vec<T>{}, x); };
  Count k = 0;
  for (; k <= srcLen - kN; k += kN) store(dst + 2 * k, spread(load(src + k)));
  const Count rest = srcLen - k;
  if (rest > 0) storePartial(dst + 2 * k, spread(loadPartial(src + k, rest)), 2 * rest);
}

template <class T>
QelStatusCode sampleDown(const T* pSrc, int srcLen, T* pDst, int* pDstLen, int factor,
                         int* pPhase) {
  if (const auto status = checkSampling(pSrc, srcLen, pDst, pDstLen, factor, pPhase)) return status;
  const Count phase = loadOne(pPhase);
  Count count = srcLen;
  if (factor == 1) {
    copyElements(pSrc, pDst, count);
  } else if (factor == 2) {
    count = ownsSampleDownBy2(pSrc + phase, srcLen - phase, pDst);
  } else {
    count = ownsSampleDownBy(pSrc + phase, srcLen - phase, pDst, factor);
  }
  storeInt(pDstLen, count);
  storeInt(pPhase, phase + count * factor - srcLen);
  return qelStatusOk;
}

template <class T>
QelStatusCode sampleUp(const T* pSrc, int srcLen, T* pDst, int* pDstLen, int factor,
                       const int* pPhase) {
  if (const auto status = checkSampling(pSrc, srcLen, pDst, pDstLen, factor, pPhase)) return status;
  if (!fitsInt(Count{factor} * srcLen)) return qelStatusBadLength;
  const int phase = loadOne(pPhase);
  storeOne(pDstLen, factor * srcLen);
  if (factor == 1) {
    copyElements(pSrc, pDst, srcLen);
  } else if (factor > 2) {
    ownsSampleUp(pSrc, srcLen, pDst, factor, phase);
  } else if (phase == 0) {
    ownsSampleUpBy2<0>(pSrc, srcLen, pDst);
  } else {
    ownsSampleUpBy2<1>(pSrc, srcLen, pDst);
  }
  return qelStatusOk;
}

template <class T>
auto bitsOf(T* samples) {
  using Bits = BitsOfSample<T>;
  return reinterpret_cast<std::conditional_t<std::is_const_v<T>, const Bits*, Bits*>>(samples);
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsSampleDown_16s(const Qel16s* pSrc, int srcLen, Qel16s* pDst, int* pDstLen,
                                 int factor, int* pPhase) {
  return sampleDown(bitsOf(pSrc), srcLen, bitsOf(pDst), pDstLen, factor, pPhase);
}
QelStatusCode qelsSampleDown_16sc(const Qel16sc* pSrc, int srcLen, Qel16sc* pDst, int* pDstLen,
                                  int factor, int* pPhase) {
  return sampleDown(bitsOf(pSrc), srcLen, bitsOf(pDst), pDstLen, factor, pPhase);
}
QelStatusCode qelsSampleDown_32f(const Qel32f* pSrc, int srcLen, Qel32f* pDst, int* pDstLen,
                                 int factor, int* pPhase) {
  return sampleDown(bitsOf(pSrc), srcLen, bitsOf(pDst), pDstLen, factor, pPhase);
}
QelStatusCode qelsSampleDown_32fc(const Qel32fc* pSrc, int srcLen, Qel32fc* pDst, int* pDstLen,
                                  int factor, int* pPhase) {
  return sampleDown(bitsOf(pSrc), srcLen, bitsOf(pDst), pDstLen, factor, pPhase);
}
QelStatusCode qelsSampleDown_64f(const Qel64f* pSrc, int srcLen, Qel64f* pDst, int* pDstLen,
                                 int factor, int* pPhase) {
  return sampleDown(bitsOf(pSrc), srcLen, bitsOf(pDst), pDstLen, factor, pPhase);
}
QelStatusCode qelsSampleDown_64fc(const Qel64fc* pSrc, int srcLen, Qel64fc* pDst, int* pDstLen,
                                  int factor, int* pPhase) {
  return sampleDown(bitsOf(pSrc), srcLen, bitsOf(pDst), pDstLen, factor, pPhase);
}

QelStatusCode qelsSampleUp_16s(const Qel16s* pSrc, int srcLen, Qel16s* pDst, int* pDstLen,
                               int factor, int* pPhase) {
  return sampleUp(bitsOf(pSrc), srcLen, bitsOf(pDst), pDstLen, factor, pPhase);
}
QelStatusCode qelsSampleUp_16sc(const Qel16sc* pSrc, int srcLen, Qel16sc* pDst, int* pDstLen,
                                int factor, int* pPhase) {
  return sampleUp(bitsOf(pSrc), srcLen, bitsOf(pDst), pDstLen, factor, pPhase);
}
QelStatusCode qelsSampleUp_32f(const Qel32f* pSrc, int srcLen, Qel32f* pDst, int* pDstLen,
                               int factor, int* pPhase) {
  return sampleUp(bitsOf(pSrc), srcLen, bitsOf(pDst), pDstLen, factor, pPhase);
}
QelStatusCode qelsSampleUp_32fc(const Qel32fc* pSrc, int srcLen, Qel32fc* pDst, int* pDstLen,
                                int factor, int* pPhase) {
  return sampleUp(bitsOf(pSrc), srcLen, bitsOf(pDst), pDstLen, factor, pPhase);
}
QelStatusCode qelsSampleUp_64f(const Qel64f* pSrc, int srcLen, Qel64f* pDst, int* pDstLen,
                               int factor, int* pPhase) {
  return sampleUp(bitsOf(pSrc), srcLen, bitsOf(pDst), pDstLen, factor, pPhase);
}
QelStatusCode qelsSampleUp_64fc(const Qel64fc* pSrc, int srcLen, Qel64fc* pDst, int* pDstLen,
                                int factor, int* pPhase) {
  return sampleUp(bitsOf(pSrc), srcLen, bitsOf(pDst), pDstLen, factor, pPhase);
}
