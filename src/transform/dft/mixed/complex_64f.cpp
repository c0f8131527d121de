#include "transform/dft/mixed/complex_driver.hpp"

namespace qels {

template void ownsDFTMixed<Direction::kForward>(const MixedPlan<Qel64f>&, const Qel64fc*, Qel64fc*,
                                                Qel64fc*);
template void ownsDFTMixed<Direction::kInverse>(const MixedPlan<Qel64f>&, const Qel64fc*, Qel64fc*,
                                                Qel64fc*);
template void ownsDFTFwdMixed(const MixedPlan<Qel64f>&, Split<const Qel64f*>, Split<Qel64f*>,
                              Qel64fc*);

}  // namespace qels
