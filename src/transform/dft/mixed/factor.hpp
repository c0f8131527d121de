// Which lengths the mixed-radix engines take, and with which radices.
#pragma once

#include <array>
#include <optional>

namespace qels {

// The longest length, 3^17, needs 17.
inline constexpr int kMaxRadices = 20;

// The radices of the twiddle stages from the outermost inwards, and last that of the first pass.
struct Radices {
  std::array<int, kMaxRadices> values{};
  int count = 0;

  int& operator[](int i) { return values[i]; }
  int operator[](int i) const { return values[i]; }
  void append(int radix) { values[count++] = radix; }
};

// For a length above 16 that is no power of two. A prime has no radices, nor has a length with too
// large a factor.
template <class T>
std::optional<Radices> chooseRadices(int len);

}  // namespace qels
