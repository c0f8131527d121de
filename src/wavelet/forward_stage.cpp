/*
 * Splits each run of samples for one band between two ways of filtering. The first outputs, whose
 * windows reach back into earlier runs, come from the history line; the rest are decimated
 * straight from the source array. Both ways share the phase and the history, which feed must leave
 * ready for the next run.
 */
#include "wavelet/forward_stage.hpp"

#include "frame/complex/flip.hpp"

namespace qels::wavelet {
namespace {

Qel32f outputOnHistory(const QelsWTFwdStage& stage) {
  return stage.history->dotNewest(stage.reversedTaps, stage.len);
}

Qel32f ownsWTFwdHistoryPair_32f(QelsWTFwdStage& stage, const Qel32f* pair) {
  stage.history->push(loadOne(pair));
  if (stage.phase == 1) stage.history->push(loadOne(pair + 1));
  const Qel32f output = outputOnHistory(stage);
  if (stage.phase == 0) stage.history->push(loadOne(pair + 1));
  return output;
}

// Returns the number of outputs.
Count ownsWTFwdHistoryRun_32f(QelsWTFwdStage& stage, const Qel32f* src, Count n, Qel32f* dst) {
  Count made = 0;
  for (; made < n / 2; ++made) {
    storeOne(dst + made, ownsWTFwdHistoryPair_32f(stage, src + 2 * made));
  }
  if (n % 2 != 0) {
    stage.history->push(loadOne(src + n - 1));
    if (stage.phase == 0) storeOne(dst + made++, outputOnHistory(stage));
    stage.phase ^= 1;
  }
  return made;
}

}  // namespace

QelsWTFwdStage* QelsWTFwdStage::layOut(Layout& layout, BandFilter band) {
  auto* stage = layout.take<QelsWTFwdStage>(1, kRegisterBytes);
  const QelsWTFwdFilter* filter = ownsWTFilterInit_32f(layout, band.taps, band.len);
  QelsWTDelayLine* history = QelsWTDelayLine::layOut(layout, band.len);
  auto* reversedTaps = layout.take<Qel32f>(band.len, kRegisterBytes);
  if (stage == nullptr) return nullptr;
  ownsFlip(band.taps, reversedTaps, band.len);
  *stage = {filter, history, reversedTaps, filter->len, band.offset == -1};
  return stage;
}

// Only the outputs whose windows reach back before `src` go through the history line.
Count QelsWTFwdStage::feed(const Qel32f* src, Count n, Qel32f* dst) {
  const Count outputs = (n + 1 - phase) / 2;
  // With len 5, phase 0 gives 4 and phase 1 gives 5. The result has the parity of the phase, so a
  // full head ends in phase 0, where the decimation's first sample makes an output.
  const Count firstInside = len - ((len ^ phase) & 1);  // the first output sample from len - 1 on
  const Count head = std::min(firstInside, n);
  const Count made = ownsWTFwdHistoryRun_32f(*this, src, head, dst);
  if (n > head) {
    ownsWTFwdDecimate_32f(*filter, src + head, dst + made, outputs - made);
    // Here n >= len, so append replaces the whole line and the head samples already pushed do not
    // count twice.
    history->append(src, n);
    phase ^= (n - head) & 1;
  }
  return outputs;
}

}  // namespace qels::wavelet
