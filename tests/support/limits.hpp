// The ends of the floating-point ranges, by names short enough for a table of cases.
#pragma once

#include <limits>

namespace qels::test {

template <class T>
inline constexpr T kMax = std::numeric_limits<T>::max();
template <class T>
inline constexpr T kMin = std::numeric_limits<T>::min();
template <class T>
inline constexpr T kTiny = std::numeric_limits<T>::denorm_min();

}  // namespace qels::test
