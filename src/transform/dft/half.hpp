// What the planned and the direct half-precision transforms share.
#pragma once

#include "qels/types.h"

namespace qels {

// Each of them asks the core library for this feature. Nothing depends on the answer.
inline constexpr Qel64u kHalfPrecisionFeature = Qel64u{1} << 36;

}  // namespace qels
