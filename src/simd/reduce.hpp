// The reduction walk: terms made of one or more operands, gathered into running vectors, whose
// lanes are folded at the end.
//
// Where the order cannot show (extrema, exact sums), `reduce` is the whole walk. A floating-point
// sum shows in its last bits which term went to which partial sum, so it spells that out:
//
//   Terms products([](auto x, auto y) { return x * y; }, len, a, b);
//   Vec<Qel32f> even{}, odd{};
//   products.deal<4>(even, odd);  // whole turns of eight elements
//   products.dealRest<4>(even);   // four more, then two, then one
//   return sumLanes(even + odd);
#pragma once

#include <algorithm>
#include <tuple>

#include "simd/operands.hpp"

namespace qels {

// Ways to gather a term into a running value.

struct Adding {
  template <class V>
  QELS_INLINE V operator()(V running, V term) const {
    return running + term;
  }
};

// Here and below, a NaN term is skipped and a NaN running value stays.
struct KeepingLargest {
  template <class V>
  QELS_INLINE V operator()(V running, V term) const {
    return max(term, running);
  }
};

struct KeepingSmallest {
  template <class V>
  QELS_INLINE V operator()(V running, V term) const {
    return min(term, running);
  }
};

// Gathers the upper half into the lower until `Left` lanes hold everything; the other lanes then
// mean nothing. Four lanes meet as (0, 2) and (1, 3), then as those two.
template <class Gather, int Left, class T, int N>
QELS_INLINE Vec<T> foldHalves(Vec<T, N> x) {
  if constexpr (N > kLanes<T>) {
    return foldHalves<Gather, Left>(Gather{}(x.lo, x.hi));
  } else if constexpr (Left < N) {
    x = foldHalves<Gather, 2 * Left>(x);
    const Vec<Qel8u> upper = _mm_srli_si128(bitCast<Qel8u>(x), Left * sizeof(T));
    return Gather{}(x, bitCast<T>(upper));
  } else {
    return x;
  }
}

template <class Gather, class T, int N>
QELS_INLINE T foldLanes(Vec<T, N> x) {
  return lane<0>(foldHalves<Gather, 1>(x));
}

template <class T, int N>
QELS_INLINE T sumLanes(Vec<T, N> x) {
  return foldLanes<Adding>(x);
}

// The terms term(src[i]...) for i below a length, handed out in ascending groups of N.
//
// An operand arrives as Vec<T, N>, or as one register where N elements do not fill it. The idle
// lanes then hold the operand's padding, zero for a plain array, and their terms must do no harm.
template <class Term, class... Src>
class Terms {
 public:
  QELS_INLINE Terms(Term term, Count len, Src... src)
      : term_(term), src_(asOperand(src)...), end_(len) {}

  QELS_INLINE Count left() const { return end_ - at_; }

  // Splits off the next n terms, or all that are left: a lead-in or a block.
  QELS_INLINE Terms take(Count n) {
    Terms taken = *this;
    at_ = taken.end_ = at_ + std::min(n, left());
    return taken;
  }

  // The next group; at least N terms are left.
  template <int N>
  QELS_INLINE auto next() {
    at_ += N;
    return group<N, true>(at_ - N, N, std::index_sequence_for<Src...>{});
  }

  // The last group; fewer than N terms are left.
  template <int N>
  QELS_INLINE auto last() const {
    return group<N, false>(at_, left(), std::index_sequence_for<Src...>{});
  }

  // Deals groups to the running values in turn, for as many whole turns as are left. A value may be
  // named more than once in a turn.
  template <int N, class Gather = Adding, class... V>
  QELS_INLINE void deal(V&... running) {
    constexpr int kTurn = N * sizeof...(V);
    const Count lastTurn = end_ - kTurn;
#pragma GCC unroll 1
    while (at_ <= lastTurn) ((running = Gather{}(running, next<N>())), ...);
  }

  // Adds all that is left to one sum: groups of N, then at most one each of N/2, N/4, ... 1.
  template <int N, class V>
  QELS_INLINE void dealRest(V& sum) {
    deal<N>(sum);
    dealHalves<N / 2>(sum);
  }

 private:
  template <int N, class V>
  QELS_INLINE void dealHalves(V& sum) {
    if constexpr (N > 0) {
      if (left() >= N) sum = sum + next<N>();
      dealHalves<N / 2>(sum);
    }
  }

  template <int N, bool whole, class Operand>
  QELS_INLINE static auto read(const Operand& operand, Count i, Count n) {
    if constexpr (whole && N >= Operand::lanes) {
      return operand.template load<N>(i);
    } else {
      return operand.template loadPartial<std::max(N, Operand::lanes)>(i, n);
    }
  }

  template <int N, bool whole, std::size_t... K>
  [[gnu::flatten]] QELS_INLINE auto group(Count i, Count n, std::index_sequence<K...>) const {
    return term_(read<N, whole>(std::get<K>(src_), i, n)...);
  }

  Term term_;
  std::tuple<decltype(asOperand(std::declval<Src>()))...> src_;
  Count at_ = 0;
  Count end_;
};

// The term of a plain sum or extremum.
inline constexpr auto kAsItIs = [](auto x) { return x; };

// Gathers all that is left of the terms, N at a time and in no promised order, into `Chains`
// running values (1, 2 or 4: enough to hide the gathering's latency), and those into one. Each
// begins as `start`, so gathering `start` twice must change nothing.
template <int N, class Gather, int Chains = 4, class V, class... Of>
QELS_INLINE V reduce(Terms<Of...> terms, V start) {
  static_assert(4 % Chains == 0);
  V running[] = {start, start, start, start};
  terms.template deal<N, Gather>(running[0], running[1 % Chains], running[2 % Chains],
                                 running[3 % Chains]);
  V& all = running[0];
  if constexpr (Chains > 2) {
    all = Gather{}(all, running[2]);
    running[1] = Gather{}(running[1], running[3]);
  }
  if constexpr (Chains > 1) all = Gather{}(all, running[1]);
  terms.template deal<N, Gather>(all);
  return terms.left() > 0 ? Gather{}(all, terms.template last<N>()) : all;
}

}  // namespace qels
