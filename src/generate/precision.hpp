// The precision of an element type's parameters and weights.
#pragma once

#include "support/element.hpp"

namespace qels {

// Double for 64f and 64fc; single for 32f, 32fc and the 16-bit types.
template <class T>
using PrecisionOf = std::conditional_t<sizeof(PartOf<T>) == sizeof(Qel64f), Qel64f, Qel32f>;

}  // namespace qels
