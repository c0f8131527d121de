// How the work data and the twiddle factors of a stage lie in memory, for planner and passes alike.
//
// A stage of radix r sees its data as r rows of m columns, and takes a few columns at a step:
// - If m is a multiple of a register's lanes, the data are blocked: a register of real parts, then
//   one of imaginary parts. A step is one such block, and needs no shuffle.
// - Otherwise they are interleaved, and a step is one register of complex values. Column 0, whose
//   factors are all 1, goes alone where that leaves whole steps.
// The factors lie in the order of their use and in the form of the data: for each step, those of
// rows 1 to r - 1.
#pragma once

#include "simd/vec.hpp"
#include "transform/dft/limits.hpp"

namespace qels {

// The first pass takes the factors 2, so a plan is blocked in all its stages or in none.
template <class T>
constexpr bool isBlocked(Count columns) {
  return columns % kLanes<T> == 0;
}

// On interleaved data. The large radices never multiply column 0, and may end on half a step.
constexpr int firstTwiddledColumn(int radix, Count columns) {
  return columns % 2 != 0 || radix > kMaxUnrolledPrime ? 1 : 0;
}

template <class T>
struct TwiddleLayout {
  TwiddleLayout(int radix, Count columns)
      : blocked(isBlocked<T>(columns)),
        firstColumn(blocked ? 0 : firstTwiddledColumn(radix, columns)),
        width(blocked ? kLanes<T> : kLanes<ComplexOf<T>>) {}

  // Where the parts of one column lie among those of its step and row.
  int realPart(int lane) const { return blocked ? lane : 2 * lane; }
  int imagPart(int lane) const { return blocked ? width + lane : 2 * lane + 1; }

  bool blocked;
  int firstColumn;
  int width;  // columns in a step
};

}  // namespace qels
