// From a caller's taps to the normalised taps and the tables of a record that has been laid out.
// Each gives qelStatusZeroDivisor for taps that it cannot use, and then builds no table.
#pragma once

#include "filter/iir/state.hpp"

namespace qels::iir {

template <class T>
QelStatusCode buildArbitrary(const Record<T>& record, const T* taps);

template <class T>
QelStatusCode buildBiQuad(const Record<T>& record, const T* taps);

// The single-precision direct form I has no tables, and accepts b0 = 0.
QelStatusCode buildSingleDF1(const Record<Qel32f>& record, const Qel32f* taps);

}  // namespace qels::iir
