// Calling a function that boils arrays down to one value, on guarded memory.
#pragma once

#include "support/elementwise.hpp"

namespace qels::test {

inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float kInf = std::numeric_limits<float>::infinity();

inline constexpr int kScaleFactors[] = {INT32_MIN, -1100, -64, -40, -31, -9, -1,   0,        1,
                                        2,         7,     31,  32,  40,  64, 1100, INT32_MAX};

// What call(result) writes, to an odd address.
template <class Result, class Call>
Result resultOf(Call call) {
  const Guarded<Result> result(1, 3);
  EXPECT_EQ(call(result.data()), qelStatusOk);
  return result.values()[0];
}

// The result for an array at a byte offset, and for two.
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

}  // namespace qels::test
