// Half precision without instructions for it. A half's exponent and mantissa, moved up by 13 bits,
// are the pattern of a single that is 2^112 times too small, subnormals included; one product
// changes between the two.
#include "frame/convert/half.hpp"

#include "frame/convert/float_scaling.hpp"
#include "qels/convert.h"
#include "simd/float_to_int.hpp"
#include "simd/scaling.hpp"
#include "simd/transform.hpp"
#include "support/checks.hpp"
#include "support/control_word.hpp"

namespace qels {
namespace {

using Halves = Vec<Qel16f>;
using Singles = Vec<Qel32f, 8>;

constexpr int kSpareBits = 13;  // of a single's mantissa
constexpr Qel32f kRebias = 0x1p112F;
constexpr Qel16f kSignBit = 0x8000;
constexpr Qel16f kExponentBits = 0x7C00;
constexpr Qel16f kMantissaBits = 0x03FF;
constexpr Qel32f kLeastHalf = 0x1p-24F;
constexpr Qel32f kBelowInfinity = 0x1.FFFFFEp15F;  // the last single that truncates to 65504
constexpr Qel32f kAsInfinity = 0x1p16F;

// Beyond these scale factors every half but 0 saturates, or every finite one gives 0.
constexpr ScaleLimits kTellingScales{-39, 17};

QELS_INLINE Singles widened(Halves h) {
  // The upper 16 bits of the single: its sign, three more bits of exponent, then the half's bits.
  constexpr Qel16f kMoreExponent = 0x7000;
  const Halves exponent = splat(kExponentBits);
  const Halves isFinite = (h & exponent) != exponent;
  const auto moved = bitCast<Qel16f>(bitCast<Qel16s>(h) >> (16 - kSpareBits));
  const Halves upper = (moved | splat(kMoreExponent)) ^ (isFinite & splat(kMoreExponent));
  return bitCast<Qel32f>(zip(h << kSpareBits, upper)) * splat<8>(kRebias);
}

// Subnormal halves go as whole multiples of the least one, and so never meet denormals-are-zero.
QELS_INLINE Singles widenedExactly(Halves h) {
  const Halves multiple = h & splat(kMantissaBits) & ((h & splat(kExponentBits)) == Halves{});
  return widened(h ^ multiple) | convert<Qel32f>(multiple) * splat<8>(kLeastHalf);
}

// The 15 low bits of the half, for a magnitude up to kAsInfinity or a NaN. Below 2^-14 the product
// is subnormal and rounds as well, in the current mode.
template <bool nearest>
QELS_INLINE Halves narrowedMagnitude(Singles magnitude) {
  const auto pattern = bitCast<Qel32u>(magnitude * splat<8>(1 / kRebias));
  // A NaN has more than 15 bits: to nearest the pack saturates them, else they are cut off.
  const auto bits = nearest ? roundedShiftWithHeadroom(pattern, kSpareBits)
                            : pattern >> kSpareBits & splat<8>(Qel32u{kSignBit - 1});
  return bitCast<Qel16f>(narrow<Qel16s>(bitCast<Qel32s>(bits)));
}

template <bool nearest>
QELS_INLINE Halves narrowed(Singles x) {
  const Singles magnitude = abs(x);
  Singles limit = splat<8>(kAsInfinity);
  if constexpr (!nearest) {
    // Only an infinity truncates to infinity: its mask, -1, steps the limit up to the next single.
    const Singles isInfinite = magnitude > splat<8>(kHighest<Qel32f>);
    limit =
        bitCast<Qel32f>(bitCast<Qel32s>(splat<8>(kBelowInfinity)) - bitCast<Qel32s>(isInfinite));
  }
  const Halves sign = bitCast<Qel16f>(narrow<Qel16s>(bitCast<Qel32s>(x))) & splat(kSignBit);
  return sign | narrowedMagnitude<nearest>(min(limit, magnitude));  // a NaN passes this way round
}

template <bool nearest>
void ownsCvt_32f16f(const Qel32f* src, Qel16f* dst, Count len) {
  transform<kTwoRegisters>([](Singles x) { return narrowed<nearest>(x); }, dst, len, src);
}

template <bool nearest>
void ownsCvt_16s16f(const Qel16s* src, Qel16f* dst, Count len) {
  const auto toHalves = [](Vec<Qel16s> x) {
    const auto magnitude = bitCast<Qel16u>(max(x, -x));  // -32768 stays, and reads as 32768
    const Halves sign = bitCast<Qel16f>(x) & splat(kSignBit);
    return sign | narrowedMagnitude<nearest>(convert<Qel32f>(magnitude));
  };
  transform<kTwoRegisters>(toHalves, dst, len, src);
}

template <QelRounding mode>
void ownsCvt_16f16s_Sfs(const Qel16f* src, Qel16s* dst, Count len, int scaleFactor) {
  const Scaling<Qel32f, 1> scale{powerOfTwo<Qel32f>(-kTellingScales.clamp(scaleFactor))};
  transform<kTwoRegisters>(
      [scale](Halves h) { return roundSaturated<Qel16s, mode>(scale(widenedExactly(h))); }, dst,
      len, src);
}

void ownsConvert_16f16s_Sfs(const Qel16f* src, Qel16s* dst, Count len, QelRounding mode,
                            int scaleFactor) {
  if (mode != qelRoundNearestEven) {
    return ownsCvt_16f16s_Sfs<qelRoundTowardZero>(src, dst, len, scaleFactor);
  }
  withRoundingThenCallersWord(mxcsr::kNearest, [=] {
    ownsCvt_16f16s_Sfs<qelRoundNearestEven>(src, dst, len, scaleFactor);
  });
}

void ownsConvert_16s16f(const Qel16s* src, Qel16f* dst, Count len, QelRounding mode) {
  if (mode == qelRoundNearestEven) return ownsCvt_16s16f<true>(src, dst, len);
  ownsCvt_16s16f<false>(src, dst, len);
}

template <class Kernel, class From, class To, class... More>
QelStatusCode convertRounded(Kernel kernel, const From* pSrc, To* pDst, int len, QelRounding mode,
                             More... more) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  if (mode == qelRoundHalfAway) return qelStatusBadRoundMode;
  kernel(pSrc, pDst, len, mode, more...);
  return qelStatusOk;
}

QelStatusCode widenHalves(const Qel16f* pSrc, Qel32f* pDst, int len) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  ownsCvt_16f32f(pSrc, pDst, len);
  return qelStatusOk;
}

}  // namespace

