// The numerator pass of the block method, and the reading of a block's inputs. Inputs of another
// type are converted exactly where they are read, so that a block is read once, not first copied.
#pragma once

#include "filter/iir/state.hpp"
#include "simd/convert.hpp"
#include "simd/shuffle.hpp"

namespace qels::iir {

// The first Len inputs at p, as T; the other lanes are zero.
template <int Len, class T, class D>
QELS_INLINE Vec<T> loadAs(const D* p) {
  if constexpr (std::same_as<T, D>) {
    return loadLow<Len>(p);
  } else {
    return bitCast<T>(lowRegister(convert<PartOf<T>>(asParts(loadLow<Len>(p)))));
  }
}

// Lane 0 holds the input.
template <class T, class D>
QELS_INLINE Vec<T> sampleAt(const D* p) {
  return loadAs<1, T>(p);
}

template <class T, class D>
QELS_INLINE T valueAt(const D* p) {
  return lane<0>(sampleAt<T>(p));
}

// w[i] = b_N x[i] + ... + b_0 x[i+N] for i < len, summed in that order. w is aligned.
template <class T, class D>
void ownsIIRBlockNum(const D* x, T* w, Count len, const Factor<T>* b, int order);

}  // namespace qels::iir
