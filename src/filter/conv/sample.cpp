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

// p[0], p[stride], p[2 * stride], ...
template <class T, std::size_t... I>
QELS_INLINE Vec<T> strided(const T* p, Count stride, std::index_sequence<I...> /*lanes*/) {
  if constexpr (sizeof(T) == 2) {
    return _mm_setr_epi16(loadOne(p + Count{I} * stride)...);
  } else if constexpr (sizeof(T) == 4) {
    return _mm_setr_epi32(loadOne(p + Count{I} * stride)...);
  } else if constexpr (sizeof(T) == 8) {
    return _mm_set_epi64x(loadOne(p + stride), loadOne(p));
  } else {
    return load(p);
  }
}

// dst[k] = src[k * factor]
template <class T>
void ownsSampleDown(const T* src, T* dst, Count count, Count factor) {
  constexpr int kN = kLanes<T>;
  Count k = 0;
  for (; k + kN <= count; k += kN) {
    store(dst + k, strided(src + k * factor, factor, std::make_index_sequence<kN>{}));
  }
  for (; k < count; ++k) storeOne(dst + k, loadOne(src + k * factor));
}

// The source may end with its last kept sample, so whole registers stop short of that.
template <class T>
void ownsSampleDownBy2(const T* src, T* dst, Count count) {
  constexpr int kN = kLanes<T>;
  Count k = 0;
  for (; k + kN < count; k += kN) store(dst + k, everySecond<0, T>(load<2 * kN>(src + 2 * k)));
  ownsSampleDown(src + 2 * k, dst + k, count - k, 2);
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
  const Count count = (srcLen - phase - 1 + factor) / factor;
  if (factor == 1) {
    copyElements(pSrc, pDst, count);
  } else if (factor == 2) {
    ownsSampleDownBy2(pSrc + phase, pDst, count);
  } else if (count > 0) {
    ownsSampleDown(pSrc + phase, pDst, count, factor);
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
