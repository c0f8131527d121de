/*
 * Explicitly instantiates the complex mixed-radix engine for single precision, in both directions,
 * from the bodies in complex_driver.hpp, so that code including just the declarations in
 * complex_engine.hpp can link against it.
 */
#include "transform/dft/mixed/complex_driver.hpp"

namespace qels {

// In-place use is recognised by src == dst alone. Arrays that overlap partly count as separate,
// and the first pass would then overwrite samples it has yet to read.
template void ownsDFTMixed<Direction::kForward>(const MixedPlan<Qel32f>&, const Qel32fc*, Qel32fc*,
                                                Qel32fc*);
template void ownsDFTMixed<Direction::kInverse>(const MixedPlan<Qel32f>&, const Qel32fc*, Qel32fc*,
                                                Qel32fc*);
// Split data always work in the buffer, so the destination is first written by the last stage,
// once the source has been read in full.
template void ownsDFTMixed<Direction::kForward>(const MixedPlan<Qel32f>&, Split<const Qel32f*>,
                                                Split<Qel32f*>, Qel32fc*);
template void ownsDFTMixed<Direction::kInverse>(const MixedPlan<Qel32f>&, Split<const Qel32f*>,
                                                Split<Qel32f*>, Qel32fc*);

// Each pass alone, for the tests and the benchmarks.
template void ownsDFTStagePass<Direction::kForward>(const QelsDFTStageRec<Qel32f>&, Qel32fc*,
                                                    void*);
template void ownsDFTOutermostPass<Direction::kForward>(const QelsDFTStageRec<Qel32f>&,
                                                        const Qel32fc*, Qel32fc*, void*);
template void ownsDFTOutermostPass<Direction::kForward>(const QelsDFTStageRec<Qel32f>&,
                                                        const Qel32fc*, Split<Qel32f*>, void*);
// Takes the work data to be blocked without testing stage.remLen, by which ownsDFTOutermostPass
// chooses between its two passes.
template void ownsDFTOutermostPassBlocked<Direction::kForward>(const QelsDFTStageRec<Qel32f>&,
                                                               const Qel32fc*, Qel32fc*, void*);
template void ownsDFTStagePass<Direction::kInverse>(const QelsDFTStageRec<Qel32f>&, Qel32fc*,
                                                    void*);
template void ownsDFTOutermostPass<Direction::kInverse>(const QelsDFTStageRec<Qel32f>&,
                                                        const Qel32fc*, Qel32fc*, void*);
template void ownsDFTOutermostPass<Direction::kInverse>(const QelsDFTStageRec<Qel32f>&,
                                                        const Qel32fc*, Split<Qel32f*>, void*);
template void ownsDFTOutermostPassBlocked<Direction::kInverse>(const QelsDFTStageRec<Qel32f>&,
                                                               const Qel32fc*, Qel32fc*, void*);
// Builds a TabledRadix whatever stage.radix is, so the stage must bring its radixTable.
template void ownsDFTPassByColumns<Direction::kForward>(const QelsDFTStageRec<Qel32f>&,
                                                        const Qel32fc*, Qel32fc*, void*);
template void ownsDFTPassByColumns<Direction::kInverse>(const QelsDFTStageRec<Qel32f>&,
                                                        const Qel32fc*, Qel32fc*, void*);
// Goes in steps of four points, so a len of 6 would touch points 0 to 7.
template void ownsDFTUnblock<Qel32f>(Qel32fc*, Count);

}  // namespace qels
