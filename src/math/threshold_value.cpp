// Thresholds that put a value of the caller's in place of the elements beyond a level. No
// comparison holds for a NaN, so whether a rule asks "does it stay?" or "does it go?" decides what
// becomes of one.
#include "math/complex_parts.hpp"
#include "math/threshold_checks.hpp"
#include "simd/elementwise.hpp"
#include "simd/saturation.hpp"

namespace qels {
namespace {

// `value` where x is below the level or a NaN, and `others` elsewhere.
template <class T>
QELS_INLINE Vec<T> whereBelow(Vec<T> x, T level, T value, Vec<T> others) {
  // An integer is never a NaN, so both questions have the same answer here and the direct one is
  // asked. An element equal to the level is not below it and keeps its place in `others`.
  if constexpr (std::integral<T>) return select(x < splat(level), splat(value), others);
  // The test asks which elements stay, so a NaN, which fails >=, falls through to `value`: with
  // level 2, 2.0 stays while 1.5 and a NaN are replaced. Written as x < level it would let the NaN
  // through. A NaN as the level replaces everything, since no element then passes.
  return select(x >= splat(level), others, splat(value));
}

// The mirror of whereBelow, but it asks which elements go. A NaN fails > and therefore stays, as
// does an element equal to the level, and a NaN as the level replaces nothing.
template <class T>
QELS_INLINE Vec<T> whereAbove(Vec<T> x, T level, T value) {
  return select(x > splat(level), splat(value), x);
}

// Passes x itself as `others`, so an element that is not below the level is written back
// unchanged. The level may have any sign because the elements are compared as they are, not by
// magnitude: with level -3 and value 0, -5 becomes 0 and -3 stays. The status is the one
// elementwise returns.
template <class T>
QelStatusCode thresholdedLTVal(const T* pSrc, T* pDst, int len, T level, T value) {
  return elementwise([=](Vec<T> x) { return whereBelow(x, level, value, x); }, pDst, len, pSrc);
}

// Unlike thresholdedLTVal, this leaves a NaN in the output, because whereAbove replaces only what
// compares greater.
template <class T>
QelStatusCode thresholdedGTVal(const T* pSrc, T* pDst, int len, T level, T value) {
  return elementwise([=](Vec<T> x) { return whereAbove(x, level, value); }, pDst, len, pSrc);
}

// Replaces on both sides of a band in a single pass. Elements from levelLT to levelGT, both ends
// included, keep their value.
template <class T>
QelStatusCode thresholdedLTValGTVal(const T* pSrc, T* pDst, int len, T levelLT, T valueLT,
                                    T levelGT, T valueGT) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  // Equal levels are allowed, and then only elements equal to them stay. This test comes after the
  // array checks, so a call that fails both reports the array error. A NaN in either level does
  // not count as crossed, since the comparison is false.
  if (levelLT > levelGT) return qelStatusLevelsCrossed;
  const auto replace = [=](Vec<T> x) {
    // Both comparisons read the original x, so a value just put in is not tested again. With
    // levels 0 and 10, valueLT 20 and valueGT -5, 12 becomes -5 and stays so; two passes one after
    // the other would turn that -5 into 20. A floating-point NaN passes the inner step untouched
    // and the outer one gives it valueLT.
    return whereBelow(x, levelLT, valueLT, whereAbove(x, levelGT, valueGT));
  };
  transform<kTwoRegisters>(replace, pDst, len, pSrc);
  return qelStatusOk;
}

// Compares the magnitude but writes `value` as given, without the sign of the element: with level
// 5 and value 1, both 3 and -3 become 1. A negative level is accepted and replaces nothing, as no
// magnitude lies below it.
template <class T>
QelStatusCode thresholdedLTAbsVal(const T* pSrc, T* pDst, int len, T level, T value) {
  const auto replace = [=](Vec<T> x) {
    if constexpr (std::integral<T>) {
      // The most negative integer has no positive counterpart of its width. A wrapping absolute
      // value would leave -32768 negative and so below almost every level; saturated to 32767, it
      // is below no 16-bit level and stays.
      return select(absSaturated(x) < splat(level), splat(value), x);
    } else {
      // A NaN stays here, the reverse of thresholdedLTVal, because the test asks which elements
      // go.
      return select(abs(x) < splat(level), splat(value), x);
    }
  };
  return elementwise<kTwoRegisters>(replace, pDst, len, pSrc);
}

// re^2 + im^2 across the whole width of each element, so that a comparison masks the element.
QELS_INLINE Vec<Qel32u> wideNorm(Vec<Qel16sc> z) { return norm(z); }

// For (3, 4) the squares are (9, 16), the swapped copy is (16, 9), and the sum is 25 in both
// lanes.
template <FloatComplex T>
QELS_INLINE Vec<PartOf<T>> wideNorm(Vec<T> z) {
  const Vec<T> squares = mulParts(z, z);
  // Both lanes add the same two squares, so they compare alike and the mask can never split an
  // element, replacing one part and keeping the other.
  return asParts(squares + swapParts(squares));
}

// An element with a NaN stays under qelRelationLT and goes under qelRelationGT.
template <QelRelation relation, Complex T>
QelStatusCode replaceByMagnitude(const T* pSrc, T* pDst, int len, PartOf<T> level, T value) {
  // A negative level has to be refused before it is squared, since -5 would otherwise act as 5.
  // The relation is a template argument, so the default one that checkLevel looks at is always
  // accepted.
  if (const auto status = checkLevel(pSrc, pDst, len, level)) return status;
  // The level goes through the same wideNorm as the elements, so the bound has their lane layout
  // and rounding: level 5 gives 25. For 16-bit parts the lanes must be unsigned, as (-32768,
  // -32768) has the norm 2^31, which is too large for a signed 32-bit lane.
  const auto bound = wideNorm(splat(T{level, 0}));
  const auto replace = [bound, values = splat(value)](Vec<T> z) {
    if constexpr (relation == qelRelationLT) {
      // An element exactly on the level stays: (3, 4) at level 5 compares 25 < 25, which is false.
      return select(bitCast<T>(wideNorm(z) < bound), values, z);
    } else {
      // The arms are swapped against the branch above because this test asks which elements stay.
      // Turning it into a > with the arms exchanged would look equivalent but would keep the
      // elements with a NaN.
      return select(bitCast<T>(wideNorm(z) <= bound), z, values);
    }
  };
  transform<kTwoRegisters>(replace, pDst, len, pSrc);
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsThreshold_LTVal_16s(const Qel16s* pSrc, Qel16s* pDst, int len, Qel16s level,
                                      Qel16s value) {
  return thresholdedLTVal(pSrc, pDst, len, level, value);
}
// The _I forms pass one array as both source and destination. That suits these rules because each
// result depends on its own element alone.
QelStatusCode qelsThreshold_LTVal_16s_I(Qel16s* pSrcDst, int len, Qel16s level, Qel16s value) {
  return thresholdedLTVal(pSrcDst, pSrcDst, len, level, value);
}
QelStatusCode qelsThreshold_LTVal_32f(const Qel32f* pSrc, Qel32f* pDst, int len, Qel32f level,
                                      Qel32f value) {
  return thresholdedLTVal(pSrc, pDst, len, level, value);
}
QelStatusCode qelsThreshold_LTVal_32f_I(Qel32f* pSrcDst, int len, Qel32f level, Qel32f value) {
  return thresholdedLTVal(pSrcDst, pSrcDst, len, level, value);
}
QelStatusCode qelsThreshold_LTVal_64f(const Qel64f* pSrc, Qel64f* pDst, int len, Qel64f level,
                                      Qel64f value) {
  return thresholdedLTVal(pSrc, pDst, len, level, value);
}
QelStatusCode qelsThreshold_LTVal_64f_I(Qel64f* pSrcDst, int len, Qel64f level, Qel64f value) {
  return thresholdedLTVal(pSrcDst, pSrcDst, len, level, value);
}
QelStatusCode qelsThreshold_GTVal_16s(const Qel16s* pSrc, Qel16s* pDst, int len, Qel16s level,
                                      Qel16s value) {
  return thresholdedGTVal(pSrc, pDst, len, level, value);
}
QelStatusCode qelsThreshold_GTVal_16s_I(Qel16s* pSrcDst, int len, Qel16s level, Qel16s value) {
  return thresholdedGTVal(pSrcDst, pSrcDst, len, level, value);
}
QelStatusCode qelsThreshold_GTVal_32f(const Qel32f* pSrc, Qel32f* pDst, int len, Qel32f level,
                                      Qel32f value) {
  return thresholdedGTVal(pSrc, pDst, len, level, value);
}
QelStatusCode qelsThreshold_GTVal_32f_I(Qel32f* pSrcDst, int len, Qel32f level, Qel32f value) {
  return thresholdedGTVal(pSrcDst, pSrcDst, len, level, value);
}
QelStatusCode qelsThreshold_GTVal_64f(const Qel64f* pSrc, Qel64f* pDst, int len, Qel64f level,
                                      Qel64f value) {
  return thresholdedGTVal(pSrc, pDst, len, level, value);
}
QelStatusCode qelsThreshold_GTVal_64f_I(Qel64f* pSrcDst, int len, Qel64f level, Qel64f value) {
  return thresholdedGTVal(pSrcDst, pSrcDst, len, level, value);
}

// For complex elements the level is a real magnitude, while the replacement is a whole complex
// number. It is written as given, even if its own magnitude is below the level.
QelStatusCode qelsThreshold_LTVal_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len, Qel16s level,
                                       Qel16sc value) {
  return replaceByMagnitude<qelRelationLT>(pSrc, pDst, len, level, value);
}
QelStatusCode qelsThreshold_LTVal_16sc_I(Qel16sc* pSrcDst, int len, Qel16s level, Qel16sc value) {
  return replaceByMagnitude<qelRelationLT>(pSrcDst, pSrcDst, len, level, value);
}
QelStatusCode qelsThreshold_LTVal_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len, Qel32f level,
                                       Qel32fc value) {
  return replaceByMagnitude<qelRelationLT>(pSrc, pDst, len, level, value);
}
QelStatusCode qelsThreshold_LTVal_32fc_I(Qel32fc* pSrcDst, int len, Qel32f level, Qel32fc value) {
  return replaceByMagnitude<qelRelationLT>(pSrcDst, pSrcDst, len, level, value);
}
QelStatusCode qelsThreshold_LTVal_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len, Qel64f level,
                                       Qel64fc value) {
  return replaceByMagnitude<qelRelationLT>(pSrc, pDst, len, level, value);
}
QelStatusCode qelsThreshold_LTVal_64fc_I(Qel64fc* pSrcDst, int len, Qel64f level, Qel64fc value) {
  return replaceByMagnitude<qelRelationLT>(pSrcDst, pSrcDst, len, level, value);
}
// At level 0 this replaces every element whose computed norm is not zero, whereas the LTVal forms
// then replace nothing.
QelStatusCode qelsThreshold_GTVal_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len, Qel16s level,
                                       Qel16sc value) {
  return replaceByMagnitude<qelRelationGT>(pSrc, pDst, len, level, value);
}
QelStatusCode qelsThreshold_GTVal_16sc_I(Qel16sc* pSrcDst, int len, Qel16s level, Qel16sc value) {
  return replaceByMagnitude<qelRelationGT>(pSrcDst, pSrcDst, len, level, value);
}
QelStatusCode qelsThreshold_GTVal_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len, Qel32f level,
                                       Qel32fc value) {
  return replaceByMagnitude<qelRelationGT>(pSrc, pDst, len, level, value);
}
QelStatusCode qelsThreshold_GTVal_32fc_I(Qel32fc* pSrcDst, int len, Qel32f level, Qel32fc value) {
  return replaceByMagnitude<qelRelationGT>(pSrcDst, pSrcDst, len, level, value);
}
QelStatusCode qelsThreshold_GTVal_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len, Qel64f level,
                                       Qel64fc value) {
  return replaceByMagnitude<qelRelationGT>(pSrc, pDst, len, level, value);
}
QelStatusCode qelsThreshold_GTVal_64fc_I(Qel64fc* pSrcDst, int len, Qel64f level, Qel64fc value) {
  return replaceByMagnitude<qelRelationGT>(pSrcDst, pSrcDst, len, level, value);
}

