// Adding a constant to an array, or taking one from it. A real 0 changes nothing, so the array is
// copied: that keeps even a -0 and a signalling NaN. A complex constant has no such shortcut.
#pragma once

#include "arith/scale.hpp"
#include "arith/trivial_constants.hpp"

namespace qels {

// pDst[n] = op(pSrc[n], val), for floating-point elements.
template <Walk walk, class Op, class T>
QELS_INLINE QelStatusCode offset(Op op, const T* pSrc, T val, T* pDst, int len) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  if (isRealZero(val)) [[unlikely]] {
    keepElements(pSrc, pDst, len);
  } else {
    transform<walk>(op, pDst, len, pSrc, Broadcast{val});
  }
  return qelStatusOk;
}

// The same for integers, with a scale factor.
template <class Op, class T>
QelStatusCode offsetScaled(const T* pSrc, T val, T* pDst, int len, int scaleFactor) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  if (scaleFactor == 0 && isRealZero(val)) {
    keepElements(pSrc, pDst, len);
  } else {
    transformScaled<Op>(scaleFactor, pDst, len, pSrc, Broadcast{val});
  }
  return qelStatusOk;
}

}  // namespace qels
