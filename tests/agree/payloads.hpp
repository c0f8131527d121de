// Which NaN comes out where two builds may differ in it.
#pragma once

#include <string_view>

#include "library/doors.hpp"

namespace qels::test {

// What the comparison makes of two NaNs that differ in sign, quiet bit or payload.
enum class Payload {
  kCompared,  // a disagreement: the library promises which NaN comes out
  kCounted,   // counted and shown, but not a disagreement
};

// The one place that holds the promise. docs/guide.md, "Floating-point state": products and sums
// "keep their operands in the formula's order, so where two NaNs meet the first operand's comes
// out, quieted, with its sign and payload, whatever the length and alignment". The element-wise
// sums, differences, products and quotients keep it in every build. Elsewhere the NaN that comes
// out of several may rest on how the compiler allocates registers, which differs between the two
// calling conventions, and the guide promises none.
struct PayloadRule {
  const char* doors;  // patterns of names without the prefix, as `matches` reads them
  Payload payload;
};

inline constexpr PayloadRule kPayloadRules[] = {
    {"Add_*|AddC_*|AddProduct*|Sub_*|SubC_*|SubCRev_*|Mul_*|MulC_*|Div_*|DivC_*|DivCRev_*",
     Payload::kCompared},
    {"*", Payload::kCounted},
};

inline Payload payloadOf(std::string_view door) {
  const PayloadRule* rule = kPayloadRules;
  while (!matches(rule->doors, door)) ++rule;
  return rule->payload;
}

}  // namespace qels::test
