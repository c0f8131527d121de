// Sums of integer arrays, of up to 32 bits a part.
#include "arith/add_sub.hpp"
#include "arith/by_parts.hpp"
#include "arith/offset.hpp"
#include "arith/walks.hpp"
#include "qels/add.h"
#include "simd/saturation.hpp"

namespace qels {
namespace {

// Serves the real types, scaled or not: qelsAdd_16u, qelsAdd_16s and qelsAdd_16s_I come here with
// a scaleFactor of 0. In-place callers pass pSrcDst as pSrc2 and pDst at once, so an element has
// to be read before its own position is written.
template <class T>
QelStatusCode add(const T* pSrc1, const T* pSrc2, T* pDst, int len, int scaleFactor) {
  return elementwiseScaled<Sum<T>>(scaleFactor, pDst, len, pSrc1, pSrc2);
}

// Unlike add, this is also instantiated with Qel16sc and Qel32sc, so val may be a pair of parts. A
// change here has to hold for complex T as well as for plain integers.
template <class T>
QelStatusCode addConstant(const T* pSrc, T val, T* pDst, int len, int scaleFactor) {
  return offsetScaled<Sum<T>>(pSrc, val, pDst, len, scaleFactor);
}

QelStatusCode addUnscaled(const Qel32u* pSrc1, const Qel32u* pSrc2, Qel32u* pDst, int len) {
  // SSE2 saturates packed sums of 8 and 16 bits only, so 32-bit lanes need addSaturated. A sum
  // past the top of the range sticks there: 4000000000 + 500000000 gives 4294967295, where a plain
  // + would wrap to 205032704.
  const auto sum = [](auto a, auto b) { return addSaturated(a, b); };
  return elementwise<kOneRegister>(sum, pDst, len, pSrc1, pSrc2);
}

QelStatusCode addWidening(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel16u* pDst, int len) {
  // Both operands are widened before the addition, so no carry is lost and nothing needs
  // saturating: 255 + 255 is 510, well inside Qel16u. Added as bytes in a register, the same pair
  // would wrap to 254.
  const auto sum = [](auto a, auto b) { return widen(a) + widen(b); };
  return elementwise<kTwoRegisters>(sum, pDst, len, pSrc1, pSrc2);
}

QelStatusCode addWidening(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel32f* pDst, int len) {
  // The walk settles how memory is crossed, not what is computed: the sum takes one element from
  // each source and comes out exact, so another block size or streaming threshold must leave the
  // results the same.
  constexpr Walk kWalk{.blockBytes = kRegisterBytes,
                       .streamFrom = kLongWideningCall,
                       .alignedSources = 2,
                       .prefetch = kWideningPrefetch};
  // With both weights 1 the weighted sum is a + b. Its extremes are -65536 and 65534, far below
  // 2^24 in magnitude, so the conversion to float is exact in any rounding mode.
  const auto sum = [](auto a, auto b) { return convert<Qel32f>(weightedSum(a, 1, b, 1)); };
  return elementwise<kWalk>(sum, pDst, len, pSrc1, pSrc2);
}

QelStatusCode accumulate(const Qel16s* pSrc, Qel32s* pSrcDst, int len) {
  // The total comes first because the sources below are passed as pSrcDst, then pSrc; only the
  // 16-bit x needs widening. Totals saturate: 2147483640 + 100 stops at 2147483647. A clamped
  // total carries on from there, so the order of successive calls can change the result.
  const auto sum = [](auto total, auto x) { return addSaturated(total, widen(x)); };
  return elementwise<kOneRegister>(sum, pSrcDst, len, pSrcDst, pSrc);
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsAdd_8u_Sfs(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel8u* pDst, int len,
                             int scaleFactor) {
  return add(pSrc1, pSrc2, pDst, len, scaleFactor);
}
QelStatusCode qelsAdd_8u_ISfs(const Qel8u* pSrc, Qel8u* pSrcDst, int len, int scaleFactor) {
  // Integer addition gives the same sum either way round, so pSrcDst can simply be the second
  // source; the floating-point in-place form has to mind the order because of NaNs.
  return add(pSrc, pSrcDst, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsAdd_16u(const Qel16u* pSrc1, const Qel16u* pSrc2, Qel16u* pDst, int len) {
  return add(pSrc1, pSrc2, pDst, len, 0);
}
QelStatusCode qelsAdd_16u_Sfs(const Qel16u* pSrc1, const Qel16u* pSrc2, Qel16u* pDst, int len,
                              int scaleFactor) {
  return add(pSrc1, pSrc2, pDst, len, scaleFactor);
}
QelStatusCode qelsAdd_16u_ISfs(const Qel16u* pSrc, Qel16u* pSrcDst, int len, int scaleFactor) {
  return add(pSrc, pSrcDst, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsAdd_16s(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel16s* pDst, int len) {
  return add(pSrc1, pSrc2, pDst, len, 0);
}
QelStatusCode qelsAdd_16s_I(const Qel16s* pSrc, Qel16s* pSrcDst, int len) {
  return add(pSrc, pSrcDst, pSrcDst, len, 0);
}
QelStatusCode qelsAdd_16s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel16s* pDst, int len,
                              int scaleFactor) {
  return add(pSrc1, pSrc2, pDst, len, scaleFactor);
}
QelStatusCode qelsAdd_16s_ISfs(const Qel16s* pSrc, Qel16s* pSrcDst, int len, int scaleFactor) {
  return add(pSrc, pSrcDst, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsAdd_16sc_Sfs(const Qel16sc* pSrc1, const Qel16sc* pSrc2, Qel16sc* pDst, int len,
                               int scaleFactor) {
  // Real and imaginary parts do not mix in a sum, so the real function does the work, with one
  // scaleFactor for both. byPartsScaled takes scaleFactor ahead of the arrays, though
  // qelsAdd_16s_Sfs takes it last.
  return byPartsScaled(qelsAdd_16s_Sfs, len, scaleFactor, pSrc1, pSrc2, pDst);
}
QelStatusCode qelsAdd_16sc_ISfs(const Qel16sc* pSrc, Qel16sc* pSrcDst, int len, int scaleFactor) {
  return byPartsScaled(qelsAdd_16s_ISfs, len, scaleFactor, pSrc, pSrcDst);
}
QelStatusCode qelsAdd_32u(const Qel32u* pSrc1, const Qel32u* pSrc2, Qel32u* pDst, int len) {
  return addUnscaled(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsAdd_32u_I(const Qel32u* pSrc, Qel32u* pSrcDst, int len) {
  return addUnscaled(pSrc, pSrcDst, pSrcDst, len);
}
QelStatusCode qelsAdd_32s_Sfs(const Qel32s* pSrc1, const Qel32s* pSrc2, Qel32s* pDst, int len,
                              int scaleFactor) {
  return add(pSrc1, pSrc2, pDst, len, scaleFactor);
}
QelStatusCode qelsAdd_32s_ISfs(const Qel32s* pSrc, Qel32s* pSrcDst, int len, int scaleFactor) {
  return add(pSrc, pSrcDst, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsAdd_32sc_Sfs(const Qel32sc* pSrc1, const Qel32sc* pSrc2, Qel32sc* pDst, int len,
                               int scaleFactor) {
  return byPartsScaled(qelsAdd_32s_Sfs, len, scaleFactor, pSrc1, pSrc2, pDst);
}
QelStatusCode qelsAdd_32sc_ISfs(const Qel32sc* pSrc, Qel32sc* pSrcDst, int len, int scaleFactor) {
  return byPartsScaled(qelsAdd_32s_ISfs, len, scaleFactor, pSrc, pSrcDst);
}

QelStatusCode qelsAdd_8u16u(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel16u* pDst, int len) {
  return addWidening(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsAdd_16s32s_I(const Qel16s* pSrc, Qel32s* pSrcDst, int len) {
  return accumulate(pSrc, pSrcDst, len);
}
QelStatusCode qelsAdd_16s32f(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel32f* pDst, int len) {
  // The pointer types pick the overload: Qel16s sources with a Qel32f destination select the
  // floating-point sum, Qel8u with Qel16u the byte one.
  return addWidening(pSrc1, pSrc2, pDst, len);
}

QelStatusCode qelsAddC_8u_Sfs(const Qel8u* pSrc, Qel8u val, Qel8u* pDst, int len, int scaleFactor) {
  return addConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsAddC_8u_ISfs(Qel8u val, Qel8u* pSrcDst, int len, int scaleFactor) {
  return addConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsAddC_16u_Sfs(const Qel16u* pSrc, Qel16u val, Qel16u* pDst, int len,
                               int scaleFactor) {
  return addConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsAddC_16u_ISfs(Qel16u val, Qel16u* pSrcDst, int len, int scaleFactor) {
  return addConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsAddC_16s_I(Qel16s val, Qel16s* pSrcDst, int len) {
  return addConstant(pSrcDst, val, pSrcDst, len, 0);
}
QelStatusCode qelsAddC_16s_Sfs(const Qel16s* pSrc, Qel16s val, Qel16s* pDst, int len,
                               int scaleFactor) {
  return addConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsAddC_16s_ISfs(Qel16s val, Qel16s* pSrcDst, int len, int scaleFactor) {
  return addConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsAddC_16sc_Sfs(const Qel16sc* pSrc, Qel16sc val, Qel16sc* pDst, int len,
                                int scaleFactor) {
  // The constant's parts may differ: adding (10, -20) to (1, 2) at a scaleFactor of 0 gives (11,
  // -18). Handing the array to the 16-bit real form would put one constant on both parts.
  return addConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsAddC_16sc_ISfs(Qel16sc val, Qel16sc* pSrcDst, int len, int scaleFactor) {
  return addConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsAddC_32s_Sfs(const Qel32s* pSrc, Qel32s val, Qel32s* pDst, int len,
                               int scaleFactor) {
  return addConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsAddC_32s_ISfs(Qel32s val, Qel32s* pSrcDst, int len, int scaleFactor) {
  return addConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsAddC_32sc_Sfs(const Qel32sc* pSrc, Qel32sc val, Qel32sc* pDst, int len,
                                int scaleFactor) {
  return addConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsAddC_32sc_ISfs(Qel32sc val, Qel32sc* pSrcDst, int len, int scaleFactor) {
  return addConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
