// Unchecked conversions to single and double precision. A count may be 0.
#pragma once

#include "support/element.hpp"

namespace qels {

// What qelsConvert_<From><To> does: 8s, 8u, 16s, 16u, 32s and 64f to singles; 16s, 32s and 32f to
// doubles.
template <class From, class To>
void ownsCvt(const From* src, To* dst, Count len);

// What qelsConvert_<From><To>_Sfs does: 16s and 32s to either precision.
template <class From, class To>
void ownsCvtScale(const From* src, To* dst, Count len, int scaleFactor);

}  // namespace qels
