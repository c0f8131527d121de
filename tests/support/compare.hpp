// Comparisons of arrays, for EXPECT_TRUE. A failure names the first or the worst element.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/values.hpp"

namespace qels::test {

template <class T>
std::string shown(T x) {
  if constexpr (HasParts<T>) {
    return "(" + shown(x.re) + ", " + shown(x.im) + ")";
  } else {
    std::ostringstream text;
    text.precision(std::numeric_limits<T>::max_digits10);
    text << +x;
    return text.str();
  }
}

template <class T, class Same>
testing::AssertionResult allSame(const std::vector<T>& actual, const std::vector<T>& expected,
                                 Same same) {
  if (actual.size() != expected.size()) return testing::AssertionFailure() << "lengths differ";
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (!same(actual[i], expected[i])) {
      return testing::AssertionFailure() << "element " << i << " of " << actual.size() << " is "
                                         << shown(actual[i]) << ", not " << shown(expected[i]);
    }
  }
  return testing::AssertionSuccess();
}

template <class T>
bool haveSameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// As bits, except that any NaN stands for any other.
template <class T>
bool haveSameValue(const T& a, const T& b) {
  if constexpr (HasParts<T>) {
    return haveSameValue(a.re, b.re) && haveSameValue(a.im, b.im);
  } else {
    return haveSameBits(a, b) || (a != a && b != b);
  }
}

template <class T>
testing::AssertionResult sameBits(const std::vector<T>& actual, const std::vector<T>& expected) {
  return allSame(actual, expected, haveSameBits<T>);
}

template <class T>
testing::AssertionResult sameValues(const std::vector<T>& actual, const std::vector<T>& expected) {
  return allSame(actual, expected, haveSameValue<T>);
}

// Every element lies within `bound` of the reference, which may be of any real or complex type.
template <class T, class Reference>
testing::AssertionResult within(const std::vector<T>& actual,
                                const std::vector<Reference>& expected, Real bound) {
  if (actual.size() != expected.size()) return testing::AssertionFailure() << "lengths differ";
  for (std::size_t i = 0; i < actual.size(); ++i) {
    const Real squaredError = std::norm(exact(actual[i]) - exact(expected[i]));
    if (!(squaredError <= bound * bound)) {
      return testing::AssertionFailure()
             << "element " << i << " of " << actual.size() << " is " << shown(actual[i])
             << ", off by " << std::sqrt(squaredError) << " with " << bound << " allowed";
    }
  }
  return testing::AssertionSuccess();
}

// The largest magnitude.
template <class T>
Real peak(const std::vector<T>& values) {
  Real largest = 0;
  for (const T& value : values) largest = std::max(largest, std::norm(exact(value)));
  return std::sqrt(largest);
}

// |actual - expected| / |expected|, in the L2 norm.
template <class T, class Reference>
Real relativeError(const std::vector<T>& actual, const std::vector<Reference>& expected) {
  Real error = 0;
  Real size = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    error += std::norm(exact(actual.at(i)) - exact(expected[i]));
    size += std::norm(exact(expected[i]));
  }
  return error == 0 ? 0 : std::sqrt(error / size);
}

// The error of one result in units of the last place of the true one.
template <class T>
Real ulpError(T actual, Real expected) {
  using Limits = std::numeric_limits<T>;
  int exponent = Limits::min_exponent;
  if (expected != 0) std::frexp(expected, &exponent);
  const int lastPlace = std::max(exponent, Limits::min_exponent) - Limits::digits;
  return std::ldexp(std::abs(actual - expected), -lastPlace);
}

}  // namespace qels::test
