// The mixed-radix transform of a real signal of odd length, unscaled, with the spectrum in Perm
// order. `work` holds twice the length in reals. The destination may be the source.
#pragma once

#include "transform/dft/mixed/planner.hpp"

namespace qels {

template <class T>
void ownsDFTFwdMixedOdd_R(const MixedPlan<T>& plan, const T* src, T* dst, T* work);

template <class T>
void ownsDFTInvMixedOdd_R(const MixedPlan<T>& plan, const T* src, T* dst, T* work);

}  // namespace qels
