// The stages of a mixed-radix transform, by decimation in time.
//
// A length n = r[0] r[1] ... r[L] f runs as a first pass of transforms of length f, which gathers
// the source in digit-reversed order, and then the stages L down to 0. Each stage multiplies r
// neighbouring sub-transforms by its twiddle factors and joins them into one.
#pragma once

#include "transform/dft/mixed/factor.hpp"
#include "transform/dft/root_table.hpp"

namespace qels {

template <class T>
struct QelsDFTStageRec {
  int radix;
  int remLen;      // the length of the sub-transforms that the stage joins
  int prodBefore;  // the product of the outer radices: the stride of its input in the source
  int count;       // the groups of radix * remLen points in one breadth-first run
  ComplexOf<T>* radixTable;  // of a radix above 13
  ComplexOf<T>* twiddles;

  int span() const { return radix * remLen; }
};

// How a plan's transforms run, settled when it is made, so that a transform goes straight from one
// pass to the next. It fills the room between the first two fields of the plan.
struct MixedSchedule {
  Qel8u firstPass;     // the first pass's radix, and the innermost stage's, if it is joined to it
  Qel8u handsTo;       // the stage that runs after the first pass: the innermost, unless joined
  Qel8u breadthFirst;  // the first stage that is not depth-first
};

template <class T>
struct MixedPlan {
  int lastStage;
  MixedSchedule schedule;
  Qel32u* perm;  // where in the source each group of the last stage starts
  QelsDFTStageRec<T> stages[kMaxRadices];  // the record behind the last describes the first pass

  const QelsDFTStageRec<T>& innermost() const { return stages[lastStage]; }
  const QelsDFTStageRec<T>& firstPass() const { return stages[lastStage + 1]; }

  // Whether the sub-transforms of a stage are finished one at a time, so that each stays in cache.
  bool isDepthFirst(int stage) const {
    return stage < lastStage && stages[stage].span() > DftLimits<T>::breadthFirst;
  }
};

// Describes the stages in a cleared plan and places their tables. Returns the bytes of work buffer.
template <class T>
Count ownsDFTGetSizeMixed(MixedPlan<T>& plan, const Radices& radices, int len, Layout& layout);

// Fills the tables so placed; `roots` are of the transform's length. The engine for real signals of
// odd length needs only the lower half of the columns.
template <class T>
void ownsDFTPlanMixed(const MixedPlan<T>& plan, Roots<T> roots, bool realOdd);

}  // namespace qels
