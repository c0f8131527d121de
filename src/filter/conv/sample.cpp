// Up- and down-sampling without a filter. Samples are only moved, so types of one size share their
// code.
#include <algorithm>
#include <cstddef>
#include <utility>

#include "frame/memory/copy.hpp"
#include "frame/memory/fill.hpp"
#include "qels/resample.h"
#include "simd/memory.hpp"
#include "simd/shuffle.hpp"
#include "simd/transform.hpp"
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

// Down-sampling keeps src[0], src[factor], src[2 * factor], ... below src[span] and tells how many
// it kept. Samples are read where they lie: none past the last one kept.

// A register whose low half is the 8 bytes at lo and whose high half is the 8 bytes at hi.
template <class T>
QELS_INLINE Vec<T> halves(const T* lo, const T* hi) {
  const auto* low = reinterpret_cast<const double*>(lo);
  const auto* high = reinterpret_cast<const double*>(hi);
  return bitCast<T>(Vec<Qel64f>{_mm_loadh_pd(_mm_load_sd(low), high)});
}

// Samples p[0], p[stride], ... packed in a general register, the first in the low bits.
template <class T, std::size_t... I>
QELS_INLINE Qel64u packed(const T* p, Count stride, std::index_sequence<I...> /*lanes*/) {
  using Bits = UnsignedOfSize<sizeof(T)>;
  return (... | (Qel64u{static_cast<Bits>(loadOne(p + Count{I} * stride))} << (8 * sizeof(T) * I)));
}

// p[0], p[stride], ..., p[(kLanes<T> - 1) * stride], where the stride is kFactor if that is not 0.
// Loads into vector registers and moves from general ones share the work, since either alone would
// wait on its own units.
template <int kFactor, class T>
QELS_INLINE Vec<T> strided(const T* p, Count stride) {
  if constexpr (sizeof(T) == 2) {
    // Word inserts after a 32-bit load whose second word is replaced; the high half packed.
    __m128i low = _mm_cvtsi32_si128(loadAs<Qel32s>(p));
    low = _mm_insert_epi16(low, loadOne(p + stride), 1);
    low = _mm_insert_epi16(low, loadOne(p + 2 * stride), 2);
    low = _mm_insert_epi16(low, loadOne(p + 3 * stride), 3);
    const Qel64u high = packed(p + 4 * stride, stride, std::make_index_sequence<4>{});
    return _mm_unpacklo_epi64(low, _mm_cvtsi64_si128(static_cast<Qel64s>(high)));
  } else if constexpr (sizeof(T) == 4) {
    if constexpr (kFactor == 3) {
      // Two samples in each of two registers: lanes 0 and 3 of p[0 .. 3] and of p[6 .. 9].
      return shuffle<0, 3, 0, 3>(load(p), load(p + 6));
    } else {
      // The pairs that start at the first and second samples; the other two packed.
      const Vec<T> first = halves(p, p + stride);
      const Qel64u last = packed(p + 2 * stride, stride, std::make_index_sequence<2>{});
      return shuffle<0, 2, 0, 1>(first, Vec<T>{_mm_cvtsi64_si128(static_cast<Qel64s>(last))});
    }
  } else {
    return load(p);
  }
}

// For 8-byte samples, two registers: three samples through vector loads, and the fourth through a
// general register, which the compiler would otherwise fold into a fourth vector load.
template <OfSize<8> T>
QELS_INLINE Vec<T, 4> strided4(const T* p, Count stride) {
  Qel64s last = loadAs<Qel64s>(p + 3 * stride);
  asm("" : "+r"(last));
  const __m128i third = _mm_cvtsi64_si128(loadAs<Qel64s>(p + 2 * stride));
  return {halves(p, p + stride), _mm_unpacklo_epi64(third, _mm_cvtsi64_si128(last))};
}

// Every factor-th element of an array, as a source of a walk: its element i is data[i * factor].
// A factor known when compiled (kFactor, 0 if not) lets the loads take fixed offsets.
template <class T, int kFactor = 0>
struct EveryFactorth {
  using Element = T;
  static constexpr int lanes = sizeof(T) == 8 ? 4 : kLanes<T>;

  const T* data;
  Count runtimeFactor;

  QELS_INLINE Count factor() const { return kFactor != 0 ? kFactor : runtimeFactor; }

  template <int N>
  QELS_INLINE Vec<T, N> load(Count i) const {
    static_assert(N == lanes);
    if constexpr (sizeof(T) == 8) {
      return strided4(data + i * factor(), factor());
    } else {
      return strided<kFactor>(data + i * factor(), factor());
    }
  }

