// Complex data reaches a kernel in one form, whether the caller keeps pairs or two arrays: as a
// Split of vectors, or for 16-bit parts as pairs, which one multiply-add squares and sums.
#pragma once

#include "simd/convert.hpp"
#include "simd/operands.hpp"
#include "simd/pair_products.hpp"
#include "simd/scalar_operands.hpp"

namespace qels {

template <class V>
QELS_INLINE Split<V> scaledBy(Split<V> z, V factor) {
  return {z.re * factor, z.im * factor};
}

// The parts are compared apart: the bits of two numbers together may spell a signalling NaN.
template <class V>
QELS_INLINE V isZero(Split<V> z) {
  return (z.re == V{}) & (z.im == V{});
}

// An operand of pairs, made a source or destination of Splits.
template <class Pairs>
struct InParts {
  using Pair = typename Pairs::Element;
  using Part = PartOf<Pair>;
  static constexpr int lanes = kLanes<Part>;

  Pairs pairs;

  template <int N>
  QELS_INLINE Split<Vec<Part, N>> load(Count i) const {
    return separated(pairs.template load<N>(i));
  }
  template <int N>
  QELS_INLINE Split<Vec<Part, N>> loadPartial(Count i, Count n) const {
    return separated(pairs.template loadPartial<N>(i, n));
  }
  template <int N>
  QELS_INLINE void store(Count i, Split<Vec<Part, N>> z) const {
    pairs.store(i, joined(z));
  }
  template <int N>
  QELS_INLINE void storePartial(Count i, Split<Vec<Part, N>> z, Count n) const {
    pairs.storePartial(i, joined(z), n);
  }
  QELS_INLINE Count leadIn() const { return pairs.leadIn(); }

 private:
  template <int N>
  QELS_INLINE static Split<Vec<Part, N>> separated(Vec<Pair, N> z) {
    if constexpr (N > lanes) {
      const auto low = separated(z.lo);
      const auto high = separated(z.hi);
      return {{low.re, high.re}, {low.im, high.im}};
    } else {
      return deinterleave<Pair>(z);
    }
  }
  template <int N>
  QELS_INLINE static Vec<Pair, N> joined(Split<Vec<Part, N>> z) {
    if constexpr (N > lanes) {
      return {joined(Split{z.re.lo, z.im.lo}), joined(Split{z.re.hi, z.im.hi})};
    } else {
      return interleave(z);
    }
  }
};

template <class Pairs>
QELS_INLINE auto inParts(Pairs pairs) {
  return InParts<decltype(asOperand(pairs))>{asOperand(pairs)};
}

template <class Pairs>
constexpr bool isNull(InParts<Pairs> array) {
  return array.pairs.data == nullptr;
}

// Two arrays of 16-bit parts, made a source of pairs.
struct InPairs {
  static constexpr int lanes = kLanes<Qel16s>;

  const Qel16s *re, *im;

  template <int N>
  QELS_INLINE Vec<Qel16sc, N> load(Count i) const {
    return interleave(Split{qels::load(re + i), qels::load(im + i)});
  }
  template <int N>
  QELS_INLINE Vec<Qel16sc, N> loadPartial(Count i, Count n) const {
    return interleave(Split{qels::loadPartial(re + i, n), qels::loadPartial(im + i, n)});
  }
};

constexpr bool isNull(InPairs arrays) { return anyNull(arrays.re, arrays.im); }

// re^2 + im^2, exactly. That of (-32768, -32768) is 2^31, which only an unsigned lane holds.
template <int N>
QELS_INLINE Vec<Qel32u, N> norm(Vec<Qel16sc, N> z) {
  return bitCast<Qel32u>(sumOfProducts(z, z));
}

// Lanes of at most 2^31 in floating point. SSE3 converts only signed lanes, and so gets that one
// value's sign wrong.
template <std::floating_point To, int N>
QELS_INLINE Vec<To, N> convertNorm(Vec<Qel32u, N> n) {
  return abs(convert<To>(bitCast<Qel32s>(n)));
}

template <int N>
QELS_INLINE Split<Vec<Qel32s, N>> widenedParts(Vec<Qel16sc, N> z) {
  const auto words = bitCast<Qel32s>(z);
  return {words << 16 >> 16, words >> 16};
}

// The reverse, saturating each part.
QELS_INLINE Vec<Qel16sc> narrowedPairs(Split<Vec<Qel32s>> z) {
  return bitCast<Qel16sc>(narrow<Qel16s>(zip(z.re, z.im)));
}

}  // namespace qels
