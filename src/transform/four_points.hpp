// The four-point butterfly, written once: the FFT's passes, its first passes and the short
// transforms all take it from here, so that its order of operations, which fixes their results,
// is the same in each. Where a pass fuses its last sums with other work, a test holds the fused
// form to this one.
#pragma once

#include "transform/complex_lanes.hpp"

namespace qels {

// The four-point core up to its last sums: results k and k + 2 are the sum and the difference of
// the even and the odd halves' term k, once the odd difference has had its quarter turn.
template <class V>
struct Halves {
  V evenSum, evenDifference, oddSum, oddDifference;
};

// It asks for input j by x(j) just when it needs it. `first` is the short transforms' policy for
// their first stage (transform/short/straight_line.hpp), applied to each half as it is formed.
template <class Input, class First = Unscaled>
QELS_INLINE auto radix4Halves(Input x, First first = {}) {
  using V = decltype(x(0));
  const V x0 = x(0);
  const V x2 = x(2);
  const V evenSum = first(x0 + x2);
  const V evenDifference = first(x0 - x2);
  const V x1 = x(1);
  const V x3 = x(3);
  return Halves<V>{evenSum, evenDifference, first(x1 + x3), first(x1 - x3)};
}

template <Direction dir, class Input, class First = Unscaled>
QELS_INLINE auto radix4(Input x, First first = {}) {
  const auto h = radix4Halves(x, first);
  const auto oddDifference = rotated<dir>(h.oddDifference);
  return Values<decltype(x(0)), 4>{h.evenSum + h.oddSum, h.evenDifference + oddDifference,
                                   h.evenSum - h.oddSum, h.evenDifference - oddDifference};
}

}  // namespace qels
