// The first pass joined with the innermost stage where that stage has a small radix on blocks: each
// of its groups is finished while its points are still at hand, which spares a pass over the work
// data and the loop around it. Every value takes the same operations as in the two passes apart.
#pragma once

#include "transform/dft/mixed/gathering_pass.hpp"
#include "transform/dft/mixed/twiddle_pass.hpp"

namespace qels {

// The Rows transforms of group g of the innermost stage, one behind the other in `local`;
// transform d starts at perm[g] + d stride. A register takes two side by side where it can, as in
// the first pass alone; one that is left over fills both lanes, and is stored twice.
template <Direction dir, int Rows, int F, class Source, FloatComplex C>
QELS_INLINE void transformGroup(FixedRadix<F> radix, Source src, const GatherOrder& order,
                                Count group, C* local) {
  // In single precision the first pass gives radices 8 and 16 other forms, by their grouping.
  static_assert(!(std::same_as<C, Qel32fc> && (F == 8 || F == 16)));
  constexpr int kSideBySide = kLanes<C>;
  const Count step = order.step();
  Count at = order.perm[group];
  QELS_UNROLL
  for (int d = 0; d + kSideBySide <= Rows; d += kSideBySide) {
    transformSideBySide<dir>(radix, src, at, at + (kSideBySide - 1) * order.stride, step, local, F);
    at += kSideBySide * order.stride;
    local += kSideBySide * F;
  }
  if constexpr (Rows % kSideBySide != 0)
    transformSideBySide<dir>(radix, src, at, at, step, local, 0);
}

// A group's transforms and the butterflies that join them are chains that the compiler interleaves.
template <Direction dir, int F, int R, class Source, class T>
[[gnu::noinline, gnu::flatten, QELS_SCHEDULED]] void joinedFirstPass(FixedRadix<F> first,
                                                                     FixedRadix<R> inner,
                                                                     const MixedPlan<T>& plan,
                                                                     Source src,
                                                                     ComplexOf<T>* work) {
  const GatherOrder order(plan);
  const ComplexOf<T>* const twiddles = plan.innermost().twiddles;
  for (Count group = 0; group < order.groups; ++group, work += R * F) {
    alignas(kDftAlignment) ComplexOf<T> local[R * F];
    transformGroup<dir, R>(first, src, order, group, local);
    joinBlocks<dir>(inner, F, twiddles, local, asBlocks(work));
  }
}

// A group is joined where its points fit in six registers, which leaves the butterflies the rest.
// Larger groups, joined, executed fewer instructions but took longer than the two passes apart.
template <class T, class First, class Inner>
inline constexpr bool kJoins = false;
template <class T, int F, int R>
inline constexpr bool kJoins<T, FixedRadix<F>, FixedRadix<R>> =
    isBlocked<T>(F) && Count{R} * F <= 6 * kLanes<ComplexOf<T>>;

}  // namespace qels
