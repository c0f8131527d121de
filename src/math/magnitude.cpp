// sqrt(re^2 + im^2). Only qelsMagnitude_64fc guards its squares against overflow and underflow.
#include "math/rounded_root.hpp"
#include "qels/polar.h"
#include "support/control_word.hpp"
#include "vecmath/vecmath.hpp"

namespace qels {
namespace {

template <class Src>
QelStatusCode ownsMagnitude(Src src, Qel32f* pDst, int len) {
  constexpr Walk kStepsOfEight{.blockBytes = 2 * kRegisterBytes, .minLanes = 8};
  const auto magnitudes = [](auto z) {
    return quickRoots(norm(z), [](auto sums) { return sqrt(sums); });
  };
  // The split form's roots follow the real square root's rules on the control word.
  constexpr Hold kModes = std::same_as<Src, Split<const Qel32f*>> ? kQuietRoots : mxcsr::kNoTraps;
  return withModes(kModes, [=] { return elementwise<kStepsOfEight>(magnitudes, pDst, len, src); });
}

QelStatusCode ownsMagnitude(Split<const Qel64f*> src, Qel64f* pDst, int len) {
  return elementwise<kOneRegister>([](auto z) { return sqrt(norm(z)); }, pDst, len, src);
}

template <class Src>
QelStatusCode ownsMagnitude_16s32f(Src src, Qel32f* pDst, int len) {
  const auto magnitudes = [](auto z) {
    const auto sums = convertNorm<Qel32f>(norm(z));
    return refinedRoot(sums, inverseRootEstimateOfWhole(sums));
  };
  return elementwise<kTwoRegisters>(magnitudes, pDst, len, src);
}

template <class Src>
QelStatusCode ownsMagnitude_Sfs(Src src, Qel16s* pDst, int len, int scaleFactor) {
  if (const auto status = checkOperands(len, src, pDst)) return status;
  transformRoots<32>([](auto z) { return norm(z); }, scaleFactor, pDst, len, src);
  return qelStatusOk;
}

QelStatusCode ownsMagnitude_Sfs(const Qel32sc* pSrc, Qel32s* pDst, int len, int scaleFactor) {
  constexpr int kMaxScale = 32;
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  if (scaleFactor > kMaxScale) {
    zeroElements(pDst, len);
    return qelStatusOk;
  }
  const auto factor = powerOfTwo<Qel64f>(-std::max(scaleFactor, kSaturatingScale<Qel32s>));
  const auto magnitudes = [factor](Split<Vec<Qel32s>> z) {
    const auto root = sqrt(norm(Split{convert<Qel64f>(z.re), convert<Qel64f>(z.im)}));
    return roundToInt(min(root * factor, splat<4, Qel64f>(kHighest<Qel32s>)));
  };
  withRounding(mxcsr::kNearest,
               [=] { transform<kOneRegister>(magnitudes, pDst, len, inParts(pSrc)); });
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsMagnitude_16s32f(const Qel16s* pSrcRe, const Qel16s* pSrcIm, Qel32f* pDst,
                                   int len) {
  return ownsMagnitude_16s32f(InPairs{pSrcRe, pSrcIm}, pDst, len);
}
QelStatusCode qelsMagnitude_16sc32f(const Qel16sc* pSrc, Qel32f* pDst, int len) {
  return ownsMagnitude_16s32f(pSrc, pDst, len);
}
QelStatusCode qelsMagnitude_32f(const Qel32f* pSrcRe, const Qel32f* pSrcIm, Qel32f* pDst, int len) {
  return ownsMagnitude(Split{pSrcRe, pSrcIm}, pDst, len);
}
QelStatusCode qelsMagnitude_32fc(const Qel32fc* pSrc, Qel32f* pDst, int len) {
  return ownsMagnitude(inParts(pSrc), pDst, len);
}
QelStatusCode qelsMagnitude_64f(const Qel64f* pSrcRe, const Qel64f* pSrcIm, Qel64f* pDst, int len) {
  return ownsMagnitude(Split{pSrcRe, pSrcIm}, pDst, len);
}
QelStatusCode qelsMagnitude_64fc(const Qel64fc* pSrc, Qel64f* pDst, int len) {
  return ownsVecHypot_64f(partsOf(pSrc), pDst, len);
}

QelStatusCode qelsMagnitude_16s_Sfs(const Qel16s* pSrcRe, const Qel16s* pSrcIm, Qel16s* pDst,
                                    int len, int scaleFactor) {
  return ownsMagnitude_Sfs(InPairs{pSrcRe, pSrcIm}, pDst, len, scaleFactor);
}
QelStatusCode qelsMagnitude_16sc_Sfs(const Qel16sc* pSrc, Qel16s* pDst, int len, int scaleFactor) {
  return ownsMagnitude_Sfs(pSrc, pDst, len, scaleFactor);
}
QelStatusCode qelsMagnitude_32sc_Sfs(const Qel32sc* pSrc, Qel32s* pDst, int len, int scaleFactor) {
  return ownsMagnitude_Sfs(pSrc, pDst, len, scaleFactor);
}
