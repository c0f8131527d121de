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

// The one place that holds the promises, each beside the sentence that makes it. Elsewhere the NaN
// that comes out of several may rest on how the compiler allocates registers, which differs
// between the two calling conventions, and nothing promises one.
struct PayloadRule {
  const char* doors;  // patterns of names without the prefix, as `matches` reads them
  Payload payload;
};

inline constexpr PayloadRule kPayloadRules[] = {
    // docs/numerics.md, "Floating-point state": "Where two NaNs meet in a product or a sum, the
    // first operand's comes out, quieted, with its sign and payload, whatever the length and
    // alignment" in the element-wise arithmetic and quotients, the products of spectrum.h, the
    // conversions to Cartesian form and the LMS filter (the other functions of that list are
    // reached here through exports that may also take a path it leaves out).
    {"Add_*|AddC_*|AddProduct*|Sub_*|SubC_*|SubCRev_*|Mul_*|MulC_*|Div_*|DivC_*|DivCRev_*|"
     "MulPack*|MulPerm*|PolarToCart*|FIRLMS*",
     Payload::kCompared},
    // memory.h: "Copies and fills move bits, not values: NaN payloads, signed zeros and subnormals
    // pass unchanged".
    {"Copy*|Move*|Set_*|Flip*|Conj_*|ConjFlip*|Real_*|Imag_*|CplxToReal*|RealToCplx*",
     Payload::kCompared},
    // convert.h: widening "a NaN keeps its payload and becomes quiet"; narrowing gives "every NaN
    // the largest positive one".
    {"Convert_32f64f|Convert_64f32f|Convert_16f32f", Payload::kCompared},
    // extrema.h: "Which NaN or which zero comes out follows from that order, which depends on the
    // address and the length", and both builds are given the same.
    {"Max*|Min*", Payload::kCompared},
    {"*", Payload::kCounted},
};

inline Payload payloadOf(std::string_view door) {
  const PayloadRule* rule = kPayloadRules;
  while (!matches(rule->doors, door)) ++rule;
  return rule->payload;
}

}  // namespace qels::test
