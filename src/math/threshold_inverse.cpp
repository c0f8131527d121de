// Reciprocals of elements whose magnitude is first raised to the level. Only at level 0 can a zero
// be inverted, and the call then ends with a warning.
#include "arith/quotients.hpp"
#include "math/out_of_range.hpp"
#include "math/threshold_checks.hpp"
#include "support/control_word.hpp"

namespace qels {
namespace {

// No inverse traps: every exception is masked for the call. Single precision gives the caller back
// its whole word whenever the call changed it, flags and all. Double precision clears the flags as
// it masks, and loads the caller's word again whenever the call changed more than the inexact flag;
// otherwise the inexact flag of the results stays raised.
template <class T>
constexpr Hold kInverting{.bits = mxcsr::kAllMasks,
                          .fields = mxcsr::kAllMasks,
                          .restored = mxcsr::kWholeWord,
                          .alwaysLooks = true};
template <>
constexpr Hold kInverting<Qel64f>{.bits = mxcsr::kAllMasks,
                                  .fields = mxcsr::kAllMasks,
                                  .cleared = mxcsr::kAllFlags,
                                  .restored = mxcsr::kWholeWord,
                                  .alwaysLooks = true,
                                  .unnoticed = mxcsr::kPrecisionFlag};

// The overloads of ownsThreshold_LTInv tell whether they inverted a zero.
template <std::floating_point T>
bool ownsThreshold_LTInv(const T* src, T* dst, Count len, T level) {
  return withModes(kInverting<T>, [=] {
    Vec<T> zeros{};
    const auto inverses = [&zeros](Vec<T> x) {
      zeros |= x == Vec<T>{};
      return 1 / x;
    };
    const auto limitedInverses = [level](Vec<T> x) {
      return 1 / (max(abs(x), splat(level)) | signOf(x));
    };
    if (level == 0) {
      transform<kTwoRegisters>(inverses, dst, len, asDivisors(src));
    } else {
      transform<kTwoRegisters>(limitedInverses, dst, len, src);
    }
    return any(zeros);
  });
}

// A complex result is conj(z) / d, where d is m = |z|^2, or |z| * level below the level.

// A difference in place of a negation: an imaginary 0 stays +0.
template <class T>
QELS_INLINE Split<Vec<T>> conjugateOver(Split<Vec<T>> z, Vec<T> divisor) {
  return scaledBy(Split{z.re, 0 - z.im}, 1 / divisor);
}

// The same for one element of any size but zero.
Qel64fc rescaledInverse(Qel64fc z, Qel64f level) {
  const Bearing bearing = bearingOf(z);
  const auto over = [way = bearing.direction](Qel64f divisor) {
    return Qel64fc{way.re / divisor, (0 - way.im) / divisor};
  };
  if (!(bearing.length >= bearing.onScale(level))) return over(level);
  return timesPowerOfTwo(over(bearing.length), -bearing.exponent);
}

// A step in which only the `usual` lanes have an m and a divisor in range.
template <class T>
[[gnu::noinline]] Split<Vec<T>> carefulInverses(Split<Vec<T>> z, Vec<T> divisor, Vec<T> usual,
                                                T level, bool& zeroSeen) {
  const auto zero = isZero(z);
  zeroSeen |= any(zero);
  // The inverse of zero lies on the real axis: on the element's side, except that for doubles under
  // a level it is always positive.
  const T size = level == 0 ? kInfinity<T> : 1 / level;
  const auto side = sizeof(T) == 4 || level == 0 ? signOf(z.re) : Vec<T>{};
  const auto results = select(zero, Split{splat(size) | side, Vec<T>{}},
                              conjugateOver(z, select(usual, divisor, splat(T{1}))));
  const auto lost = ~(usual | zero);
  if (!any(lost)) return results;
  return redoLanes(lost, z, results, [level](Qel64fc x) { return rescaledInverse(x, level); });
}

template <FloatComplex T>
bool ownsThreshold_LTInv(const T* src, T* dst, Count len, PartOf<T> level) {
  bool zeroSeen = false;
  const auto inverses = [level, &zeroSeen](Split<Vec<PartOf<T>>> z) {
    const auto m = norm(z);
    const auto large = m >= splat(level * level);
    const auto divisor = all(large) ? m : select(large, m, sqrt(m) * level);
    const auto usual = isInRange(m) & isInRange(divisor);
    if (!all(usual)) [[unlikely]] {
      return carefulInverses(z, divisor, usual, level, zeroSeen);
    }
    return conjugateOver(z, divisor);
  };
  transform<kOneRegister>(inverses, inParts(dst), len, inParts(asDivisors(src)));
  return zeroSeen && level == 0;
}

template <class T>
QelStatusCode invert(const T* pSrc, T* pDst, int len, PartOf<T> level) {
  if (const auto status = checkLevel(pSrc, pDst, len, level)) return status;
  return ownsThreshold_LTInv(pSrc, pDst, len, level) ? qelStatusInfiniteInverse : qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsThreshold_LTInv_32f(const Qel32f* pSrc, Qel32f* pDst, int len, Qel32f level) {
  return invert(pSrc, pDst, len, level);
}
QelStatusCode qelsThreshold_LTInv_32f_I(Qel32f* pSrcDst, int len, Qel32f level) {
  return invert(pSrcDst, pSrcDst, len, level);
}
QelStatusCode qelsThreshold_LTInv_64f(const Qel64f* pSrc, Qel64f* pDst, int len, Qel64f level) {
  return invert(pSrc, pDst, len, level);
}
QelStatusCode qelsThreshold_LTInv_64f_I(Qel64f* pSrcDst, int len, Qel64f level) {
  return invert(pSrcDst, pSrcDst, len, level);
}

QelStatusCode qelsThreshold_LTInv_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len, Qel32f level) {
  return invert(pSrc, pDst, len, level);
}
QelStatusCode qelsThreshold_LTInv_32fc_I(Qel32fc* pSrcDst, int len, Qel32f level) {
  return invert(pSrcDst, pSrcDst, len, level);
}
QelStatusCode qelsThreshold_LTInv_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len, Qel64f level) {
  return invert(pSrc, pDst, len, level);
}
QelStatusCode qelsThreshold_LTInv_64fc_I(Qel64fc* pSrcDst, int len, Qel64f level) {
  return invert(pSrcDst, pSrcDst, len, level);
}
