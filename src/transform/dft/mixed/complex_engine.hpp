// The mixed-radix transform of complex data, unscaled.
//
// `work` holds the transform's length in elements. The destination may be the source; the results
// do not depend on that, nor on any address.
#pragma once

#include "simd/complex.hpp"
#include "transform/dft/mixed/planner.hpp"
#include "transform/direction.hpp"

namespace qels {

template <Direction dir, class T>
void ownsDFTMixed(const MixedPlan<T>& plan, const ComplexOf<T>* src, ComplexOf<T>* dst,
                  ComplexOf<T>* work);

// Forward only: exchanging the real and imaginary arrays on both sides gives the inverse.
template <class T>
void ownsDFTFwdMixed(const MixedPlan<T>& plan, Split<const T*> src, Split<T*> dst,
                     ComplexOf<T>* work);

}  // namespace qels
