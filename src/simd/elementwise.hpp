// A whole element-wise export: the usual checks, then the walk.
#pragma once

#include "simd/transform.hpp"
#include "support/checks.hpp"

namespace qels {

// checkArrays for anything that a walk takes.
template <class... Operand>
constexpr QelStatusCode checkOperands(Count len, Operand... operands) {
  return (isNull(operands) || ...) ? qelStatusNullPointer : checkArrays(len);
}

template <Walk walk = Walk{}, class Op, class Dst, class... Src>
QelStatusCode elementwise(Op op, Dst dst, Count len, Src... src) {
  if (const auto status = checkOperands(len, dst, src...)) return status;
  transform<walk>(op, dst, len, src...);
  return qelStatusOk;
}

}  // namespace qels
