#include "qels/rearrange.h"
#include "simd/elementwise.hpp"
#include "simd/sign_mask.hpp"

namespace qels {
namespace {

// A NaN's pattern, less its sign, lies above that of infinity. Tested as integers, even signalling
// NaNs raise no flag.
template <class T>
QelStatusCode replaceNaNs(T* pSrcDst, int len, T value) {
  using Bits = SignedOfSize<sizeof(T)>;
  const auto replaced = [value](Vec<T> x) {
    const auto infinity = splat(std::bit_cast<Bits>(kInfinity<T>));
    return select(bitCast<T>(negativeLanes(infinity - bitCast<Bits>(abs(x)))), splat(value), x);
  };
  return elementwise(replaced, pSrcDst, len, pSrcDst);
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsReplaceNAN_32f_I(Qel32f* pSrcDst, int len, Qel32f value) {
  return replaceNaNs(pSrcDst, len, value);
}
QelStatusCode qelsReplaceNAN_64f_I(Qel64f* pSrcDst, int len, Qel64f value) {
  return replaceNaNs(pSrcDst, len, value);
}