  // The first n elements, n < lanes, gathered one by one into 64-bit words.
  template <int N>
  QELS_INLINE Vec<T, N> loadPartial(Count i, Count n) const {
    static_assert(N == lanes);
    if constexpr (sizeof(T) == 16) {
      return {};
    } else {
      using Bits = UnsignedOfSize<sizeof(T)>;
      constexpr int kPerWord = 8 / sizeof(T);
      const T* p = data + i * factor();
      Qel64u words[N / kPerWord] = {};
#pragma GCC unroll 8
      for (int k = 0; k < N - 1; ++k) {
        if (k == n) break;
        const auto bits = static_cast<Bits>(loadOne(p + k * factor()));
        words[k / kPerWord] |= Qel64u{bits} << (8 * sizeof(T) * (k % kPerWord));
      }
      const auto pair = [&](int w) {
        return Vec<T>{
            _mm_set_epi64x(static_cast<Qel64s>(words[w + 1]), static_cast<Qel64s>(words[w]))};
      };
      if constexpr (N == kLanes<T>) {
        return pair(0);
      } else {
        return {pair(0), pair(2)};
      }
    }
  }
};

// Keeps src[0], src[stride], ... below src[span], at least a step of them, and tells how many it
// kept and where the next block's phase starts. The stride is kFactor if that is not 0. Out of
// line, so that the calls that move a few samples save no registers.
template <int kFactor, class T>
[[gnu::noinline]] QelStatusCode sampleDownByWalk(const T* src, Count span, T* dst, Count factor,
                                                 int* pDstLen, int* pPhase) {
  const Count stride = kFactor != 0 ? kFactor : factor;
  // Both fit 32 bits, where a division is quicker.
  const Count count = static_cast<Qel32u>(span - 1) / static_cast<Qel32u>(stride) + 1;
  constexpr Walk kWalk = sizeof(T) == 8 ? kTwoRegisters : Walk{};
  transform<kWalk>([](auto x) { return x; }, dst, count, EveryFactorth<T, kFactor>{src, factor});
  storeInt(pDstLen, count);
  storeInt(pPhase, count * stride - span);
  return qelStatusOk;
}

// The commonest factors have walks of their own, whose loads take fixed offsets. Fewer samples
// than a step holds are quicker moved one by one than gathered, here, where no register is saved.
template <class T>
QELS_INLINE QelStatusCode ownsSampleDown(const T* src, Count span, T* dst, Count factor,
                                         int* pDstLen, int* pPhase) {
  if (span <= (EveryFactorth<T>::lanes - 1) * factor) {
    T* out = dst;
    for (Count i = 0; i < span; i += factor) storeOne(out++, loadOne(src + i));
    const Count count = out - dst;
    storeInt(pDstLen, count);
    storeInt(pPhase, count * factor - span);
    return qelStatusOk;
  }
  if (factor == 3) return sampleDownByWalk<3>(src, span, dst, factor, pDstLen, pPhase);
  if (factor == 4) return sampleDownByWalk<4>(src, span, dst, factor, pDstLen, pPhase);
  if (factor == 8) return sampleDownByWalk<8>(src, span, dst, factor, pDstLen, pPhase);
  return sampleDownByWalk<0>(src, span, dst, factor, pDstLen, pPhase);
}

// Whole registers stop short of the last kept sample, which may end the source.
template <class T>
[[gnu::noinline]] QelStatusCode ownsSampleDownBy2(const T* src, Count span, T* dst, int* pDstLen,
                                                  int* pPhase) {
  constexpr int kN = kLanes<T>;
  Count k = 0;
  for (; 2 * (k + kN) < span; k += kN) {
    store(dst + k, everySecond<0, T>(load<2 * kN>(src + 2 * k)));
  }
  for (; 2 * k < span; ++k) storeOne(dst + k, loadOne(src + 2 * k));
  storeInt(pDstLen, k);
  storeInt(pPhase, 2 * k - span);
  return qelStatusOk;
}

// The source, whole.
template <class T>
[[gnu::noinline]] QelStatusCode keepEverySample(const T* src, Count len, T* dst, int* pDstLen,
                                                int* pPhase) {
  copyElements(src, dst, len);
  storeInt(pDstLen, len);
  storeInt(pPhase, 0);
  return qelStatusOk;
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
  if (factor == 1) return keepEverySample(pSrc, srcLen, pDst, pDstLen, pPhase);
  if (factor == 2) return ownsSampleDownBy2(pSrc + phase, srcLen - phase, pDst, pDstLen, pPhase);
  return ownsSampleDown(pSrc + phase, srcLen - phase, pDst, factor, pDstLen, pPhase);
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
