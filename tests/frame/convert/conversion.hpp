// What the tests of the conversions share.
#pragma once

#include <bit>
#include <functional>
#include <numeric>

#include "support/elementwise.hpp"

namespace qels::test {

inline constexpr auto kUnknownMode = static_cast<QelRounding>(-1);
inline constexpr QelRounding kModes[] = {qelRoundTowardZero, qelRoundNearestEven, qelRoundHalfAway};

// A conversion with its further arguments fixed.
template <class From, class To>
using Conversion = std::function<QelStatusCode(const From*, To*, int)>;

template <class From, class To, class Length, class... More>
Conversion<From, To> with(QelStatusCode (*function)(const From*, To*, Length, More...),
                          std::type_identity_t<More>... more) {
  return [=](const From* src, To* dst, int len) { return function(src, dst, len, more...); };
}

template <class From, class To>
std::vector<To> converted(const Conversion<From, To>& conversion, const std::vector<From>& src,
                          unsigned modes = 0) {
  std::vector<To> dst(src.size());
  const int len = static_cast<int>(src.size());
  EXPECT_EQ(underModes(modes, [&] { return conversion(src.data(), dst.data(), len); }),
            qelStatusOk);
  return dst;
}

// The destination starts where the source does, and needs a lead-in.
template <class From, class To>
std::vector<To> convertedInPlace(const Conversion<From, To>& conversion,
                                 const std::vector<From>& src) {
  const Guarded<From> memory(src, 8);
  conversion(memory, memory.template as<To>(), static_cast<int>(src.size()));
  std::vector<To> dst(src.size());
  std::memcpy(dst.data(), memory.data(), dst.size() * sizeof(To));
  return dst;
}

// The scale-factor rule on a floating-point number that is not a NaN.
template <class To>
To scaledFloat(double x, int scaleFactor, QelRounding mode) {
  if (std::isinf(x)) return x > 0 ? std::numeric_limits<To>::max() : std::numeric_limits<To>::min();
  int exponent = 0;
  const auto mantissa = static_cast<Qel64s>(std::frexp(x, &exponent) * 0x1p53);
  return scaled<To>(mantissa, std::clamp(scaleFactor, -5000, 5000) - exponent + 53, mode);
}

// Numbers that 2^-scaleFactor brings, as far as the type reaches, to ties, to the bounds of the
// integer types and to their neighbours; and NaNs, infinities, zeros and noise.
template <class T>
std::vector<T> awkwardFloats(int scaleFactor) {
  using Limits = std::numeric_limits<T>;
  std::vector<T> values = randomBits<T>(100);
  const auto add = [&](T x) { values.insert(values.end(), {x, -x}); };
  for (const T x : {T{0}, Limits::denorm_min(), Limits::min(), Limits::max(), Limits::infinity(),
                    Limits::quiet_NaN(), Limits::signaling_NaN()}) {
    add(x);
  }
  for (const int bits : {0, 1, 2, 7, 8, 15, 16, 23, 24, 31, 32, 52, 63}) {
    for (const double offset : {-1.5, -1.0, -0.5, 0.0, 0.5, 1.0}) {
      const auto x = static_cast<T>(std::ldexp(std::ldexp(1, bits) + offset, scaleFactor));
      for (const T toward : {T{0}, x, Limits::max()}) add(std::nextafter(x, toward));
    }
  }
  return values;
}

}  // namespace qels::test
