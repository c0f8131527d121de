// The unchecked dot products that the resampling filters take for every output sample.
#pragma once

#include "support/element.hpp"

namespace qels {

Qel32f ownsDotProd_32f(const Qel32f* a, const Qel32f* b, Count len);
Qel64f ownsDotProd_32f64f(const Qel32f* a, const Qel32f* b, Count len);
Qel64s ownsDotProd_16s64s(const Qel16s* a, const Qel16s* b, Count len);  // exact

}  // namespace qels
