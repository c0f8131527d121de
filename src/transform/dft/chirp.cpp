#include "transform/dft/chirp.hpp"

#include "frame/complex/conjugate.hpp"
#include "frame/complex/flip.hpp"
#include "transform/dft/root_table.hpp"

namespace qels {

// Leaves the wrapped conjugate chirp where its spectrum will be. The chirp is picked from the 2 n
// roots; a chirp that evaluates its own writes only the evaluated ones, in the room of the
// spectrum, since the picks are scattered over the circle and the fewer lines they meet, the
// faster.
//
// From (n - k)^2 = n^2 - 2 n k + k^2, c[n - k] is the root of k^2 for even n and of k^2 + n for odd
// n. Both are mirrors of the entry that c[k] has just read.
template <class T>
void Chirp<T>::fillTables(const C* roots) const {
  const Count order = Count{2} * len;
  if (roots == nullptr) {
    ownsDFTRootsEvaluated(order, chirpSpectrum);
    roots = chirpSpectrum;
  }
  // The squares of k and of a k some lines ahead, whose root is fetched early.
  const auto next = [order](Count k, Count& square) {
    square += 2 * k + 1;
    if (square >= order) square -= order;
  };
  constexpr Count kAhead = 16;
  Count ahead = 0;
  for (Count k = 0; k < kAhead; ++k) next(k, ahead);
  for (Count k = 0, square = 0; 2 * k <= len; ++k) {
    __builtin_prefetch(roots + mirrorOf(order, ahead).entry);
    chirp[k] = mirroredRoot(roots, order, square);
    const Count opposite = len % 2 == 0 ? square : square < len ? square + len : square - len;
    if (k > 0) chirp[len - k] = mirroredRoot(roots, order, opposite);
    next(k, square);
    next(k + kAhead, ahead);
  }
  ownsConj(chirp, chirpSpectrum, len);
  zeroElements(chirpSpectrum + len, convolutionLen - order + 1);
  ownsFlip(chirpSpectrum + 1, chirpSpectrum + convolutionLen - (len - 1), len - 1);
}

template struct Chirp<Qel32f>;
template struct Chirp<Qel64f>;

}  // namespace qels
