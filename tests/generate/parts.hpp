// Real and complex arrays alike as runs of doubles, so that one check serves all element types.
#pragma once

#include <numbers>

#include "support/elementwise.hpp"

namespace qels::test {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Parts = std::vector<double>;

template <class T>
Parts flattened(const std::vector<T>& values) {
  Parts parts;
  for (const T& value : values) {
    if constexpr (HasParts<T>) {
      parts.push_back(value.re);
      parts.push_back(value.im);
    } else {
      parts.push_back(value);
    }
  }
  return parts;
}

// What a test needs to know of an element type.
struct Kind {
  const char* name;
  int parts, bits;

  bool isInteger() const { return bits == 16; }
  bool isDouble() const { return bits == 64; }
  // As a parameter of this kind's functions holds it.
  double rounded(double x) const { return isDouble() ? x : static_cast<float>(x); }
  double byBits(double for16, double for32, double for64) const {
    return isInteger() ? for16 : isDouble() ? for64 : for32;
  }
};

enum { k16s, k16sc, k32f, k32fc, k64f, k64fc, kKindCount };
inline constexpr Kind kKinds[] = {{"16s", 1, 16},  {"16sc", 2, 16}, {"32f", 1, 32},
                                  {"32fc", 2, 32}, {"64f", 1, 64},  {"64fc", 2, 64}};

}  // namespace qels::test
