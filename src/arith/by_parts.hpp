// Sums and differences of two complex arrays are those of twice as many real elements.
#pragma once

#include "support/checks.hpp"

namespace qels {

// The length to hand to the real form, which checks the pointers: one that it refuses in its turn
// if the number of parts is beyond an int.
constexpr int partsLength(int len) { return fitsInt(Count{2} * len) ? 2 * len : 0; }

// realForm(parts of each array..., 2 * len). A length below 1 is refused before a null pointer.
template <class RealForm, class... T>
QELS_INLINE QelStatusCode byParts(RealForm realForm, int len, T*... arrays) {
  if (len < 1) return qelStatusBadLength;
  return realForm(partsOf(arrays)..., partsLength(len));
}

// The same for a real form that ends in a scale factor.
template <class RealForm, class... T>
QELS_INLINE QelStatusCode byPartsScaled(RealForm realForm, int len, int scaleFactor, T*... arrays) {
  return byParts([=](auto... leading) { return realForm(leading..., scaleFactor); }, len,
                 arrays...);
}

}  // namespace qels
