// One band of the forward transform behind its offset line: a decimating filter and its history.
#pragma once

#include "wavelet/decimate.hpp"
#include "wavelet/record.hpp"

namespace qels::wavelet {

// The pointers come first and the words after them, so that every byte is a field's.
struct QelsWTFwdStage {
  const QelsWTFwdFilter* filter;
  QelsWTDelayLine* history;  // `len` samples
  const Qel32f* reversedTaps;
  int len;
  Qel32u phase;       // 0: the next sample makes an output; 1: the one after it does
  Qel64u unused = 0;  // the reported sizes were set with a stage of this size

  static QelsWTFwdStage* layOut(Layout& layout, BandFilter band);
  static Count offsetLineLen(int offset) { return std::max(offset, 0); }

  bool isValid() const {
    return ownsWTFwdFilterIsValid(filter) && history != nullptr && history->isValid() &&
           reversedTaps != nullptr && len > 0 && phase <= 1;
  }

  Count pastLen() const { return std::max<Count>(Count{len} - 1 - phase, 0); }

  // Takes n >= 1 samples; returns the number of outputs, one for every second sample.
  Count feed(const Qel32f* src, Count n, Qel32f* dst);
};
static_assert(std::has_unique_object_representations_v<QelsWTFwdStage>);

using QelsWTFwdContext = Context<QelsWTFwdStage>;

}  // namespace qels::wavelet
