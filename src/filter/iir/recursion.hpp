// The recursive pass of the block method: y[n] = w[n] + c_1 y[n-1] + ... + c_N y[n-N].
//
// The look-ahead table expresses a step of several outputs by the outputs before the step, so that
// only one step waits for another. That wait sets the pace, hence the order of every sum here: the
// numerator terms first, then the history from the oldest output to the newest.
#pragma once

#include "filter/iir/state.hpp"

namespace qels::iir {

template <class T>
inline constexpr int kStep = std::same_as<T, Qel64fc> ? 2 : 4;

template <class T>
using Step = Vec<T, kStep<T>>;

// What element I of `values` adds to the outputs of a step.
template <int I, class T>
QELS_INLINE Step<T> weighted(const Row<T>& row, Step<T> values) {
  const Spread<T> value = spread<I>(values);
  if constexpr (kStep<T> == kLanes<T>) {
    return row.weights[0] * value;
  } else {
    return {row.weights[0] * value, row.weights[1] * value};
  }
}

// Adds the last Past outputs of `past`; rows[0] belongs to the newest.
template <int Past, class T>
QELS_INLINE Step<T> withHistory(Step<T> sum, const Row<T>* rows, Step<T> past) {
  constexpr int kOldest = kStep<T> - Past;
  if constexpr (Past == 0) {
    return sum;
  } else if constexpr (Past % 2 == 1) {
    return withHistory<Past - 1>(sum + weighted<kOldest>(rows[Past - 1], past), rows, past);
  } else {
    const Step<T> two =
        weighted<kOldest>(rows[Past - 1], past) + weighted<kOldest + 1>(rows[Past - 2], past);
    return withHistory<Past - 2>(sum + two, rows, past);
  }
}

template <class T>
QELS_INLINE Vec<T> onlyLast(Vec<T> x) {
  return without(x, firstLanes<T>(kLanes<T> - 1));
}

// The outputs of a step if all outputs before it were zero:
//   w0,  w1 + h1 w0,  (h1 w1 + h2 w0) + w2,  (h2 w1 + h3 w0) + (h1 w2 + w3).
template <class T>
QELS_INLINE Step<T> fromRest(const Row<T>* rows, int order, Step<T> w) {
  const Row<T>* impulse = rows + order;
  if constexpr (std::same_as<T, Qel32f>) {
    return (weighted<0>(impulse[0], w) + weighted<1>(impulse[1], w)) +
           (weighted<2>(impulse[2], w) + onlyLast(w));
  } else if constexpr (std::same_as<T, Qel64fc>) {
    return {w.lo, w.hi + rows[0].weights[0] * spread<0>(w)};
  } else {
    // The row of the newest output starts with (h1, h2).
    const Step<T> ofFirst = weighted<0>(impulse[0], w);
    const Vec<T> ofSecond = rows[0].weights[0] * spread<1>(w);
    const Vec<T> ofThird = impulse[0].weights[0] * spread<2>(w);
    return {ofFirst.lo + onlyLast(w.lo), (ofFirst.hi + ofSecond) + (ofThird + onlyLast(w.hi))};
  }
}

// A step that ends with these Len values.
template <int Len, class T>
QELS_INLINE Step<T> endingWith(const T* values) {
  T lanes[kStep<T>] = {};
  std::memcpy(lanes + kStep<T> - Len, values, sizeof(T) * Len);
  return load<kStep<T>>(lanes);
}

// The recursion of an order whose whole history lies in the last step, and so in registers.
template <class T, int Order>
class ShortRecursion {
 public:
  QELS_INLINE ShortRecursion(const Row<T>* rows, const T* history)
      : last_(endingWith<Order>(history)) {
    QELS_UNROLL
    for (int k = 0; k < kRows; ++k) rows_[k] = rows[k];
  }

  QELS_INLINE Step<T> last() const { return last_; }
  QELS_INLINE Step<T> next(Step<T> w) {
    return last_ = withHistory<Order>(fromRest(rows_, Order, w), rows_, last_);
  }

 private:
  static constexpr int kRows = Order + kImpulseRows<T>;

  Row<T> rows_[kRows];
  Step<T> last_;
};

template <int Order, class T, class Output>
void shortRecursionSteps(const T* w, Output out, Count len, const Row<T>* rows) {
  ShortRecursion<T, Order> recursion(rows, out.y);
  for (Count i = 0; i < len; i += kStep<T>) {
    out.put(Order + i, recursion.next(load<kStep<T>>(w + i)));
  }
}

// The last step stays in registers; older outputs are read back in the steps that stored them.
template <class T, class Output>
void longRecursionSteps(const T* w, Output out, Count len, const Row<T>* rows, int order) {
  constexpr int kLen = kStep<T>;
  const int inWholeSteps = order - order % kLen;
  Step<T> last = load<kLen>(out.y + order - kLen);
  for (Count i = 0; i < len; i += kLen) {
    const T* end = out.y + order + i;
    Step<T> sum = fromRest(rows, order, load<kLen>(w + i));
    for (int k = order; k > inWholeSteps; --k) {
      sum += weighted<0>(rows[k - 1], splat<kLen>(loadOne(end - k)));
    }
    for (int k = inWholeSteps; k > kLen; k -= kLen) {
      sum = withHistory<kLen>(sum, rows + k - kLen, load<kLen>(end - k));
    }
    last = withHistory<kLen>(sum, rows, last);
    out.put(order + i, last);
  }
}

template <int Order = 1, class T, class Output>
void recursionSteps(const T* w, Output out, Count len, const Row<T>* rows, int order) {
  if constexpr (Order > kStep<T>) {
    longRecursionSteps(w, out, len, rows, order);
  } else if (order == Order) {
    shortRecursionSteps<Order>(w, out, len, rows);
  } else {
    recursionSteps<Order + 1>(w, out, len, rows, order);
  }
}

// The plain recursion, for outputs `from` to len - 1 of a pass. Row k - 1 starts with c_k.
template <class T, class Output>
void recursionTail(const T* w, Output out, Count from, Count len, const Row<T>* rows, int order) {
  for (Count i = from; i < len; ++i) {
    T sum = w[i];
    for (int k = order; k > 0; --k) {
      sum = sum + rows[k - 1][0] * loadOne(out.y + order + i - k);
    }
    out.putOne(order + i, splat(sum));
  }
}

// From out.y[0 ... order-1] and w[0 ... len-1], outputs `order` to order + len - 1.
template <class T, class Output>
void ownsIIRBlockRec(const T* w, Output out, Count len, const Row<T>* rows, int order) {
  const Count whole = len - len % kStep<T>;
  recursionSteps(w, out, whole, rows, order);
  recursionTail(w, out, whole, len, rows, order);
}

}  // namespace qels::iir
