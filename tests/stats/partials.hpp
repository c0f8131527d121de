// A scalar model of a layout of partial sums, and the arrays to try it on.
#pragma once

#include <array>
#include <functional>

#include "calls.hpp"

namespace qels::test {

// Every kind of address that a layout tells apart.
inline constexpr int kOffsets[] = {0, 4, 8, 12, 1, 6};

// Every leftover of every layout, and several whole turns.
inline std::vector<int> layoutLengths() {
  std::vector<int> lengths{77, 203};
  for (int len = 1; len <= 36; ++len) lengths.push_back(len);
  return lengths;
}

// The elements before a 16-byte boundary, or `ifNever`.
template <class T>
int leadIn(int offset, int ifNever) {
  constexpr int kSize = sizeof(T);
  return offset % kSize == 0 ? (16 - offset) % 16 / kSize : ifNever;
}

template <class T>
class Partials {
 public:
  explicit Partials(std::vector<T> terms) : terms_(std::move(terms)) {}

  int left() const { return static_cast<int>(terms_.size()) - at_; }

  // Adds terms to these partials in turn, in whole turns, from no more than `limit` terms.
  Partials& deal(const std::vector<int>& turn, int limit = INT32_MAX) {
    for (int n = std::min(limit, left()) / static_cast<int>(turn.size()); n > 0; --n) {
      for (const int k : turn) sums_[k] += terms_[at_++];
    }
    return *this;
  }

  // Adds the `count` partials from `from` to those from `to`.
  Partials& fold(int to, int from, int count = 1) {
    for (int k = 0; k < count; ++k) sums_[to + k] += sums_[from + k];
    return *this;
  }

  T& operator[](int k) { return sums_[k]; }

 private:
  std::vector<T> terms_;
  std::array<T, 16> sums_{};
  int at_ = 0;
};

// 0, 1, ... count - 1.
inline std::vector<int> upTo(int count) {
  std::vector<int> turn(count);
  for (int k = 0; k < count; ++k) turn[k] = k;
  return turn;
}

// Noise that fills the precision of T, so that any other order of additions shows.
template <class T>
std::vector<T> roughNoise(int len, Qel64u seed) {
  Random random(seed);
  return generateParts<T>(len, [&]<class P>(P) {
    return static_cast<P>(std::ldexp(random.uniform(-1, 1), static_cast<int>(random.bits() % 24)));
  });
}

// The real (0) or the imaginary part (1); a real value is both.
template <class T>
auto part(T x, int which) {
  if constexpr (HasParts<T>) {
    return which == 0 ? x.re : x.im;
  } else {
    return x;
  }
}

template <class Part, class T>
std::vector<Part> partOfEach(const std::vector<T>& values, int which = 0) {
  return mapped<Part>([which](T x) { return part(x, which); }, values);
}

// check(len, offset) holds for every length and address, and for the longer lengths as well.
inline void expectEveryPlacing(const std::function<bool(int, int)>& check,
                               std::vector<int> lengths = {}) {
  for (const int len : layoutLengths()) lengths.push_back(len);
  for (const int len : lengths) {
    for (const int at : kOffsets) ASSERT_TRUE(check(len, at)) << "length " << len << " at +" << at;
  }
}

}  // namespace qels::test
