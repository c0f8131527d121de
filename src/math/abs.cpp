// Absolute values.
#include "qels/elementary.h"
#include "simd/elementwise.hpp"
#include "simd/saturation.hpp"

namespace qels {
namespace {

// Floating-point and signed integer arrays take separate paths: the exported functions forward to
// one of two overloads, and the element type picks it, as no type is both floating-point and
// integral. Each overload hands elementwise an operation on a whole vector and returns its status.
template <std::floating_point T>
QelStatusCode absoluteValues(const T* pSrc, T* pDst, int len) {
  return elementwise([](Vec<T> x) { return abs(x); }, pDst, len, pSrc);
}

// The lowest integer has no positive counterpart in its type: the magnitude of -32768 is 32768,
// one above the highest Qel16s, so it has to saturate to 32767.
template <std::integral T>
QelStatusCode absoluteValues(const T* pSrc, T* pDst, int len) {
  return elementwise([](Vec<T> x) { return absSaturated(x); }, pDst, len, pSrc);
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsAbs_16s(const Qel16s* pSrc, Qel16s* pDst, int len) {
  return absoluteValues(pSrc, pDst, len);
}
// The in-place forms pass one array as both source and destination.
QelStatusCode qelsAbs_16s_I(Qel16s* pSrcDst, int len) {
  return absoluteValues(pSrcDst, pSrcDst, len);
}
QelStatusCode qelsAbs_32s(const Qel32s* pSrc, Qel32s* pDst, int len) {
  return absoluteValues(pSrc, pDst, len);
}
QelStatusCode qelsAbs_32s_I(Qel32s* pSrcDst, int len) {
  return absoluteValues(pSrcDst, pSrcDst, len);
}
QelStatusCode qelsAbs_32f(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return absoluteValues(pSrc, pDst, len);
}
QelStatusCode qelsAbs_32f_I(Qel32f* pSrcDst, int len) {
  return absoluteValues(pSrcDst, pSrcDst, len);
}
QelStatusCode qelsAbs_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return absoluteValues(pSrc, pDst, len);
}
QelStatusCode qelsAbs_64f_I(Qel64f* pSrcDst, int len) {
  return absoluteValues(pSrcDst, pSrcDst, len);
}
