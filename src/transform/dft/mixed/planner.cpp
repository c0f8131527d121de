#include "transform/dft/mixed/planner.hpp"

#include <algorithm>
#include <cstddef>

#include "transform/dft/mixed/schedule.hpp"
#include "transform/dft/mixed/twiddle_layout.hpp"

namespace qels {
namespace {

// The schedule lies in the room behind the first field, and moves no other.
static_assert(offsetof(MixedPlan<Qel32f>, perm) == sizeof(void*));
static_assert(offsetof(MixedPlan<Qel64f>, perm) == sizeof(void*));

template <class T>
void describeStages(MixedPlan<T>& plan, const Radices& radices, int len) {
  plan.lastStage = radices.count - 2;
  int prodBefore = 1;
  int count = 1;
  for (int i = 0; i <= plan.lastStage; ++i) {
    QelsDFTStageRec<T>& stage = plan.stages[i];
    stage.radix = radices[i];
    stage.prodBefore = prodBefore;
    stage.count = count;
    prodBefore *= stage.radix;
    stage.remLen = len / prodBefore;
    count = plan.isDepthFirst(i) ? 1 : count * stage.radix;
  }
  plan.stages[plan.lastStage + 1].radix = radices[plan.lastStage + 1];
}

bool needsRadixTable(int radix) { return radix % 2 != 0 && radix > kMaxUnrolledPrime; }

// A large radix shares the direct table that was placed last, if that is its own, and no other.
template <class T>
void placeTables(MixedPlan<T>& plan, Layout& layout) {
  const QelsDFTStageRec<T>* latest = nullptr;
  for (int i = 0; i <= plan.lastStage + 1; ++i) {
    QelsDFTStageRec<T>& stage = plan.stages[i];
    if (needsRadixTable(stage.radix)) {
      const bool shares = latest != nullptr && latest->radix == stage.radix;
      stage.radixTable =
          shares ? latest->radixTable : takeDirectTable<ComplexOf<T>>(layout, stage.radix);
      latest = &stage;
    }
    if (i <= plan.lastStage) {
      stage.twiddles = layout.take<ComplexOf<T>>(stage.span(), kDftAlignment);
    }
  }
  plan.perm = layout.take<Qel32u>(plan.innermost().count, kDftAlignment);
}

// One copy of the data, one step's columns of the largest run-time radix, and room to align both.
template <class T>
Count workBytes(const MixedPlan<T>& plan, int len) {
  int largest = 0;
  for (int i = 0; i <= plan.lastStage + 1; ++i) {
    if (needsRadixTable(plan.stages[i].radix)) largest = std::max(largest, plan.stages[i].radix);
  }
  const int columns = isBlocked<T>(len) ? kLanes<T> : 1;
  return bytesOf<ComplexOf<T>>(len + largest * columns) + 2 * kDftAlignment;
}

// Row j of column k gets root j k of the stage's own order. Idle lanes repeat the last column.
template <class T>
void fillTwiddles(const QelsDFTStageRec<T>& stage, Roots<T> roots, Count columns) {
  const TwiddleLayout<T> layout(stage.radix, stage.remLen);
  T* parts = partsOf(stage.twiddles);
  for (Count column = layout.firstColumn; column < columns; column += layout.width) {
    for (int row = 1; row < stage.radix; ++row, parts += 2 * layout.width) {
      for (int k = 0; k < layout.width; ++k) {
        const ComplexOf<T> root = roots[row * std::min(column + k, columns - 1)];
        parts[layout.realPart(k)] = root.re;
        parts[layout.imagPart(k)] = root.im;
      }
    }
  }
}

// Digit reversal over the stages of one breadth-first run, the last stage excepted.
template <class T>
void fillPermutation(const MixedPlan<T>& plan) {
  plan.perm[0] = 0;
  for (int i = plan.lastStage - 1, len = 1; len < plan.innermost().count; --i) {
    const QelsDFTStageRec<T>& stage = plan.stages[i];
    for (int digit = 1; digit < stage.radix; ++digit) {
      for (int j = 0; j < len; ++j) {
        plan.perm[digit * len + j] = plan.perm[j] + digit * stage.prodBefore;
      }
    }
    len *= stage.radix;
  }
}

}  // namespace

template <class T>
Count ownsDFTGetSizeMixed(MixedPlan<T>& plan, const Radices& radices, int len, Layout& layout) {
  describeStages(plan, radices, len);
  scheduleStages(plan);
  placeTables(plan, layout);
  return workBytes(plan, len);
}

template <class T>
void ownsDFTPlanMixed(const MixedPlan<T>& plan, Roots<T> roots, bool realOdd) {
  const int len = plan.stages[0].span();
  for (int i = 0; i <= plan.lastStage + 1; ++i) {
    const QelsDFTStageRec<T>& stage = plan.stages[i];
    if (needsRadixTable(stage.radix)) {
      ownsDFTDirectTable(stage.radix, roots.every(len / stage.radix), stage.radixTable);
    }
    if (i <= plan.lastStage) {
      const Count columns = realOdd ? (stage.remLen + 1) / 2 : stage.remLen;
      fillTwiddles(stage, roots.every(stage.prodBefore), columns);
    }
  }
  fillPermutation(plan);
}

template Count ownsDFTGetSizeMixed(MixedPlan<Qel32f>&, const Radices&, int, Layout&);
template Count ownsDFTGetSizeMixed(MixedPlan<Qel64f>&, const Radices&, int, Layout&);
template void ownsDFTPlanMixed(const MixedPlan<Qel32f>&, Roots<Qel32f>, bool);
template void ownsDFTPlanMixed(const MixedPlan<Qel64f>&, Roots<Qel64f>, bool);

}  // namespace qels
