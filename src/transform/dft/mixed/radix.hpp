// A radix as the passes take it: a constant, or a large prime with its table.
#pragma once

#include "transform/dft/mixed/planner.hpp"

namespace qels {

template <int R>
struct FixedRadix {
  QELS_INLINE static constexpr Count size() { return R; }
};

// A prime from 17 to 149.
template <class T>
struct TabledRadix {
  Count prime;
  const ComplexOf<T>* table;

  QELS_INLINE Count size() const { return prime; }
};

// Calls visit with the radix of a stage: one of `Fixed`, or else the tabled one.
template <int... Fixed, class T, class Visit>
QELS_INLINE void withRadix(const QelsDFTStageRec<T>& stage, Visit visit) {
  const int radix = stage.radix;
  const bool isFixed = ((radix == Fixed && (visit(FixedRadix<Fixed>{}), true)) || ...);
  if (!isFixed) visit(TabledRadix<T>{radix, stage.radixTable});
}

template <class T, class Visit>
QELS_INLINE void withOddRadix(const QelsDFTStageRec<T>& stage, Visit visit) {
  withRadix<3, 5, 7, 11, 13>(stage, visit);
}

}  // namespace qels
