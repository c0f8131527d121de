// The checks that the thresholds add to the usual ones.
#pragma once

#include <cmath>

#include "qels/threshold.h"
#include "support/checks.hpp"

namespace qels {

template <class T>
constexpr QelStatusCode checkRelation(const T* pSrc, const T* pDst, int len, QelRelation relOp) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  return relOp == qelRelationLT || relOp == qelRelationGT ? qelStatusOk : qelStatusBadArgument;
}

// For a level that bounds a magnitude. -0 and a NaN pass, the NaN without a trap.
template <class T>
QelStatusCode checkLevel(const T* pSrc, const T* pDst, int len, PartOf<T> level,
                         QelRelation relOp = qelRelationLT) {
  if (const auto status = checkRelation(pSrc, pDst, len, relOp)) return status;
  return std::isless(level, PartOf<T>{}) ? qelStatusNegativeLevel : qelStatusOk;
}

}  // namespace qels
