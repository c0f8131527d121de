// sqrt(re^2 + im^2). Only qelsMagnitude_64fc guards its squares against overflow and underflow.
#include "math/rounded_root.hpp"
#include "math/sqrt.hpp"
#include "qels/polar.h"
#include "support/control_word.hpp"
#include "vecmath/vecmath.hpp"

namespace qels {
namespace {

// Blocks of eight from pDst's 16-byte boundary, at any length. A block with a sum that is not above
// the smallest normal number, or not finite, takes the exact roots; so do the elements before the
// boundary and the last few, which the estimate's bound allows.
QelStatusCode ownsMagnitude_32fc(const Qel32fc* pSrc, Qel32f* pDst, int len) {
  constexpr Walk kStepsOfEight{.blockBytes = 2 * kRegisterBytes, .minLanes = 8};
  if (const auto status = checkOperands(len, pSrc, pDst)) return status;
  const auto magnitudes = [](auto z) {
    const auto sums = norm(z);
    constexpr int kLanes = decltype(sums)::lanes;
    // The sums from just above 2^-126 to the largest finite one are those whose bits less 0x800001
    // are below 0x7EFFFFFF unsigned: one addition and one signed comparison.
    const auto biased = bitCast<Qel32s>(sums) + splat<kLanes>(0x7F7FFFFF);
    const auto ordinary = biased < splat<kLanes>(Qel32s{-0x1000001});
    if (signBits(ordinary) != (1U << kLanes) - 1) [[unlikely]] {
      return sqrt(sums);
    }
    return refinedRoot(sums, inverseRootEstimate(sums));
  };
  withoutTraps([=] {
    const Count head = std::min(quartersToBoundary(pDst), Count{len});
    transform<kStepsOfEight>(magnitudes, pDst, head, inParts(pSrc));
    transform<kStepsOfEight>(magnitudes, pDst + head, len - head, inParts(pSrc + head));
  });
  return qelStatusOk;
}

// Two passes: the sums of squares into dst, then their roots in place. The stretches are a head up
// to dst's 16-byte boundary, blocks of at most 1,024 and the last one to three elements, so the
// roots that come out exact are those that the square root's own blocks make so. Squares that
// overflow raise no trap either.
QelStatusCode ownsMagnitude_32f(Split<const Qel32f*> src, Qel32f* pDst, int len) {
  constexpr Count kBlock = 1024;
  if (const auto status = checkOperands(len, src.re, src.im, pDst)) return status;
  // Its roots follow the real square root's rules on the control word.
  withModes(kQuietRoots, [=] {
    const auto stretch = [=](Count at, Count n) {
      transform([](auto z) { return norm(z); }, pDst + at, n, Split{src.re + at, src.im + at});
      ownsSqrt(pDst + at, pDst + at, n);
    };
    const auto misalignment = static_cast<Count>(reinterpret_cast<std::uintptr_t>(pDst) % 16);
    const Count head = misalignment == 0 ? 0 : std::min<Count>(4 - misalignment / 4, len);
    if (head != 0) stretch(0, head);
    const Count tailAt = head + (len - head) / 4 * 4;
    for (Count at = head; at < tailAt; at += kBlock) stretch(at, std::min(kBlock, tailAt - at));
    if (tailAt != len) stretch(tailAt, len - tailAt);
  });
  return qelStatusOk;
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
  return ownsMagnitude_32f(Split{pSrcRe, pSrcIm}, pDst, len);
}
QelStatusCode qelsMagnitude_32fc(const Qel32fc* pSrc, Qel32f* pDst, int len) {
  return ownsMagnitude_32fc(pSrc, pDst, len);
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
