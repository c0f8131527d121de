// The schedule of the complex engine's passes. One source file a precision instantiates it.
#pragma once

#include "support/layout.hpp"
#include "transform/dft/mixed/complex_engine.hpp"
#include "transform/dft/mixed/schedule.hpp"
#include "transform/dft/mixed/twiddle_pass.hpp"

namespace qels {

// Blocked data meet every radix of a stage, radix 2 among the large ones; interleaved data only
// the odd ones.
template <Direction dir, class T>
QELS_INLINE void runInnerStage(const QelsDFTStageRec<T>& stage, ComplexOf<T>* work, void* scratch) {
  if (isBlocked<T>(stage.remLen)) {
    withRadix<3, 4, 5, 7, 11, 13>(
        stage, [&](auto radix) { blockedPass<dir>(radix, stage, work); }, scratch);
  } else {
    withOddRadix(
        stage, [&](auto radix) { interleavedPass<dir>(radix, stage, work, work); }, scratch);
  }
}

template <Direction dir, class T, class Sink>
QELS_INLINE void runLastStage(const QelsDFTStageRec<T>& stage, const ComplexOf<T>* work, Sink dst,
                              void* scratch) {
  if (isBlocked<T>(stage.remLen)) {
    withRadix<3, 4, 5, 7, 11, 13>(
        stage, [&](auto radix) { lastBlockedPass<dir>(radix, stage, work, dst); }, scratch);
  } else {
    withOddRadix(
        stage, [&](auto radix) { interleavedPass<dir>(radix, stage, work, dst); }, scratch);
  }
}

// The first pass and the stages from the innermost to the first breadth-first one, exclusive,
// each over the whole run.
template <Direction dir, class T, class Source>
QELS_INLINE void runBreadthFirst(const MixedPlan<T>& plan, Source src, ComplexOf<T>* work,
                                 void* scratch) {
  const MixedSchedule& schedule = plan.schedule;
  withFirstPass(
      plan, scratch, [&](auto radix) { firstPass<dir>(radix, plan, src, work); },
      [&](auto first, auto inner) { joinedFirstPass<dir>(first, inner, plan, src, work); });
  for (int i = schedule.handsTo; i > schedule.breadthFirst; --i) {
    runInnerStage<dir>(plan.stages[i], work, scratch);
  }
}

// Leaves in `work` the sub-transforms that stage s joins. Its input starts at `src`.
template <Direction dir, class T, class Source>
void ownsDFTMixedRec(const MixedPlan<T>& plan, int s, Source src, ComplexOf<T>* work,
                     void* scratch) {
  if (s == plan.schedule.breadthFirst) return runBreadthFirst<dir>(plan, src, work, scratch);
  const QelsDFTStageRec<T>& stage = plan.stages[s];
  for (Count j = 0; j < stage.radix; ++j, work += stage.remLen) {
    ownsDFTMixedRec<dir>(plan, s + 1, src + j * stage.prodBefore, work, scratch);
    runInnerStage<dir>(plan.stages[s + 1], work, scratch);
  }
}

// Short transforms run breadth-first, without the call that would decide it, and end in the last
// stage's pass.
template <Direction dir, class T, class Source, class Sink>
QELS_INLINE void runStages(const MixedPlan<T>& plan, Source src, ComplexOf<T>* work, Sink dst,
                           void* scratch) {
  if (plan.schedule.breadthFirst == 0) {
    runBreadthFirst<dir>(plan, src, work, scratch);
  } else {
    ownsDFTMixedRec<dir>(plan, 0, src, work, scratch);
  }
  runLastStage<dir>(plan.stages[0], work, dst, scratch);
}

// The scratch lies behind a copy of the data, at the next multiple of 64 bytes.
template <class T>
QELS_INLINE void* scratchBehind(ComplexOf<T>* data, const MixedPlan<T>& plan) {
  return alignUp<Qel8u>(data + plan.stages[0].span(), kDftAlignment);
}

// Only the first pass reads the source, so a separate destination can hold the work data, and the
// scratch take the whole buffer.
template <Direction dir, class T>
void ownsDFTMixed(const MixedPlan<T>& plan, const ComplexOf<T>* src, ComplexOf<T>* dst,
                  ComplexOf<T>* buffer) {
  const bool inPlace = src == dst;
  ComplexOf<T>* const work = inPlace ? buffer : dst;
  void* const scratch = inPlace ? scratchBehind(buffer, plan) : buffer;
  runStages<dir>(plan, src, work, dst, scratch);
}

template <Direction dir, class T>
void ownsDFTMixed(const MixedPlan<T>& plan, Split<const T*> src, Split<T*> dst,
                  ComplexOf<T>* buffer) {
  void* const scratch = scratchBehind(buffer, plan);
  runStages<dir>(plan, src, buffer, dst, scratch);
}

template <Direction dir, class T>
void ownsDFTStagePass(const QelsDFTStageRec<T>& stage, ComplexOf<T>* work, void* scratch) {
  runInnerStage<dir>(stage, work, scratch);
}

template <Direction dir, class T, class Sink>
void ownsDFTOutermostPass(const QelsDFTStageRec<T>& stage, const ComplexOf<T>* work, Sink dst,
                          void* scratch) {
  runLastStage<dir>(stage, work, dst, scratch);
}

template <Direction dir, class T>
void ownsDFTOutermostPassBlocked(const QelsDFTStageRec<T>& stage, const ComplexOf<T>* work,
                                 ComplexOf<T>* dst, void* scratch) {
  withRadix<3, 4, 5, 7, 11, 13>(
      stage, [&](auto radix) { lastBlockedPass<dir>(radix, stage, work, asBlocks(dst)); }, scratch);
}

template <Direction dir>
void ownsDFTPassByColumns(const QelsDFTStageRec<Qel32f>& stage, const Qel32fc* work, Qel32fc* dst,
                          void* scratch) {
  columnByColumnPass<dir>(TabledRadix<Qel32f>{stage.radix, stage.radixTable, scratch}, stage, work,
                          dst);
}

template <class T>
void ownsDFTUnblock(ComplexOf<T>* data, Count len) {
  for (Count i = 0; i < len; i += kLanes<T>) {
    storePoints(data, i, loadPoints<Planar<T>>(asBlocks(data), i));
  }
}

}  // namespace qels
