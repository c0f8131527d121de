// The mixed-radix transform of complex data, unscaled.
//
// `buffer` is the plan's work buffer. The destination may be the source; the results do not depend
// on that, nor on any address.
#pragma once

#include "simd/complex.hpp"
#include "transform/dft/mixed/planner.hpp"
#include "transform/direction.hpp"

namespace qels {

template <Direction dir, class T>
void ownsDFTMixed(const MixedPlan<T>& plan, const ComplexOf<T>* src, ComplexOf<T>* dst,
                  ComplexOf<T>* buffer);

template <Direction dir, class T>
void ownsDFTMixed(const MixedPlan<T>& plan, Split<const T*> src, Split<T*> dst,
                  ComplexOf<T>* buffer);

// One stage alone, as the schedule runs it: in place on its groups of `work`, or as the outermost
// one, from `work` into the caller's array or arrays. A large radix keeps its pairs in `scratch`.
template <Direction dir, class T>
void ownsDFTStagePass(const QelsDFTStageRec<T>& stage, ComplexOf<T>* work, void* scratch);

template <Direction dir, class T, class Sink>
void ownsDFTOutermostPass(const QelsDFTStageRec<T>& stage, const ComplexOf<T>* work, Sink dst,
                          void* scratch);

// The outermost pass of blocked data, keeping their layout; ownsDFTUnblock then gives the points
// that ownsDFTOutermostPass writes at once.
template <Direction dir, class T>
void ownsDFTOutermostPassBlocked(const QelsDFTStageRec<T>& stage, const ComplexOf<T>* work,
                                 ComplexOf<T>* dst, void* scratch);

// A large radix on interleaved single precision, every column alone, with no more room for its
// pairs than `scratch` lends; the passes above take two columns a step and give the same bits.
// `work` may be `dst`.
template <Direction dir>
void ownsDFTPassByColumns(const QelsDFTStageRec<Qel32f>& stage, const Qel32fc* work, Qel32fc* dst,
                          void* scratch);

// Blocked work data, as interleaved points, in place. `len` is a whole number of blocks.
template <class T>
void ownsDFTUnblock(ComplexOf<T>* data, Count len);

}  // namespace qels
