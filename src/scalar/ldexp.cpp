#include <algorithm>
#include <bit>
#include <cmath>

#include "scalar/correctly_rounded.hpp"
#include "scalar/one_rounding.hpp"

namespace qels::scalar {

double ownsLdexpOutOfRange(double x, int n) {
  const int exponent = std::clamp(n, -3000, 3000);
  return roundedOnce([=](Qel32u modes) {
    const int lift = std::abs(x) < 0x1p-1022 ? 600 : 0;  // a subnormal x made normal
    return ownsRoundOnce({x * powerOfTwo(lift), 0}, exponent - lift, modes);
  });
}

// The single result, from the exact double: its rounding is the conversion's. The float is
// widened from its bits, since the caller's denormals-are-zero would make a subnormal one 0, and
// beyond 2^+-400 every result over- or underflows alike.
float ownsLdexpOutOfRange(float x, int n) {
  const auto bits = std::bit_cast<Qel32u>(x);
  const double fraction = static_cast<double>(bits & 0x7FFFFF);
  const int field = static_cast<int>(bits >> 23 & 0xFF);
  const double magnitude =
      field == 0 ? fraction * 0x1p-149 : (fraction + 0x1p23) * powerOfTwo(field - 150);
  const double wide = timesPowerOfTwo(magnitude, std::clamp(n, -400, 400));
  return static_cast<float>((bits >> 31) != 0 ? -wide : wide);
}

}  // namespace qels::scalar
