// The numerator pass itself, for the types that it is built for and for any others.
#pragma once

#include <algorithm>
#include <array>

#include "filter/iir/numerator.hpp"

namespace qels::iir {
namespace detail {

// Sums in flight in one turn of the main loop, which share each load of a tap.
constexpr int kRegistersAtOnce = 4;

// Len outputs: one, or whole registers.
template <int Len, class T, class D>
QELS_INLINE void numeratorStep(const D* x, T* w, const Factor<T>* b, int order) {
  constexpr int kEach = std::min(Len, kLanes<T>);
  constexpr int kRegisters = Len / kEach;
  Vec<T> sums[kRegisters];
  QELS_UNROLL
  for (int r = 0; r < kRegisters; ++r) sums[r] = b[order] * loadAs<kEach, T>(x + r * kEach);
#pragma GCC unroll 4
  for (int k = order - 1; k >= 0; --k) {
    ++x;
    QELS_UNROLL
    for (int r = 0; r < kRegisters; ++r) sums[r] += b[k] * loadAs<kEach, T>(x + r * kEach);
  }
  QELS_UNROLL
  for (int r = 0; r < kRegisters; ++r) storeLow<kEach>(w + r * kEach, sums[r]);
}

template <class T, class D>
QELS_INLINE void numerator(const D* x, T* w, Count len, const Factor<T>* b, int order) {
  constexpr int kTurn = kRegistersAtOnce * kLanes<T>;
  Count i = 0;
  for (; i + kTurn <= len; i += kTurn) numeratorStep<kTurn>(x + i, w + i, b, order);
  for (; i + kLanes<T> <= len; i += kLanes<T>) numeratorStep<kLanes<T>>(x + i, w + i, b, order);
  for (; i < len; ++i) numeratorStep<1>(x + i, w + i, b, order);
}

// A copy of the taps can stay in registers: no store to w can reach it.
template <int Order, class T, class D>
void numeratorOfOrder(const D* x, T* w, Count len, const Factor<T>* b) {
  const auto taps = *reinterpret_cast<const std::array<Factor<T>, Order + 1>*>(b);
  numerator(x, w, len, taps.data(), Order);
}

}  // namespace detail

template <class T, class D>
void ownsIIRBlockNum(const D* x, T* w, Count len, const Factor<T>* b, int order) {
  switch (order) {
    case 1:
      return detail::numeratorOfOrder<1>(x, w, len, b);
    case 2:
      return detail::numeratorOfOrder<2>(x, w, len, b);
    case 3:
      return detail::numeratorOfOrder<3>(x, w, len, b);
    default:
      return detail::numerator(x, w, len, b, order);
  }
}

}  // namespace qels::iir
