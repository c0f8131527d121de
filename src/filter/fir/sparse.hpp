// A few taps at arbitrary delays, with the samples they reach back to. One of these is a sparse FIR
// filter; a sparse IIR filter has one for its inputs and one for its outputs.
#pragma once

#include "qels/status.h"
#include "support/layout.hpp"

namespace qels {

// dst[k] += src[distances[i] + k] * taps[i], for i = 0 ... numTaps - 1 in this order, every product
// and sum rounded. The length may be 0.
void ownsAddProductSparse_32f(const Qel32f* taps, const Qel32s* distances, const Qel32f* src,
                              Qel32f* dst, Count numTaps, Count len);
void ownsAddProductSparse_32fc(const Qel32fc* taps, const Qel32s* distances, const Qel32fc* src,
                               Qel32fc* dst, Count numTaps, Count len);

// qelStatusBadTapPositions, unless the positions start at `lowest` or above and strictly increase.
QelStatusCode checkTapPositions(const Qel32s* positions, Count numTaps, Qel32s lowest = 0);

// T is Qel32f or Qel32fc.
template <class T>
struct SparseFilter {
  T* taps;            // the largest position first
  Qel32s* distances;  // order - position, for each of those taps
  T* history;         // the last `order` samples, oldest first, then room for as many new ones
  int numTaps;
  int order;  // the largest position

  // Takes room for the three arrays, each aligned to its element only.
  static constexpr SparseFilter place(Layout& layout, int numTaps, int order) {
    return {layout.take<T>(numTaps), layout.take<Qel32s>(numTaps), layout.take<T>(2 * Count{order}),
            numTaps, order};
  }

  // From the caller's arrays, whose positions increase up to `order`.
  void setTaps(const T* values, const Qel32s* positions);

  // A caller's delay line has `order` samples, the newest first. Null stands for zeros.
  void setDelayLine(const T* delayLine);
  void getDelayLine(T* delayLine) const;

  // dst[k] = the sum of tap * src[k - position], started at 0 and from the largest position down.
  // The arrays do not overlap. The history advances by `len` samples.
  void filter(const T* src, T* dst, Count len);
};

extern template struct SparseFilter<Qel32f>;
extern template struct SparseFilter<Qel32fc>;

}  // namespace qels
