// atan2(im, re): the arctangent of the smaller part over the larger, unfolded from the first
// octant.
#include <bit>
#include <cmath>
#include <numbers>

#include "frame/memory/fill.hpp"
#include "math/complex_parts.hpp"
#include "qels/polar.h"
#include "qels/rearrange.h"
#include "scalar/correctly_rounded.hpp"
#include "simd/elementwise.hpp"
#include "simd/float_to_int.hpp"
#include "simd/polynomial.hpp"
#include "simd/sign_mask.hpp"
#include "support/blocks.hpp"
#include "support/scalar_scaling.hpp"
#include "vecmath/vecmath.hpp"

namespace qels {
namespace {

template <class T>
constexpr T kPi = std::numbers::pi_v<T>;
template <class T>
constexpr T kThreeQuartersPi = static_cast<T>(0.75 * std::numbers::pi);

// arctan t for 0 <= t <= 1. The rational function itself is within 1.92e-9.
QELS_INLINE Vec<Qel32f> arctangent(Vec<Qel32f> t) {
  static constexpr Qel32f kAbove[] = {1, 1.12023401F, 0.280504555F, 0.00856118929F};
  static constexpr Qel32f kBelow[] = {1, 1.45356715F, 0.565030992F, 0.0490175895F};
  const auto z = t * t;
  return horner(z, kAbove) * t / horner(z, kBelow);
}

// This one is within 2.75e-15, which it reaches at t = 1.
QELS_INLINE Vec<Qel64f> arctangent(Vec<Qel64f> t) {
  static constexpr Qel64f kAbove[] = {8.6230699e-16,        0.10446061975454465,
                                      0.18615749847026156,  0.10477690485043023,
                                      0.020223169232592816, 0.0009414835173563631};
  static constexpr Qel64f kBelow[] = {0.3133818592645407,   0.7465016109179713,
                                      0.62792517112745,     0.22195595522024278,
                                      0.030253417424014557, 0.001063583575029237};
  const auto z = t * t;
  return t - t * horner(z, kAbove) * (1 / horner(z, kBelow));
}

// `about` - angle where the mask is set.
template <class T>
QELS_INLINE Vec<T> mirroredWhere(Vec<T> mask, T about, Vec<T> angle) {
  return abs((splat(about) & mask) - angle);
}

// The parts are not both zero nor both infinite.
template <class T>
QELS_INLINE Vec<T> plainPhases(Split<Vec<T>> z) {
  const auto x = abs(z.re);
  const auto y = abs(z.im);
  const auto inQuadrant = mirroredWhere(y > x, kPi<T> / 2, arctangent(min(x, y) / max(x, y)));
  return mirroredWhere(z.re < Vec<T>{}, kPi<T>, inQuadrant) | signOf(z.im);
}

// A step with any elements: the table in polar.h.
template <class T>
[[gnu::noinline]] Vec<T> carefulPhases(Split<Vec<T>> z) {
  const auto infinity = splat(kInfinity<T>);
  const auto zero = isZero(z);
  const auto diagonal = (abs(z.re) == infinity) & (abs(z.im) == infinity);
  const auto plain = plainPhases<T>({select(zero | diagonal, splat(T{1}), z.re), z.im});
  const auto corner = select(z.re < Vec<T>{}, splat(kThreeQuartersPi<T>), splat(kPi<T> / 4));
  const auto phases =
      select(diagonal, corner | signOf(z.im), without(plain, zero | (z.re == infinity)));
  const auto nan = sizeof(T) == 4 ? abs(select(isNaN(z.re), z.re, z.im)) : splat(kQuietNaN<T>);
  return select(isNaN(z.re) | isNaN(z.im), nan, phases);
}

template <class Src, class T>
QelStatusCode complexPhases(Src src, T* pDst, int len) {
  const auto phases = [](Split<Vec<T>> z) {
    const auto size = abs(z.re) + abs(z.im);
    if (!all((size > Vec<T>{}) & (size < splat(kInfinity<T>)))) [[unlikely]] {
      return carefulPhases(z);
    }
    return plainPhases(z);
  };
  return elementwise<kOneRegister>(phases, pDst, len, src);
}

QelStatusCode phasesByAtan2(const Qel32fc* pSrc, Qel32f* pDst, int len) {
  constexpr int kBlock = 128;
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  forEachBlock<kBlock>(len, [=](Count start, int count) {
    alignas(32) Qel32f re[kBlock];
    alignas(32) Qel32f im[kBlock];
    qelsCplxToReal_32fc(pSrc + start, re, im, count);
    ownsVecAtan2_32f(im, re, pDst + start, count);
  });
  return qelStatusOk;
}

// 16-bit parts.

// method(z) for each register. A zero element goes in as (1, 0), which has the phase it should get.
template <class Method, int N>
QELS_INLINE Vec<Qel32f, N> inSingles(Method method, Vec<Qel16sc, N> z) {
  const auto onRegister = [method](Vec<Qel16sc> pairs) {
    const auto [re, im] = widenedParts(pairs);
    const auto zero = bitCast<Qel32s>(pairs) == Vec<Qel32s>{};
    return method(Split{convert<Qel32f>(re - zero), convert<Qel32f>(im)});
  };
  return perRegister(onRegister, z);
}

constexpr auto kFine = [](Split<Vec<Qel32f>> z) { return plainPhases(z); };

// The way along the diamond |re| + |im| = 1 in place of that along the circle: within 0.072 of the
// phase. On the imaginary axis it is 2, whichever way the caller rounds.
constexpr auto ownsPhaseCoarse = [](Split<Vec<Qel32f>> z) {
  constexpr Qel32f kQuarterPi = kPi<Qel32f> / 4;
  const auto x = abs(z.re);
  const auto y = abs(z.im);
  const auto turn = (x - y) / (x + y) * kQuarterPi;
  const auto angle =
      select(z.re < Vec<Qel32f>{}, turn + kThreeQuartersPi<Qel32f>, kQuarterPi - turn);
  return select(x == Vec<Qel32f>{}, splat(2.0F), angle) | signOf(z.im);
};

template <class Src>
QelStatusCode ownsPhase_16s32f(Src src, Qel32f* pDst, int len) {
  return elementwise<kOneRegister>([](auto z) { return inSingles(kFine, z); }, pDst, len, src);
}

// Where phases no longer fit a 32-bit lane, nearly every one saturates, and the element says which
// without its phase. With im not 0 and re <= 2^14 |im|, |phase| is at least arctan 2^-14, less than
// 2^-42 below 2^-14: rounded to single precision in any mode and times a factor of 2^29 or more it
// is beyond 32767.99, and saturates by the sign of im. With im = 0 the phase is 0, or pi where re
// is negative. Only the rest, |im| = 1 with re beyond 16384, get the standard function.
Vec<Qel16s> magnifiedPhases(Vec<Qel16sc, 8> z, Qel32f factor) {
  using Words = Vec<Qel32s, 8>;
  const auto [re, im] = widenedParts(z);
  const auto flat = im == Words{};
  const auto decided = flat | (re <= negatedWhere(negativeLanes(im), im) << 14);
  const auto top = select(flat & (re >= Words{}), Words{}, splat<8>(Qel32s{32767}));
  const auto sure = narrow<Qel16s>(select(im < Words{}, splat<8>(Qel32s{-32768}), top));
  if (all(decided)) [[likely]] {
    return sure;
  }
  Qel16sc elements[8];
  Qel32f phases[8] = {};
  store(elements, z);
  for (unsigned pending = signBits(~decided); pending != 0; pending &= pending - 1) {
    const int k = std::countr_zero(pending);
    phases[k] = static_cast<Qel32f>(scalar::atan2(elements[k].im, elements[k].re));
  }
  const auto rounded = roundSaturated<Qel16s, qelRoundHalfAway>(load<8>(phases) * factor);
  return select(narrow<Qel16s>(decided), sure, rounded);
}

template <class Src>
QelStatusCode complexPhasesScaled(Src src, Qel16s* pDst, int len, int scaleFactor) {
  constexpr int kMaxScale = 2;
  constexpr int kLowestInLanes = -28;
  constexpr int kAllSaturate = -31;  // the least phase that is not 0 is about 2^-15
  if (const auto status = checkOperands(len, src, pDst)) return status;
  const auto apply = [=](auto op) { transform<kOneRegister>(op, pDst, len, src); };
  const auto factor = powerOfTwo<Qel32f>(-std::clamp(scaleFactor, kAllSaturate, kMaxScale));
  if (scaleFactor > kMaxScale) {
    zeroElements(pDst, len);
  } else if (scaleFactor == 0) {
    apply([](auto z) { return narrow<Qel16s>(roundToInt(inSingles(ownsPhaseCoarse, z))); });
  } else if (scaleFactor >= kLowestInLanes) {
    apply([factor](auto z) { return narrow<Qel16s>(roundToInt(inSingles(kFine, z) * factor)); });
  } else {
    apply([factor](auto z) { return magnifiedPhases(z, factor); });
  }
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsPhase_16s32f(const Qel16s* pSrcRe, const Qel16s* pSrcIm, Qel32f* pDst, int len) {
  return ownsPhase_16s32f(InPairs{pSrcRe, pSrcIm}, pDst, len);
}
QelStatusCode qelsPhase_16sc32f(const Qel16sc* pSrc, Qel32f* pDst, int len) {
  return ownsPhase_16s32f(pSrc, pDst, len);
}
QelStatusCode qelsPhase_32f(const Qel32f* pSrcRe, const Qel32f* pSrcIm, Qel32f* pDst, int len) {
  return complexPhases(Split{pSrcRe, pSrcIm}, pDst, len);
}
QelStatusCode qelsPhase_32fc(const Qel32fc* pSrc, Qel32f* pDst, int len) {
  return phasesByAtan2(pSrc, pDst, len);
}
QelStatusCode qelsPhase_64f(const Qel64f* pSrcRe, const Qel64f* pSrcIm, Qel64f* pDst, int len) {
  return complexPhases(Split{pSrcRe, pSrcIm}, pDst, len);
}
QelStatusCode qelsPhase_64fc(const Qel64fc* pSrc, Qel64f* pDst, int len) {
  return complexPhases(inParts(pSrc), pDst, len);
}

QelStatusCode qelsPhase_16s_Sfs(const Qel16s* pSrcRe, const Qel16s* pSrcIm, Qel16s* pDst, int len,
                                int scaleFactor) {
  return complexPhasesScaled(InPairs{pSrcRe, pSrcIm}, pDst, len, scaleFactor);
}
QelStatusCode qelsPhase_16sc_Sfs(const Qel16sc* pSrc, Qel16s* pDst, int len, int scaleFactor) {
  return complexPhasesScaled(pSrc, pDst, len, scaleFactor);
}
