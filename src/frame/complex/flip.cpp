/*
 * Reverses arrays, by one of two routes that ownsFlip picks by comparing the pointers. Separate
 * arrays are copied by transform from a source read backwards. An array flipped onto itself is
 * worked from both ends towards the middle, so that no element is overwritten before it has been
 * loaded.
 */
#include "frame/complex/flip.hpp"

#include "qels/rearrange.h"
#include "simd/backwards.hpp"
#include "simd/transform.hpp"
#include "support/checks.hpp"

namespace qels {
namespace {

// Both loads come before the stores, so the two ends may overlap.
template <int N, class T>
QELS_INLINE void exchangeEnds(T* front, T* end) {
  const Vec<T, N> first = load<N>(front);
  const Vec<T, N> last = load<N>(end - N);
  // Where the ends overlap, both stores put the same values there. Five elements a b c d e with N
  // = 4 load abcd and bcde; the first store writes edcb at the front, the second dcba one place
  // further on, which leaves edcba.
  store(front, reversed(last));
  store(end - N, reversed(first));
}

template <class T>
void flipInPlace(T* front, T* end) {
  constexpr int kStep = kLanes<T>;
  // Each round settles 2 * kStep elements at either end, so fewer than 4 * kStep are left. With
  // kStep = 4, a length of 35 shrinks to 19 and then to 3, which the partial step finishes, while
  // 21 shrinks to 5, which two overlapping exchanges of 4 cover.
  for (; end - front >= 4 * kStep; front += 2 * kStep, end -= 2 * kStep) {
    exchangeEnds<2 * kStep>(front, end);
  }
  const Count middle = end - front;
  if (middle >= 2 * kStep) return exchangeEnds<2 * kStep>(front, end);
  if (middle >= kStep) return exchangeEnds<kStep>(front, end);
  // Fewer than kStep elements are left, perhaps none. They are loaded in reverse before the store
  // writes over them.
  storePartial(front, Backwards<T>{end}.template loadPartial<kStep>(0, middle), middle);
}

template <class T>
QelStatusCode flip(const T* pSrc, T* pDst, int len) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  ownsFlip(pSrc, pDst, len);
  return qelStatusOk;
}

}  // namespace

template <class T>
void ownsFlip(const T* src, T* dst, Count len) {
  // Only equal pointers are caught here; arrays that overlap in part would go to transform, which
  // the contract in the header rules out.
  if (src == dst) return flipInPlace(dst, dst + len);
  // The function changes nothing, as the reversal lies wholly in how Backwards loads.
  transform([](Vec<T> x) { return x; }, dst, len, Backwards{src + len});
}

template void ownsFlip(const Qel8u*, Qel8u*, Count);
template void ownsFlip(const Qel16u*, Qel16u*, Count);
template void ownsFlip(const Qel32f*, Qel32f*, Count);
template void ownsFlip(const Qel32fc*, Qel32fc*, Count);
template void ownsFlip(const Qel64f*, Qel64f*, Count);
template void ownsFlip(const Qel64fc*, Qel64fc*, Count);

}  // namespace qels

using namespace qels;

QelStatusCode qelsFlip_8u(const Qel8u* pSrc, Qel8u* pDst, int len) { return flip(pSrc, pDst, len); }
QelStatusCode qelsFlip_16u(const Qel16u* pSrc, Qel16u* pDst, int len) {
  return flip(pSrc, pDst, len);
}
QelStatusCode qelsFlip_32f(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return flip(pSrc, pDst, len);
}
QelStatusCode qelsFlip_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len) {
  return flip(pSrc, pDst, len);
}
QelStatusCode qelsFlip_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return flip(pSrc, pDst, len);
}
QelStatusCode qelsFlip_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len) {
  return flip(pSrc, pDst, len);
}

// Passing one pointer twice is what selects flipInPlace.
QelStatusCode qelsFlip_8u_I(Qel8u* pSrcDst, int len) { return flip(pSrcDst, pSrcDst, len); }
QelStatusCode qelsFlip_16u_I(Qel16u* pSrcDst, int len) { return flip(pSrcDst, pSrcDst, len); }
QelStatusCode qelsFlip_32f_I(Qel32f* pSrcDst, int len) { return flip(pSrcDst, pSrcDst, len); }
QelStatusCode qelsFlip_32fc_I(Qel32fc* pSrcDst, int len) { return flip(pSrcDst, pSrcDst, len); }
QelStatusCode qelsFlip_64f_I(Qel64f* pSrcDst, int len) { return flip(pSrcDst, pSrcDst, len); }
QelStatusCode qelsFlip_64fc_I(Qel64fc* pSrcDst, int len) { return flip(pSrcDst, pSrcDst, len); }
