// Differences of floating-point arrays, real and complex, in the caller's floating-point modes. Of
// two sources, the second is the minuend.
#include <functional>

#include "arith/by_parts.hpp"
#include "arith/offset.hpp"
#include "arith/walks.hpp"
#include "qels/subtract.h"

namespace qels {
namespace {

// Subtracts arrays from each other, a constant from an array, or an array from a constant, for
// real and complex floating-point elements. Each export picks a template, which pairs one of the
// two functors here with a walk and hands both to elementwise or offset. The functor and the
// operand order together decide the sign of the result, so they must change together. Complex
// array pairs are passed on to the real exports, while complex constants stay whole.
constexpr std::minus<> kMinus;
// Takes its operands in source order and returns the second less the first: sources 2 and 5 give
// 3.
constexpr auto kSecondMinusFirst = [](auto a, auto b) { return b - a; };

template <class T>
QelStatusCode subtract(const T* pSrc1, const T* pSrc2, T* pDst, int len) {
  return elementwise<kTwoRegisters>(kSecondMinusFirst, pDst, len, pSrc1, pSrc2);
}

template <class T>
QelStatusCode subtractInPlace(const T* pSrc, T* pSrcDst, int len) {
  // The destination is also the second source, and so the minuend: pSrcDst[n] becomes pSrcDst[n] -
  // pSrc[n]. Swapping the two sources would negate every difference.
  return elementwise<kAccumulatingWalk>(kSecondMinusFirst, pSrcDst, len, pSrc, pSrcDst);
}

template <class T>
QelStatusCode subtractConstant(const T* pSrc, T val, T* pDst, int len) {
  // offset calls the functor with the element first and the constant second, so the plain minus
  // gives pSrc[n] - val. It also does the argument checks, and copies the array instead when val
  // is a real zero.
  return offset<kTwoRegisters>(kMinus, pSrc, val, pDst, len);
}

template <class T>
QelStatusCode subtractConstantInPlace(T val, T* pSrcDst, int len) {
  // Source and destination are the same array here, so for a real zero the elements simply keep
  // their values. The walk depends on the element type, unlike the one for two arrays in place.
  return offset<updatingWalk<T>()>(kMinus, pSrcDst, val, pSrcDst, len);
}

// This goes to elementwise and not to offset, because a zero constant is no shortcut here: 0 - x
// negates x, so copying the array would be wrong.
template <class T>
QelStatusCode subtractFromConstant(const T* pSrc, T val, T* pDst, int len) {
  // The constant is the second operand, hence the minuend: val = 10 and an element of 3 give 7.
  return elementwise<kTwoRegisters>(kSecondMinusFirst, pDst, len, pSrc, Broadcast{val});
}

template <class T>
QelStatusCode subtractFromConstantInPlace(T val, T* pSrcDst, int len) {
  return elementwise<updatingWalk<T>()>(kSecondMinusFirst, pSrcDst, len, pSrcDst, Broadcast{val});
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsSub_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, Qel32f* pDst, int len) {
  return subtract(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsSub_32f_I(const Qel32f* pSrc, Qel32f* pSrcDst, int len) {
  return subtractInPlace(pSrc, pSrcDst, len);
}
QelStatusCode qelsSub_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, Qel64f* pDst, int len) {
  return subtract(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsSub_64f_I(const Qel64f* pSrc, Qel64f* pSrcDst, int len) {
  return subtractInPlace(pSrc, pSrcDst, len);
}
// The real and imaginary parts of a difference don't mix, so the real export can work on them as
// plain floats, with the second source still the minuend: (5 + 7i) - (2 + 3i) = 3 + 4i.
QelStatusCode qelsSub_32fc(const Qel32fc* pSrc1, const Qel32fc* pSrc2, Qel32fc* pDst, int len) {
  return byParts(qelsSub_32f, len, pSrc1, pSrc2, pDst);
}
QelStatusCode qelsSub_32fc_I(const Qel32fc* pSrc, Qel32fc* pSrcDst, int len) {
  return byParts(qelsSub_32f_I, len, pSrc, pSrcDst);
}
QelStatusCode qelsSub_64fc(const Qel64fc* pSrc1, const Qel64fc* pSrc2, Qel64fc* pDst, int len) {
  return byParts(qelsSub_64f, len, pSrc1, pSrc2, pDst);
}
QelStatusCode qelsSub_64fc_I(const Qel64fc* pSrc, Qel64fc* pSrcDst, int len) {
  return byParts(qelsSub_64f_I, len, pSrc, pSrcDst);
}

QelStatusCode qelsSubC_32f(const Qel32f* pSrc, Qel32f val, Qel32f* pDst, int len) {
  return subtractConstant(pSrc, val, pDst, len);
}
QelStatusCode qelsSubC_32f_I(Qel32f val, Qel32f* pSrcDst, int len) {
  return subtractConstantInPlace(val, pSrcDst, len);
}
QelStatusCode qelsSubC_64f(const Qel64f* pSrc, Qel64f val, Qel64f* pDst, int len) {
  return subtractConstant(pSrc, val, pDst, len);
}
QelStatusCode qelsSubC_64f_I(Qel64f val, Qel64f* pSrcDst, int len) {
  return subtractConstantInPlace(val, pSrcDst, len);
}
// The parts of val can differ, so one real constant could not serve for both. The template
// therefore runs on whole complex elements, not through the real export.
QelStatusCode qelsSubC_32fc(const Qel32fc* pSrc, Qel32fc val, Qel32fc* pDst, int len) {
  return subtractConstant(pSrc, val, pDst, len);
}
QelStatusCode qelsSubC_32fc_I(Qel32fc val, Qel32fc* pSrcDst, int len) {
  return subtractConstantInPlace(val, pSrcDst, len);
}
QelStatusCode qelsSubC_64fc(const Qel64fc* pSrc, Qel64fc val, Qel64fc* pDst, int len) {
  return subtractConstant(pSrc, val, pDst, len);
}
QelStatusCode qelsSubC_64fc_I(Qel64fc val, Qel64fc* pSrcDst, int len) {
  return subtractConstantInPlace(val, pSrcDst, len);
}

QelStatusCode qelsSubCRev_32f(const Qel32f* pSrc, Qel32f val, Qel32f* pDst, int len) {
  return subtractFromConstant(pSrc, val, pDst, len);
}
// The constant comes first in the in-place signatures, yet the array is still what gets
// subtracted: pSrcDst[n] becomes val - pSrcDst[n].
QelStatusCode qelsSubCRev_32f_I(Qel32f val, Qel32f* pSrcDst, int len) {
  return subtractFromConstantInPlace(val, pSrcDst, len);
}
QelStatusCode qelsSubCRev_64f(const Qel64f* pSrc, Qel64f val, Qel64f* pDst, int len) {
  return subtractFromConstant(pSrc, val, pDst, len);
}
QelStatusCode qelsSubCRev_64f_I(Qel64f val, Qel64f* pSrcDst, int len) {
  return subtractFromConstantInPlace(val, pSrcDst, len);
}
QelStatusCode qelsSubCRev_32fc(const Qel32fc* pSrc, Qel32fc val, Qel32fc* pDst, int len) {
  return subtractFromConstant(pSrc, val, pDst, len);
}
QelStatusCode qelsSubCRev_32fc_I(Qel32fc val, Qel32fc* pSrcDst, int len) {
  return subtractFromConstantInPlace(val, pSrcDst, len);
}
QelStatusCode qelsSubCRev_64fc(const Qel64fc* pSrc, Qel64fc val, Qel64fc* pDst, int len) {
  return subtractFromConstant(pSrc, val, pDst, len);
}
// Both parts are reversed: val = 1 + 2i and an element of 4 + 1i give -3 + 1i.
QelStatusCode qelsSubCRev_64fc_I(Qel64fc val, Qel64fc* pSrcDst, int len) {
  return subtractFromConstantInPlace(val, pSrcDst, len);
}
