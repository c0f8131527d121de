// The first pass of a complex plan, whether the innermost stage is joined to it, and where the
// depth-first stages end, all settled when the plan is made. A transform then goes to its first
// pass by one number, instead of testing the radices, the layout and the cache limit on each call.
#pragma once

#include <utility>

#include "transform/dft/mixed/joined_first_pass.hpp"
#include "transform/dft/mixed/radix.hpp"

namespace qels {

// The radices that a pass has unrolled, in the order of their numbers; every other radix is
// tabled, and takes the number behind them.
template <int... Fixed>
struct RadixList {
  static constexpr int kTabled = sizeof...(Fixed);

  static constexpr int indexOf(int radix) {
    int index = 0;
    static_cast<void>(((radix == Fixed || (++index, false)) || ...));
    return index;
  }

  // Calls visit with the radix of number `index`.
  template <class T, class Visit>
  QELS_INLINE static void at(int index, const QelsDFTStageRec<T>& stage, void* scratch,
                             Visit& visit) {
    if (!atFixed(index, visit, std::index_sequence_for<FixedRadix<Fixed>...>{})) {
      visit(TabledRadix<T>{stage.radix, stage.radixTable, scratch});
    }
  }

 private:
  template <class Visit, std::size_t... I>
  QELS_INLINE static bool atFixed(int index, Visit& visit, std::index_sequence<I...>) {
    return ((index == int{I} && (visit(FixedRadix<Fixed>{}), true)) || ...);
  }
};

// The pairs of first-pass and innermost radices that may be joined, where kJoins allows.
template <int F, int R>
struct Join {};

template <class... Joins>
struct JoinList;

template <int... F, int... R>
struct JoinList<Join<F, R>...> {
  static constexpr int indexOf(int first, int inner) {
    int index = 0;
    static_cast<void>((((first == F && inner == R) || (++index, false)) || ...));
    return index;
  }

  template <class T>
  static constexpr bool joins(int first, int inner) {
    return ((first == F && inner == R && kJoins<T, FixedRadix<F>, FixedRadix<R>>) || ...);
  }

  // Calls visit with the pair of number `index`.
  template <class T, class Visit>
  QELS_INLINE static void at(int index, Visit& visit) {
    atPair<T>(index, visit, std::index_sequence_for<Join<F, R>...>{});
  }

 private:
  template <class T, int First, int Inner, class Visit>
  QELS_INLINE static void visitIfJoins(Visit& visit) {
    if constexpr (kJoins<T, FixedRadix<First>, FixedRadix<Inner>>) {
      visit(FixedRadix<First>{}, FixedRadix<Inner>{});
    }
  }

  template <class T, class Visit, std::size_t... I>
  QELS_INLINE static void atPair(int index, Visit& visit, std::index_sequence<I...>) {
    static_cast<void>(((index == int{I} && (visitIfJoins<T, F, R>(visit), true)) || ...));
  }
};

// The first pass alone takes one number for each of its radices; joined to the innermost stage,
// one for each pair, behind those.
using FirstRadices = RadixList<4, 8, 16, 2, 6, 3, 5, 7, 11, 13>;
using JoinedRadices =
    JoinList<Join<2, 3>, Join<2, 4>, Join<2, 5>, Join<4, 3>, Join<4, 4>, Join<4, 5>>;
inline constexpr int kFirstJoined = FirstRadices::kTabled + 1;

// Calls alone(radix) or joined(first, inner), as the plan's number says.
template <class T, class Alone, class Joined>
QELS_INLINE void withFirstPass(const MixedPlan<T>& plan, void* scratch, Alone alone,
                               Joined joined) {
  const int pass = plan.schedule.firstPass;
  if (pass < kFirstJoined) return FirstRadices::at(pass, plan.firstPass(), scratch, alone);
  JoinedRadices::at<T>(pass - kFirstJoined, joined);
}

// Where the innermost stage has a small radix on blocks, the first pass finishes each of its
// groups, if the stage is one that the breadth-first run takes: the stage that it leaves to its
// caller, the last in a short plan, writes elsewhere.
template <class T>
constexpr bool joinsFirstPass(const MixedPlan<T>& plan, int breadthFirst) {
  const QelsDFTStageRec<T>& innermost = plan.innermost();
  return plan.lastStage > breadthFirst && isBlocked<T>(innermost.remLen) &&
         JoinedRadices::joins<T>(plan.firstPass().radix, innermost.radix);
}

// Stages whose sub-transforms outgrow the cache are depth-first; those that follow them are not.
template <class T>
void scheduleStages(MixedPlan<T>& plan) {
  MixedSchedule& schedule = plan.schedule;
  int breadthFirst = 0;
  while (plan.isDepthFirst(breadthFirst)) ++breadthFirst;
  const bool joins = joinsFirstPass(plan, breadthFirst);
  schedule.breadthFirst = breadthFirst;
  schedule.handsTo = plan.lastStage - (joins ? 1 : 0);
  schedule.firstPass =
      joins ? kFirstJoined + JoinedRadices::indexOf(plan.firstPass().radix, plan.innermost().radix)
            : FirstRadices::indexOf(plan.firstPass().radix);
}

}  // namespace qels
