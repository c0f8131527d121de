// The reference of the scalar functions: arguments and their correctly rounded results in each
// rounding, as tools/scalar_math_tables.py writes them to reference.inc.
#pragma once

#include <limits>

namespace qels::test {

inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

enum class Function { kCos, kSin, kTan, kExp, kExpm1, kLog, kPow, kLdexp, kAtan2f };

struct Row {
  Function function;
  double x, y;
  double expected[4];  // to nearest, down, up, toward zero
  // The modes, bit i for expected[i], in which the result rounds to the least normal number and
  // is yet tiny: it lies below that, and rounded to as many digits with no bound on the exponent
  // would still. An instruction decides tininess so, and flushes such a result to zero.
  unsigned tiny = 0;
};

inline constexpr Row kReference[] = {
#include "scalar/reference.inc"
};

}  // namespace qels::test
