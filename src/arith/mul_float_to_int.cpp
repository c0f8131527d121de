// Single-precision elements times a constant, stored as 16-bit integers.
#include <cmath>

#include "qels/multiply.h"
#include "simd/elementwise.hpp"
#include "simd/float_to_int.hpp"
#include "support/control_word.hpp"
#include "support/scalar_scaling.hpp"

namespace qels {
namespace {

// The scale factors whose 2^-scaleFactor is a normal single-precision number.
constexpr int kMinScale = -127;
constexpr int kMaxScale = 126;

// The products are formed in the precision of the factor.
template <class Real>
void multiplyToNearest(const Qel32f* src, Real factor, Qel16s* dst, Count len) {
  const auto product = [factor](Vec<Qel32f, 8> x) {
    return roundClamped<Qel16s>(convert<Real>(x) * splat<8>(factor));
  };
  withRounding(mxcsr::kNearest, [=] { transform<kTwoRegisters>(product, dst, len, src); });
}

QelStatusCode multiplyScaled(const Qel32f* pSrc, Qel32f val, Qel16s* pDst, int len,
                             int scaleFactor) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  const auto scale = powerOfTwo<Qel32f>(-std::clamp(scaleFactor, kMinScale, kMaxScale));
  const Qel64f exactFactor = Qel64f{val} * scale;
  if (scaleFactor == 0) {
    // Under flush-to-zero even a product with 1 would lose a subnormal constant.
    multiplyToNearest(pSrc, val, pDst, len);
  } else if (std::abs(exactFactor) > kHighest<Qel32f>) {
    // A factor that overflowed would turn a zero element into a NaN.
    multiplyToNearest(pSrc, exactFactor, pDst, len);
  } else {
    multiplyToNearest(pSrc, val * scale, pDst, len);
  }
  return qelStatusOk;
}

QelStatusCode multiplyUnclamped(const Qel32f* pSrc, Qel32f val, Qel16s* pDst, int len) {
  const auto product = [](auto x, auto factor) { return narrow<Qel16s>(roundToInt(x * factor)); };
  return elementwise<kTwoRegisters>(product, pDst, len, pSrc, Broadcast{val});
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsMulC_32f16s_Sfs(const Qel32f* pSrc, Qel32f val, Qel16s* pDst, int len,
                                  int scaleFactor) {
  return multiplyScaled(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsMulC_Low_32f16s(const Qel32f* pSrc, Qel32f val, Qel16s* pDst, int len) {
  return multiplyUnclamped(pSrc, val, pDst, len);
}
