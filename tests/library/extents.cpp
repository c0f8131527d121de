/*
 * Computes how many elements lie behind an array argument and which of them its pointer addresses.
 * A table pairs patterns for door and array names with small formulas over the call's scalars, and
 * the first matching row applies. extentOf looks the row up once per parameter and evaluates its
 * formula anew for each call. Results stay in floating point, so that absurd arguments yield huge
 * or infinite lengths instead of wrapping round.
 */
#include "library/extents.hpp"

#include <cmath>

namespace qels::test {
namespace {

using std::ceil, std::fabs, std::floor, std::fmod, std::trunc;

// What a rule knows of a call.
struct Call {
  const Scalars& scalars;
  int elementSize;

  // Throws std::out_of_range for a name that the call, its query and its Init did not supply, so a
  // misspelt scalar in a rule cannot pass as zero.
  Number operator[](std::string_view name) const { return scalars.values.at(name); }
};

// An order of 10 means 1024 points. The order may come from the Init, since its scalars are kept
// with those of the call.
Number points(Call c) {
  return c.scalars.values.contains("order") ? std::exp2(c["order"]) : c["len"];
}

// Bytes touched by a bit string: offset 3 and length 10 end at bit 13, hence 2 bytes. Offset 11
// gives the same, as only its remainder by 8 counts.
Number bitString(Number offset, Number len) { return ceil((fmod(offset, 8) + len) / 8); }

// Elements that lie `stride` bytes apart, in either direction, in a block of whole elements, so
// that the choices fill every byte of every key. It ends with the highest key, and the bytes that
// round it up to whole elements lie below the lowest.
Extent strided(Call c, Number len) {
  // Ten 4-byte keys at stride 6 span 54 bytes between first and last, or 13.5 elements, so the
  // block has 15. The pointer goes to element 0.5, 2 bytes in; at stride -6 the first key is the
  // highest and the origin is 14.
  const Number span = (len - 1) * fabs(c["srcStride"]) / c.elementSize;
  const Number whole = ceil(span) + 1;
  return {whole, c["srcStride"] < 0 ? whole - 1 : whole - 1 - span};
}

// Three biquads need 12 delays if the Init's name contains DF1, and 6 otherwise. The Init is asked
// because it fixed the form that later calls use.
Number iirDelays(Call c) {
  if (c.scalars.values.contains("numBq"))
    return c["numBq"] * (matches("*DF1*", c.scalars.init) ? 4 : 2);
  return c["order"];
}

// The sign of the offset has no effect: length 5 with offset 2 or -2 gives 3.
Number inverseDelays(Number len, Number offset) { return floor((len + fabs(offset) - 1) / 2); }

// The last row counts without its padding: 3 rows of 4 at step 16 take 36, not 48.
Number rows(Number count, Number step, Number size) { return (count - 1) * step + size; }

// An even mask counts as the odd one below it, so 5 and 6 both give 4.
Number medianDelays(Number maskSize) { return 2 * floor((maskSize - 1) / 2); }

// The span of a resampler's call, with the filter's reach on either side. A time that no array
// could reach leaves `pSrc` nowhere to point, unless it is one that the call refuses.
Extent span(Call c, Number reach) {
  const Number time = c["pTime"];
  // The negated comparison also catches NaN, which gets no elements, like a time of 2^52 or more.
  // Above 2^40 and below that, the infinite length exceeds every block limit, so a Caller does not
  // make the call.
  if (!(fabs(time) < 0x1p52)) return 0;
  if (fabs(time) > 0x1p40) return INFINITY;
  // Time 2.5, reach 3 and length 10 give first = -1, 16 elements and origin 1. At time 100 first
  // is 97, and the negative origin puts the pointer before the block, which holds just the part
  // that is read.
  const Number first = floor(time) - reach;
  return {trunc(time) + c["len"] + reach - first, -first};
}

Number stretchedReach(Call c) {
  // A factor below 1 widens the reach: window 8 and nStep 16 give 5 at factor 2, but 9 at factor
  // 0.5.
  return ceil((c["window"] / 2 + 1 / c["nStep"]) / std::fmin(c["factor"], 1));
}

// A negative time lengthens the span by its fraction.
Number duration(Call c) { return c["len"] + std::fmax(0, trunc(c["pTime"]) - c["pTime"]); }

// The formula is a plain function pointer, so the table's lambdas cannot capture and must take
// everything from the Call.
struct Rule {
  const char* doors;
  const char* arrays;
  Extent (*extent)(Call);
};

// The first rule that matches holds.
// clang-format off
constexpr Rule kRules[] = {
    {"Convert_24*", "pSrc", [](Call c) -> Extent { return 3 * c["len"]; }},
    {"Convert_32*24*", "pDst", [](Call c) -> Extent { return 3 * c["len"]; }},
    {"SwapBytes_24*", "*", [](Call c) -> Extent { return 3 * c["len"]; }},
    {"Copy*_1u", "pSrc", [](Call c) -> Extent { return bitString(c["srcBitOffset"], c["len"]); }},
    {"Copy*_1u", "pDst", [](Call c) -> Extent { return bitString(c["dstBitOffset"], c["len"]); }},

    {"*RToCCS*", "pDst|pSrcDst", [](Call c) -> Extent { return 2 * floor(points(c) / 2) + 2; }},
    {"*CCSToR*", "pSrc|pSrcDst", [](Call c) -> Extent { return 2 * floor(points(c) / 2) + 2; }},
    {"FFT*", "*", [](Call c) -> Extent { return points(c); }},
    {"ConjCcs*", "pSrc", [](Call c) -> Extent { return floor(c["dstLen"] / 2) + 1; }},
    {"ConjCcs*|ConjP*", "pSrc|pDst", [](Call c) -> Extent { return c["dstLen"]; }},

    {"FIRSR*", "pDly*", [](Call c) -> Extent { return c["tapsLen"] - 1; }},
    {"FIRSR*", "pSrc|pDst", [](Call c) -> Extent { return c["numIters"]; }},
    {"FIRMR*", "pDly*", [](Call c) -> Extent { return ceil(c["tapsLen"] / c["up"]); }},
    {"FIRMR*", "pSrc", [](Call c) -> Extent { return c["numIters"] * c["down"]; }},
    {"FIRMR*", "pDst", [](Call c) -> Extent { return c["numIters"] * c["up"]; }},
    {"FIRSparse*", "pNZ*", [](Call c) -> Extent { return c["nzTapsLen"]; }},
    {"FIRSparse*", "pDlyLine", [](Call c) -> Extent { return c["order"]; }},
    {"FIR*", "p*Taps|pDlyLine", [](Call c) -> Extent { return c["tapsLen"]; }},

    {"IIRSparse*", "pNZ*", [](Call c) -> Extent { return c["nzTapsLen1"] + c["nzTapsLen2"]; }},
    {"IIRSparse*", "pDlyLine", [](Call c) -> Extent { return c["order1"] + c["order2"]; }},
    {"IIR*BiQuad*", "pTaps", [](Call c) -> Extent { return 6 * c["numBq"]; }},
    {"IIR*", "pTaps", [](Call c) -> Extent { return 2 * (c["order"] + 1); }},
    {"IIR*", "pDlyLine", [](Call c) -> Extent { return iirDelays(c); }},
    {"IIR*", "pScaleFactor", [](Call c) -> Extent { return c["nChannels"]; }},

    {"SortRadixIndex*", "pSrc", [](Call c) { return strided(c, c["len"]); }},
    {"TopK*", "pSrc", [](Call c) { return strided(c, c["srcLen"]); }},
    {"TopK*", "pDst*", [](Call c) -> Extent { return c["dstLen"]; }},
    {"FindNearest*", "pTable", [](Call c) -> Extent { return c["tableLen"]; }},

    {"ConvBiased*", "pSrc2", [](Call c) { return Extent(c["src2Len"], c["bias"]); }},
    {"Convolve*", "pDst", [](Call c) -> Extent { return c["src1Len"] + c["src2Len"] - 1; }},
    {"ConvBiased*|Convolve*|CrossCorr*", "pSrc1", [](Call c) -> Extent { return c["src1Len"]; }},
    {"Convolve*|CrossCorr*", "pSrc2", [](Call c) -> Extent { return c["src2Len"]; }},
    {"AutoCorr*|Sample*", "pSrc", [](Call c) -> Extent { return c["srcLen"]; }},
    {"ConvBiased*|*Corr*", "pDst", [](Call c) -> Extent { return c["dstLen"]; }},
    {"FilterMedian*", "pDly*", [](Call c) -> Extent { return medianDelays(c["maskSize"]); }},
    {"SumWindow*", "pSrc", [](Call c) -> Extent { return c["len"] + c["maskSize"] - 1; }},
    {"Pattern*", "pSrc", [](Call c) -> Extent { return rows(c["srcLen"], c["srcStep"], c["patternSize"]); }},
    {"Pattern*", "pPattern", [](Call c) -> Extent { return rows(c["patternLen"], c["patternStep"], c["patternSize"]); }},
    {"Pattern*", "pDst", [](Call c) -> Extent { return c["patternLen"] * c["srcLen"]; }},

    {"SampleUp*", "pDst", [](Call c) -> Extent { return c["srcLen"] * c["factor"]; }},
    {"SampleDown*", "pDst", [](Call c) -> Extent { return ceil(c["srcLen"] / std::fmax(c["factor"], 1)); }},
    {"*FixedFilter*", "*", [](Call c) -> Extent { return c["step"] * c["height"] + 1; }},
    {"Resample*Fixed*", "pSrc", [](Call c) { return span(c, 2 * ceil(c["filterLen"] / 4)); }},
    {"Resample*Fixed*", "pDst", [](Call c) -> Extent { return ceil(duration(c) * c["outRate"] / c["inRate"]); }},
    {"Resample*", "pSrc", [](Call c) { return span(c, stretchedReach(c)); }},
    {"Resample*", "pDst", [](Call c) -> Extent { return ceil(duration(c) * c["factor"]) + 1; }},

    {"WTHaar*", "*Low", [](Call c) -> Extent { return ceil(c["len"] / 2); }},
    {"WTHaar*", "*High", [](Call c) -> Extent { return floor(c["len"] / 2); }},
    {"WT*", "pTapsLow", [](Call c) -> Extent { return c["lenLow"]; }},
    {"WT*", "pTapsHigh", [](Call c) -> Extent { return c["lenHigh"]; }},
    {"WTFwd*", "pDlyLow", [](Call c) -> Extent { return c["lenLow"] + c["offsLow"] - 1; }},
    {"WTFwd*", "pDlyHigh", [](Call c) -> Extent { return c["lenHigh"] + c["offsHigh"] - 1; }},
    {"WTFwd*", "pSrc", [](Call c) -> Extent { return 2 * c["dstLen"]; }},
    {"WTFwd*", "pDst*", [](Call c) -> Extent { return c["dstLen"]; }},
    {"WTInv*", "pDlyLow", [](Call c) -> Extent { return inverseDelays(c["lenLow"], c["offsLow"]); }},
    {"WTInv*", "pDlyHigh", [](Call c) -> Extent { return inverseDelays(c["lenHigh"], c["offsHigh"]); }},
    {"WTInv*", "pSrc*", [](Call c) -> Extent { return c["srcLen"]; }},
    {"WTInv*", "pDst", [](Call c) -> Extent { return 2 * c["srcLen"]; }},

    {"*", "pDstLen", [](Call) -> Extent { return 1; }},
    {"*", "p*Src*|p*Dst*|pRef|pVals|pOutVals|pOutIndexes", [](Call c) -> Extent { return c["len"]; }},
    {"*", "*", [](Call) -> Extent { return 1; }},
};
// clang-format on

const Rule* ruleFor(const Door& door, const Parameter& array) {
  // The last row matches everything, which is what ends this loop. Narrow rows have to stand above
  // broad ones: pDlyLine of a FIRSR door gets tapsLen - 1 only because that row precedes the one
  // for FIR*.
  const Rule* rule = kRules;
  while (!matches(rule->arrays, array.name) || !matches(rule->doors, door.name)) ++rule;
  return rule;
}

}  // namespace

Extent extentOf(const Door& door, const Parameter& array, const Scalars& scalars) {
  // Keyed by address, so `array` must belong to a door that outlives the cache's use, as those of
  // doors() do. A new entry starts as null, which marks a rule not yet looked up.
  static std::map<const Parameter*, const Rule*> known;
  const Rule*& rule = known[&array];
  if (rule == nullptr) rule = ruleFor(door, array);
  // The size covers both parts of a complex element, 8 bytes for Qel32fc, and lets byte strides be
  // converted to elements.
  return rule->extent({scalars, array.element.size()});
}

}  // namespace qels::test
