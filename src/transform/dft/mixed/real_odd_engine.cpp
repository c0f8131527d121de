#include "transform/dft/mixed/real_odd_engine.hpp"

#include <utility>

#include "transform/dft/mixed/real_odd_passes.hpp"

namespace qels {
namespace {

template <Direction dir, class T>
void runStage(const QelsDFTStageRec<T>& stage, const T* src, T* dst) {
  withOddRadix(stage, [&](auto radix) { realTwiddlePass<dir>(radix, stage, src, dst); });
}

// The half spectrum of stage s, whose samples start at `src`, goes to `dst`. The stage reads
// `work`; the passes before it alternate between that and `spare`, which may be `dst`.
template <class T>
void ownsDFTFwdMixedOddRec_R(const MixedPlan<T>& plan, int s, const T* src, T* dst, T* spare,
                             T* work) {
  const QelsDFTStageRec<T>& stage = plan.stages[s];
  if (plan.isDepthFirst(s)) {
    for (Count j = 0; j < stage.radix; ++j) {
      T* part = work + j * stage.remLen;
      ownsDFTFwdMixedOddRec_R(plan, s + 1, src + j * stage.prodBefore, part, part,
                              work + stage.span());
    }
  } else {
    T* from = (plan.lastStage - s) % 2 == 0 ? work : spare;
    T* to = from == work ? spare : work;
    withOddRadix(plan.firstPass(), [&](auto radix) { realFirstPass(radix, plan, src, from); });
    for (int i = plan.lastStage; i > s; --i, std::swap(from, to)) {
      runStage<Direction::kForward>(plan.stages[i], from, to);
    }
  }
  runStage<Direction::kForward>(stage, work, dst);
}

// The samples of stage s, from its half spectrum in `src`, go to `dst` at the stage's stride.
// Stage s writes `work`, and further stages alternate between that and `spare`.
template <class T>
void ownsDFTInvMixedOddRec_R(const MixedPlan<T>& plan, int s, const T* src, T* dst, T* spare,
                             T* work) {
  const QelsDFTStageRec<T>& stage = plan.stages[s];
  runStage<Direction::kInverse>(stage, src, work);
  if (plan.isDepthFirst(s)) {
    for (Count j = 0; j < stage.radix; ++j) {
      T* part = work + j * stage.remLen;
      ownsDFTInvMixedOddRec_R(plan, s + 1, part, dst + j * stage.prodBefore, part,
                              work + stage.span());
    }
  } else {
    for (int i = s + 1; i <= plan.lastStage; ++i, std::swap(work, spare)) {
      runStage<Direction::kInverse>(plan.stages[i], work, spare);
    }
    withOddRadix(plan.firstPass(), [&](auto radix) { realFinalPass(radix, plan, work, dst); });
  }
}

}  // namespace

template <class T>
void ownsDFTFwdMixedOdd_R(const MixedPlan<T>& plan, const T* src, T* dst, T* work) {
  ownsDFTFwdMixedOddRec_R(plan, 0, src, dst, work + plan.stages[0].span(), work);
}

template <class T>
void ownsDFTInvMixedOdd_R(const MixedPlan<T>& plan, const T* src, T* dst, T* work) {
  ownsDFTInvMixedOddRec_R(plan, 0, src, dst, work + plan.stages[0].span(), work);
}

template void ownsDFTFwdMixedOdd_R(const MixedPlan<Qel32f>&, const Qel32f*, Qel32f*, Qel32f*);
template void ownsDFTFwdMixedOdd_R(const MixedPlan<Qel64f>&, const Qel64f*, Qel64f*, Qel64f*);
template void ownsDFTInvMixedOdd_R(const MixedPlan<Qel32f>&, const Qel32f*, Qel32f*, Qel32f*);
template void ownsDFTInvMixedOdd_R(const MixedPlan<Qel64f>&, const Qel64f*, Qel64f*, Qel64f*);

}  // namespace qels