// Each level is followed by its own replacement, the lower pair first. All four arguments have the
// same type, so the compiler will not notice a swapped pair.
QelStatusCode qelsThreshold_LTValGTVal_16s(const Qel16s* pSrc, Qel16s* pDst, int len,
                                           Qel16s levelLT, Qel16s valueLT, Qel16s levelGT,
                                           Qel16s valueGT) {
  return thresholdedLTValGTVal(pSrc, pDst, len, levelLT, valueLT, levelGT, valueGT);
}
QelStatusCode qelsThreshold_LTValGTVal_16s_I(Qel16s* pSrcDst, int len, Qel16s levelLT,
                                             Qel16s valueLT, Qel16s levelGT, Qel16s valueGT) {
  return thresholdedLTValGTVal(pSrcDst, pSrcDst, len, levelLT, valueLT, levelGT, valueGT);
}
QelStatusCode qelsThreshold_LTValGTVal_32s(const Qel32s* pSrc, Qel32s* pDst, int len,
                                           Qel32s levelLT, Qel32s valueLT, Qel32s levelGT,
                                           Qel32s valueGT) {
  return thresholdedLTValGTVal(pSrc, pDst, len, levelLT, valueLT, levelGT, valueGT);
}
QelStatusCode qelsThreshold_LTValGTVal_32s_I(Qel32s* pSrcDst, int len, Qel32s levelLT,
                                             Qel32s valueLT, Qel32s levelGT, Qel32s valueGT) {
  return thresholdedLTValGTVal(pSrcDst, pSrcDst, len, levelLT, valueLT, levelGT, valueGT);
}
QelStatusCode qelsThreshold_LTValGTVal_32f(const Qel32f* pSrc, Qel32f* pDst, int len,
                                           Qel32f levelLT, Qel32f valueLT, Qel32f levelGT,
                                           Qel32f valueGT) {
  return thresholdedLTValGTVal(pSrc, pDst, len, levelLT, valueLT, levelGT, valueGT);
}
QelStatusCode qelsThreshold_LTValGTVal_32f_I(Qel32f* pSrcDst, int len, Qel32f levelLT,
                                             Qel32f valueLT, Qel32f levelGT, Qel32f valueGT) {
  return thresholdedLTValGTVal(pSrcDst, pSrcDst, len, levelLT, valueLT, levelGT, valueGT);
}
QelStatusCode qelsThreshold_LTValGTVal_64f(const Qel64f* pSrc, Qel64f* pDst, int len,
                                           Qel64f levelLT, Qel64f valueLT, Qel64f levelGT,
                                           Qel64f valueGT) {
  return thresholdedLTValGTVal(pSrc, pDst, len, levelLT, valueLT, levelGT, valueGT);
}
QelStatusCode qelsThreshold_LTValGTVal_64f_I(Qel64f* pSrcDst, int len, Qel64f levelLT,
                                             Qel64f valueLT, Qel64f levelGT, Qel64f valueGT) {
  return thresholdedLTValGTVal(pSrcDst, pSrcDst, len, levelLT, valueLT, levelGT, valueGT);
}

