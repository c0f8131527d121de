// A radix as the passes take it: a constant, or a large prime with its table.
#pragma once

#include "transform/dft/mixed/planner.hpp"

namespace qels {

template <int R>
struct FixedRadix {
  QELS_INLINE static constexpr Count size() { return R; }
};

// A prime from 17 to 149. The complex passes keep its folded pairs in `scratch`, a part of the work
// buffer that they lend it, which holds those of one column or transform; two side by side in
// single precision, and the real passes, keep theirs on the stack.
template <class T>
struct TabledRadix {
  Count prime;
  const ComplexOf<T>* table;
  void* scratch = nullptr;

  QELS_INLINE Count size() const { return prime; }
};

// Calls visit with the radix of a stage: one of `Fixed`, or else the tabled one.
template <int... Fixed, class T, class Visit>
QELS_INLINE void withRadix(const QelsDFTStageRec<T>& stage, Visit visit, void* scratch = nullptr) {
  const int radix = stage.radix;
  const bool isFixed = ((radix == Fixed && (visit(FixedRadix<Fixed>{}), true)) || ...);
  if (!isFixed) visit(TabledRadix<T>{radix, stage.radixTable, scratch});
}

template <class T, class Visit>
QELS_INLINE void withOddRadix(const QelsDFTStageRec<T>& stage, Visit visit,
                              void* scratch = nullptr) {
  withRadix<3, 5, 7, 11, 13>(stage, visit, scratch);
}

}  // namespace qels
