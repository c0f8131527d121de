// The plan of the fixed-ratio resampler: a filter for each of the H places between two input
// samples on which an output can fall.
#pragma once

#include "simd/vec.hpp"
#include "support/layout.hpp"

namespace qels {

// The value of a 16-bit tap's last place.
inline constexpr Qel64f kQ14Unit = 0x1p-14;

// The kind word of the plan, which Init clears first and writes last.
inline constexpr QelRecordId kResampleBankId = recordId("RSPF");

// It lies at the caller's address, whatever that is, so it is copied out before use.
struct ResampleBank {
  Count inRate;       // in lowest terms with the next
  Count phases;       // H, the output rate
  Count half;         // half the filter length, even
  bool isFloat;       // else the taps are Qel16s in Q14
  bool isAccurate;    // built with qelPreferAccuracy
  Qel16u unused = 0;  // so that every byte is a field's
  QelRecordId id;     // kResampleBankId once Init has succeeded
  void* taps;         // aligned to a register, as is every filter

  // Filter 0 is centred on a sample, and so has one more tap than the others.
  Count tapsOf(Count phase) const { return 2 * half + (phase == 0 ? 1 : 0); }

  // How far a filter's first tap lies before the sample at or before its output.
  Count reachBack(Count phase) const { return half - (phase == 0 ? 0 : 1); }

  // The distance between filters, in taps.
  template <class Tap>
  Count slot() const {
    return roundUp(tapsOf(0), kLanes<Tap>);
  }

  template <class Tap>
  Tap* filter(Count phase) const {
    return static_cast<Tap*>(taps) + phase * slot<Tap>();
  }
};
static_assert(std::has_unique_object_representations_v<ResampleBank>);

}  // namespace qels
