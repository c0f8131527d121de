// Test data, the same on every platform, and the exact rule to hold results against.
#pragma once

#include <qels.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

namespace qels::test {

__extension__ using Exact = __int128;
using Real = long double;
using ComplexReal = std::complex<Real>;

template <class T>
concept HasParts = requires(T z) {
  z.re;
};

template <class T>
ComplexReal exact(T x) {
  if constexpr (HasParts<T>) {
    return {static_cast<Real>(x.re), static_cast<Real>(x.im)};
  } else {
    return ComplexReal(x);
  }
}

// SplitMix64.
class Random {
 public:
  explicit Random(Qel64u seed) : state_(seed) {}

  Qel64u bits() {
    Qel64u z = state_ += 0x9E3779B97F4A7C15;
    z = (z ^ z >> 30) * 0xBF58476D1CE4E5B9;
    z = (z ^ z >> 27) * 0x94D049BB133111EB;
    return z ^ z >> 31;
  }

  double uniform(double low, double high) {
    return low + (high - low) * (static_cast<double>(bits() >> 11) * 0x1p-53);
  }

 private:
  Qel64u state_;
};

template <class T, class NextPart>
std::vector<T> generateParts(int len, NextPart next) {
  std::vector<T> values(len);
  for (T& value : values) {
    if constexpr (HasParts<T>) {
      value.re = next(value.re);
      value.im = next(value.im);
    } else {
      value = next(value);
    }
  }
  return values;
}

// Uniform between the bounds, in each part.
template <class T>
std::vector<T> noise(int len, Qel64u seed = 1, double low = -1, double high = 1) {
  Random random(seed);
  return generateParts<T>(len,
                          [&]<class P>(P) { return static_cast<P>(random.uniform(low, high)); });
}

// Any bit pattern: for floating point that includes NaNs and subnormals.
template <class T>
std::vector<T> randomBits(int len, Qel64u seed = 1) {
  Random random(seed);
  return generateParts<T>(len, [&](auto part) {
    const Qel64u bits = random.bits();
    std::memcpy(&part, &bits, sizeof part);
    return part;
  });
}

// Integers of every magnitude, a quarter of them at or next to the type's bounds and zero.
template <class T>
std::vector<T> edgyIntegers(int len, Qel64u seed = 1) {
  Random random(seed);
  return generateParts<T>(len, [&]<class P>(P) {
    using Limits = std::numeric_limits<P>;
    constexpr P kEdges[] = {
        Limits::min(),     Limits::min(), Limits::min() + 1, Limits::max(), Limits::max() - 1, 0, 1,
        static_cast<P>(-1)};
    const Qel64u choice = random.bits();
    if (choice % 4 == 0) return kEdges[choice / 4 % 8];
    const int shift = choice % 4 == 1 ? 0 : static_cast<int>(choice / 4 % (8 * sizeof(P)));
    return static_cast<P>(static_cast<P>(random.bits()) >> shift);
  });
}

// Every value of an 8- or 16-bit type, in an order that mixes them from the start.
template <class T>
std::vector<T> everyValue() {
  std::vector<T> values(std::max(1 << 8 * sizeof(T), 512));
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<T>(i * 40503);
  return values;
}

template <class T>
std::vector<T> slice(const std::vector<T>& values, int from, int len) {
  return {values.begin() + from, values.begin() + from + len};
}

template <class T>
T saturated(Exact x) {
  using Limits = std::numeric_limits<T>;
  return static_cast<T>(std::clamp<Exact>(x, Limits::min(), Limits::max()));
}

// n / d, rounded; d is not 0.
inline Exact roundedQuotient(Exact n, Exact d, QelRounding mode = qelRoundNearestEven) {
  const Exact sign = (n < 0) != (d < 0) ? -1 : 1;
  if (n < 0) n = -n;
  if (d < 0) d = -d;
  const Exact quotient = n / d;
  const Exact excess = 2 * (n % d) - d;
  const bool tieGoesUp = mode != qelRoundNearestEven || quotient % 2 == 1;
  const bool up = mode != qelRoundTowardZero && (excess > 0 || (excess == 0 && tieGoesUp));
  return sign * (quotient + up);
}

// The scale-factor rule: x * 2^-scaleFactor, rounded and saturated; |x| < 2^120.
template <class T>
T scaled(Exact x, int scaleFactor, QelRounding mode = qelRoundNearestEven) {
  if (scaleFactor > 0) x = roundedQuotient(x, Exact{1} << std::min(scaleFactor, 124), mode);
  for (int i = std::max(scaleFactor, -65); i < 0 && x == saturated<T>(x); ++i) x *= 2;
  return saturated<T>(x);
}

}  // namespace qels::test
