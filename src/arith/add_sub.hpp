// Sums and differences of integer lanes, as operations for arith/scale.hpp. Complex elements go by
// parts.
//
// The exact result is one bit wider than its operands. Signed lanes are not widened for that: the
// result's upper bits are the floor of its half, and its lower bits are the wrapped result.
#pragma once

#include "arith/scale.hpp"
#include "simd/pair_products.hpp"
#include "simd/saturation.hpp"

namespace qels {

// a * weightA + b * weightB, exact in 32 bits: a multiply-add widens and adds in one step.
QELS_INLINE Vec<Qel32s, 8> weightedSum(Vec<Qel16s> a, Qel16s weightA, Vec<Qel16s> b,
                                       Qel16s weightB) {
  return sumOfProducts(interleave(Split{a, b}), splat<8>(Qel16sc{weightA, weightB}));
}

// The elements that the branches below were written for. Another unsigned type would take the
// signed branch of `Difference` and skip its clip at zero, so it must be named here first.
template <class T>
concept SumOrDifferenceElement =
    std::same_as<T, Qel8u> || std::same_as<T, Qel16u> || std::same_as<T, Qel16s> ||
    std::same_as<T, Qel32s> || std::same_as<T, Qel16sc> || std::same_as<T, Qel32sc>;

template <class T>
struct Sum {
  static_assert(SumOrDifferenceElement<T>, "a type that these branches do not handle");
  using Part = PartOf<T>;
  static constexpr int kMaxScale = kBitsOf<Part> + std::is_unsigned_v<Part>;

  template <int N>
  QELS_INLINE static Vec<T, N> saturated(Vec<T, N> a, Vec<T, N> b) {
    return bitCast<T>(addSaturated(asParts(a), asParts(b)));
  }

  template <int N>
  QELS_INLINE static Vec<T, N> shifted(int count, Vec<T, N> a, Vec<T, N> b) {
    const auto x = asParts(a);
    const auto y = asParts(b);
    if constexpr (std::is_unsigned_v<Part>) {
      using Exact = SignedOfSize<2 * sizeof(Part)>;
      return narrow<T>(roundedShiftWithHeadroom(convert<Exact>(x) + convert<Exact>(y), count));
    } else {
      const auto half = (x & y) + ((x ^ y) >> 1);
      const auto floor = half >> (count - 1);
      return bitCast<T>(floor - roundsUp(floor, x + y, count));
    }
  }
};

// a - b. An unsigned difference is clipped at 0 before it is scaled.
template <class T>
struct Difference {
  static_assert(SumOrDifferenceElement<T>, "a type that these branches do not handle");
  using Part = PartOf<T>;
  static constexpr int kMaxScale = kBitsOf<Part>;

  QELS_INLINE static Vec<T> saturated(Vec<T> a, Vec<T> b) {
    return bitCast<T>(subSaturated(asParts(a), asParts(b)));
  }

  QELS_INLINE static Vec<T> shifted(int count, Vec<T> a, Vec<T> b) {
    const auto x = asParts(a);
    const auto y = asParts(b);
    if constexpr (std::same_as<T, Qel8u>) {
      return narrow<T>(roundedShiftWithHeadroom(convert<Qel16s>(subSaturated(x, y)), count));
    } else if constexpr (std::same_as<T, Qel16u>) {
      return roundedShiftUnsigned(subSaturated(x, y), count);
    } else {
      const auto half = ((x ^ y) >> 1) - without(y, x);
      const auto floor = half >> (count - 1);
      const auto up = roundsUp(floor, x - y, count);
      // Half of the largest difference is a tie that would round beyond the range.
      if constexpr (sizeof(Part) == 2) {
        return bitCast<T>(subSaturated(floor, up));
      } else {
        return bitCast<T>(floor - without(up, floor == splat(kHighest<Part>)));
      }
    }
  }
};

}  // namespace qels
