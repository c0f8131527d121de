// Products of 8- and 16-bit lanes, as operations for arith/scale.hpp. All are exact.
#pragma once

#include "arith/scale.hpp"
#include "simd/pair_products.hpp"

namespace qels {

template <class T>
struct Product;

template <>
struct Product<Qel8u> {
  static constexpr int kMaxScale = 16;

  QELS_INLINE static Vec<Qel8u> saturated(Vec<Qel8u> a, Vec<Qel8u> b) {
    const auto clipped = min(widen(a) * widen(b), splat<16, Qel16u>(kHighest<Qel8u>));
    return narrow<Qel8u>(bitCast<Qel16s>(clipped));
  }
  QELS_INLINE static Vec<Qel8u> shifted(int count, Vec<Qel8u> a, Vec<Qel8u> b) {
    return narrow<Qel8u>(bitCast<Qel16s>(roundedShiftUnsigned(widen(a) * widen(b), count)));
  }
};

template <>
struct Product<Qel16u> {
  static constexpr int kMaxScale = 32;

  QELS_INLINE static Vec<Qel16u> saturated(Vec<Qel16u> a, Vec<Qel16u> b) {
    const Vec<Qel16u> high = _mm_mulhi_epu16(a, b);
    return a * b | (high != Vec<Qel16u>{});
  }
  QELS_INLINE static Vec<Qel16u> shifted(int count, Vec<Qel16u> a, Vec<Qel16u> b) {
    return narrow<Qel16u>(bitCast<Qel32s>(roundedShiftUnsigned(wideProduct(a, b), count)));
  }
};

// Signed 16-bit factors, with results of 16 or 32 bits. At most 2^30, a product leaves the rounding
// its headroom.
template <class To>
struct SignedProduct {
  static constexpr int kMaxScale = 30;

  QELS_INLINE static Vec<To, 8> saturated(Vec<Qel16s> a, Vec<Qel16s> b) {
    return narrow<To>(wideProduct(a, b));
  }
  QELS_INLINE static Vec<To, 8> shifted(int count, Vec<Qel16s> a, Vec<Qel16s> b) {
    return narrow<To>(roundedShiftWithHeadroom(wideProduct(a, b), count));
  }
};

template <>
struct Product<Qel16s> : SignedProduct<Qel16s> {};

// An operation whose exact results, Exact::of(x...), take all of their 32-bit lanes and go to 16.
template <class Exact, class To = Qel16s>
struct FullWidth {
  static constexpr int kMaxScale = 31;

  template <class... V>
  QELS_INLINE static Vec<To> saturated(V... x) {
    return bitCast<To>(narrow<Qel16s>(Exact::of(x...)));
  }
  template <class... V>
  QELS_INLINE static Vec<To> shifted(int count, V... x) {
    return bitCast<To>(narrow<Qel16s>(roundedShift(Exact::of(x...), count)));
  }
};

// Let a be the constant, if there is one: its complement and its shuffles then leave the loop.
struct ExactComplexProduct {
  QELS_INLINE static Vec<Qel32s, 8> of(Vec<Qel16sc> a, Vec<Qel16sc> b) {
    // At every scale factor 2^31 - 1 gives the same result as 2^31.
    const auto im = sumOfProducts(swapParts(a), b);
    return zip(differenceOfProducts(a, b), im + (im == splat(kLowest<Qel32s>)));
  }
};

template <>
struct Product<Qel16sc> : FullWidth<ExactComplexProduct, Qel16sc> {};

}  // namespace qels
