// The numerator pass itself, for the types that it is built for and for any others.
#pragma once

#include <algorithm>
#include <array>

#include "filter/iir/numerator.hpp"

namespace qels::iir {
namespace detail {

// Sums in flight in one turn of the main loop, which share each load of a tap.
constexpr int kRegistersAtOnce = 4;

// b x, or where no coefficient is a NaN, x b: the same bits, and the coefficient, which the next
// product needs too, need not be copied first.
template <bool kAnyOrder, class T>
QELS_INLINE Vec<T> product(const Factor<T>& b, Vec<T> x) {
  if constexpr (!kAnyOrder) {
    return b * x;
  } else if constexpr (std::same_as<T, Qel32fc>) {
    return mulParts(x, b.re) + mulParts(swapParts(x), b.signedIm);
  } else {
    return x * b.values;
  }
}

// Len outputs: one, or whole registers.
template <bool kAnyOrder, int Len, class T, class D>
QELS_INLINE void numeratorStep(const D* x, T* w, const Factor<T>* b, int order) {
  constexpr int kEach = std::min(Len, kLanes<T>);
  constexpr int kRegisters = Len / kEach;
  Vec<T> sums[kRegisters];
  QELS_UNROLL
  for (int r = 0; r < kRegisters; ++r) {
    sums[r] = product<kAnyOrder>(b[order], loadAs<kEach, T>(x + r * kEach));
  }
#pragma GCC unroll 4
  for (int k = order - 1; k >= 0; --k) {
    ++x;
    QELS_UNROLL
    for (int r = 0; r < kRegisters; ++r) {
      sums[r] += product<kAnyOrder>(b[k], loadAs<kEach, T>(x + r * kEach));
    }
  }
  QELS_UNROLL
  for (int r = 0; r < kRegisters; ++r) storeLow<kEach>(w + r * kEach, sums[r]);
}

template <bool kAnyOrder, class T, class D>
QELS_INLINE void numerator(const D* x, T* w, Count len, const Factor<T>* b, int order) {
  constexpr int kTurn = kRegistersAtOnce * kLanes<T>;
  Count i = 0;
  for (; i + kTurn <= len; i += kTurn) numeratorStep<kAnyOrder, kTurn>(x + i, w + i, b, order);
  for (; i + kLanes<T> <= len; i += kLanes<T>) {
    numeratorStep<kAnyOrder, kLanes<T>>(x + i, w + i, b, order);
  }
  for (; i < len; ++i) numeratorStep<kAnyOrder, 1>(x + i, w + i, b, order);
}

// A copy of the taps can stay in registers: no store to w can reach it.
template <int Order, bool kAnyOrder, class T, class D>
void numeratorOfOrder(const D* x, T* w, Count len, const Factor<T>* b) {
  const auto taps = *reinterpret_cast<const std::array<Factor<T>, Order + 1>*>(b);
  numerator<kAnyOrder>(x, w, len, taps.data(), Order);
}

template <bool kAnyOrder, class T, class D>
void numeratorByOrder(const D* x, T* w, Count len, const Factor<T>* b, int order) {
  switch (order) {
    case 1:
      return numeratorOfOrder<1, kAnyOrder>(x, w, len, b);
    case 2:
      return numeratorOfOrder<2, kAnyOrder>(x, w, len, b);
    case 3:
      return numeratorOfOrder<3, kAnyOrder>(x, w, len, b);
    default:
      return numerator<kAnyOrder>(x, w, len, b, order);
  }
}

template <class T>
bool holdsNaN(const Factor<T>* b, int order) {
  Vec<PartOf<T>> nan{};
  for (int k = 0; k <= order; ++k) {
    if constexpr (std::same_as<T, Qel32fc>) {
      nan |= isNaN(asParts(b[k].re)) | isNaN(asParts(b[k].signedIm));
    } else {
      nan |= isNaN(b[k].values);
    }
  }
  return any(nan);
}

}  // namespace detail

// Of two NaNs a product keeps the coefficient's, so the order shows only where a coefficient is
// one.
template <class T, class D>
void ownsIIRBlockNum(const D* x, T* w, Count len, const Factor<T>* b, int order) {
  if constexpr (!std::same_as<T, Qel64fc>) {
    if (!detail::holdsNaN(b, order)) return detail::numeratorByOrder<true>(x, w, len, b, order);
  }
  detail::numeratorByOrder<false>(x, w, len, b, order);
}

}  // namespace qels::iir
