// Reciprocals of elements whose magnitude is first raised to the level. Only at level 0 can a zero
// be inverted, and the call then ends with a warning.
#include "arith/quotients.hpp"
#include "math/out_of_range.hpp"
#include "math/threshold_checks.hpp"
#include "support/control_word.hpp"

namespace qels {
namespace {

// Single precision masks every exception for the call, and gives the caller back its whole word
// whenever the call changed it, flags and all. Double precision masks all but the inexact one,
// which traps a caller who unmasked it, clears the flags as it masks, and loads the caller's word
// again whenever the call changed more than the inexact flag; otherwise the inexact flag of the
// results stays raised.
constexpr Qel32u kMasksButInexact = mxcsr::kAllMasks & ~(mxcsr::kPrecisionFlag << 7);

template <class T>
constexpr Hold kInverting{.bits = mxcsr::kAllMasks,
                          .fields = mxcsr::kAllMasks,
                          .restored = mxcsr::kWholeWord,
                          .alwaysLooks = true};
template <>
constexpr Hold kInverting<Qel64f>{.bits = kMasksButInexact,
                                  .fields = kMasksButInexact,
                                  .cleared = mxcsr::kAllFlags,
                                  .restored = mxcsr::kWholeWord,
                                  .alwaysLooks = true,
                                  .unnoticed = mxcsr::kPrecisionFlag};

// The overloads of ownsThreshold_LTInv tell whether they inverted a zero.

// Single precision divides exactly.
bool ownsThreshold_LTInv(const Qel32f* src, Qel32f* dst, Count len, Qel32f level) {
  return withModes(kInverting<Qel32f>, [=] {
    Vec<Qel32f> zeros{};
    const auto inverses = [&zeros](Vec<Qel32f> x) {
      zeros |= x == Vec<Qel32f>{};
      return 1 / x;
    };
    const auto limitedInverses = [level](Vec<Qel32f> x) {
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

// Double precision inverts eight elements g, raised to the level, with one division: in two lanes,
// a = g0 g2 and b = g4 g6 (and g1 g3, g5 g7), Q = 1 / (a b), then 1/g0 = g2 (b Q), 1/g2 = g0 (b Q),
// 1/g4 = g6 (a Q) and 1/g6 = g4 (a Q). Four go as two pairs: Q = 1 / (g0 g2), 1/g0 = g2 Q and
// 1/g2 = g0 Q. That holds while every step, a, b, a b, Q, b Q and a Q, is a normal number. Tells
// whether it did.
template <int N>
QELS_INLINE bool invertTogether(const Qel64f* src, Qel64f* dst, Qel64f level) {
  const auto x = load<N>(src);
  const auto g = level == 0 ? x : max(abs(x), splat<N>(level)) | signOf(x);
  if constexpr (N == 8) {
    const auto a = g.lo.lo * g.lo.hi;
    const auto b = g.hi.lo * g.hi.hi;
    const auto p = a * b;
    if (!allWithin(kLeastSharedProduct, kGreatestSharedProduct, a, b, p) &&
        !sharesNormally(a, b, p)) [[unlikely]] {
      return false;
    }
    const auto [ofA, ofB] = sharedReciprocals(a, b, p);
    store(dst, Vec<Qel64f, 8>{{g.lo.hi * ofA, g.lo.lo * ofA}, {g.hi.hi * ofB, g.hi.lo * ofB}});
  } else {
    const auto p = g.lo * g.hi;
    if (!allWithin(kLeastSharedProduct, kGreatestSharedProduct, p) &&
        !(allNormal(p) && allNormal(splat(1.0) / p))) [[unlikely]] {
      return false;
    }
    const auto q = splat(1.0) / p;
    store(dst, Vec<Qel64f, 4>{g.hi * q, g.lo * q});
  }
  return true;
}

// The element before dst's 16-byte boundary divides exactly, then blocks of eight go together,
// above level 0 the next four too, and the rest divide exactly, as does a block in which a step
// leaves the normal range: with a zero, an infinity or a NaN among its elements, say.
bool ownsThreshold_LTInv(const Qel64f* src, Qel64f* dst, Count len, Qel64f level) {
  return withModes(kInverting<Qel64f>, [=] {
    Vec<Qel64f> zeros{};
    const auto exactly = [&](Count at, Count n) {
      if (level == 0) {
        const auto inverses = [&zeros](Vec<Qel64f> x) {
          zeros |= x == Vec<Qel64f>{};
          return 1 / x;
        };
        transform<kTwoRegisters>(inverses, dst + at, n, asDivisors(src + at));
      } else {
        const auto limitedInverses = [level](Vec<Qel64f> x) {
          return 1 / (max(abs(x), splat(level)) | signOf(x));
        };
        transform<kTwoRegisters>(limitedInverses, dst + at, n, src + at);
      }
    };
    Count at = std::min<Count>(len, (reinterpret_cast<std::uintptr_t>(dst) & 8) != 0);
    exactly(0, at);
    for (; len - at >= 8; at += 8) {
      if (!invertTogether<8>(src + at, dst + at, level)) [[unlikely]] {
        exactly(at, 8);
      }
    }
    if (level != 0 && len - at >= 4) {
      if (!invertTogether<4>(src + at, dst + at, level)) exactly(at, 4);
      at += 4;
    }
    exactly(at, len - at);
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
  return redoLanesAsRead(lost, z, results,
                         [level](Qel64fc x) { return rescaledInverse(x, level); });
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
