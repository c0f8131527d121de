// The samples before a filter's input, oldest first, in the work buffer. A call loads them before
// it writes anything and stores them last, so the caller's delay lines may overlap one another and
// the destination.
#pragma once

#include <algorithm>

#include "filter/fir/samples.hpp"

namespace qels {

template <class Sample>
struct History {
  Sample* samples;  // with room behind them for whatever is staged
  Count len;

  template <class Data>
  void load(const Data* delayLine) const {
    ownsFIRDlyLoad(delayLine, samples, len);
  }

  template <class Data>
  void store(Data* delayLine) const {
    if (delayLine != nullptr) fromSamples(samples, delayLine, len);
  }

  // Puts the first inputs behind the history, so that a window may span both.
  void stage(const Sample* src, Count count) const { copyElements(src, samples + len, count); }

  // Moves on by `count` inputs.
  void advance(const Sample* src, Count count) const {
    const Count fresh = std::min(count, len);
    moveElements(samples + fresh, samples, len - fresh);
    copyElements(src + count - fresh, samples + len - fresh, fresh);
  }
};

}  // namespace qels
