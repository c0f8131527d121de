#include <algorithm>
#include <cmath>

#include "scalar/correctly_rounded.hpp"
#include "scalar/one_rounding.hpp"

namespace qels::scalar {

double ownsLdexpOutOfRange(double x, int n) {
  const int exponent = std::clamp(n, -3000, 3000);
  return roundedOnce([=](Qel32u rounding) {
    const int lift = std::abs(x) < 0x1p-1022 ? 600 : 0;  // a subnormal x made normal
    return ownsRoundOnce({x * powerOfTwo(lift), 0}, exponent - lift, rounding);
  });
}

}  // namespace qels::scalar
