// The record of a multi-rate filter.
#pragma once

#include "filter/fir/polyphase.hpp"
#include "filter/fir/single_rate_plan.hpp"

namespace qels {

// With both factors 1 the block is a single-rate plan, whose header has room for the other fields.
template <class Tap, class Sample>
struct MultiRatePlan {
  SingleRatePlan<Tap, Sample> singleRate;  // its atOneRate tells which of the two the block holds
  Polyphase<Tap, Sample> polyphase;

  bool isSingleRate() const { return singleRate.atOneRate != 0; }

  // What a failed Init leaves: neither a single-rate plan nor tables of any layout.
  void disown() {
    singleRate.id = 0;
    singleRate.atOneRate = 0;
    polyphase.layout = PolyphaseLayout{0};
  }
};

static_assert(sizeof(MultiRatePlan<Qel64fc, Qel64fc>) <= kPlanHeaderBytes);
static_assert(std::has_unique_object_representations_v<MultiRatePlan<Qel32f, Qel32fc>>);

// In place, outputs pass through a block of this many samples in the work buffer.
inline constexpr Count kInPlaceOutputs = 4096;

}  // namespace qels
