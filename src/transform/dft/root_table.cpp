#include "transform/dft/root_table.hpp"

namespace qels {

// The first eighth, quarter or half of the circle, as far as the length's parity lets the rest be
// mirrored.
template <class C>
Count ownsDFTRootsEvaluated(Count len, C* roots) {
  const double theta = rootStep(len);
  const Count evaluated = lastEvaluatedRoot(len);
  for (Count k = 0; k <= evaluated; ++k) roots[k] = evaluatedRoot<C>(k, theta);
  return evaluated + 1;
}

template <class C>
void ownsDFTRootTable(Count len, C* roots) {
  Count k = ownsDFTRootsEvaluated(len, roots);
  for (; k <= len / 4; ++k) roots[k] = {-roots[len / 4 - k].im, -roots[len / 4 - k].re};
  for (; k <= len / 2; ++k) roots[k] = {-roots[len / 2 - k].re, roots[len / 2 - k].im};
  for (; k < len; ++k) roots[k] = {roots[len - k].re, -roots[len - k].im};
}

template Count ownsDFTRootsEvaluated(Count, Qel32fc*);
template Count ownsDFTRootsEvaluated(Count, Qel64fc*);
template void ownsDFTRootTable(Count, Qel32fc*);
template void ownsDFTRootTable(Count, Qel64fc*);

}  // namespace qels
