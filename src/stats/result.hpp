// A whole export that boils an array down to one value.
#pragma once

#include "support/checks.hpp"

namespace qels {

// The usual checks, then *result = compute().
template <class T, class Result, class Compute>
QelStatusCode deliver(const T* src, Count len, Result* result, Compute compute) {
  if (const auto status = checkArrays(len, src, result)) return status;
  storeOne(result, compute());
  return qelStatusOk;
}

}  // namespace qels
