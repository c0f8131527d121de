// The schedule of the complex engine's passes. One source file a precision instantiates it.
#pragma once

#include "transform/dft/mixed/complex_engine.hpp"
#include "transform/dft/mixed/first_pass.hpp"
#include "transform/dft/mixed/twiddle_pass.hpp"

namespace qels {

template <Direction dir, class T>
QELS_INLINE void runInnerStage(const QelsDFTStageRec<T>& stage, ComplexOf<T>* work) {
  if (isBlocked<T>(stage.remLen)) {
    withRadix<3, 4, 5, 7, 11, 13>(stage, [&](auto radix) { blockedPass<dir>(radix, stage, work); });
  } else {
    withOddRadix(stage, [&](auto radix) { interleavedPass<dir>(radix, stage, work, work); });
  }
}

template <Direction dir, class T, class Sink>
QELS_INLINE void runLastStage(const QelsDFTStageRec<T>& stage, const ComplexOf<T>* work, Sink dst) {
  if (isBlocked<T>(stage.remLen)) {
    withRadix<3, 4, 5, 7, 11, 13>(
        stage, [&](auto radix) { lastBlockedPass<dir>(radix, stage, work, dst); });
  } else {
    withOddRadix(stage, [&](auto radix) { interleavedPass<dir>(radix, stage, work, dst); });
  }
}

// Leaves in `work` the sub-transforms that stage s joins. Its input starts at `src`.
template <Direction dir, class T, class Source>
void ownsDFTMixedRec(const MixedPlan<T>& plan, int s, Source src, ComplexOf<T>* work) {
  if (plan.isDepthFirst(s)) {
    const QelsDFTStageRec<T>& stage = plan.stages[s];
    for (Count j = 0; j < stage.radix; ++j, work += stage.remLen) {
      ownsDFTMixedRec<dir>(plan, s + 1, src + j * stage.prodBefore, work);
      runInnerStage<dir>(plan.stages[s + 1], work);
    }
    return;
  }
  withRadix<4, 8, 16, 2, 6, 3, 5, 7, 11, 13>(
      plan.firstPass(), [&](auto radix) { firstPass<dir>(radix, plan, src, work); });
  for (int i = plan.lastStage; i > s; --i) runInnerStage<dir>(plan.stages[i], work);
}

// Only the first pass reads the source, so a separate destination can hold the work data.
template <Direction dir, class T>
void ownsDFTMixed(const MixedPlan<T>& plan, const ComplexOf<T>* src, ComplexOf<T>* dst,
                  ComplexOf<T>* work) {
  if (src != dst) work = dst;
  ownsDFTMixedRec<dir>(plan, 0, src, work);
  runLastStage<dir>(plan.stages[0], work, dst);
}

template <class T>
void ownsDFTFwdMixed(const MixedPlan<T>& plan, Split<const T*> src, Split<T*> dst,
                     ComplexOf<T>* work) {
  ownsDFTMixedRec<Direction::kForward>(plan, 0, src, work);
  runLastStage<Direction::kForward>(plan.stages[0], work, dst);
}

}  // namespace qels
