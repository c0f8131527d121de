// sqrt(re^2 + im^2). Where the squares overflow or underflow although the magnitude is a number,
// the magnitude comes from the hypotenuse routine instead; qelsMagnitude_64fc always does.
#include "math/out_of_range.hpp"
#include "math/rounded_root.hpp"
#include "math/sqrt.hpp"
#include "qels/polar.h"
#include "support/control_word.hpp"
#include "vecmath/vecmath.hpp"

namespace qels {
namespace {

using singles::kInfinite;
using singles::kLargest;
using singles::kSmallestNormal;

// The roots of the sums in one step of eight from the estimate, unless a sum is special: not above
// the number whose bits are kLowestBits (2^-126 in a block, the number just below it for an
// element alone), infinite or NaN. Then the whole step takes the exact roots. A step in which the
// squares may have lost an element, the largest sum among them, is marked rare for its store.
template <Qel32u kLowestBits>
auto magnitudesOfEight(bool& rare) {
  return [&rare](Split<Vec<Qel32f, 8>> z) {
    const auto sums = norm(z);
    if (!all(isOrdinarySum<kLowestBits, kLargest>(sums))) [[unlikely]] {
      rare = true;
      if (!all(isOrdinarySum<kLowestBits, kInfinite>(sums))) return sqrt(sums);
    }
    return refinedRoot(sums, inverseRootEstimate(sums));
  };
}

// The destination of the magnitudes of pairs. After a rare step it takes the pairs of the step
// again, which are still there even where pDst is pSrc, and does again the magnitudes that their
// squares have lost; so the step's own registers need not outlive its test.
struct MagnitudesRedoingLosses {
  using Element = Qel32f;
  static constexpr int lanes = kLanes<Qel32f>;

  Array<Qel32f> magnitudes;
  InParts<Repeating<const Qel32fc>> pairs;
  bool* rare;

  template <int N>
  QELS_INLINE void store(Count i, Vec<Qel32f, N> m) const {
    if (*rare) [[unlikely]]
      m = redo(i, N, m);
    magnitudes.store(i, m);
  }
  template <int N>
  QELS_INLINE void storePartial(Count i, Vec<Qel32f, N> m, Count n) const {
    if (*rare) [[unlikely]]
      m = redo(i, n, m);
    magnitudes.storePartial(i, m, n);
  }
  QELS_INLINE Count leadIn() const { return magnitudes.leadIn(); }

  template <int N>
  QELS_INLINE Vec<Qel32f, N> redo(Count i, Count n, Vec<Qel32f, N> m) const {
    *rare = false;
    alignas(kRegisterBytes) Qel32f values[N];
    qels::store(values, m);
    redoLost(pairs, i, n, values);
    return load<N>(values);
  }

  // The magnitudes of the n pairs from i, in `values`, where their squares have lost them.
  template <int N = 8>
  QELS_COLD static void redoLost(InParts<Repeating<const Qel32fc>> pairs, Count i, Count n,
                                 Qel32f* values) {
    const auto z = n == N ? pairs.load<N>(i) : pairs.loadPartial<N>(i, n);
    const auto lost = isLostToSquares(z, norm(z));
    if (any(lost)) qels::store(values, redoMagnitudes(lost, z, load<N>(values)));
  }
};

// Each element before pDst's 16-byte boundary goes alone, and the blocks of eight follow, at any
// length; the last one to seven elements form a block whose idle lanes repeat them, so that only
// they decide its path.
QelStatusCode ownsMagnitude_32fc(const Qel32fc* pSrc, Qel32f* pDst, int len) {
  constexpr Walk kStepsOfEight{.blockBytes = 2 * kRegisterBytes, .minLanes = 8};
  if (const auto status = checkOperands(len, pSrc, pDst)) return status;
  bool rare = false;
  const auto into = [&](Count at) {
    return MagnitudesRedoingLosses{{pDst + at}, inParts(Repeating{pSrc + at}), &rare};
  };
  const Count head = std::min(quartersToBoundary(pDst), Count{len});
  for (Count i = 0; i < head; ++i) {
    transform<kStepsOfEight>(magnitudesOfEight<kSmallestNormal - 1>(rare), into(i), 1,
                             inParts(Repeating{pSrc + i}));
  }
  transform<kStepsOfEight>(magnitudesOfEight<kSmallestNormal>(rare), into(head), len - head,
                           inParts(Repeating{pSrc + head}));
  return qelStatusOk;
}

// The elements of one stretch that the squares lost, by their place in it, with their magnitudes.
struct Rescues {
  static constexpr Count kMost = 1024;
  Qel16u at[kMost];
  Qel32f magnitude[kMost];
  Count count = 0;
};

// The destination of the sums: it notes the elements that the squares lose as it stores a step,
// while the sources of that step are still there, even where pDst is one of them.
struct SumsNotingLosses {
  using Element = Qel32f;
  static constexpr int lanes = kLanes<Qel32f>;

  Array<Qel32f> sums;
  SplitArrays<const Qel32f> parts;
  Rescues* rescues;

  template <int N>
  QELS_INLINE void store(Count i, Vec<Qel32f, N> s) const {
    if (isUnusual(s)) [[unlikely]]
      note(i, N);
    sums.store(i, s);
  }
  template <int N>
  QELS_INLINE void storePartial(Count i, Vec<Qel32f, N> s, Count n) const {
    if (isUnusual(s)) [[unlikely]]
      note(i, n);
    sums.storePartial(i, s, n);
  }
  QELS_INLINE Count leadIn() const { return sums.leadIn(); }

