// Products of 8- and 16-bit integer arrays.
#include "arith/int_products.hpp"
#include "arith/trivial_constants.hpp"
#include "arith/walks.hpp"
#include "qels/multiply.h"

namespace qels {

// Multiplies arrays of 8- and 16-bit integers, real or complex, by a second array or by a
// constant. The exports fix the element types and the argument order, then pass to a few shared
// templates. On the scaled paths the arguments are checked first, the scaling case is chosen once,
// and a single vector kernel runs over the array. The two widening forms take no scale factor. The
// specialisation here must come before its first use: it gives right-shifted 32-bit products a
// walk of their own, whose streaming transformInCase drops for a shift of 1.
template <>
inline constexpr Walk kScaledWalk<SignedProduct<Qel32s>, ShiftRight>{
    .blockBytes = kRegisterBytes, .streamFrom = kLongWideningCall, .alignedSources = 2};

namespace {

// The signed multiply reads an unsigned factor from 2^15 up as 2^16 too small, and its upper half
// lacks the other factor once.
struct ExactMixedProduct {
  // The low halves need no repair, since signed and unsigned products agree modulo 2^16. For 40000
  // * 3 the factor reads as -25536 and the signed product is -76608: low half 54464, high half -2.
  // Adding b = 3 makes the high half 1, and 65536 + 54464 = 120000.
  QELS_INLINE static Vec<Qel32s, 8> of(Vec<Qel16u> unsignedFactor, Vec<Qel16s> b) {
    const auto a = bitCast<Qel16s>(unsignedFactor);
    const Vec<Qel16s> high = _mm_mulhi_epi16(a, b);
    // The shift binds tighter than the &, and it spreads the sign bit over the lane, so b is added
    // only where the factor is 2^15 or more. Even 65535 * -32768 fits in a signed 32-bit lane.
    return bitCast<Qel32s>(zip(a * b, high + (b & a >> 15)));
  }
};

template <class T>
QelStatusCode multiply(const T* pSrc1, const T* pSrc2, T* pDst, int len, int scaleFactor) {
  // For the 8-bit product 3 * 5 = 15, a scale factor of 1 gives 7.5, which rounds to the even 8,
  // and -5 gives 480, which saturates to 255.
  return elementwiseScaled<Product<T>>(scaleFactor, pDst, len, pSrc1, pSrc2);
}

template <class T>
QelStatusCode multiplyByConstant(const T* pSrc, T val, T* pDst, int len, int scaleFactor) {
  // Neither branch below reports a status, and transformScaled does no checks, so bad arguments
  // have to be turned away here.
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  // multiplyTrivially is not told the scale factor, so this test must take it into account: a
  // constant of 1 keeps the elements at scale factor 0, but halves them at 1.
  if (isTrivialFactor(val, scaleFactor)) {
    multiplyTrivially(pSrc, val, pDst, len);
  } else {
    transformScaled<Product<T>>(scaleFactor, pDst, len, Broadcast{val}, pSrc);
  }
  return qelStatusOk;
}

// The largest product, 255 * 255 = 65025, fits in 16 bits, so nothing needs scaling or saturation.
QelStatusCode multiplyWidening(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel16u* pDst, int len) {
  const auto product = [](auto a, auto b) { return widen(a) * widen(b); };
  return elementwise<kTwoRegisters>(product, pDst, len, pSrc1, pSrc2);
}

// A float has 24 significant bits, so a large product is rounded in the conversion: 32767 * 32767
// = 1073676289 becomes 1073676288 under round-to-nearest.
QelStatusCode multiplyWidening(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel32f* pDst, int len) {
  const auto product = [](auto a, auto b) { return convert<Qel32f>(wideProduct(a, b)); };
  return elementwise<kOneRegister>(product, pDst, len, pSrc1, pSrc2);
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsMul_8u_Sfs(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel8u* pDst, int len,
                             int scaleFactor) {
  return multiply(pSrc1, pSrc2, pDst, len, scaleFactor);
}
QelStatusCode qelsMul_8u_ISfs(const Qel8u* pSrc, Qel8u* pSrcDst, int len, int scaleFactor) {
  return multiply(pSrc, pSrcDst, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsMul_16u_Sfs(const Qel16u* pSrc1, const Qel16u* pSrc2, Qel16u* pDst, int len,
                              int scaleFactor) {
  return multiply(pSrc1, pSrc2, pDst, len, scaleFactor);
}
QelStatusCode qelsMul_16u_ISfs(const Qel16u* pSrc, Qel16u* pSrcDst, int len, int scaleFactor) {
  return multiply(pSrc, pSrcDst, pSrcDst, len, scaleFactor);
}
// Scale factor 0 still saturates: 200 * 200 = 40000 is stored as 32767.
QelStatusCode qelsMul_16s(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel16s* pDst, int len) {
  return multiply(pSrc1, pSrc2, pDst, len, 0);
}
QelStatusCode qelsMul_16s_I(const Qel16s* pSrc, Qel16s* pSrcDst, int len) {
  return multiply(pSrc, pSrcDst, pSrcDst, len, 0);
}
QelStatusCode qelsMul_16s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel16s* pDst, int len,
                              int scaleFactor) {
  return multiply(pSrc1, pSrc2, pDst, len, scaleFactor);
}
QelStatusCode qelsMul_16s_ISfs(const Qel16s* pSrc, Qel16s* pSrcDst, int len, int scaleFactor) {
  return multiply(pSrc, pSrcDst, pSrcDst, len, scaleFactor);
}
// Scaling and saturation apply to each part of the finished complex product: (100 + 50i)(4 + 2i) =
// 300 + 400i, which a scale factor of 2 turns into 75 + 100i.
QelStatusCode qelsMul_16sc_Sfs(const Qel16sc* pSrc1, const Qel16sc* pSrc2, Qel16sc* pDst, int len,
                               int scaleFactor) {
  return multiply(pSrc1, pSrc2, pDst, len, scaleFactor);
}
QelStatusCode qelsMul_16sc_ISfs(const Qel16sc* pSrc, Qel16sc* pSrcDst, int len, int scaleFactor) {
  return multiply(pSrc, pSrcDst, pSrcDst, len, scaleFactor);
}

QelStatusCode qelsMul_8u16u(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel16u* pDst, int len) {
  return multiplyWidening(pSrc1, pSrc2, pDst, len);
}
// The operands can't be swapped, because the kernel repairs only its first, unsigned factor. 40000
// * 3 = 120000 is stored as 30000 at scale factor 2, but saturates to 32767 at 1.
QelStatusCode qelsMul_16u16s_Sfs(const Qel16u* pSrc1, const Qel16s* pSrc2, Qel16s* pDst, int len,
                                 int scaleFactor) {
  return elementwiseScaled<FullWidth<ExactMixedProduct>>(scaleFactor, pDst, len, pSrc1, pSrc2);
}
// At scale factor 0 nothing saturates, since the largest product is (-32768)^2 = 2^30. At -1 that
// one does: 2^31 is one more than the type holds.
QelStatusCode qelsMul_16s32s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel32s* pDst, int len,
                                 int scaleFactor) {
  return elementwiseScaled<SignedProduct<Qel32s>>(scaleFactor, pDst, len, pSrc1, pSrc2);
}
QelStatusCode qelsMul_16s32f(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel32f* pDst, int len) {
  return multiplyWidening(pSrc1, pSrc2, pDst, len);
}

QelStatusCode qelsMulC_8u_Sfs(const Qel8u* pSrc, Qel8u val, Qel8u* pDst, int len, int scaleFactor) {
  return multiplyByConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsMulC_8u_ISfs(Qel8u val, Qel8u* pSrcDst, int len, int scaleFactor) {
  return multiplyByConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsMulC_16u_Sfs(const Qel16u* pSrc, Qel16u val, Qel16u* pDst, int len,
                               int scaleFactor) {
  return multiplyByConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsMulC_16u_ISfs(Qel16u val, Qel16u* pSrcDst, int len, int scaleFactor) {
  return multiplyByConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsMulC_16s_I(Qel16s val, Qel16s* pSrcDst, int len) {
  return multiplyByConstant(pSrcDst, val, pSrcDst, len, 0);
}
QelStatusCode qelsMulC_16s_Sfs(const Qel16s* pSrc, Qel16s val, Qel16s* pDst, int len,
                               int scaleFactor) {
  return multiplyByConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsMulC_16s_ISfs(Qel16s val, Qel16s* pSrcDst, int len, int scaleFactor) {
  return multiplyByConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsMulC_16sc_Sfs(const Qel16sc* pSrc, Qel16sc val, Qel16sc* pDst, int len,
                                int scaleFactor) {
  return multiplyByConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsMulC_16sc_ISfs(Qel16sc val, Qel16sc* pSrcDst, int len, int scaleFactor) {
  return multiplyByConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
