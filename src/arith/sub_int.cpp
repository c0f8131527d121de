// Differences of integer arrays. Of two sources, the second is the minuend.
#include "arith/add_sub.hpp"
#include "arith/by_parts.hpp"
#include "arith/offset.hpp"
#include "arith/walks.hpp"
#include "qels/subtract.h"

namespace qels {
namespace {

// Computes pSrc2 - pSrc1 for each element and leaves the scaling to the shared kernel. The
// two-array entry points for real elements come here, apart from the one that widens to Qel32f,
// which has a walk of its own.
template <class T>
QelStatusCode subtract(const T* pSrc1, const T* pSrc2, T* pDst, int len, int scaleFactor) {
  // Difference takes its minuend first, so the sources are handed over in reverse. With 3 in pSrc1
  // and 10 in pSrc2 at scale 0 the result is 7; passing them in the order of the signature would
  // give -7.
  return elementwiseScaled<Difference<T>>(scaleFactor, pDst, len, pSrc2, pSrc1);
}

// Where every result vanishes, the constant forms of 32sc count their elements by parts: the
// length to check is then 0 if there are more of those than an int holds.
template <class T>
int lengthToCheck(int len, int scaleFactor) {
  // Only Qel32sc with a scale above kMaxScale counts by parts. For the other types this is false
  // at every scale, and the caller's length is checked as it came.
  const bool countsParts = std::same_as<T, Qel32sc> && scaleFactor > Difference<T>::kMaxScale;
  // Halving the count of parts gives len back, or 0 where the count was refused: len 5 makes 10
  // parts and returns 5, while len 1073741824 would make 2147483648 parts, one more than an int
  // holds, and returns 0. A length of 0 or less skips this, so that the check sees the caller's
  // own value.
  return countsParts && len > 0 ? partsLength(len) / 2 : len;
}

// Computes pSrc - val. The in-place forms pass the same array as source and destination.
template <class T>
QelStatusCode subtractConstant(const T* pSrc, T val, T* pDst, int len, int scaleFactor) {
  // The adjusted length is also the one that offsetScaled works with. That changes no result,
  // because it is either len itself or 0.
  return offsetScaled<Difference<T>>(pSrc, val, pDst, lengthToCheck<T>(len, scaleFactor),
                                     scaleFactor);
}

// Computes val - pSrc, the mirror of subtractConstant. It runs the check itself, because one of
// its two branches only fills the destination and does not look at pSrc.
template <class T>
QelStatusCode subtractFromConstant(const T* pSrc, T val, T* pDst, int len, int scaleFactor) {
  // A status other than ok is returned before either branch writes to pDst. Only the check sees
  // the adjusted length; the work below uses len.
  if (const auto status = checkArrays(lengthToCheck<T>(len, scaleFactor), pSrc, pDst)) {
    return status;
  }
  // With unsigned elements 0 - x is never above 0, so each result saturates to 0 at every scale: x
  // = 7 gives -7, stored as 0. Signed elements must take the other branch, since 0 - 5 is a proper
  // -5 there, and isRealZero is false for complex constants.
  if (std::is_unsigned_v<T> && isRealZero(val)) {
    zeroElements(pDst, len);
  } else {
    // Broadcast stands in the place of the first source and so makes the constant the minuend: val
    // 10 and an element 3 give 7 at scale 0.
    transformScaled<Difference<T>>(scaleFactor, pDst, len, Broadcast{val}, pSrc);
  }
  return qelStatusOk;
}

// There is no scale here because none is needed: the difference of two 16-bit values lies between
// -65535 and 65535, which Qel32f holds exactly, so nothing saturates or rounds.
QelStatusCode subtractWidening(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel32f* pDst, int len) {
  constexpr Walk kWalk{.blockBytes = kRegisterBytes, .prefetch = kWideningPrefetch};
  // The weights carry the sign, giving b - a, or pSrc2 - pSrc1. That is why the sources below stay
  // in the order of the signature, unlike in subtract. Changing either the weights or that order
  // alone would flip each result.
  const auto difference = [](auto a, auto b) { return convert<Qel32f>(weightedSum(a, -1, b, 1)); };
  return elementwise<kWalk>(difference, pDst, len, pSrc1, pSrc2);
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsSub_8u_Sfs(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel8u* pDst, int len,
                             int scaleFactor) {
  return subtract(pSrc1, pSrc2, pDst, len, scaleFactor);
}
// The array that is overwritten is the minuend: pSrcDst becomes pSrcDst - pSrc. It is passed as
// both the second source and the destination.
QelStatusCode qelsSub_8u_ISfs(const Qel8u* pSrc, Qel8u* pSrcDst, int len, int scaleFactor) {
  return subtract(pSrc, pSrcDst, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsSub_16u_Sfs(const Qel16u* pSrc1, const Qel16u* pSrc2, Qel16u* pDst, int len,
                              int scaleFactor) {
  return subtract(pSrc1, pSrc2, pDst, len, scaleFactor);
}
QelStatusCode qelsSub_16u_ISfs(const Qel16u* pSrc, Qel16u* pSrcDst, int len, int scaleFactor) {
  return subtract(pSrc, pSrcDst, pSrcDst, len, scaleFactor);
}
// The forms without a scale argument are the scaled ones at scale 0, so they share one kernel and
// its handling of results out of range.
QelStatusCode qelsSub_16s(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel16s* pDst, int len) {
  return subtract(pSrc1, pSrc2, pDst, len, 0);
}
QelStatusCode qelsSub_16s_I(const Qel16s* pSrc, Qel16s* pSrcDst, int len) {
  return subtract(pSrc, pSrcDst, pSrcDst, len, 0);
}
QelStatusCode qelsSub_16s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel16s* pDst, int len,
                              int scaleFactor) {
  return subtract(pSrc1, pSrc2, pDst, len, scaleFactor);
}
QelStatusCode qelsSub_16s_ISfs(const Qel16s* pSrc, Qel16s* pSrcDst, int len, int scaleFactor) {
  return subtract(pSrc, pSrcDst, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsSub_16s32f(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel32f* pDst, int len) {
  return subtractWidening(pSrc1, pSrc2, pDst, len);
}
// Complex subtraction treats real and imaginary parts alike and apart, so (5 + 2i) - (1 + 7i) = 4
// - 5i is just two real subtractions. The real entry point can therefore do the work on the parts,
// with the same scale.
QelStatusCode qelsSub_16sc_Sfs(const Qel16sc* pSrc1, const Qel16sc* pSrc2, Qel16sc* pDst, int len,
                               int scaleFactor) {
  return byPartsScaled(qelsSub_16s_Sfs, len, scaleFactor, pSrc1, pSrc2, pDst);
}
QelStatusCode qelsSub_16sc_ISfs(const Qel16sc* pSrc, Qel16sc* pSrcDst, int len, int scaleFactor) {
  return byPartsScaled(qelsSub_16s_ISfs, len, scaleFactor, pSrc, pSrcDst);
}
QelStatusCode qelsSub_32s_Sfs(const Qel32s* pSrc1, const Qel32s* pSrc2, Qel32s* pDst, int len,
                              int scaleFactor) {
  return subtract(pSrc1, pSrc2, pDst, len, scaleFactor);
}
QelStatusCode qelsSub_32s_ISfs(const Qel32s* pSrc, Qel32s* pSrcDst, int len, int scaleFactor) {
  return subtract(pSrc, pSrcDst, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsSub_32sc_Sfs(const Qel32sc* pSrc1, const Qel32sc* pSrc2, Qel32sc* pDst, int len,
                               int scaleFactor) {
  return byPartsScaled(qelsSub_32s_Sfs, len, scaleFactor, pSrc1, pSrc2, pDst);
}
// The in-place real function takes one pointer fewer, so just pSrc and pSrcDst are passed on,
// still with the minuend last.
QelStatusCode qelsSub_32sc_ISfs(const Qel32sc* pSrc, Qel32sc* pSrcDst, int len, int scaleFactor) {
  return byPartsScaled(qelsSub_32s_ISfs, len, scaleFactor, pSrc, pSrcDst);
}

QelStatusCode qelsSubC_8u_Sfs(const Qel8u* pSrc, Qel8u val, Qel8u* pDst, int len, int scaleFactor) {
  return subtractConstant(pSrc, val, pDst, len, scaleFactor);
}
// In the in-place constant forms val comes first in the signature, but the template takes it after
// the source.
QelStatusCode qelsSubC_8u_ISfs(Qel8u val, Qel8u* pSrcDst, int len, int scaleFactor) {
  return subtractConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsSubC_16u_Sfs(const Qel16u* pSrc, Qel16u val, Qel16u* pDst, int len,
                               int scaleFactor) {
  return subtractConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsSubC_16u_ISfs(Qel16u val, Qel16u* pSrcDst, int len, int scaleFactor) {
  return subtractConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsSubC_16s_I(Qel16s val, Qel16s* pSrcDst, int len) {
  return subtractConstant(pSrcDst, val, pSrcDst, len, 0);
}
QelStatusCode qelsSubC_16s_Sfs(const Qel16s* pSrc, Qel16s val, Qel16s* pDst, int len,
                               int scaleFactor) {
  return subtractConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsSubC_16s_ISfs(Qel16s val, Qel16s* pSrcDst, int len, int scaleFactor) {
  return subtractConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
// A complex constant has two parts that may differ, so the real entry point with its single val
// cannot serve here. The template runs on the complex type instead.
QelStatusCode qelsSubC_16sc_Sfs(const Qel16sc* pSrc, Qel16sc val, Qel16sc* pDst, int len,
                                int scaleFactor) {
  return subtractConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsSubC_16sc_ISfs(Qel16sc val, Qel16sc* pSrcDst, int len, int scaleFactor) {
  return subtractConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsSubC_32s_Sfs(const Qel32s* pSrc, Qel32s val, Qel32s* pDst, int len,
                               int scaleFactor) {
  return subtractConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsSubC_32s_ISfs(Qel32s val, Qel32s* pSrcDst, int len, int scaleFactor) {
  return subtractConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
// This form, its in-place twin and the two reversed ones for Qel32sc are those whose length
// lengthToCheck may turn into 0.
QelStatusCode qelsSubC_32sc_Sfs(const Qel32sc* pSrc, Qel32sc val, Qel32sc* pDst, int len,
                                int scaleFactor) {
  return subtractConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsSubC_32sc_ISfs(Qel32sc val, Qel32sc* pSrcDst, int len, int scaleFactor) {
  return subtractConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}

QelStatusCode qelsSubCRev_8u_Sfs(const Qel8u* pSrc, Qel8u val, Qel8u* pDst, int len,
                                 int scaleFactor) {
  return subtractFromConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsSubCRev_8u_ISfs(Qel8u val, Qel8u* pSrcDst, int len, int scaleFactor) {
  return subtractFromConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsSubCRev_16u_Sfs(const Qel16u* pSrc, Qel16u val, Qel16u* pDst, int len,
                                  int scaleFactor) {
  return subtractFromConstant(pSrc, val, pDst, len, scaleFactor);
}
// With val 0 this clears the array, through the unsigned shortcut in subtractFromConstant.
QelStatusCode qelsSubCRev_16u_ISfs(Qel16u val, Qel16u* pSrcDst, int len, int scaleFactor) {
  return subtractFromConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsSubCRev_16s_Sfs(const Qel16s* pSrc, Qel16s val, Qel16s* pDst, int len,
                                  int scaleFactor) {
  return subtractFromConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsSubCRev_16s_ISfs(Qel16s val, Qel16s* pSrcDst, int len, int scaleFactor) {
  return subtractFromConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsSubCRev_16sc_Sfs(const Qel16sc* pSrc, Qel16sc val, Qel16sc* pDst, int len,
                                   int scaleFactor) {
  return subtractFromConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsSubCRev_16sc_ISfs(Qel16sc val, Qel16sc* pSrcDst, int len, int scaleFactor) {
  return subtractFromConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsSubCRev_32s_Sfs(const Qel32s* pSrc, Qel32s val, Qel32s* pDst, int len,
                                  int scaleFactor) {
  return subtractFromConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsSubCRev_32s_ISfs(Qel32s val, Qel32s* pSrcDst, int len, int scaleFactor) {
  return subtractFromConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
// Even a constant of 0 + 0i is subtracted from in full, since the shortcut for zero is closed to
// complex and signed elements.
QelStatusCode qelsSubCRev_32sc_Sfs(const Qel32sc* pSrc, Qel32sc val, Qel32sc* pDst, int len,
                                   int scaleFactor) {
  return subtractFromConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsSubCRev_32sc_ISfs(Qel32sc val, Qel32sc* pSrcDst, int len, int scaleFactor) {
  return subtractFromConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
