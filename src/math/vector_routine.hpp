// An export that hands its whole array to one of the vector elementary functions.
#pragma once

#include "support/checks.hpp"
#include "vecmath/vecmath.hpp"

namespace qels {

// Those routines look at the length first, an export at its pointers.
template <class T>
QelStatusCode callChecked(QelStatusCode (&routine)(const T*, T*, int), const T* pSrc, T* pDst,
                          int len) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  return routine(pSrc, pDst, len);
}

}  // namespace qels
