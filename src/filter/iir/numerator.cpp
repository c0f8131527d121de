#include "filter/iir/numerator.hpp"

#include <algorithm>
#include <array>

namespace qels::iir {
namespace {

// Sums in flight in one turn of the main loop, which share each load of a tap.
constexpr int kRegistersAtOnce = 4;

// Len outputs: one, or whole registers.
template <int Len, class T>
QELS_INLINE void numeratorStep(const T* x, T* w, const Factor<T>* b, int order) {
  constexpr int kEach = std::min(Len, kLanes<T>);
  constexpr int kRegisters = Len / kEach;
  Vec<T> sums[kRegisters];
  QELS_UNROLL
  for (int r = 0; r < kRegisters; ++r) sums[r] = b[order] * loadLow<kEach>(x + r * kEach);
#pragma GCC unroll 4
  for (int k = order - 1; k >= 0; --k) {
    ++x;
    QELS_UNROLL
    for (int r = 0; r < kRegisters; ++r) sums[r] += b[k] * loadLow<kEach>(x + r * kEach);
  }
  QELS_UNROLL
  for (int r = 0; r < kRegisters; ++r) storeLow<kEach>(w + r * kEach, sums[r]);
}

template <class T>
QELS_INLINE void numerator(const T* x, T* w, Count len, const Factor<T>* b, int order) {
  constexpr int kTurn = kRegistersAtOnce * kLanes<T>;
  Count i = 0;
  for (; i + kTurn <= len; i += kTurn) numeratorStep<kTurn>(x + i, w + i, b, order);
  for (; i + kLanes<T> <= len; i += kLanes<T>) numeratorStep<kLanes<T>>(x + i, w + i, b, order);
  for (; i < len; ++i) numeratorStep<1>(x + i, w + i, b, order);
}

// A copy of the taps can stay in registers: no store to w can reach it.
template <int Order, class T>
void numeratorOfOrder(const T* x, T* w, Count len, const Factor<T>* b) {
  const auto taps = *reinterpret_cast<const std::array<Factor<T>, Order + 1>*>(b);
  numerator(x, w, len, taps.data(), Order);
}

}  // namespace

template <class T>
void ownsIIRBlockNum(const T* x, T* w, Count len, const Factor<T>* b, int order) {
  switch (order) {
    case 1:
      return numeratorOfOrder<1>(x, w, len, b);
    case 2:
      return numeratorOfOrder<2>(x, w, len, b);
    case 3:
      return numeratorOfOrder<3>(x, w, len, b);
    default:
      return numerator(x, w, len, b, order);
  }
}

template void ownsIIRBlockNum(const Qel32f*, Qel32f*, Count, const Factor<Qel32f>*, int);
template void ownsIIRBlockNum(const Qel32fc*, Qel32fc*, Count, const Factor<Qel32fc>*, int);
template void ownsIIRBlockNum(const Qel64f*, Qel64f*, Count, const Factor<Qel64f>*, int);
template void ownsIIRBlockNum(const Qel64fc*, Qel64fc*, Count, const Factor<Qel64fc>*, int);

}  // namespace qels::iir
