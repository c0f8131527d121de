// The state matrix of an IIR design's analogue prototype.
#pragma once

#include "generate/matrix.hpp"
#include "simd/complex.hpp"

namespace qels {

// Puts the n poles in pair order (conjugate pairs by ascending real part, each with its negative
// imaginary part first, then the one real pole of an odd order) and writes the state matrix of a
// chain of sections: one state for the real pole, then two for each pair, each section fed by the
// last state of the one before it.
void ownsIIRGenPolesToStateSpace_64f(Split<Qel64f>* poles, Square a);

}  // namespace qels
