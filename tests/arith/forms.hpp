// The forms that an arithmetic export takes, each driven through every shape and refusal.
//
// An export is handed over with its arguments after the length, if it has any: `rest`.
#pragma once

#include <functional>

#include "support/elementwise.hpp"

namespace qels::test {

template <class A, class B, class Dst, class... Rest>
using OnArrays = QelStatusCode (*)(const A*, const B*, Dst*, int, Rest...);
template <class A, class Dst, class... Rest>
using OnArraysInPlace = QelStatusCode (*)(const A*, Dst*, int, Rest...);
template <class T, class Dst, class Len, class... Rest>
using OnConstant = QelStatusCode (*)(const T*, T, Dst*, Len, Rest...);
template <class Val, class T, class Len, class... Rest>
using OnConstantInPlace = QelStatusCode (*)(Val, T*, Len, Rest...);

// Two sources, or a source and a constant, and what they should give.
template <class A, class B, class Dst>
struct Sample {
  std::vector<A> first;
  std::vector<B> second;  // for a form with a constant: that one value
  std::vector<Dst> expected;
};

// One call over a whole sample.
template <class Dst>
struct Outcome {
  QelStatusCode status;
  std::vector<Dst> values;
};

// Any form, as a call on two arrays and a destination. A constant is the second array's first
// element, and a form that works in place starts from a copy of its operand in the destination.
template <class A, class B, class Dst>
struct Form {
  using First = std::vector<A>;
  using Second = std::vector<B>;

  std::function<QelStatusCode(const A*, const B*, Dst*, int)> call;

  Outcome<Dst> run(const First& a, Second b) const {
    b.resize(a.size());
    const Guarded<Dst> dst(a.size(), 1);
    return {call(Guarded(a, 3), Guarded(b, 5), dst, a.size()), dst.values()};
  }

  void expectInEveryShape(Sample<A, B, Dst> sample) const {
    sample.second.resize(sample.first.size());
    expectElementwise(std::cref(call), sample.expected, sample.first, sample.second);
  }
};

template <class T>
concept Value = !std::is_pointer_v<T>;

template <class T>
T* filledFrom(T* dst, const T* src, int len) {
  return static_cast<T*>(
      std::memcpy(static_cast<void*>(dst), static_cast<const void*>(src), len * sizeof(T)));
}

template <class T>
T firstAt(const T* array) {
  T value;
  return *filledFrom(&value, array, 1);
}

template <class A, class B, class Dst, class... Rest>
Form<A, B, Dst> formOf(OnArrays<A, B, Dst, Rest...> f, Rest... rest) {
  return {[=](const A* a, const B* b, Dst* dst, int len) { return f(a, b, dst, len, rest...); }};
}

template <class A, class T, class... Rest>
Form<A, T, T> formOf(OnArraysInPlace<A, T, Rest...> f, Rest... rest) {
  return {[=](const A* a, const T* b, T* dst, int len) {
    return f(a, filledFrom(dst, b, len), len, rest...);
  }};
}

template <class T, class Dst, class Len, class... Rest>
Form<T, T, Dst> formOf(OnConstant<T, Dst, Len, Rest...> f, Rest... rest) {
  return {[=](const T* a, const T* val, Dst* dst, int len) {
    return f(a, firstAt(val), dst, len, rest...);
  }};
}

template <Value Val, class T, class Len, class... Rest>
Form<T, Val, T> formOf(OnConstantInPlace<Val, T, Len, Rest...> f, Rest... rest) {
  return {[=](const T* a, const Val* val, T* dst, int len) {
    return f(firstAt(val), filledFrom(dst, a, len), len, rest...);
  }};
}

template <class Export, class... Rest>
using FormOf = decltype(formOf(Export{}, Rest{}...));

template <class Export, class A, class B, class Dst, class... Rest>
void expectForm(Export f, const Sample<A, B, Dst>& sample, Rest... rest) {
  formOf(f, rest...).expectInEveryShape(sample);
}

template <class Export, class... Rest>
auto run(Export f, const typename FormOf<Export, Rest...>::First& a,
         const typename FormOf<Export, Rest...>::Second& b, Rest... rest) {
  return formOf(f, rest...).run(a, b);
}

template <class Dst>
testing::AssertionResult gives(const Outcome<Dst>& outcome, const std::vector<Dst>& expected,
                               QelStatusCode status = qelStatusOk) {
  if (outcome.status == status) return sameValues(outcome.values, expected);
  return testing::AssertionFailure() << "the status is " << outcome.status << ", not " << status;
}

// In every form the length follows the last pointer.
template <class... Arg>
void expectRefusals(QelStatusCode (*f)(Arg...)) {
  int position = 0;
  int lenAt = 0;
  ((++position, lenAt = std::is_pointer_v<Arg> ? position : lenAt), ...);
  expectNullThenLength(f, lenAt);
}

// Sums and differences of two complex arrays look at the length first, and it must double.
template <class T, class... Rest>
void expectLengthFirst(OnArrays<T, T, T, Rest...> f, OnArraysInPlace<T, T, Rest...> inPlace) {
  const Guarded<T> array(1);
  const std::tuple<T*, int, QelStatusCode> cases[] = {{nullptr, 0, qelStatusBadLength},
                                                      {nullptr, 1, qelStatusNullPointer},
                                                      {nullptr, 1 << 30, qelStatusNullPointer},
                                                      {array, 1 << 30, qelStatusBadLength},
                                                      {array, INT32_MAX, qelStatusBadLength}};
  for (const auto& [pointer, len, status] : cases) {
    EXPECT_EQ(f(array, pointer, array, len, Rest{}...), status) << len;
    EXPECT_EQ(inPlace(pointer, array, len, Rest{}...), status) << len;
  }
  EXPECT_TRUE(array.untouched());
}

// A real operation on each part.
template <class T, class Op>
T onParts(Op op, T a, T b) {
  if constexpr (HasParts<T>) {
    return {op(a.re, b.re), op(a.im, b.im)};
  } else {
    return op(a, b);
  }
}

// Noise, with every pair of special values among its first elements when taken with the other seed.
template <class T>
std::vector<T> awkwardFloats(Qel64u seed) {
  Random random(seed);
  int n = 0;
  return generateParts<T>(kSourceLen, [&]<class P>(P) {
    using Limits = std::numeric_limits<P>;
    constexpr P kSpecial[] = {0,
                              -P{0},
                              Limits::infinity(),
                              -Limits::infinity(),
                              Limits::quiet_NaN(),
                              Limits::max(),
                              Limits::denorm_min(),
                              -1};
    const int at = n++;
    if (at < 64) return kSpecial[seed % 2 == 0 ? at / 8 : at % 8];
    return static_cast<P>(random.uniform(-4, 4));
  });
}

}  // namespace qels::test
