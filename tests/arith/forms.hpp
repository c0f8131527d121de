// The forms that an arithmetic export takes, each driven through every shape and refusal.
//
// An export is handed over with its arguments after the length, if it has any: `rest`.
#pragma once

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

template <class A, class B, class Dst, class... Rest>
void expectForm(OnArrays<A, B, Dst, Rest...> f, const Sample<A, B, Dst>& s, Rest... rest) {
  const auto call = [=](A* a, B* b, Dst* dst, int len) { return f(a, b, dst, len, rest...); };
  expectElementwise(call, s.expected, s.first, s.second);
}

template <class A, class Dst, class... Rest>
void expectForm(OnArraysInPlace<A, Dst, Rest...> f, const Sample<A, Dst, Dst>& s, Rest... rest) {
  const auto call = [=](A* a, Dst* srcDst, int len) { return f(a, srcDst, len, rest...); };
  expectInPlace(call, s.expected, s.second, s.first);
}

template <class T, class Dst, class Len, class... Rest>
void expectForm(OnConstant<T, Dst, Len, Rest...> f, const Sample<T, T, Dst>& s, Rest... rest) {
  const auto call = [&](T* src, Dst* dst, int len) {
    return f(src, s.second[0], dst, len, rest...);
  };
  expectElementwise(call, s.expected, s.first);
}

template <class Val, class T, class Len, class... Rest>
void expectForm(OnConstantInPlace<Val, T, Len, Rest...> f, const Sample<T, Val, T>& s,
                Rest... rest) {
  const auto call = [&](T* srcDst, int len) { return f(s.second[0], srcDst, len, rest...); };
  expectInPlace(call, s.expected, s.first);
}

// One call over a whole sample, at odd addresses.
template <class Dst>
struct Outcome {
  QelStatusCode status;
  std::vector<Dst> values;
};

template <class A, class B, class Dst, class... Rest>
Outcome<Dst> run(OnArrays<A, B, Dst, Rest...> f, const std::vector<A>& a, const std::vector<B>& b,
                 Rest... rest) {
  const Guarded<Dst> dst(a.size(), 1);
  return {f(Guarded(a, 3), Guarded(b, 5), dst, a.size(), rest...), dst.values()};
}

template <class A, class Dst, class... Rest>
Outcome<Dst> run(OnArraysInPlace<A, Dst, Rest...> f, const std::vector<A>& a,
                 const std::vector<Dst>& b, Rest... rest) {
  const Guarded<Dst> srcDst(b, 1);
  return {f(Guarded(a, 3), srcDst, a.size(), rest...), srcDst.values()};
}

template <class T, class Dst, class Len, class... Rest>
Outcome<Dst> run(OnConstant<T, Dst, Len, Rest...> f, const std::vector<T>& a,
                 const std::vector<T>& val, Rest... rest) {
  const Guarded<Dst> dst(a.size(), 1);
  return {f(Guarded(a, 3), val[0], dst, a.size(), rest...), dst.values()};
}

template <class Val, class T, class Len, class... Rest>
Outcome<T> run(OnConstantInPlace<Val, T, Len, Rest...> f, const std::vector<T>& a,
               const std::vector<Val>& val, Rest... rest) {
  const Guarded<T> srcDst(a, 1);
  return {f(val[0], srcDst, a.size(), rest...), srcDst.values()};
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
