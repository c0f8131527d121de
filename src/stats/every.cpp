// The larger or the smaller of two arrays, element by element.
#include "qels/extrema.h"
#include "simd/transform.hpp"
#include "support/checks.hpp"
#include "support/overlap.hpp"

namespace qels {
namespace {

constexpr auto kLarger = [](auto a, auto b) { return max(a, b); };
constexpr auto kSmaller = [](auto a, auto b) { return min(a, b); };

template <class T>
bool overlapsPartly(const T* a, const T* b, Count len) {
  return a != b && overlap(a, len, b, len);
}

template <class Choose, class T>
QelStatusCode ownsEvery(Choose choose, const T* pSrc1, const T* pSrc2, T* pDst, Count len) {
  if (const auto status = checkArrays(len, pSrc1, pSrc2, pDst)) return status;
  if (overlapsPartly(pSrc1, pDst, len) || overlapsPartly(pSrc2, pDst, len)) [[unlikely]] {
    // Each result may be an operand of the next.
    for (Count i = 0; i < len; ++i) {
      storePartial(pDst + i, choose(loadPartial(pSrc1 + i, 1), loadPartial(pSrc2 + i, 1)), 1);
    }
  } else {
    transform(choose, pDst, len, pSrc1, pSrc2);
  }
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsMaxEvery_8u(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel8u* pDst, Qel32u len) {
  return ownsEvery(kLarger, pSrc1, pSrc2, pDst, len);
}

QelStatusCode qelsMaxEvery_16u(const Qel16u* pSrc1, const Qel16u* pSrc2, Qel16u* pDst, Qel32u len) {
  return ownsEvery(kLarger, pSrc1, pSrc2, pDst, len);
}

QelStatusCode qelsMaxEvery_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, Qel32f* pDst, Qel32u len) {
  return ownsEvery(kLarger, pSrc1, pSrc2, pDst, len);
}

QelStatusCode qelsMaxEvery_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, Qel64f* pDst, Qel32u len) {
  return ownsEvery(kLarger, pSrc1, pSrc2, pDst, len);
}

QelStatusCode qelsMinEvery_8u(const Qel8u* pSrc1, const Qel8u* pSrc2, Qel8u* pDst, Qel32u len) {
  return ownsEvery(kSmaller, pSrc1, pSrc2, pDst, len);
}

QelStatusCode qelsMinEvery_16u(const Qel16u* pSrc1, const Qel16u* pSrc2, Qel16u* pDst, Qel32u len) {
  return ownsEvery(kSmaller, pSrc1, pSrc2, pDst, len);
}

QelStatusCode qelsMinEvery_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, Qel32f* pDst, Qel32u len) {
  return ownsEvery(kSmaller, pSrc1, pSrc2, pDst, len);
}

QelStatusCode qelsMinEvery_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, Qel64f* pDst, Qel32u len) {
  return ownsEvery(kSmaller, pSrc1, pSrc2, pDst, len);
}

QelStatusCode qelsMaxEvery_8u_I(const Qel8u* pSrc, Qel8u* pSrcDst, int len) {
  return ownsEvery(kLarger, pSrc, pSrcDst, pSrcDst, len);
}

QelStatusCode qelsMaxEvery_16u_I(const Qel16u* pSrc, Qel16u* pSrcDst, int len) {
  return ownsEvery(kLarger, pSrc, pSrcDst, pSrcDst, len);
}

QelStatusCode qelsMaxEvery_16s_I(const Qel16s* pSrc, Qel16s* pSrcDst, int len) {
  return ownsEvery(kLarger, pSrc, pSrcDst, pSrcDst, len);
}

QelStatusCode qelsMaxEvery_32s_I(const Qel32s* pSrc, Qel32s* pSrcDst, int len) {
  return ownsEvery(kLarger, pSrc, pSrcDst, pSrcDst, len);
}

QelStatusCode qelsMaxEvery_32f_I(const Qel32f* pSrc, Qel32f* pSrcDst, int len) {
  return ownsEvery(kLarger, pSrc, pSrcDst, pSrcDst, len);
}

QelStatusCode qelsMaxEvery_64f_I(const Qel64f* pSrc, Qel64f* pSrcDst, Qel32u len) {
  return ownsEvery(kLarger, pSrc, pSrcDst, pSrcDst, len);
}

QelStatusCode qelsMinEvery_8u_I(const Qel8u* pSrc, Qel8u* pSrcDst, int len) {
  return ownsEvery(kSmaller, pSrc, pSrcDst, pSrcDst, len);
}

QelStatusCode qelsMinEvery_16u_I(const Qel16u* pSrc, Qel16u* pSrcDst, int len) {
  return ownsEvery(kSmaller, pSrc, pSrcDst, pSrcDst, len);
}

QelStatusCode qelsMinEvery_16s_I(const Qel16s* pSrc, Qel16s* pSrcDst, int len) {
  return ownsEvery(kSmaller, pSrc, pSrcDst, pSrcDst, len);
}

QelStatusCode qelsMinEvery_32s_I(const Qel32s* pSrc, Qel32s* pSrcDst, int len) {
  return ownsEvery(kSmaller, pSrc, pSrcDst, pSrcDst, len);
}

QelStatusCode qelsMinEvery_32f_I(const Qel32f* pSrc, Qel32f* pSrcDst, int len) {
  return ownsEvery(kSmaller, pSrc, pSrcDst, pSrcDst, len);
}

QelStatusCode qelsMinEvery_64f_I(const Qel64f* pSrc, Qel64f* pSrcDst, Qel32u len) {
  return ownsEvery(kSmaller, pSrc, pSrcDst, pSrcDst, len);
}
