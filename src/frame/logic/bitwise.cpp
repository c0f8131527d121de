// AND, OR, exclusive OR and the complement.
#include <functional>

#include "frame/memory/copy.hpp"
#include "frame/memory/fill.hpp"
#include "qels/logic.h"
#include "simd/transform.hpp"
#include "support/checks.hpp"

namespace qels {
namespace {

using And = std::bit_and<>;
using Or = std::bit_or<>;
using Xor = std::bit_xor<>;

// Bits know no element size: one kernel on bytes serves all three, and can align any destination.
template <class Op>
void combineBytes(const void* a, const void* b, void* dst, Count bytes) {
  // The destination comes before the sources here, unlike in the exported functions.
  transform<Walk{.blockBytes = 128, .turnBytes = 64}>(Op{}, static_cast<Qel8u*>(dst), bytes,
                                                      static_cast<const Qel8u*>(a),
                                                      static_cast<const Qel8u*>(b));
}

// Checks the arrays, turns the element count into bytes and hands over to the byte kernel. No bit
// of a result depends on its neighbours, so 16-bit elements come out right: 0x00FF and 0x0F0F give
// 0x000F whether taken whole or byte by byte.
template <class Op, class T>
QelStatusCode combine(const T* pSrc1, const T* pSrc2, T* pDst, int len) {
  // A nonzero status goes back to the caller before any element is read or written.
  if (const auto status = checkArrays(len, pSrc1, pSrc2, pDst)) return status;
  combineBytes<Op>(pSrc1, pSrc2, pDst, bytesOf<T>(len));
  return qelStatusOk;
}

// Combines every element with one value and takes a shortcut when that value is 0. Unlike combine
// it works on whole elements, because the bytes of a constant such as 0x00FF differ and must line
// up with those of each element.
template <class Op, class T>
QelStatusCode withConstant(const T* pSrc, T val, T* pDst, int len) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  // A zero constant needs no arithmetic: x AND 0 is 0, while x OR 0 and x XOR 0 are both x.
  if (val != 0) {
    transform(Op{}, pDst, len, pSrc, Broadcast{val});
  } else if (std::same_as<Op, And>) {
    // The source is not read on this path, though its pointer has been checked above.
    zeroElements(pDst, len);
  } else {
    // Called in place, this copy has equal source and destination and touches no memory. Otherwise
    // the two ranges must not overlap, as copyElements requires.
    copyElements(pSrc, pDst, len);
  }
  return qelStatusOk;
}

// Flips every bit by an exclusive OR with all ones, so 0x5A becomes 0x5A ^ 0xFF = 0xA5. This needs
// an unsigned T: the highest value of a signed type has a clear top bit, which would leave the
// sign unflipped. The array checks are those of withConstant, and the constant is never 0, so the
// shortcut is not taken.
template <class T>
QelStatusCode complement(const T* pSrc, T* pDst, int len) {
  return withConstant<Xor>(pSrc, kHighest<T>, pDst, len);
}

}  // namespace
}  // namespace qels

using namespace qels;

