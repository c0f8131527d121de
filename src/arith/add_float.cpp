// Sums of floating-point arrays, real and complex, in the caller's floating-point modes.
#include <functional>

#include "arith/by_parts.hpp"
#include "arith/offset.hpp"
#include "arith/walks.hpp"
#include "qels/add.h"

namespace qels {
namespace {

// std::plus<> deduces its operand types, so this one object adds whatever form of element a walk
// passes.
constexpr std::plus<> kPlus;

template <class T>
QelStatusCode add(const T* pSrc1, const T* pSrc2, T* pDst, int len) {
  // The 3 matches the arrays in play, two sources and a destination; addConstant passes 2.
  return elementwise<streamingWalk<T>(3)>(kPlus, pDst, len, pSrc1, pSrc2);
}

// pSrcDst[n] + pSrc[n], in that order: of two NaNs the destination's stays. The walk asks ahead
// for its first source.
template <class T>
QelStatusCode addInPlace(const T* pSrc, T* pSrcDst, int len) {
  // The order of the sources serves the walk, the order inside the lambda the NaNs. Passing
  // pSrcDst first would make the walk ask ahead for the destination; writing x + sum would let a
  // NaN from pSrc win, since SSE addition returns its first operand's NaN when both are NaN.
  return elementwise<kAccumulatingWalk>([](auto x, auto sum) { return sum + x; }, pSrcDst, len,
                                        pSrc, pSrcDst);
}

template <class T>
QelStatusCode addConstant(const T* pSrc, T val, T* pDst, int len) {
  // Settled at compile time: of the four types used below, Qel64fc alone takes a streaming walk.
  constexpr Walk kWalk = std::same_as<T, Qel64fc> ? streamingWalk<T>(2) : kTwoRegisters;
  return offset<kWalk>(kPlus, pSrc, val, pDst, len);
}

template <class T>
QelStatusCode addConstantInPlace(T val, T* pSrcDst, int len) {
  return offset<updatingWalk<T>()>(kPlus, pSrcDst, val, pSrcDst, len);
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsAdd_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, Qel32f* pDst, int len) {
  return add(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsAdd_32f_I(const Qel32f* pSrc, Qel32f* pSrcDst, int len) {
  return addInPlace(pSrc, pSrcDst, len);
}
QelStatusCode qelsAdd_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, Qel64f* pDst, int len) {
  return add(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsAdd_64f_I(const Qel64f* pSrc, Qel64f* pSrcDst, int len) {
  return addInPlace(pSrc, pSrcDst, len);
}
QelStatusCode qelsAdd_32fc(const Qel32fc* pSrc1, const Qel32fc* pSrc2, Qel32fc* pDst, int len) {
  // The parts of a complex sum are independent, so the real function can do the work: three
  // Qel32fc elements are six Qel32f.
  return byParts(qelsAdd_32f, len, pSrc1, pSrc2, pDst);
}
QelStatusCode qelsAdd_32fc_I(const Qel32fc* pSrc, Qel32fc* pSrcDst, int len) {
  // The in-place real form has to be the one named here: its operand order keeps the destination's
  // NaN, for each part separately.
  return byParts(qelsAdd_32f_I, len, pSrc, pSrcDst);
}
QelStatusCode qelsAdd_64fc(const Qel64fc* pSrc1, const Qel64fc* pSrc2, Qel64fc* pDst, int len) {
  return byParts(qelsAdd_64f, len, pSrc1, pSrc2, pDst);
}
QelStatusCode qelsAdd_64fc_I(const Qel64fc* pSrc, Qel64fc* pSrcDst, int len) {
  return byParts(qelsAdd_64f_I, len, pSrc, pSrcDst);
}

QelStatusCode qelsAddC_32f(const Qel32f* pSrc, Qel32f val, Qel32f* pDst, int len) {
  return addConstant(pSrc, val, pDst, len);
}
QelStatusCode qelsAddC_32f_I(Qel32f val, Qel32f* pSrcDst, int len) {
  return addConstantInPlace(val, pSrcDst, len);
}
QelStatusCode qelsAddC_64f(const Qel64f* pSrc, Qel64f val, Qel64f* pDst, int len) {
  return addConstant(pSrc, val, pDst, len);
}
QelStatusCode qelsAddC_64f_I(Qel64f val, Qel64f* pSrcDst, int len) {
  return addConstantInPlace(val, pSrcDst, len);
}
QelStatusCode qelsAddC_32fc(const Qel32fc* pSrc, Qel32fc val, Qel32fc* pDst, int len) {
  // val goes in whole, not through byParts with the real form, which has room for one constant
  // while the two parts may differ.
  return addConstant(pSrc, val, pDst, len);
}
QelStatusCode qelsAddC_32fc_I(Qel32fc val, Qel32fc* pSrcDst, int len) {
  return addConstantInPlace(val, pSrcDst, len);
}
QelStatusCode qelsAddC_64fc(const Qel64fc* pSrc, Qel64fc val, Qel64fc* pDst, int len) {
  return addConstant(pSrc, val, pDst, len);
}
QelStatusCode qelsAddC_64fc_I(Qel64fc val, Qel64fc* pSrcDst, int len) {
  return addConstantInPlace(val, pSrcDst, len);
}
