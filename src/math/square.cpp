// Squares: each element's product with itself.
#include "arith/int_products.hpp"
#include "qels/elementary.h"

namespace qels {
namespace {

// Serves the real and complex floating-point types, which take no scale factor.
template <class T>
QelStatusCode squaredValues(const T* pSrc, T* pDst, int len) {
  // The array is passed as a single source, so both factors are the same loaded value, even when
  // pDst is pSrc. The status is the one that elementwise returns.
  return elementwise([](Vec<T> x) { return x * x; }, pDst, len, pSrc);
}

// Presents the two-operand Product as an operation on one operand, the form in which
// elementwiseScaled gets it below. It has no state, as its functions are static and it is passed
// as a type.
template <class T>
struct Square {
  // A square is a product, so the limit of Product holds for it too and must follow it if that
  // changes.
  static constexpr int kMaxScale = Product<T>::kMaxScale;

  QELS_INLINE static Vec<T> saturated(Vec<T> x) { return Product<T>::saturated(x, x); }
  // The count goes through unchanged; only the operand is doubled.
  QELS_INLINE static Vec<T> shifted(int count, Vec<T> x) {
    return Product<T>::shifted(count, x, x);
  }
};

template <class T>
QelStatusCode squaredValuesScaled(const T* pSrc, T* pDst, int len, int scaleFactor) {
  // The scale factor is a run-time value, so the choice between the functions of Square is left to
  // elementwiseScaled.
  return elementwiseScaled<Square<T>>(scaleFactor, pDst, len, pSrc);
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsSqr_32f(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return squaredValues(pSrc, pDst, len);
}
QelStatusCode qelsSqr_32f_I(Qel32f* pSrcDst, int len) {
  // In place: source and destination are the same array, here and in the other _I and _ISfs
  // entries.
  return squaredValues(pSrcDst, pSrcDst, len);
}
QelStatusCode qelsSqr_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return squaredValues(pSrc, pDst, len);
}
QelStatusCode qelsSqr_64f_I(Qel64f* pSrcDst, int len) {
  return squaredValues(pSrcDst, pSrcDst, len);
}
QelStatusCode qelsSqr_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len) {
  return squaredValues(pSrc, pDst, len);
}
QelStatusCode qelsSqr_32fc_I(Qel32fc* pSrcDst, int len) {
  return squaredValues(pSrcDst, pSrcDst, len);
}
QelStatusCode qelsSqr_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len) {
  return squaredValues(pSrc, pDst, len);
}
QelStatusCode qelsSqr_64fc_I(Qel64fc* pSrcDst, int len) {
  return squaredValues(pSrcDst, pSrcDst, len);
}

// The integer entries differ from those above in their scale factor and go through Square.
QelStatusCode qelsSqr_8u_Sfs(const Qel8u* pSrc, Qel8u* pDst, int len, int scaleFactor) {
  return squaredValuesScaled(pSrc, pDst, len, scaleFactor);
}
QelStatusCode qelsSqr_8u_ISfs(Qel8u* pSrcDst, int len, int scaleFactor) {
  return squaredValuesScaled(pSrcDst, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsSqr_16u_Sfs(const Qel16u* pSrc, Qel16u* pDst, int len, int scaleFactor) {
  return squaredValuesScaled(pSrc, pDst, len, scaleFactor);
}
QelStatusCode qelsSqr_16u_ISfs(Qel16u* pSrcDst, int len, int scaleFactor) {
  return squaredValuesScaled(pSrcDst, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsSqr_16s_Sfs(const Qel16s* pSrc, Qel16s* pDst, int len, int scaleFactor) {
  return squaredValuesScaled(pSrc, pDst, len, scaleFactor);
}
QelStatusCode qelsSqr_16s_ISfs(Qel16s* pSrcDst, int len, int scaleFactor) {
  return squaredValuesScaled(pSrcDst, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsSqr_16sc_Sfs(const Qel16sc* pSrc, Qel16sc* pDst, int len, int scaleFactor) {
  return squaredValuesScaled(pSrc, pDst, len, scaleFactor);
}
QelStatusCode qelsSqr_16sc_ISfs(Qel16sc* pSrcDst, int len, int scaleFactor) {
  return squaredValuesScaled(pSrcDst, pSrcDst, len, scaleFactor);
}
