// A scalar model of a layout of partial sums, and the arrays to try it on.
#pragma once

#include <array>

#include "support/elementwise.hpp"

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

// What call(result) writes, to an odd address.
template <class Result, class Call>
Result resultOf(Call call) {
  const Guarded<Result> result(1, 3);
  EXPECT_EQ(call(result.data()), qelStatusOk);
  return result.values()[0];
}

template <class T, class Result, class... More>
Result of(QelStatusCode (*function)(const T*, int, Result*, More...),
          const std::type_identity_t<std::vector<T>>& x, int offset,
          std::type_identity_t<More>... more) {
  return resultOf<Result>([&](Result* result) {
    return function(Guarded(x, offset), static_cast<int>(x.size()), result, more...);
  });
}

template <class A, class B, class Result, class... More>
Result of(QelStatusCode (*function)(const A*, const B*, int, Result*, More...),
          const std::type_identity_t<std::vector<A>>& a, int offsetA,
          const std::type_identity_t<std::vector<B>>& b, int offsetB,
          std::type_identity_t<More>... more) {
  return resultOf<Result>([&](Result* result) {
    return function(Guarded(a, offsetA), Guarded(b, offsetB), static_cast<int>(a.size()), result,
                    more...);
  });
}

// Noise that fills the precision of T, so that any other order of additions shows.
template <class T>
std::vector<T> roughNoise(int len, Qel64u seed) {
  Random random(seed);
  return generateParts<T>(len, [&]<class P>(P) {
    return static_cast<P>(std::ldexp(random.uniform(-1, 1), static_cast<int>(random.bits() % 24)));
  });
}

inline constexpr int kScaleFactors[] = {INT32_MIN, -1100, -64, -40, -31, -9, -1,   0,        1,
                                        2,         7,     31,  32,  40,  64, 1100, INT32_MAX};

}  // namespace qels::test
