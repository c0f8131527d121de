#include "frame/convert/to_float.hpp"

#include "frame/convert/float_scaling.hpp"
#include "qels/convert.h"
#include "simd/convert.hpp"
#include "simd/transform.hpp"
#include "support/checks.hpp"
#include "support/control_word.hpp"
#include "support/overlap.hpp"

namespace qels {
namespace {

// A little below the largest single, to which it rounds.
constexpr Qel64f kSingleBound = 3.402823466e38;

// Two conversions to doubles stream, once they read and write more than 2 MiB.
template <class From, class To>
constexpr Walk kWalk = kTwoRegisters;
template <>
constexpr Walk kWalk<Qel32f, Qel64f>{.blockBytes = 2 * kRegisterBytes, .streamFrom = 174'771};
template <>
constexpr Walk kWalk<Qel16s, Qel64f>{.blockBytes = kRegisterBytes, .streamFrom = 209'724};

// Doubles narrowed bare run a quarter faster four registers a turn than two.
constexpr Walk kBareNarrowing{.blockBytes = 4 * kRegisterBytes};

// Within these limits the product of any integer but 0 is a normal number, and so exact.
template <class From, class To>
constexpr ScaleLimits kExactScales{kNormalScales<To>.lowest + std::numeric_limits<From>::digits,
                                   kNormalScales<To>.highest};

template <class To, class From, int N>
QELS_INLINE Vec<To, N> toFloat(Vec<From, N> x) {
  if constexpr (std::same_as<From, Qel64f>) {
    // The upper bound comes first, and takes the NaNs.
    return convert<To>(max(min(x, splat<N>(kSingleBound)), splat<N>(-kSingleBound)));
  } else {
    return convert<To>(x);
  }
}

// Doubles to singles, bare: where no double lies beyond the bound, nor is a NaN, the clamp changes
// nothing, and the conversion raises what the clamped one does. A double beyond the bound becomes a
// single of at least 2^127 in magnitude, whichever the rounding, and a NaN a NaN: so the conversion
// can run bare, keeping the greatest magnitude that it wrote, and run again clamped where that
// reached 2^127. Kept as the greatest upper halves of the singles' bits less their signs, it takes
// no floating-point operation, which could raise a flag, and a mask and a 16-bit maximum a
// register; the maxima take turns between two registers, so that the next one does not wait for
// this one.
class GreatestMagnitude {
 public:
  QELS_INLINE void see(Vec<Qel32f> y) {
    const auto magnitude = bitCast<Qel32s>(y) & splat(kHighest<Qel32s>);
    const Vec<Qel16s> greatest = max(greatest_[1], bitCast<Qel16s>(magnitude));
    greatest_[1] = greatest_[0];
    greatest_[0] = greatest;
  }

  // Whether a single reached 2^127, an infinity or a NaN, the exponents from 254 up.
  QELS_INLINE bool reached() const {
    const Vec<Qel16s> greatest = max(greatest_[0], greatest_[1]);
    return any(bitCast<Qel32s>(greatest) >= splat(std::bit_cast<Qel32s>(0x1p127F)));
  }

 private:
  Vec<Qel16s> greatest_[2] = {};
};

QELS_INLINE Vec<Qel32f> toSinglesBare(Vec<Qel64f, 4> x, GreatestMagnitude& greatest) {
  const auto y = convert<Qel32f>(x);
  greatest.see(y);
  return y;
}

// The doubles once the source is aligned, so that each load can be folded into its conversion.
struct AlignedDoubles : Array<const Qel64f> {
  template <int N>
  QELS_INLINE Vec<Qel64f, N> load(Count i) const {
    if constexpr (N > kLanes<Qel64f>) {
      return {load<N / 2>(i), load<N / 2>(i + N / 2)};
    } else {
      return _mm_load_pd(data + i);
    }
  }
};

// The singles behind those doubles, where the walk must not move the start to align them.
struct SinglesAsTheyLie : Array<Qel32f> {
  QELS_INLINE Count leadIn() const { return 0; }
};

template <class Src>
QELS_INLINE bool toSinglesBareWalk(Src src, Qel32f* dst, Count len) {
  GreatestMagnitude greatest;
  transform<kBareNarrowing>([&greatest](auto x) { return toSinglesBare(x, greatest); },
                            SinglesAsTheyLie{{dst}}, len, src);
  return greatest.reached();
}

// A bare run returns whether it met a single that needs the clamp. It converts one double first
// where that aligns the source.
template <bool clamped>
[[gnu::noinline]] bool toSinglesOutOfLine(const Qel64f* src, Qel32f* dst, Count len) {
  asm volatile("" ::: "memory");
  if constexpr (clamped) {
    transform<kWalk<Qel64f, Qel32f>>([](auto x) { return toFloat<Qel32f>(x); }, dst, len, src);
    return false;
  } else {
    const Count bytes = bytesToBoundary(src, kRegisterBytes);
    if (bytes % sizeof(Qel64f) != 0) return toSinglesBareWalk(Array<const Qel64f>{src}, dst, len);
    const Count head = std::min<Count>(len, bytes / sizeof(Qel64f));
    const bool metInHead = head != 0 && toSinglesBareWalk(Array<const Qel64f>{src}, dst, head);
    return toSinglesBareWalk(AlignedDoubles{{src + head}}, dst + head, len - head) || metInHead;
  }
}

// Beyond the bound the bare run raises the overflow flag, which the clamped one does not, so it
// waits for a caller who masks every exception; and a destination over the source leaves nothing
// to convert again. Where it met what needs the clamp, the caller's word comes back before the
// clamped run.
void toSingles(const Qel64f* src, Qel32f* dst, Count len) {
  const Qel32u callers = ownsGetMxcsr();
  if ((callers & mxcsr::kAllMasks) == mxcsr::kAllMasks && !overlap(src, len, dst, len)) {
    if (!toSinglesOutOfLine<false>(src, dst, len)) [[likely]] {
      return;
    }
    ownsRestoreMxcsr(callers);
  }
  toSinglesOutOfLine<true>(src, dst, len);
}

template <class From, class To>
QelStatusCode convertPlain(const From* pSrc, To* pDst, int len) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  ownsCvt(pSrc, pDst, len);
  return qelStatusOk;
}

template <class From, class To>
QelStatusCode convertScaled(const From* pSrc, To* pDst, int len, int scaleFactor) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  ownsCvtScale(pSrc, pDst, len, scaleFactor);
  return qelStatusOk;
}

// SSE3 converts 64-bit integers only one at a time.
QelStatusCode convertSingly(const Qel64s* pSrc, Qel64f* pDst, Count len) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
#pragma GCC unroll 8
  for (Count i = 0; i < len; ++i) storeOne(pDst + i, static_cast<Qel64f>(loadOne(pSrc + i)));
  return qelStatusOk;
}

}  // namespace

