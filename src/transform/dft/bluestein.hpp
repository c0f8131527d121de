// The DFT of a length with a large prime factor, as a chirp convolution. Unscaled.
//
// `work` starts at a multiple of 64, and holds the convolution's points and then the buffer of its
// inner plan. The destination is written last, so it may be the source.
#pragma once

#include "transform/dft/plan.hpp"

namespace qels {

// The length of the convolution: at least 2 len - 1, and with no prime factor above 5.
int bluesteinLength(int len);

// Builds the inner plan and the tables that the plan has placed. `roots` is a table of twice the
// plan's length, or null.
template <class T>
void ownsDFTInitBluestein(const DftPlan<T>& plan, const ComplexOf<T>* roots, Qel8u* initBuf);

// Data is interleaved or split.
template <class Data>
void ownsDFTBluestein(const DftPlan<PartOf<Data>>& plan, In<Data> src, Out<Data> dst, Direction dir,
                      void* work);

// Between reals of odd length and their Perm spectrum.
template <class T>
void ownsDFTBluesteinFwd_R(const DftPlan<T>& plan, const T* src, T* dst, void* work);

template <class T>
void ownsDFTBluesteinInv_R(const DftPlan<T>& plan, const T* src, T* dst, void* work);

}  // namespace qels
