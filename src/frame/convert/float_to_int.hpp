// Unchecked conversions from floating point to integers. A count may be 0.
#pragma once

#include "support/element.hpp"

namespace qels {

// What qelsConvert_<From><To>_Sfs does: singles to 8s, 8u, 16s, 16u and 32s, doubles to those and
// to 64s. The destination may start where the source does. simd/float_to_int.hpp has the same step
// for the end of a kernel.
template <class From, class To>
void ownsConvert(const From* src, To* dst, Count len, QelRounding mode, int scaleFactor);

}  // namespace qels
