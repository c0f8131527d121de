// (x - vSub) / vDiv, as a product with the rounded reciprocal of vDiv.
#include <cmath>

#include "arith/scale.hpp"
#include "frame/convert/float_scaling.hpp"
#include "qels/elementary.h"
#include "simd/float_to_int.hpp"
#include "simd/scalar_operands.hpp"

namespace qels {
namespace {

// Real and complex elements share this path: asParts lays a complex element out as its real parts,
// so vSub shifts each part by its own offset while the one real vDiv scales both.
template <class T>
QelStatusCode normalized(const T* pSrc, T* pDst, int len, T vSub, PartOf<T> vDiv) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  // Subnormal divisors are refused along with zero: 1e-39F returns qelStatusZeroDivisor, and pDst
  // is left unwritten. A NaN compares false here, so it passes and makes the results NaN.
  if (std::abs(vDiv) < std::numeric_limits<PartOf<T>>::min()) return qelStatusZeroDivisor;
  const auto offset = splat(vSub);
  const auto reciprocal = 1 / vDiv;
  // Multiplying rounds a second time, so the last bit can differ from a true division: in doubles
  // rounded to nearest, 49 with vSub 0 and vDiv 49 gives 0.9999999999999999, not 1.
  transform([=](Vec<T> x) { return bitCast<T>(asParts(x - offset) * reciprocal); }, pDst, len,
            pSrc);
  return qelStatusOk;
}

template <class T>
QelStatusCode normalizedScaled(const T* pSrc, T* pDst, int len, T vSub, int vDiv, int scaleFactor) {
  constexpr ScaleLimits kScales = kNormalScales<Qel32f>;
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  if (vDiv == 0) return qelStatusZeroDivisor;
  // A zero vDiv has been reported by now, even where the scale factor alone would have made the
  // output zero.
  if (scaleFactor > kScales.highest) {
    zeroElements(pDst, len);
    return qelStatusOk;
  }
  // The difference needs more than 16 bits: 32767 - (-32768) is 65535. It still converts to single
  // precision exactly, being below 2^24.
  const auto offset = widen(asParts(splat(vSub)));
  const Qel32f reciprocal = 1 / static_cast<Qel32f>(vDiv);
  const auto scale = powerOfTwo<Qel32f>(-kScales.clamp(scaleFactor));
  const auto normalize = [=](Vec<T> x) {
    // With x = 1000, vSub = 200, vDiv = 3 and scaleFactor = 2, this is 800 / 3 / 4, about 66.67,
    // which is stored as 67.
    const auto y = convert<Qel32f>(widen(asParts(x)) - offset) * reciprocal * scale;
    // Ties go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4; 40000 saturates to 32767.
    return bitCast<T>(roundSaturated<Qel16s, qelRoundNearestEven, NaNGives::kHighest>(y));
  };
  transform<kOneRegister>(normalize, pDst, len, pSrc);
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsNormalize_32f(const Qel32f* pSrc, Qel32f* pDst, int len, Qel32f vSub,
                                Qel32f vDiv) {
  return normalized(pSrc, pDst, len, vSub, vDiv);
}
// Source and destination may be the same array because each result depends on its own element
// alone.
QelStatusCode qelsNormalize_32f_I(Qel32f* pSrcDst, int len, Qel32f vSub, Qel32f vDiv) {
  return normalized(pSrcDst, pSrcDst, len, vSub, vDiv);
}
QelStatusCode qelsNormalize_64f(const Qel64f* pSrc, Qel64f* pDst, int len, Qel64f vSub,
                                Qel64f vDiv) {
  return normalized(pSrc, pDst, len, vSub, vDiv);
}
QelStatusCode qelsNormalize_64f_I(Qel64f* pSrcDst, int len, Qel64f vSub, Qel64f vDiv) {
  return normalized(pSrcDst, pSrcDst, len, vSub, vDiv);
}
QelStatusCode qelsNormalize_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len, Qel32fc vSub,
                                 Qel32f vDiv) {
  return normalized(pSrc, pDst, len, vSub, vDiv);
}
QelStatusCode qelsNormalize_32fc_I(Qel32fc* pSrcDst, int len, Qel32fc vSub, Qel32f vDiv) {
  return normalized(pSrcDst, pSrcDst, len, vSub, vDiv);
}
QelStatusCode qelsNormalize_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len, Qel64fc vSub,
                                 Qel64f vDiv) {
  return normalized(pSrc, pDst, len, vSub, vDiv);
}
QelStatusCode qelsNormalize_64fc_I(Qel64fc* pSrcDst, int len, Qel64fc vSub, Qel64f vDiv) {
  return normalized(pSrcDst, pSrcDst, len, vSub, vDiv);
}

QelStatusCode qelsNormalize_16s_Sfs(const Qel16s* pSrc, Qel16s* pDst, int len, Qel16s vSub,
                                    int vDiv, int scaleFactor) {
  return normalizedScaled(pSrc, pDst, len, vSub, vDiv, scaleFactor);
}
QelStatusCode qelsNormalize_16s_ISfs(Qel16s* pSrcDst, int len, Qel16s vSub, int vDiv,
                                     int scaleFactor) {
  return normalizedScaled(pSrcDst, pSrcDst, len, vSub, vDiv, scaleFactor);
}
// The parts of a complex element are rounded and saturated separately, so one that saturates
// changes the element's direction.
QelStatusCode qelsNormalize_16sc_Sfs(const Qel16sc* pSrc, Qel16sc* pDst, int len, Qel16sc vSub,
                                     int vDiv, int scaleFactor) {
  return normalizedScaled(pSrc, pDst, len, vSub, vDiv, scaleFactor);
}
QelStatusCode qelsNormalize_16sc_ISfs(Qel16sc* pSrcDst, int len, Qel16sc vSub, int vDiv,
                                      int scaleFactor) {
  return normalizedScaled(pSrcDst, pSrcDst, len, vSub, vDiv, scaleFactor);
}