template <class From, class To>
void ownsCvt(const From* src, To* dst, Count len) {
  if constexpr (std::same_as<From, Qel64f>) {
    toSingles(src, dst, len);
  } else {
    transform<kWalk<From, To>>([](auto x) { return toFloat<To>(x); }, dst, len, src);
  }
}

template <class From, class To>
void ownsCvtScale(const From* src, To* dst, Count len, int scaleFactor) {
  if (scaleFactor == 0) return ownsCvt(src, dst, len);
  const Scaling<To, 1> scale{powerOfTwo<To>(-kExactScales<From, To>.clamp(scaleFactor))};
  transform<kWalk<From, To>>([scale](auto x) { return scale(convert<To>(x)); }, dst, len, src);
}

template void ownsCvt(const Qel8s*, Qel32f*, Count);
template void ownsCvt(const Qel8u*, Qel32f*, Count);
template void ownsCvt(const Qel16s*, Qel32f*, Count);
template void ownsCvt(const Qel16u*, Qel32f*, Count);
template void ownsCvt(const Qel32s*, Qel32f*, Count);
template void ownsCvt(const Qel64f*, Qel32f*, Count);
template void ownsCvt(const Qel16s*, Qel64f*, Count);
template void ownsCvt(const Qel32s*, Qel64f*, Count);
template void ownsCvt(const Qel32f*, Qel64f*, Count);

template void ownsCvtScale(const Qel16s*, Qel32f*, Count, int);
template void ownsCvtScale(const Qel16s*, Qel64f*, Count, int);
template void ownsCvtScale(const Qel32s*, Qel32f*, Count, int);
template void ownsCvtScale(const Qel32s*, Qel64f*, Count, int);

}  // namespace qels

using namespace qels;

QelStatusCode qelsConvert_8s32f(const Qel8s* pSrc, Qel32f* pDst, int len) {
  return convertPlain(pSrc, pDst, len);
}
QelStatusCode qelsConvert_8u32f(const Qel8u* pSrc, Qel32f* pDst, int len) {
  return convertPlain(pSrc, pDst, len);
}
QelStatusCode qelsConvert_16s32f(const Qel16s* pSrc, Qel32f* pDst, int len) {
  return convertPlain(pSrc, pDst, len);
}
QelStatusCode qelsConvert_16u32f(const Qel16u* pSrc, Qel32f* pDst, int len) {
  return convertPlain(pSrc, pDst, len);
}
QelStatusCode qelsConvert_32s32f(const Qel32s* pSrc, Qel32f* pDst, int len) {
  return convertPlain(pSrc, pDst, len);
}
QelStatusCode qelsConvert_32s64f(const Qel32s* pSrc, Qel64f* pDst, int len) {
  return convertPlain(pSrc, pDst, len);
}
QelStatusCode qelsConvert_64s64f(const Qel64s* pSrc, Qel64f* pDst, Qel32u len) {
  return convertSingly(pSrc, pDst, len);
}

QelStatusCode qelsConvert_16s32f_Sfs(const Qel16s* pSrc, Qel32f* pDst, int len, int scaleFactor) {
  return convertScaled(pSrc, pDst, len, scaleFactor);
}
QelStatusCode qelsConvert_16s64f_Sfs(const Qel16s* pSrc, Qel64f* pDst, int len, int scaleFactor) {
  return convertScaled(pSrc, pDst, len, scaleFactor);
}
QelStatusCode qelsConvert_32s32f_Sfs(const Qel32s* pSrc, Qel32f* pDst, int len, int scaleFactor) {
  return convertScaled(pSrc, pDst, len, scaleFactor);
}
QelStatusCode qelsConvert_32s64f_Sfs(const Qel32s* pSrc, Qel64f* pDst, int len, int scaleFactor) {
  return convertScaled(pSrc, pDst, len, scaleFactor);
}

QelStatusCode qelsConvert_32f64f(const Qel32f* pSrc, Qel64f* pDst, int len) {
  return convertPlain(pSrc, pDst, len);
}
QelStatusCode qelsConvert_64f32f(const Qel64f* pSrc, Qel32f* pDst, int len) {
  return convertPlain(pSrc, pDst, len);
}
