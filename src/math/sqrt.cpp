// Square roots of real floating-point elements.
#include "math/sqrt.hpp"

#include "math/root_estimate.hpp"
#include "qels/elementary.h"
#include "simd/transform.hpp"

namespace qels {
namespace {

// Four registers share one test for elements that the estimate cannot take.
constexpr Walk kStepsOfSixteen{
    .blockBytes = kRegisterBytes, .minLanes = 16, .prefetch = {.bytesAhead = 96}};

// Double precision changes no mode, and gives back only the caller's invalid flag.
inline constexpr Hold kQuietDoubleRoots{
    .bits = 0, .fields = 0, .restored = mxcsr::kInvalidFlag, .alwaysLooks = true};

}  // namespace

// Both kernels tell whether an element was negative; -0 and NaNs are not.
bool ownsSqrt(const Qel32f* src, Qel32f* dst, Count len) {
  return withModes(kQuietRoots, [=] {
    bool negativeSeen = false;
    const auto exactRoots = [&negativeSeen](auto x) {
      negativeSeen |= any(x < decltype(x){});
      return sqrt(x);
    };
    const auto roots = [exactRoots](auto x) { return quickRoots(x, exactRoots); };
    // The elements while dst has address bit 2 or 3 set go as a partial step, which is exact, so
    // that the blocks start at a 16-byte boundary at any length, or as near to one as they can.
    const Count head = std::min(quartersToBoundary(dst), len);
    transform<kStepsOfSixteen>(roots, dst, head, src);
    transform<kStepsOfSixteen>(roots, dst + head, len - head, src + head);
    return negativeSeen;
  });
}

// An estimate would need three Newton steps here, and gain nothing on the exact instruction.
bool ownsSqrt(const Qel64f* src, Qel64f* dst, Count len) {
  return withModes(kQuietDoubleRoots, [=] {
    Vec<Qel64f> negatives{};
    const auto roots = [&negatives](Vec<Qel64f> x) {
      negatives |= x < Vec<Qel64f>{};
      return sqrt(x);
    };
    transform(roots, dst, len, src);
    return any(negatives);
  });
}

namespace {

template <class T>
QelStatusCode squareRoots(const T* pSrc, T* pDst, int len) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  return ownsSqrt(pSrc, pDst, len) ? qelStatusNegativeSqrtInput : qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsSqrt_32f(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return squareRoots(pSrc, pDst, len);
}
QelStatusCode qelsSqrt_32f_I(Qel32f* pSrcDst, int len) {
  return squareRoots(pSrcDst, pSrcDst, len);
}
QelStatusCode qelsSqrt_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return squareRoots(pSrc, pDst, len);
}
QelStatusCode qelsSqrt_64f_I(Qel64f* pSrcDst, int len) {
  return squareRoots(pSrcDst, pSrcDst, len);
}
