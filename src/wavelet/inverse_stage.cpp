#include "wavelet/inverse_stage.hpp"

namespace qels::wavelet {
namespace {

using PhaseTaps = QelsWTInvStage::PhaseTaps;

// Taps first, first + 2, ... of the band.
PhaseTaps layOutPhase(Layout& layout, BandFilter band, int first) {
  const Count len = (band.len + 1 - first) / 2;
  auto* taps = layout.take<Qel32f>(len, kRegisterBytes);
  if (taps == nullptr || len == 0) return {};
  for (Count j = 0; j < len; ++j) taps[len - 1 - j] = loadOne(band.taps + first + 2 * j);
  return {taps, static_cast<int>(len)};
}

template <Write write>
void writeOnHistory(const QelsWTInvStage& stage, PhaseTaps phase, Qel32f* dst) {
  writeOne<write>(dst, stage.history->dotNewest(phase.taps, phase.len));
}

// In phase 1 a pair starts with the odd output of the sample before.
template <Write write>
void ownsWTInvHistoryStep(QelsWTInvStage& stage, Qel32f sample, Qel32f* pair) {
  if (stage.phase == 1) writeOnHistory<write>(stage, stage.odd, pair);
  stage.history->push(sample);
  writeOnHistory<write>(stage, stage.even, pair + stage.phase);
  if (stage.phase == 0) writeOnHistory<write>(stage, stage.odd, pair + 1);
}

// Writes `count` outputs, an odd number only in phase 1; returns the number of samples taken.
template <Write write>
Count ownsWTInvHistoryRun(QelsWTInvStage& stage, const Qel32f* src, Qel32f* dst, Count count) {
  const Count taken = count / 2;
  for (Count i = 0; i < taken; ++i) {
    ownsWTInvHistoryStep<write>(stage, loadOne(src + i), dst + 2 * i);
  }
  if (count % 2 != 0) writeOnHistory<write>(stage, stage.odd, dst + count - 1);
  return taken;
}

}  // namespace

QelsWTInvStage* QelsWTInvStage::layOut(Layout& layout, BandFilter band) {
  auto* stage = layout.take<QelsWTInvStage>(1, kRegisterBytes);
  const QelsWTInvFilter* filter = ownsWTInvFilterInit_32f(layout, band.taps, band.len);
  const PhaseTaps even = layOutPhase(layout, band, 0);
  const PhaseTaps odd = layOutPhase(layout, band, 1);
  QelsWTDelayLine* history = QelsWTDelayLine::layOut(layout, (band.len + 1) / 2);
  if (stage != nullptr) *stage = {filter, history, filter->len, band.offset & 1, even, odd};
  return stage;
}

// The history line makes the outputs that reach back before `src`. Their number has the parity of
// the phase, so that the block path always starts with an even output.
template <Write write>
void QelsWTInvStage::feed(const Qel32f* src, Count n, Qel32f* dst) {
  const Count outputs = 2 * n;
  const Count head = std::min<Count>(tapsLen - ((tapsLen ^ phase) & 1), outputs);
  const Count taken = ownsWTInvHistoryRun<write>(*this, src, dst, head);
  if (outputs > head) {
    ownsWTInvUpsample<write>(*filter, src + taken, dst + head, outputs - head);
    history->append(src, n);
  }
}

template void QelsWTInvStage::feed<Write::kStore>(const Qel32f*, Count, Qel32f*);
template void QelsWTInvStage::feed<Write::kAdd>(const Qel32f*, Count, Qel32f*);

}  // namespace qels::wavelet
