// The floating-point modes in which the vector routines run.
#pragma once

#include "qels/status.h"
#include "support/control_word.hpp"

namespace qels::vecmath {

// The checks of every routine, the length first, and then its body in the right modes.
template <class Body>
QelStatusCode checkAndRun(int len, bool hasNullArray, Body body) {
  if (len < 1) return qelStatusBadLength;
  if (hasNullArray) return qelStatusNullPointer;
  return withPowerOnModes(body);
}

}  // namespace qels::vecmath
