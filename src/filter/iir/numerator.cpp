/*
 * Instantiates the numerator pass for inputs that already have the state's type, so that users of
 * numerator.hpp can link to it.
 */
#include "filter/iir/numerator_pass.hpp"

namespace qels::iir {

template void ownsIIRBlockNum(const Qel32f*, Qel32f*, Count, const Factor<Qel32f>*, int);
template void ownsIIRBlockNum(const Qel32fc*, Qel32fc*, Count, const Factor<Qel32fc>*, int);
template void ownsIIRBlockNum(const Qel64f*, Qel64f*, Count, const Factor<Qel64f>*, int);
template void ownsIIRBlockNum(const Qel64fc*, Qel64fc*, Count, const Factor<Qel64fc>*, int);

}  // namespace qels::iir
