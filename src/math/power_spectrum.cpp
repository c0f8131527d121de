// re^2 + im^2.
#include "arith/scale.hpp"
#include "math/complex_parts.hpp"
#include "qels/polar.h"
#include "simd/saturation.hpp"

namespace qels {
namespace {

// The source layout is left to the caller's wrapper, so one lambda serves split and interleaved
// input, and the status is whatever `elementwise` returns.
template <class Src, class T>
QelStatusCode powerSpectrum(Src src, T* pDst, int len) {
  return elementwise([](auto z) { return norm(z); }, pDst, len, src);
}

template <class Src>
QelStatusCode ownsPowerSpectr_16s32f(Src src, Qel32f* pDst, int len) {
  // The norm of (-32768, -32768) is 2^31, one more than a signed 32-bit lane holds, so the sum is
  // converted as an unsigned number.
  return elementwise([](auto z) { return convertNorm<Qel32f>(norm(z)); }, pDst, len, src);
}

// 2^31 packs to -32768, the only negative result, and the absolute value takes that to the top.
QELS_INLINE Vec<Qel16s> saturatedPower(Vec<Qel32u, 8> power) {
  return absSaturated(narrow<Qel16s>(bitCast<Qel32s>(power)));
}

// A right shift truncates here.
template <class Src>
QelStatusCode powerSpectrumScaled(Src src, Qel16s* pDst, int len, int scaleFactor) {
  if (scaleFactor >= 0) {
    // The shift comes before the saturation, so a large power is scaled down before it can be
    // clipped: (300, 400) gives 250000, which a factor of 4 takes to 15625, while a factor of 2
    // leaves 62500 and stores 32767. Factors above 32 act as 32.
    const int count = std::min(scaleFactor, kBitsOf<Qel32u>);
    return elementwise<kTwoRegisters>([count](auto z) { return saturatedPower(norm(z) >> count); },
                                      pDst, len, src);
  }
  // The bound is applied before the negation, which would overflow for the lowest int.
  const int count = -std::max(scaleFactor, kSaturatingScale<Qel16s>);
  // Saturating first loses nothing, since a power already above 32767 only grows with a left
  // shift. With a factor of -2, (3, 4) gives 25 and then 100.
  return elementwise<kTwoRegisters>(
      [count](auto z) { return saturatedShift(saturatedPower(norm(z)), count); }, pDst, len, src);
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsPowerSpectr_16s32f(const Qel16s* pSrcRe, const Qel16s* pSrcIm, Qel32f* pDst,
                                     int len) {
  // Pairing the two arrays lets them share the kernel of the interleaved form.
  return ownsPowerSpectr_16s32f(InPairs{pSrcRe, pSrcIm}, pDst, len);
}
QelStatusCode qelsPowerSpectr_16sc32f(const Qel16sc* pSrc, Qel32f* pDst, int len) {
  return ownsPowerSpectr_16s32f(pSrc, pDst, len);
}
QelStatusCode qelsPowerSpectr_32f(const Qel32f* pSrcRe, const Qel32f* pSrcIm, Qel32f* pDst,
                                  int len) {
  return powerSpectrum(Split{pSrcRe, pSrcIm}, pDst, len);
}
QelStatusCode qelsPowerSpectr_32fc(const Qel32fc* pSrc, Qel32f* pDst, int len) {
  return powerSpectrum(inParts(pSrc), pDst, len);
}
QelStatusCode qelsPowerSpectr_64f(const Qel64f* pSrcRe, const Qel64f* pSrcIm, Qel64f* pDst,
                                  int len) {
  return powerSpectrum(Split{pSrcRe, pSrcIm}, pDst, len);
}
QelStatusCode qelsPowerSpectr_64fc(const Qel64fc* pSrc, Qel64f* pDst, int len) {
  return powerSpectrum(inParts(pSrc), pDst, len);
}

QelStatusCode qelsPowerSpectr_16s_Sfs(const Qel16s* pSrcRe, const Qel16s* pSrcIm, Qel16s* pDst,
                                      int len, int scaleFactor) {
  return powerSpectrumScaled(InPairs{pSrcRe, pSrcIm}, pDst, len, scaleFactor);
}
QelStatusCode qelsPowerSpectr_16sc_Sfs(const Qel16sc* pSrc, Qel16s* pDst, int len,
                                       int scaleFactor) {
  return powerSpectrumScaled(pSrc, pDst, len, scaleFactor);
}
