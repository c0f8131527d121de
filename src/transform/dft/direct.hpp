// The DFT of a prime length from 17 to 47 (double precision: 89) by its defining sum, unscaled.
// All input is read before the first output is written, so the destination may be the source.
#pragma once

#include "transform/direction.hpp"
#include "transform/signal.hpp"

namespace qels {

// Data is interleaved or split. `work` starts at a multiple of 16 and holds
// `len` elements of Data.
template <Direction dir, class Data>
void ownsDFTDirect(In<Data> src, Out<Data> dst, Count len, const ComplexOf<PartOf<Data>>* table,
                   void* work);

// Between reals and their Perm spectrum.
template <class T>
void ownsDFTDirectFwd_R(const T* src, T* dst, Count len, const ComplexOf<T>* table, T* work);

template <class T>
void ownsDFTDirectInv_R(const T* src, T* dst, Count len, const ComplexOf<T>* table, T* work);

}  // namespace qels
