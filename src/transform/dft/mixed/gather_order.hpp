// Where the shortest transforms of one breadth-first run find their samples.
#pragma once

#include "transform/dft/mixed/planner.hpp"

namespace qels {

// Transform d of group g takes the samples perm[g] + d stride + t step(), t = 0, 1, ...
class GatherOrder {
 public:
  template <class T>
  explicit GatherOrder(const MixedPlan<T>& plan)
      : perm(plan.perm),
        groups(plan.innermost().count),
        perGroup(plan.innermost().radix),
        stride(plan.innermost().prodBefore) {}

  Count transforms() const { return groups * perGroup; }
  Count step() const { return stride * perGroup; }

  // The first sample of each transform in turn, across the groups.
  QELS_INLINE Count next() {
    if (leftInGroup_-- == 0) {
      leftInGroup_ = perGroup - 1;
      return start_ = perm[nextGroup_++];
    }
    return start_ += stride;
  }

  const Qel32u* const perm;
  const Count groups, perGroup, stride;

 private:
  Count nextGroup_ = 0, leftInGroup_ = 0, start_ = 0;
};

}  // namespace qels
