// The taps that an Init refuses with qelStatusZeroDivisor: a zero a0, by which every tap is
// divided, and in a cascade with tables also a zero b0. Each is tested where the normalisation
// meets it (filter/iir/build_tables.cpp), a section's a0 before its b0, so that a failing section
// leaves the earlier sections' taps written.
#pragma once

#include "qels/status.h"
#include "support/element.hpp"

namespace qels::iir {

// An equality with 0, so -0 is zero and a NaN is not; a complex tap is zero when both parts are.
template <class T>
bool isZeroTap(T x) {
  if constexpr (Complex<T>) {
    return x.re == 0 && x.im == 0;
  } else {
    return x == 0;
  }
}

}  // namespace qels::iir