void ownsCvt_16f32f(const Qel16f* src, Qel32f* dst, Count len) {
  transform<kTwoRegisters>([](Halves h) { return widened(h); }, dst, len, src);
}

void ownsCvtExact_16f32f(const Qel16f* src, Qel32f* dst, Count len) {
  transform<kTwoRegisters>([](Halves h) { return widenedExactly(h); }, dst, len, src);
}

void ownsConvert_32f16f(const Qel32f* src, Qel16f* dst, Count len, QelRounding mode) {
  // Gradual underflow, and the caller's whole word back afterwards.
  constexpr Hold kNearest{.bits = mxcsr::kNearest,
                          .fields = mxcsr::kRounding | mxcsr::kFlushToZero,
                          .restored = mxcsr::kWholeWord};
  constexpr Hold kTowardZero{
      .bits = mxcsr::kTowardZero, .fields = kNearest.fields, .restored = mxcsr::kWholeWord};
  if (mode == qelRoundNearestEven) {
    withModes(kNearest, [=] { ownsCvt_32f16f<true>(src, dst, len); });
  } else {
    withModes(kTowardZero, [=] { ownsCvt_32f16f<false>(src, dst, len); });
  }
}

}  // namespace qels

using namespace qels;

QelStatusCode qelsConvert_16f32f(const Qel16f* pSrc, Qel32f* pDst, int len) {
  return widenHalves(pSrc, pDst, len);
}
QelStatusCode qelsConvert_32f16f(const Qel32f* pSrc, Qel16f* pDst, int len, QelRounding rndMode) {
  return convertRounded(ownsConvert_32f16f, pSrc, pDst, len, rndMode);
}
QelStatusCode qelsConvert_16s16f(const Qel16s* pSrc, Qel16f* pDst, int len, QelRounding rndMode) {
  return convertRounded(ownsConvert_16s16f, pSrc, pDst, len, rndMode);
}
QelStatusCode qelsConvert_16f16s_Sfs(const Qel16f* pSrc, Qel16s* pDst, int len, QelRounding rndMode,
                                     int scaleFactor) {
  return convertRounded(ownsConvert_16f16s_Sfs, pSrc, pDst, len, rndMode, scaleFactor);
}
