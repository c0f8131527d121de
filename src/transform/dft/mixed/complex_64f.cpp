/*
 * Explicitly instantiates the same engine for double precision, in both directions;
 * ownsDFTPassByColumns has no instance here because its signature is fixed to Qel32f.
 */
#include "transform/dft/mixed/complex_driver.hpp"

namespace qels {

// In place, the buffer must hold the stages[0].span() work points and, from the next multiple of
// 64 bytes, the scratch as well.
template void ownsDFTMixed<Direction::kForward>(const MixedPlan<Qel64f>&, const Qel64fc*, Qel64fc*,
                                                Qel64fc*);
template void ownsDFTMixed<Direction::kInverse>(const MixedPlan<Qel64f>&, const Qel64fc*, Qel64fc*,
                                                Qel64fc*);
// Needs that larger buffer in every case, since this overload never borrows the destination for
// its work data.
template void ownsDFTMixed<Direction::kForward>(const MixedPlan<Qel64f>&, Split<const Qel64f*>,
                                                Split<Qel64f*>, Qel64fc*);
template void ownsDFTMixed<Direction::kInverse>(const MixedPlan<Qel64f>&, Split<const Qel64f*>,
                                                Split<Qel64f*>, Qel64fc*);

// Each pass alone, for the tests and the benchmarks.
template void ownsDFTStagePass<Direction::kForward>(const QelsDFTStageRec<Qel64f>&, Qel64fc*,
                                                    void*);
// The butterfly of a tabled radix keeps its folded pairs in the scratch for doubles, as the stack
// array serves Vec<Qel32fc> values alone.
template void ownsDFTOutermostPass<Direction::kForward>(const QelsDFTStageRec<Qel64f>&,
                                                        const Qel64fc*, Qel64fc*, void*);
template void ownsDFTOutermostPass<Direction::kForward>(const QelsDFTStageRec<Qel64f>&,
                                                        const Qel64fc*, Split<Qel64f*>, void*);
// The result stays in blocks, so dst holds interleaved points only after ownsDFTUnblock has run
// over it.
template void ownsDFTOutermostPassBlocked<Direction::kForward>(const QelsDFTStageRec<Qel64f>&,
                                                               const Qel64fc*, Qel64fc*, void*);
template void ownsDFTStagePass<Direction::kInverse>(const QelsDFTStageRec<Qel64f>&, Qel64fc*,
                                                    void*);
template void ownsDFTOutermostPass<Direction::kInverse>(const QelsDFTStageRec<Qel64f>&,
                                                        const Qel64fc*, Qel64fc*, void*);
template void ownsDFTOutermostPass<Direction::kInverse>(const QelsDFTStageRec<Qel64f>&,
                                                        const Qel64fc*, Split<Qel64f*>, void*);
template void ownsDFTOutermostPassBlocked<Direction::kInverse>(const QelsDFTStageRec<Qel64f>&,
                                                               const Qel64fc*, Qel64fc*, void*);
// A block is two points here, so an odd len of 3 would also rewrite point 3.
template void ownsDFTUnblock<Qel64f>(Qel64fc*, Count);

}  // namespace qels
