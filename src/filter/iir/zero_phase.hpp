// The record of a zero-phase filter: an ordinary one of arbitrary order, and behind its regions the
// initial conditions and two work buffers.
#pragma once

#include "filter/iir/state.hpp"

namespace qels::iir {

// The signal is extended at each end by this many samples.
constexpr Count extensionLen(Count order) { return 3 * order; }

// A signal up to this length is assembled with its extensions in a work buffer.
inline constexpr int kLongestAssembled = 1024;

template <class T, class D>
struct ZeroPhaseRecord : Record<T> {
  D* pWork1;
  D* pWork2;
};

}  // namespace qels::iir
