// The block method for a filter of arbitrary order.
#pragma once

#include "filter/iir/numerator.hpp"
#include "filter/iir/recursion.hpp"
#include "filter/iir/sample.hpp"

namespace qels::iir {

// What the samples before `end` add to delay element k through taps[k+1 ... order], oldest first.
template <class T, class D>
T pendingTerms(const T* taps, int order, int k, const D* end) {
  T sum{};
  for (int i = order; i > k; --i) sum = sum + taps[i] * valueAt<T>(end + k - i);
  return sum;
}

// len > 4 * order. x may be out.y or out.dst: every input is read before its place is written.
template <class T, class D, class Output>
void filterArbitraryBlock(const Record<T>& record, const D* x, Output out, Count len) {
  const int order = record.order;
  const T* b = record.pTaps;
  const T* a = b + order;
  T* d = record.pDlyLine;
  ownsIIRBlockNum(x, record.pNumBuf, len - order, record.pNumPairs, order);
  // Only the first outputs depend on earlier blocks, and they start the recursion.
  for (int i = 0; i < order; ++i) out.putOne(i, ownsIIROne(record, sampleAt<T>(x + i)));
  for (int k = 0; k < order; ++k) d[k] = pendingTerms(b, order, k, x + len);
  ownsIIRBlockRec(record.pNumBuf, out, len - order, record.pLookAhead, order);
  for (int k = 0; k < order; ++k) d[k] = d[k] - pendingTerms(a, order, k, out.y + len);
}

}  // namespace qels::iir
