#include "transform/dft/chirp.hpp"

#include "frame/complex/conjugate.hpp"
#include "frame/complex/flip.hpp"
#include "transform/dft/root_table.hpp"

namespace qels {

// Leaves the wrapped conjugate chirp where its spectrum will be. M is even, so that place also has
// room for the 2 n roots from which the chirp is picked.
template <class T>
void Chirp<T>::fillTables() const {
  const Count order = Count{2} * len;
  C* const roots = chirpSpectrum;
  ownsDFTRootTable(order, roots);
  for (Count k = 0, square = 0; k < len; ++k) {
    chirp[k] = roots[square];
    square += 2 * k + 1;
    if (square >= order) square -= order;
  }
  ownsConj(chirp, chirpSpectrum, len);
  zeroElements(chirpSpectrum + len, convolutionLen - order + 1);
  ownsFlip(chirpSpectrum + 1, chirpSpectrum + convolutionLen - (len - 1), len - 1);
}

template struct Chirp<Qel32f>;
template struct Chirp<Qel64f>;

}  // namespace qels
