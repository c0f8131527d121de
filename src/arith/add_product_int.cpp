// Accumulated products of integer arrays: z = (x * y + z) * 2^-scaleFactor, rounded only once.
#include "arith/add_sub.hpp"
#include "arith/in_doubles.hpp"
#include "arith/int_products.hpp"
#include "qels/add.h"
#include "simd/pair_products.hpp"

namespace qels {
namespace {

// One multiply-add of the pairs (x, 1) and (y, z).
struct ExactProductSum {
  // Each 32-bit lane becomes x * y + 1 * z. It cannot overflow: the sums run from -2^30, for
  // -32768 * 32767 - 32768, to 2^30 + 32767.
  QELS_INLINE static Vec<Qel32s, 8> of(Vec<Qel16s> x, Vec<Qel16s> y, Vec<Qel16s> z) {
    return pairProducts(zip(x, splat<Qel16s>(1)), zip(y, z));
  }
};

// The product fits the accumulator's lanes, so what remains is a sum of two 32-bit terms.
struct WideProductSum {
  // This is 32. A product is at most 2^30 in magnitude and z at most 2^31, so 32 can still leave
  // 0.75, which rounds to 1.
  static constexpr int kMaxScale = Sum<Qel32s>::kMaxScale;

  QELS_INLINE static auto saturated(Vec<Qel16s> x, Vec<Qel16s> y, Vec<Qel32s, 8> z) {
    return Sum<Qel32s>::saturated(wideProduct(x, y), z);
  }
  // Saturating before the shift would lose the carry: for a product of 3, z = 2^31 - 1 and count
  // 1, the result is 2^30 + 1, which Sum reaches through the floor of the half. count must be at
  // least 1, as Sum shifts by count - 1.
  QELS_INLINE static auto shifted(int count, Vec<Qel16s> x, Vec<Qel16s> y, Vec<Qel32s, 8> z) {
    return Sum<Qel32s>::shifted(count, wideProduct(x, y), z);
  }
};

template <class Op, class Dst>
QelStatusCode addProduct(const Qel16s* pSrc1, const Qel16s* pSrc2, Dst* pSrcDst, int len,
                         int scaleFactor) {
  // pSrcDst is the destination and also the last source, which makes it the z of Op.
  return elementwiseScaled<Op>(scaleFactor, pSrcDst, len, pSrc1, pSrc2, pSrcDst);
}

QelStatusCode addProductInDoubles(const Qel32s* pSrc1, const Qel32s* pSrc2, Qel32s* pSrcDst,
                                  int len, int scaleFactor) {
  // z joins the product before the factor, so both are scaled alike.
  const auto value = [](auto factor, auto x, auto y, auto z) { return (x * y + z) * factor; };
  return elementwiseInDoubles(value, scaleFactor, pSrcDst, len, pSrc1, pSrc2, pSrcDst);
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsAddProduct_16s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel16s* pSrcDst,
                                     int len, int scaleFactor) {
  return addProduct<FullWidth<ExactProductSum>>(pSrc1, pSrc2, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsAddProduct_16s32s_Sfs(const Qel16s* pSrc1, const Qel16s* pSrc2, Qel32s* pSrcDst,
                                        int len, int scaleFactor) {
  return addProduct<WideProductSum>(pSrc1, pSrc2, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsAddProduct_32s_Sfs(const Qel32s* pSrc1, const Qel32s* pSrc2, Qel32s* pSrcDst,
                                     int len, int scaleFactor) {
  return addProductInDoubles(pSrc1, pSrc2, pSrcDst, len, scaleFactor);
}
