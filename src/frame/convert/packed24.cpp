/*
 * Converts arrays of three-byte integers to and from 32-bit integers and singles. Each entry point
 * settles whether the lanes are signed or unsigned, and a shared template checks the arrays and
 * runs the walk, with Packed24 as its source or destination. Packed24 stores only the low 24 bits
 * of a lane, so both packing paths must saturate before they store.
 */
#include "frame/convert/packed24.hpp"

#include "frame/convert/float_scaling.hpp"
#include "qels/convert.h"
#include "simd/convert.hpp"
#include "simd/scaling.hpp"
#include "simd/transform.hpp"
#include "support/checks.hpp"
#include "support/control_word.hpp"

namespace qels {
namespace {

constexpr ScaleLimits kFloatScales{-127, 127};

// x * 2^count, saturated to 24 bits: that is saturation at the top of the lane. count <= 24.
template <class Lane>
QELS_INLINE Vec<Lane> saturatedTo24(Vec<Lane> x, int count) {
  // With 0x900000 and a count of 0, a signed lane saturates to 0x7FFFFFFF and comes back as
  // 0x7FFFFF. The shift back is arithmetic for signed lanes, so the sign survives.
  return saturatedShift(x, count + 8) >> 8;
}

// The lower bound comes first, and takes the NaNs.
template <class Lane>
QELS_INLINE Vec<Lane> roundedTo24(Vec<Qel32f> x) {
  // The bounds are -8388608 and 8388607, or 0 and 16777215. All are whole and exact in a single,
  // so rounding after the clamp cannot leave the range.
  constexpr Qel32f kBottom = std::is_signed_v<Lane> ? -0x800000 : 0;
  constexpr Qel32f kTop = kBottom + 0xFFFFFF;
  return bitCast<Lane>(roundToInt(min(max(x, splat(kBottom)), splat(kTop))));
}

template <class Lane, class To>
QelStatusCode unpack(const Qel8u* pSrc, To* pDst, int len) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  // Unsigned elements end at 0xFFFFFF, so they read the same as Qel32s, and every 24-bit value is
  // exact in a single.
  transform<kTwoRegisters>([](Vec<Lane> x) { return convert<To>(bitCast<Qel32s>(x)); }, pDst, len,
                           Packed24<Lane, const Qel8u>{pSrc});
  return qelStatusOk;
}

template <class Lane>
QelStatusCode packIntegers(const Lane* pSrc, Qel8u* pDst, int len, int scaleFactor) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  const auto run = [=](auto op) {
    transform<kTwoRegisters>(op, Packed24<Lane, Qel8u>{pDst}, len, pSrc);
  };
  const int count = std::clamp(scaleFactor, -24, 31);
  if (count > 0) {
    // Rounding comes first, on the full lane: 0x1000000 by 4 is 0x100000, which a signed lane
    // saturated beforehand would miss.
    run([count](Vec<Lane> x) { return saturatedTo24(roundedShift(x, count), 0); });
  } else {
    run([count](Vec<Lane> x) { return saturatedTo24(x, -count); });
  }
  return qelStatusOk;
}

template <class Lane>
QelStatusCode packFloats(const Qel32f* pSrc, Qel8u* pDst, int len, int scaleFactor) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  // Ties go to even whatever the caller's rounding mode. The scale is applied before the clamp,
  // whose bounds are in units of the result.
  withRoundingThenCallersWord(mxcsr::kNearest, [=] {
    forScaling<Qel32f, kFloatScales>(scaleFactor, [&](auto scale) {
      transform<kTwoRegisters>([scale](Vec<Qel32f> x) { return roundedTo24<Lane>(scale(x)); },
                               Packed24<Lane, Qel8u>{pDst}, len, pSrc);
    });
  });
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsConvert_24s32s(const Qel8u* pSrc, Qel32s* pDst, int len) {
  return unpack<Qel32s>(pSrc, pDst, len);
}
QelStatusCode qelsConvert_24s32f(const Qel8u* pSrc, Qel32f* pDst, int len) {
  return unpack<Qel32s>(pSrc, pDst, len);
}
QelStatusCode qelsConvert_24u32u(const Qel8u* pSrc, Qel32u* pDst, int len) {
  return unpack<Qel32u>(pSrc, pDst, len);
}
QelStatusCode qelsConvert_24u32f(const Qel8u* pSrc, Qel32f* pDst, int len) {
  return unpack<Qel32u>(pSrc, pDst, len);
}

QelStatusCode qelsConvert_32s24s_Sfs(const Qel32s* pSrc, Qel8u* pDst, int len, int scaleFactor) {
  return packIntegers(pSrc, pDst, len, scaleFactor);
}
QelStatusCode qelsConvert_32u24u_Sfs(const Qel32u* pSrc, Qel8u* pDst, int len, int scaleFactor) {
  return packIntegers(pSrc, pDst, len, scaleFactor);
}
QelStatusCode qelsConvert_32f24s_Sfs(const Qel32f* pSrc, Qel8u* pDst, int len, int scaleFactor) {
  return packFloats<Qel32s>(pSrc, pDst, len, scaleFactor);
}
QelStatusCode qelsConvert_32f24u_Sfs(const Qel32f* pSrc, Qel8u* pDst, int len, int scaleFactor) {
  return packFloats<Qel32u>(pSrc, pDst, len, scaleFactor);
}
