// The record of a multi-rate filter.
#pragma once

#include "filter/fir/polyphase.hpp"
#include "filter/fir/single_rate_plan.hpp"

namespace qels {

// With both factors 1 the block is a single-rate plan, whose header has room for the other fields.
template <class Tap, class Sample>
struct MultiRatePlan {
  SingleRatePlan<Tap, Sample> singleRate;
  Qel32u isSingleRate;
  Polyphase<Tap, Sample> polyphase;
};

static_assert(sizeof(MultiRatePlan<Qel64fc, Qel64fc>) <= kPlanHeaderBytes);

// In place, outputs pass through a block of this many samples in the work buffer.
inline constexpr Count kInPlaceOutputs = 4096;

}  // namespace qels
