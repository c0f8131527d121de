// Bit reversal of the arrays that are too long to be reordered by their first pass.
#pragma once

#include "transform/signal.hpp"

namespace qels::fft {

// Element is Qel32f, Qel32fc, Qel64f or Qel64fc. The arrays are the same or do not overlap. `table`
// is the plan's: plain, or blocked at the orders that go tile by tile through `work`.
template <class Element>
void bitReverse(const Element* src, Element* dst, int order, const Qel32s* table, void* work);

// Either array may be in place without the other.
template <class T>
void bitReverse(Split<const T*> src, Split<T*> dst, int order, const Qel32s* table, void* work) {
  bitReverse(src.re, dst.re, order, table, work);
  bitReverse(src.im, dst.im, order, table, work);
}

}  // namespace qels::fft
