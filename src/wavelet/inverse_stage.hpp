// One band of the inverse transform behind its offset line: an interpolating filter and its
// history.
#pragma once

#include "wavelet/record.hpp"
#include "wavelet/upsample.hpp"

namespace qels::wavelet {

struct QelsWTInvStage {
  // Every second tap, last first.
  struct PhaseTaps {
    const Qel32f* taps;  // null if there are none
    int len;
    Qel32u unused = 0;  // so that every byte of the stage is a field's
  };

  const QelsWTInvFilter* filter;
  QelsWTDelayLine* history;  // even.len samples
  int tapsLen;
  int phase;  // 1 delays the outputs by one, which is half a sample of the band
  PhaseTaps even, odd;

  static QelsWTInvStage* layOut(Layout& layout, BandFilter band);
  static Count offsetLineLen(int offset) { return offset / 2; }

  bool isValid() const {
    return ownsWTInvFilterIsValid(filter) && history != nullptr && history->isValid() &&
           tapsLen > 0 && even.taps != nullptr && even.len > 0 &&
           (odd.taps == nullptr || odd.len > 0) && (phase == 0 || phase == 1);
  }

  Count pastLen() const { return (Count{tapsLen} - 1 + phase) / 2; }

  // Takes n >= 1 samples and writes 2n outputs.
  template <Write write>
  void feed(const Qel32f* src, Count n, Qel32f* dst);
};
static_assert(std::has_unique_object_representations_v<QelsWTInvStage>);

using QelsWTInvContext = Context<QelsWTInvStage>;

}  // namespace qels::wavelet
