// Every routine seen alike, as a function of one array, and what the tests ask of such a function.
#pragma once

#include <array>
#include <bit>
#include <functional>
#include <initializer_list>
#include <numbers>

#include "support/compare.hpp"
#include "support/guarded.hpp"
#include "support/limits.hpp"
#include "vecmath/descriptors.hpp"
#include "vecmath/vecmath.hpp"

namespace qels::test {

using namespace vecmath;

template <class T>
using Routine = std::function<Unary<T>>;
using Oracle = std::function<Real(Real)>;

inline constexpr Qel32f kInf = std::numeric_limits<Qel32f>::infinity();
inline constexpr Qel32f kNaN = std::numeric_limits<Qel32f>::quiet_NaN();
inline constexpr Qel64f kInvalid =
    std::bit_cast<Qel64f>(0xFFF8000000000000);  // the processor's NaN

// One half of a routine that gives both the sine and the cosine.
template <class T>
Routine<T> sineOf(ToTwo<T>* both) {
  return [both](const T* src, T* dst, int len) {
    return both(src, dst, Guarded<T>(std::max(len, 1), 1), len);
  };
}

template <class T>
Routine<T> cosineOf(ToTwo<T>* both) {
  return [both](const T* src, T* dst, int len) {
    return both(src, Guarded<T>(std::max(len, 1), 1), dst, len);
  };
}

inline Routine<Qel64f> withExponent(WithExponent* power, double val) {
  return [=](const Qel64f* src, Qel64f* dst, int len) { return power(src, val, dst, len); };
}

template <class T>
std::vector<T> resultsOf(const Routine<T>& routine, std::vector<T> x) {
  EXPECT_GE(routine(x.data(), x.data(), static_cast<int>(x.size())), 0);
  return x;
}

// An argument, the exact bits of its result, and the status.
template <class T>
struct Case {
  Case(Qel64f argument, Qel64f result, QelStatusCode code = qelStatusOk)
      : x(static_cast<T>(argument)), y(static_cast<T>(result)), status(code) {}

  T x, y;
  QelStatusCode status;
};

// Each case alone, and in a whole block.
template <class T>
void expectCases(std::initializer_list<Routine<T>> routines, const std::vector<Case<T>>& cases) {
  for (const Routine<T>& routine : routines) {
    for (const auto& [x, y, status] : cases) {
      SCOPED_TRACE("routine " + shown(&routine - routines.begin()) + " at " + shown(x));
      for (const int len : {1, 32}) {
        std::vector<T> values(len, x);
        EXPECT_EQ(routine(values.data(), values.data(), len), status);
        EXPECT_TRUE(sameBits(values, std::vector<T>(len, y)));
      }
    }
  }
}

// An error in units of the last place, or else an absolute or a relative one.
struct Bound {
  enum Kind { kUlp, kAbsolute, kRelative };

  Bound(Real largest, Kind measure = kUlp) : limit(largest), kind(measure) {}

  template <class T>
  Real errorOf(T actual, Real expected) const {
    if (actual == static_cast<T>(expected) && std::isinf(actual)) return 0;
    if (kind == kUlp) return ulpError(actual, expected);
    const Real size = kind == kAbsolute ? 1 : std::max<Real>(std::abs(expected), kMin<T>);
    return std::abs(actual - expected) / size;
  }

  Real limit;
  Kind kind;
};

inline Bound absolute(Real limit) { return {limit, Bound::kAbsolute}; }
inline Bound relative(Real limit) { return {limit, Bound::kRelative}; }

template <class T>
void expectWithin(const std::vector<T>& actual, const std::vector<Real>& expected, Bound bound,
                  const std::vector<T>& x) {
  for (std::size_t i = 0; i < actual.size(); ++i) {
    ASSERT_LE(bound.errorOf(actual[i], expected[i]), bound.limit)
        << shown(x[i]) << " gives " << shown(actual[i]) << ", not " << shown(expected[i]);
  }
}

template <class T>
struct Promise {
  Routine<T> routine;
  Bound bound;
};

template <class T>
void expectAccuracy(const Oracle& oracle, const std::vector<T>& x,
                    std::initializer_list<Promise<T>> promises) {
  std::vector<Real> expected(x.size());
  std::transform(x.begin(), x.end(), expected.begin(), oracle);
  for (const Promise<T>& promise : promises) {
    SCOPED_TRACE("routine " + shown(&promise - promises.begin()));
    expectWithin(resultsOf(promise.routine, x), expected, promise.bound, x);
  }
}

// Enough to meet every row of the longest table.
inline constexpr int kSamples = 20001;

// Half of them spread evenly between the bounds, half evenly over the bit patterns between them.
template <class T>
std::vector<T> magnitudes(T low, T high, Qel64u seed = 1) {
  using Bits = std::conditional_t<sizeof(T) == 4, Qel32u, Qel64u>;
  const auto first = std::bit_cast<Bits>(low);
  const auto span = std::bit_cast<Bits>(high) - first;
  Random random(seed);
  std::vector<T> x(kSamples);
  for (T& value : x) {
    value = random.bits() % 2 == 0
                ? static_cast<T>(random.uniform(low, high))
                : std::bit_cast<T>(static_cast<Bits>(first + random.bits() % span));
  }
  return x;
}

template <class T>
std::vector<T> eitherSign(T low, T high, Qel64u seed = 1) {
  Random random(~seed);
  std::vector<T> x = magnitudes(low, high, seed);
  for (T& value : x) value = random.bits() % 2 == 0 ? value : -value;
  return x;
}

}  // namespace qels::test