  // Of the lanes that the squares may have lost, and others that are rare.
  template <int N>
  QELS_INLINE static bool isUnusual(Vec<Qel32f, N> s) {
    return !all(isOrdinarySum<kSmallestNormal - 1, kLargest>(s));
  }

  // The sources of n elements from i, in steps of one register.
  QELS_COLD void note(Count i, Count n) const {
    for (Count at = i; at < i + n; at += lanes) {
      const Count count = std::min<Count>(lanes, i + n - at);
      const auto z = count == lanes ? parts.load<lanes>(at) : parts.loadPartial<lanes>(at, count);
      const auto lost = isLostToSquares(z, norm(z));
      if (!any(lost)) continue;
      alignas(kRegisterBytes) Qel32f magnitudes[lanes];
      qels::store(magnitudes, redoMagnitudes(lost, z, Vec<Qel32f>{}));
      for (unsigned pending = signBits(lost); pending != 0; pending &= pending - 1) {
        const int k = std::countr_zero(pending);
        rescues->at[rescues->count] = static_cast<Qel16u>(at + k);
        rescues->magnitude[rescues->count++] = magnitudes[k];
      }
    }
  }
};

// Two passes: the sums of squares into dst, in the caller's modes, then their roots in place. The
// stretches are a head up to dst's 16-byte boundary, blocks of at most 1,024 and the last one to
// three elements, so the roots that come out exact are those that the square root's own blocks make
// so. Each root follows the real square root's rules on the control word from where it starts, so
// the invalid flag of a square of a signalling NaN stays raised. The magnitudes of elements that
// the squares lost replace their roots last.
QelStatusCode ownsMagnitude_32f(Split<const Qel32f*> src, Qel32f* pDst, int len) {
  if (const auto status = checkOperands(len, src.re, src.im, pDst)) return status;
  const auto stretch = [=](Count at, Count n) {
    Rescues rescues;
    const SumsNotingLosses sums{{pDst + at}, {{src.re + at}, {src.im + at}}, &rescues};
    // One test serves four registers of sums.
    constexpr Walk kStepsOfSixteen{.blockBytes = kRegisterBytes, .minLanes = 16};
    transform<kStepsOfSixteen>([](auto z) { return norm(z); }, sums, n,
                               Split{src.re + at, src.im + at});
    ownsSqrt(pDst + at, pDst + at, n);
    for (Count k = 0; k < rescues.count; ++k)
      storeOne(pDst + at + rescues.at[k], rescues.magnitude[k]);
  };
  const auto misalignment = static_cast<Count>(reinterpret_cast<std::uintptr_t>(pDst) % 16);
  const Count head = misalignment == 0 ? 0 : std::min<Count>(4 - misalignment / 4, len);
  if (head != 0) stretch(0, head);
  const Count tailAt = head + (len - head) / 4 * 4;
  for (Count at = head; at < tailAt; at += Rescues::kMost) {
    stretch(at, std::min(Rescues::kMost, tailAt - at));
  }
  if (tailAt != len) stretch(tailAt, len - tailAt);
  return qelStatusOk;
}

QelStatusCode complexMagnitudes(Split<const Qel64f*> src, Qel64f* pDst, int len) {
  const auto magnitudes = [](Split<Vec<Qel64f>> z) {
    const auto sums = norm(z);
    const auto roots = sqrt(sums);
    const auto lost = isLostToSquares(z, sums);
    return any(lost) ? redoMagnitudes(lost, z, roots) : roots;
  };
  return elementwise<kOneRegister>(magnitudes, pDst, len, src);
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
QelStatusCode complexMagnitudesScaled(Src src, Qel16s* pDst, int len, int scaleFactor) {
  if (const auto status = checkOperands(len, src, pDst)) return status;
  transformRoots<32>([](auto z) { return norm(z); }, scaleFactor, pDst, len, src);
  return qelStatusOk;
}

QelStatusCode complexMagnitudesScaled(const Qel32sc* pSrc, Qel32s* pDst, int len, int scaleFactor) {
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
  return complexMagnitudes(Split{pSrcRe, pSrcIm}, pDst, len);
}
QelStatusCode qelsMagnitude_64fc(const Qel64fc* pSrc, Qel64f* pDst, int len) {
  return ownsVecHypot_64f(partsOf(pSrc), pDst, len);
}

QelStatusCode qelsMagnitude_16s_Sfs(const Qel16s* pSrcRe, const Qel16s* pSrcIm, Qel16s* pDst,
                                    int len, int scaleFactor) {
  return complexMagnitudesScaled(InPairs{pSrcRe, pSrcIm}, pDst, len, scaleFactor);
}
QelStatusCode qelsMagnitude_16sc_Sfs(const Qel16sc* pSrc, Qel16s* pDst, int len, int scaleFactor) {
  return complexMagnitudesScaled(pSrc, pDst, len, scaleFactor);
}
QelStatusCode qelsMagnitude_32sc_Sfs(const Qel32sc* pSrc, Qel32s* pDst, int len, int scaleFactor) {
  return complexMagnitudesScaled(pSrc, pDst, len, scaleFactor);
}