// In the forms with two sources, len counts elements of the named width and not bytes. Either
// source may be exchanged with the other, since all three operations are commutative.
QelStatusCode qelsAnd_8u(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel8u* pDst, int len) {
  return combine<And>(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsAnd_16u(const Qel16u* pSrc1, const Qel16u* pSrc2, Qel16u* pDst, int len) {
  return combine<And>(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsAnd_32u(const Qel32u* pSrc1, const Qel32u* pSrc2, Qel32u* pDst, int len) {
  return combine<And>(pSrc1, pSrc2, pDst, len);
}
// The in-place forms pass pSrcDst both as second source and as destination, so each result
// replaces the operand it was made from.
QelStatusCode qelsAnd_8u_I(const Qel8u* pSrc, Qel8u* pSrcDst, int len) {
  return combine<And>(pSrc, pSrcDst, pSrcDst, len);
}
QelStatusCode qelsAnd_16u_I(const Qel16u* pSrc, Qel16u* pSrcDst, int len) {
  return combine<And>(pSrc, pSrcDst, pSrcDst, len);
}
QelStatusCode qelsAnd_32u_I(const Qel32u* pSrc, Qel32u* pSrcDst, int len) {
  return combine<And>(pSrc, pSrcDst, pSrcDst, len);
}

// AND with a constant keeps the bits that are set in val: 0xB7 with 0x0F gives 0x07. A val of 0
// clears the destination.
QelStatusCode qelsAndC_8u(const Qel8u* pSrc, Qel8u val, Qel8u* pDst, int len) {
  return withConstant<And>(pSrc, val, pDst, len);
}
QelStatusCode qelsAndC_16u(const Qel16u* pSrc, Qel16u val, Qel16u* pDst, int len) {
  return withConstant<And>(pSrc, val, pDst, len);
}
QelStatusCode qelsAndC_32u(const Qel32u* pSrc, Qel32u val, Qel32u* pDst, int len) {
  return withConstant<And>(pSrc, val, pDst, len);
}
// The constant comes first in the in-place signatures, but withConstant wants the source first, so
// the arguments change places here.
QelStatusCode qelsAndC_8u_I(Qel8u val, Qel8u* pSrcDst, int len) {
  return withConstant<And>(pSrcDst, val, pSrcDst, len);
}
QelStatusCode qelsAndC_16u_I(Qel16u val, Qel16u* pSrcDst, int len) {
  return withConstant<And>(pSrcDst, val, pSrcDst, len);
}
QelStatusCode qelsAndC_32u_I(Qel32u val, Qel32u* pSrcDst, int len) {
  return withConstant<And>(pSrcDst, val, pSrcDst, len);
}

// OR can only set bits: 0x50 and 0x03 give 0x53.
QelStatusCode qelsOr_8u(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel8u* pDst, int len) {
  return combine<Or>(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsOr_16u(const Qel16u* pSrc1, const Qel16u* pSrc2, Qel16u* pDst, int len) {
  return combine<Or>(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsOr_32u(const Qel32u* pSrc1, const Qel32u* pSrc2, Qel32u* pDst, int len) {
  return combine<Or>(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsOr_8u_I(const Qel8u* pSrc, Qel8u* pSrcDst, int len) {
  return combine<Or>(pSrc, pSrcDst, pSrcDst, len);
}
QelStatusCode qelsOr_16u_I(const Qel16u* pSrc, Qel16u* pSrcDst, int len) {
  return combine<Or>(pSrc, pSrcDst, pSrcDst, len);
}
QelStatusCode qelsOr_32u_I(const Qel32u* pSrc, Qel32u* pSrcDst, int len) {
  return combine<Or>(pSrc, pSrcDst, pSrcDst, len);
}

// With a val of 0 this is a plain copy, and a large one may then stream past the cache.
QelStatusCode qelsOrC_8u(const Qel8u* pSrc, Qel8u val, Qel8u* pDst, int len) {
  return withConstant<Or>(pSrc, val, pDst, len);
}
QelStatusCode qelsOrC_16u(const Qel16u* pSrc, Qel16u val, Qel16u* pDst, int len) {
  return withConstant<Or>(pSrc, val, pDst, len);
}
QelStatusCode qelsOrC_32u(const Qel32u* pSrc, Qel32u val, Qel32u* pDst, int len) {
  return withConstant<Or>(pSrc, val, pDst, len);
}
// With a val of 0 the array stays as it is, but a bad argument is still reported.
QelStatusCode qelsOrC_8u_I(Qel8u val, Qel8u* pSrcDst, int len) {
  return withConstant<Or>(pSrcDst, val, pSrcDst, len);
}
QelStatusCode qelsOrC_16u_I(Qel16u val, Qel16u* pSrcDst, int len) {
  return withConstant<Or>(pSrcDst, val, pSrcDst, len);
}
QelStatusCode qelsOrC_32u_I(Qel32u val, Qel32u* pSrcDst, int len) {
  return withConstant<Or>(pSrcDst, val, pSrcDst, len);
}

// Equal elements give 0, so passing one array as both sources clears the destination.
QelStatusCode qelsXor_8u(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel8u* pDst, int len) {
  return combine<Xor>(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsXor_16u(const Qel16u* pSrc1, const Qel16u* pSrc2, Qel16u* pDst, int len) {
  return combine<Xor>(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsXor_32u(const Qel32u* pSrc1, const Qel32u* pSrc2, Qel32u* pDst, int len) {
  return combine<Xor>(pSrc1, pSrc2, pDst, len);
}
// A second call with the same pSrc restores pSrcDst, provided that the two arrays are distinct:
// 0x3C ^ 0x55 = 0x69, and 0x69 ^ 0x55 = 0x3C.
QelStatusCode qelsXor_8u_I(const Qel8u* pSrc, Qel8u* pSrcDst, int len) {
  return combine<Xor>(pSrc, pSrcDst, pSrcDst, len);
}
QelStatusCode qelsXor_16u_I(const Qel16u* pSrc, Qel16u* pSrcDst, int len) {
  return combine<Xor>(pSrc, pSrcDst, pSrcDst, len);
}
QelStatusCode qelsXor_32u_I(const Qel32u* pSrc, Qel32u* pSrcDst, int len) {
  return combine<Xor>(pSrc, pSrcDst, pSrcDst, len);
}

// Flips just the bits that are set in val: 0x3C with 0x0F gives 0x33.
QelStatusCode qelsXorC_8u(const Qel8u* pSrc, Qel8u val, Qel8u* pDst, int len) {
  return withConstant<Xor>(pSrc, val, pDst, len);
}
QelStatusCode qelsXorC_16u(const Qel16u* pSrc, Qel16u val, Qel16u* pDst, int len) {
  return withConstant<Xor>(pSrc, val, pDst, len);
}
QelStatusCode qelsXorC_32u(const Qel32u* pSrc, Qel32u val, Qel32u* pDst, int len) {
  return withConstant<Xor>(pSrc, val, pDst, len);
}
QelStatusCode qelsXorC_8u_I(Qel8u val, Qel8u* pSrcDst, int len) {
  return withConstant<Xor>(pSrcDst, val, pSrcDst, len);
}
QelStatusCode qelsXorC_16u_I(Qel16u val, Qel16u* pSrcDst, int len) {
  return withConstant<Xor>(pSrcDst, val, pSrcDst, len);
}
QelStatusCode qelsXorC_32u_I(Qel32u val, Qel32u* pSrcDst, int len) {
  return withConstant<Xor>(pSrcDst, val, pSrcDst, len);
}

// The complement keeps to the width of the element: 1 becomes 0xFE in 8 bits and 0xFFFE in 16.
QelStatusCode qelsNot_8u(const Qel8u* pSrc, Qel8u* pDst, int len) {
  return complement(pSrc, pDst, len);
}
QelStatusCode qelsNot_16u(const Qel16u* pSrc, Qel16u* pDst, int len) {
  return complement(pSrc, pDst, len);
}
QelStatusCode qelsNot_32u(const Qel32u* pSrc, Qel32u* pDst, int len) {
  return complement(pSrc, pDst, len);
}
QelStatusCode qelsNot_8u_I(Qel8u* pSrcDst, int len) { return complement(pSrcDst, pSrcDst, len); }
QelStatusCode qelsNot_16u_I(Qel16u* pSrcDst, int len) { return complement(pSrcDst, pSrcDst, len); }
QelStatusCode qelsNot_32u_I(Qel32u* pSrcDst, int len) { return complement(pSrcDst, pSrcDst, len); }
