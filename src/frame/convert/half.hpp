// Unchecked conversions between half and single precision. A count may be 0.
#pragma once

#include "support/element.hpp"

namespace qels {

// What qelsConvert_16f32f does: under denormals-are-zero, subnormal halves become zeros.
void ownsCvt_16f32f(const Qel16f* src, Qel32f* dst, Count len);

// The same, but exact in every mode.
void ownsCvtExact_16f32f(const Qel16f* src, Qel32f* dst, Count len);

// What qelsConvert_32f16f does, whatever the caller's modes. The destination may start where the
// source does.
void ownsConvert_32f16f(const Qel32f* src, Qel16f* dst, Count len, QelRounding mode);

}  // namespace qels
