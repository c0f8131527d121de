// The numerator pass of the block method.
#pragma once

#include "filter/iir/state.hpp"

namespace qels::iir {

// w[i] = b_N x[i] + ... + b_0 x[i+N] for i < len, summed in that order. w is aligned.
template <class T>
void ownsIIRBlockNum(const T* x, T* w, Count len, const Factor<T>* b, int order);

}  // namespace qels::iir
