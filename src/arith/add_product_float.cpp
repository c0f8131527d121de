// Accumulated products of floating-point arrays. Every product is rounded before it is added.
#include "arith/mul_float.hpp"
#include "qels/add.h"
#include "simd/transform.hpp"

namespace qels {
namespace {

constexpr auto kProductFirst = [](auto x, auto y, auto z) { return x * y + z; };
constexpr auto kAccumulateFirst = [](auto x, auto y, auto z) {
  return addProductMidway(keptInPlace(x), y, z);
};

// Eight real elements a turn.
template <class T>
constexpr Walk kRealWalk{.blockBytes = 8 * sizeof(T)};

// The complex sums take a cache line a turn: a loop of one or two registers ran at two thirds of
// the speed where its last few bytes began a new line of code, and the linker decides where that
// is.
template <class T>
constexpr Walk kComplexWalk{.blockBytes = kLineBytes};

template <class T>
[[gnu::noinline]] void accumulateFirst(const T* x, const T* y, T* z, Count len) {
  transform<kComplexWalk<T>>(kAccumulateFirst, z, len, x, y, z);
}

template <std::floating_point T>
void ownsAddProduct(const T* x, const T* y, T* z, Count len) {
  transform<kRealWalk<T>>(kProductFirst, z, len, x, y, z);
}

void ownsAddProduct(const Qel64fc* x, const Qel64fc* y, Qel64fc* z, Count len) {
  accumulateFirst(x, y, z, len);
}

// Here the walk shows in the last bit: blocks of four that are not aligned in all three arrays
// finish the product first, and every other element accumulates first.
void ownsAddProduct(const Qel32fc* x, const Qel32fc* y, Qel32fc* z, Count len) {
  constexpr Count kBlock = 4;
  const Count head = Array<Qel32fc>{z}.leadIn();
  const auto isAligned = [head](const Qel32fc* array) { return asOperand(array).isAligned(head); };
  if (len <= kBlock || (isAligned(x) && isAligned(y) && isAligned(z))) {
    return accumulateFirst(x, y, z, len);
  }
  const Count body = (len - head) / kBlock * kBlock;
  const Count tail = head + body;
  accumulateFirst(x, y, z, head);
  transform<kComplexWalk<Qel32fc>>(kProductFirst, z + head, body, x + head, y + head, z + head);
  accumulateFirst(x + tail, y + tail, z + tail, len - tail);
}

template <class T>
QelStatusCode addProduct(const T* pSrc1, const T* pSrc2, T* pSrcDst, int len) {
  if (const auto status = checkArrays(len, pSrc1, pSrc2, pSrcDst)) return status;
  ownsAddProduct(pSrc1, pSrc2, pSrcDst, len);
  return qelStatusOk;
}

template <class T>
QelStatusCode addProductByConstant(const T* pSrc, T val, T* pSrcDst, int len) {
  if (const auto status = checkArrays(len, pSrc, pSrcDst)) return status;
  ownsAddProductC(pSrc, val, pSrcDst, len);
  return qelStatusOk;
}

}  // namespace

template <class T>
void ownsAddProductC(const T* src, std::type_identity_t<T> val, T* srcDst, Count len) {
  transform<kRealWalk<T>>(kProductFirst, srcDst, len, src, Broadcast{val}, srcDst);
}

template void ownsAddProductC(const Qel32f*, Qel32f, Qel32f*, Count);
template void ownsAddProductC(const Qel64f*, Qel64f, Qel64f*, Count);

}  // namespace qels

using namespace qels;

QelStatusCode qelsAddProduct_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, Qel32f* pSrcDst,
                                 int len) {
  return addProduct(pSrc1, pSrc2, pSrcDst, len);
}
QelStatusCode qelsAddProduct_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, Qel64f* pSrcDst,
                                 int len) {
  return addProduct(pSrc1, pSrc2, pSrcDst, len);
}
QelStatusCode qelsAddProduct_32fc(const Qel32fc* pSrc1, const Qel32fc* pSrc2, Qel32fc* pSrcDst,
                                  int len) {
  return addProduct(pSrc1, pSrc2, pSrcDst, len);
}
QelStatusCode qelsAddProduct_64fc(const Qel64fc* pSrc1, const Qel64fc* pSrc2, Qel64fc* pSrcDst,
                                  int len) {
  return addProduct(pSrc1, pSrc2, pSrcDst, len);
}

QelStatusCode qelsAddProductC_32f(const Qel32f* pSrc, Qel32f val, Qel32f* pSrcDst, int len) {
  return addProductByConstant(pSrc, val, pSrcDst, len);
}
QelStatusCode qelsAddProductC_64f(const Qel64f* pSrc, Qel64f val, Qel64f* pSrcDst, int len) {
  return addProductByConstant(pSrc, val, pSrcDst, len);
}
