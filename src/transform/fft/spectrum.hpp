// The unchecked product of real spectra that correlation needs.
#pragma once

#include "support/element.hpp"

namespace qels {

// dst = a * conj(b), bin by bin, for 32f and 64f spectra of `len` values in Pack. `dst` may be
// either source.
template <class T>
void ownsMulPackConj(const T* a, const T* b, T* dst, Count len);

}  // namespace qels
