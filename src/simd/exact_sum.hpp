// Exact 64-bit totals of integer terms, gathered in 32-bit lanes and flushed once a block.
#pragma once

#include "simd/pair_products.hpp"
#include "simd/reduce.hpp"

namespace qels {

// The groups of one block: 65,536 16-bit values, whose plain sum still fits 32 bits.
inline constexpr Count kGroupsPerFlush = 8192;

// One block's sum of full-width 32-bit terms, with no carries to propagate. `high` sums the
// terms' upper halves. What those leave out is below 2^32 in all, so the wrapped sum tells it.
template <class T>
struct WideSum {
  Vec<T> wrapped, high;

  QELS_INLINE friend WideSum operator+(WideSum a, WideSum b) {
    return {a.wrapped + b.wrapped, a.high + b.high};
  }
};

template <OfSize<4> T>
QELS_INLINE WideSum<T> wide(Vec<T> x) {
  return {x, x >> 16};
}

// pairProducts, exactly: one less always fits, so the upper half is taken of that.
QELS_INLINE WideSum<Qel32s> widePairProducts(Vec<Qel16s> a, Vec<Qel16s> b) {
  const Vec<Qel32s> pairs = pairProducts(a, b);
  return {pairs, (pairs - splat(1)) >> 16};
}

QELS_INLINE Vec<Qel32s> pairSums(Vec<Qel16s> x) { return pairProducts(x, splat<Qel16s>(1)); }

// The sums of the low eight bytes and of the high eight.
QELS_INLINE Vec<Qel64s> octetSums(Vec<Qel8u> x) { return _mm_sad_epu8(x, Vec<Qel8u>{}); }

QELS_INLINE WideSum<Qel32u> widePairSquares(Vec<Qel16s> x) {
  return wide(bitCast<Qel32u>(pairProducts(x, x)));
}

// What a block's running value amounts to. A family adds overloads for types of its own.

template <std::integral T>
QELS_INLINE Qel64s totalOf(Vec<T> sum) {
  if constexpr (std::same_as<T, Qel16s>) {
    return sumLanes(pairSums(sum));
  } else {
    return sumLanes(sum);
  }
}

template <class T>
QELS_INLINE Qel64s totalOf(WideSum<T> sum) {
  const Qel64s high = totalOf(sum.high) * 0x10000;
  return high + static_cast<Qel32u>(totalOf(sum.wrapped) - high);
}

template <class V>
QELS_INLINE Split<Qel64s> totalOf(Split<V> sum) {
  return {totalOf(sum.re), totalOf(sum.im)};
}

// The sum of term(src[i]...) over groups of N elements. The term is a vector in which a block
// cannot overflow, a WideSum, or several of these.
template <int N, class Term, class... Src>
QELS_INLINE auto exactTotal(Term term, Count len, Src... src) {
  Terms terms(term, len, src...);
  using Running = decltype(terms.template next<N>());
  decltype(totalOf(Running{})) total{};
  while (terms.left() > 0) {
    total = total + totalOf(reduce<N, Adding, 1>(terms.take(N * kGroupsPerFlush), Running{}));
  }
  return total;
}

}  // namespace qels
