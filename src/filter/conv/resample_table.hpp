// The plan of the arbitrary-ratio resampler: one side of the prototype, as a table T[0] ... T[L]
// whose last entry repeats the one before it.
#pragma once

#include <algorithm>

#include "support/layout.hpp"

namespace qels {

// The kind word of the plan, which Init clears first and writes last.
inline constexpr QelRecordId kResampleTableId = recordId("RSPT");

// It lies at the caller's address, whatever that is, so it is copied out before use.
struct ResampleTable {
  QelRecordId id;
  Qel32u unused = 0;  // this and alsoUnused, so that every byte is a field's
  Count nStep;        // entries to an input sample
  Count len;          // L
  Qel32f scale;       // from an entry to the filter's value
  bool isFloat;       // else the entries are Qel16s
  Qel8u alsoUnused[3] = {};
  void* entries;
  // The same values as doubles, in the order of PhaseOrder. They take the place of the design.
  Qel64f* byPhase;
};

// Row p holds T[p], T[p + nStep], ... for p < nStep, and the rows follow one another without gaps:
// the taps that one side of an output needs are then neighbours.
class PhaseOrder {
 public:
  struct Run {
    Count offset, len;
  };

  explicit PhaseOrder(const ResampleTable& table)
      : nStep_(table.nStep), shortRow_(table.len / nStep_), longRows_(table.len % nStep_ + 1) {}

  // T[k], T[k + nStep], ... to the table's end, for a k of at most nStep + 1. Beyond the end, the
  // run's length is 0 or less.
  Run from(Count k) const {
    Count skipped = 0;
    for (; k >= nStep_; k -= nStep_) ++skipped;
    return {k * shortRow_ + std::min(k, longRows_) + skipped,
            shortRow_ + (k < longRows_ ? 1 : 0) - skipped};
  }

 private:
  Count nStep_, shortRow_, longRows_;
};

}  // namespace qels