QelStatusCode qelsThreshold_LTAbsVal_16s(const Qel16s* pSrc, Qel16s* pDst, int len, Qel16s level,
                                         Qel16s value) {
  return thresholdedLTAbsVal(pSrc, pDst, len, level, value);
}
QelStatusCode qelsThreshold_LTAbsVal_16s_I(Qel16s* pSrcDst, int len, Qel16s level, Qel16s value) {
  return thresholdedLTAbsVal(pSrcDst, pSrcDst, len, level, value);
}
QelStatusCode qelsThreshold_LTAbsVal_32s(const Qel32s* pSrc, Qel32s* pDst, int len, Qel32s level,
                                         Qel32s value) {
  return thresholdedLTAbsVal(pSrc, pDst, len, level, value);
}
QelStatusCode qelsThreshold_LTAbsVal_32s_I(Qel32s* pSrcDst, int len, Qel32s level, Qel32s value) {
  return thresholdedLTAbsVal(pSrcDst, pSrcDst, len, level, value);
}
QelStatusCode qelsThreshold_LTAbsVal_32f(const Qel32f* pSrc, Qel32f* pDst, int len, Qel32f level,
                                         Qel32f value) {
  return thresholdedLTAbsVal(pSrc, pDst, len, level, value);
}
QelStatusCode qelsThreshold_LTAbsVal_32f_I(Qel32f* pSrcDst, int len, Qel32f level, Qel32f value) {
  return thresholdedLTAbsVal(pSrcDst, pSrcDst, len, level, value);
}
QelStatusCode qelsThreshold_LTAbsVal_64f(const Qel64f* pSrc, Qel64f* pDst, int len, Qel64f level,
                                         Qel64f value) {
  return thresholdedLTAbsVal(pSrc, pDst, len, level, value);
}
QelStatusCode qelsThreshold_LTAbsVal_64f_I(Qel64f* pSrcDst, int len, Qel64f level, Qel64f value) {
  return thresholdedLTAbsVal(pSrcDst, pSrcDst, len, level, value);
}
