// sqrt(re^2 + im^2). Only qelsMagnitude_64fc guards its squares against overflow and underflow.
#include "math/rounded_root.hpp"
#include "math/sqrt.hpp"
#include "qels/polar.h"
#include "support/control_word.hpp"
#include "vecmath/vecmath.hpp"

namespace qels {
namespace {

// The roots of the sums in one step of eight from the estimate, unless a sum is special: not above
// the number whose bits are kLowestBits (2^-126 in a block, the number just below it for an
// element alone), infinite or NaN. Then the whole step takes the exact roots.
template <Qel32u kLowestBits>
constexpr auto kMagnitudesOfEight = [](Split<Vec<Qel32f, 8>> z) {
  const auto sums = norm(z);
  // The ordinary sums are those whose bits less kLowestBits + 1 are below 0x7F7FFFFF - kLowestBits
  // unsigned: one addition and one signed comparison.
  constexpr auto kBias = static_cast<Qel32s>(0x80000000U - (kLowestBits + 1));
  constexpr auto kBound = static_cast<Qel32s>(0x80000000U + (0x7F7FFFFFU - kLowestBits));
  const auto ordinary = bitCast<Qel32s>(sums) + splat<8>(kBias) < splat<8>(kBound);
  if (signBits(ordinary) != 0xFF) [[unlikely]] {
    return sqrt(sums);
  }
  return refinedRoot(sums, inverseRootEstimate(sums));
};

// Each element before pDst's 16-byte boundary goes alone, and the blocks of eight follow, at any
// length; the last one to seven elements form a block whose idle lanes repeat them, so that only
// they decide its path.
QelStatusCode ownsMagnitude_32fc(const Qel32fc* pSrc, Qel32f* pDst, int len) {
  constexpr Walk kStepsOfEight{.blockBytes = 2 * kRegisterBytes, .minLanes = 8};
  constexpr Qel32u kSmallestNormal = 0x00800000;
  if (const auto status = checkOperands(len, pSrc, pDst)) return status;
  withoutTraps([=] {
    const Count head = std::min(quartersToBoundary(pDst), Count{len});
    for (Count i = 0; i < head; ++i) {
      transform<kStepsOfEight>(kMagnitudesOfEight<kSmallestNormal - 1>, pDst + i, 1,
                               inParts(Repeating{pSrc + i}));
    }
    transform<kStepsOfEight>(kMagnitudesOfEight<kSmallestNormal>, pDst + head, len - head,
                             inParts(Repeating{pSrc + head}));
  });
  return qelStatusOk;
}

// Two passes: the sums of squares into dst, then their roots in place. The stretches are a head up
// to dst's 16-byte boundary, blocks of at most 1,024 and the last one to three elements, so the
// roots that come out exact are those that the square root's own blocks make so. Squares that
// overflow raise no trap either. Each root follows the real square root's rules on the control
// word from where it starts, so the invalid flag of a square of a signalling NaN stays raised.
QelStatusCode ownsMagnitude_32f(Split<const Qel32f*> src, Qel32f* pDst, int len) {
  constexpr Count kBlock = 1024;
  if (const auto status = checkOperands(len, src.re, src.im, pDst)) return status;
  withoutTraps([=] {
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
    return refinedRootByHalves(sums, inverseRootEstimateOfWhole(sums));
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
