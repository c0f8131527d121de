#include "transform/dft/mixed/complex_driver.hpp"

namespace qels {

template void ownsDFTMixed<Direction::kForward>(const MixedPlan<Qel32f>&, const Qel32fc*, Qel32fc*,
                                                Qel32fc*);
template void ownsDFTMixed<Direction::kInverse>(const MixedPlan<Qel32f>&, const Qel32fc*, Qel32fc*,
                                                Qel32fc*);
template void ownsDFTFwdMixed(const MixedPlan<Qel32f>&, Split<const Qel32f*>, Split<Qel32f*>,
                              Qel32fc*);

}  // namespace qels
