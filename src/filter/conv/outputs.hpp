// A caller's window on the outputs of a convolution or correlation.
#pragma once

#include <algorithm>

#include "frame/memory/fill.hpp"

namespace qels {

// Signals of L and M samples overlap in L + M - 1 positions, which are counted from 0. A window may
// reach past them on either side.
struct OutputWindow {
  Count below;  // the window's outputs before position 0
  Count first;  // the position of the next one
  Count count;  // the outputs that overlap, possibly none
  Count above;  // the rest

  constexpr OutputWindow(Count start, Count len, Count positions)
      : below(std::clamp<Count>(-start, 0, len)),
        first(start + below),
        count(std::clamp<Count>(positions - first, 0, len - below)),
        above(len - below - count) {}

  // Clears the outputs without overlap, and returns the place of the others.
  template <class T>
  T* zeroOutside(T* dst) const {
    if (below > 0) zeroElements(dst, below);
    if (above > 0) zeroElements(dst + below + count, above);
    return dst + below;
  }
};

}  // namespace qels
