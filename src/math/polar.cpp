// Conversions between Cartesian and polar form.
#include <cmath>

#include "qels/polar.h"

#include "frame/convert/float_to_int.hpp"
#include "math/complex_parts.hpp"
#include "math/polar_reduction.hpp"
#include "qels/rearrange.h"
#include "simd/elementwise.hpp"
#include "simd/polynomial.hpp"
#include "support/blocks.hpp"
#include "support/control_word.hpp"
#include "support/inlining.hpp"
#include "support/scalar_scaling.hpp"
#include "vecmath/vecmath.hpp"

namespace qels {
namespace {

// The cosines and sines of a block of phases.
template <class T>
struct Directions {
  static constexpr int kBlock = 512 / sizeof(T);

  alignas(64) T sines[kBlock];
  T cosines[kBlock];

  void compute(const T* phases, int count) {
    if constexpr (sizeof(T) == 4) {
      ownsVecSinCos_32f(phases, sines, cosines, count);
    } else {
      ownsVecSinCos_64f(phases, sines, cosines, count);
    }
  }
  Split<T*> parts() { return {cosines, sines}; }
};

template <class T>
Split<T*> from(Split<T*> arrays, Count start) {
  return {arrays.re + start, arrays.im + start};
}

template <Complex T>
auto from(T* pairs, Count start) {
  return inParts(pairs + start);
}

// A block's phases are all read before any of it is written, and each magnitude before its own
// element is: so either of two destinations may be either source.
template <class Dst>
QelStatusCode polarToCartesian(const Qel64f* pSrcMagn, const Qel64f* pSrcPhase, Dst dst, int len) {
  using T = Qel64f;
  if (const auto status = checkOperands(len, pSrcMagn, pSrcPhase, dst)) return status;
  forEachBlock<Directions<T>::kBlock>(len, [=](Count start, int count) {
    Directions<T> directions;
    directions.compute(pSrcPhase + start, count);
    transform([](auto direction, auto magnitude) { return scaledBy(direction, magnitude); },
              from(dst, start), count, directions.parts(), pSrcMagn + start);
  });
  return qelStatusOk;
}

// From 2^13 on, the reduction is no longer sound: such phases, infinite ones among them, take the
// accurate routine. A NaN goes through the reduction, which gives the cosine a positive NaN.
QELS_COLD Split<Vec<Qel32f>> accurateDirections(Vec<Qel32f> x, Split<Vec<Qel32f>> reduced,
                                                Vec<Qel32f> beyond) {
  alignas(kRegisterBytes) Qel32f phases[kLanes<Qel32f>];
  alignas(kRegisterBytes) Qel32f sines[kLanes<Qel32f>];
  alignas(kRegisterBytes) Qel32f cosines[kLanes<Qel32f>];
  store(phases, x);
  ownsVecSinCos_32f(phases, sines, cosines, kLanes<Qel32f>);
  return select(beyond, Split{load(cosines), load(sines)}, reduced);
}

// A block of four is read before it is written, so either destination may be either source.
template <class Dst>
QelStatusCode polarToCartesian(const Qel32f* pSrcMagn, const Qel32f* pSrcPhase, Dst dst, int len) {
  if (const auto status = checkOperands(len, pSrcMagn, pSrcPhase, dst)) return status;
  const auto convert = [=]<bool kNearest>() {
    // Left to itself, GCC calls this once a block for split destinations.
    const auto parts = [](Vec<Qel32f> magnitude, Vec<Qel32f> phase) __attribute__((always_inline)) {
      const auto reduced = reducedDirections<kNearest>(phase);
      const auto beyond = abs(phase) >= splat(kReducedBelow);
      const auto direction = any(beyond) ? accurateDirections(phase, reduced, beyond) : reduced;
      return scaledBy(direction, magnitude);
    };
    transform<kOneRegister>(parts, from(dst, 0), len, pSrcMagn, pSrcPhase);
  };
  // Rounding to nearest, the caller's own conversion rounds k as it must.
  withCallersWordLessUnderflow([=] {
    if (callersRounding() == mxcsr::kNearest) {
      convert.template operator()<true>();
    } else {
      convert.template operator()<false>();
    }
  });
  return qelStatusOk;
}

// The values that scaled 16-bit integers stand for. Beyond the range of singles the factor is 0 or
// infinite, and a 0 must stay 0 all the same.
auto unscaling(int scaleFactor) {
  constexpr int kInfiniteFrom = std::numeric_limits<Qel32f>::max_exponent;
  const auto power =
      powerOfTwo<Qel32f>(std::abs(std::clamp(scaleFactor, -kInfiniteFrom, kInfiniteFrom)));
  return [factor = scaleFactor > 0 ? 1 / power : power](Vec<Qel16s> integers) {
    const auto x = convert<Qel32f>(integers);
    return without(x * factor, x == decltype(x){});
  };
}

// Rounds a buffer of singles to 16-bit integers at its own start.
const Qel16s* roundedInPlace(Qel32f* values, int count) {
  auto* integers = reinterpret_cast<Qel16s*>(values);
  ownsConvert(values, integers, count, qelRoundNearestEven, 0);
  return integers;
}

QelStatusCode polarToCartesianScaled(const Qel16s* pSrcMagn, const Qel16s* pSrcPhase, Qel16sc* pDst,
                                     int len, int magnScaleFactor, int phaseScaleFactor) {
  if (const auto status = checkArrays(len, pSrcMagn, pSrcPhase, pDst)) return status;
  const auto toRadians = unscaling(phaseScaleFactor);
  const auto lengthen = [toMagnitudes = unscaling(magnScaleFactor)](auto direction, auto integers) {
    return scaledBy(direction, toMagnitudes(integers));
  };
  forEachBlock<Directions<Qel32f>::kBlock>(len, [=](Count start, int count) {
    Directions<Qel32f> z;
    transform<kTwoRegisters>(toRadians, z.sines, count, pSrcPhase + start);
    z.compute(z.sines, count);
    transform<kOneRegister>(lengthen, z.parts(), count, z.parts(), pSrcMagn + start);
    qelsRealToCplx_16s(roundedInPlace(z.cosines, count), roundedInPlace(z.sines, count),
                       pDst + start, count);
  });
  return qelStatusOk;
}

// Both halves always run, and the magnitudes' status comes first.
template <class Half, class T, class... Src>
QelStatusCode cartToPolar(Half magnitudes, Half phases, T* pDstMagn, T* pDstPhase, int len,
                          Src... src) {
  const QelStatusCode first = magnitudes(src..., pDstMagn, len);
  const QelStatusCode second = phases(src..., pDstPhase, len);
  return first != qelStatusOk ? first : second;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsPolarToCart_32f(const Qel32f* pSrcMagn, const Qel32f* pSrcPhase, Qel32f* pDstRe,
                                  Qel32f* pDstIm, int len) {
  return polarToCartesian(pSrcMagn, pSrcPhase, Split{pDstRe, pDstIm}, len);
}
QelStatusCode qelsPolarToCart_32fc(const Qel32f* pSrcMagn, const Qel32f* pSrcPhase, Qel32fc* pDst,
                                   int len) {
  return polarToCartesian(pSrcMagn, pSrcPhase, pDst, len);
}
QelStatusCode qelsPolarToCart_64f(const Qel64f* pSrcMagn, const Qel64f* pSrcPhase, Qel64f* pDstRe,
                                  Qel64f* pDstIm, int len) {
  return polarToCartesian(pSrcMagn, pSrcPhase, Split{pDstRe, pDstIm}, len);
}
QelStatusCode qelsPolarToCart_64fc(const Qel64f* pSrcMagn, const Qel64f* pSrcPhase, Qel64fc* pDst,
                                   int len) {
  return polarToCartesian(pSrcMagn, pSrcPhase, pDst, len);
}

QelStatusCode qelsPolarToCart_16sc_Sfs(const Qel16s* pSrcMagn, const Qel16s* pSrcPhase,
                                       Qel16sc* pDst, int len, int magnScaleFactor,
                                       int phaseScaleFactor) {
  return polarToCartesianScaled(pSrcMagn, pSrcPhase, pDst, len, magnScaleFactor, phaseScaleFactor);
}

QelStatusCode qelsCartToPolar_32f(const Qel32f* pSrcRe, const Qel32f* pSrcIm, Qel32f* pDstMagn,
                                  Qel32f* pDstPhase, int len) {
  return cartToPolar(qelsMagnitude_32f, qelsPhase_32f, pDstMagn, pDstPhase, len, pSrcRe, pSrcIm);
}
QelStatusCode qelsCartToPolar_32fc(const Qel32fc* pSrc, Qel32f* pDstMagn, Qel32f* pDstPhase,
                                   int len) {
  return cartToPolar(qelsMagnitude_32fc, qelsPhase_32fc, pDstMagn, pDstPhase, len, pSrc);
}
QelStatusCode qelsCartToPolar_64f(const Qel64f* pSrcRe, const Qel64f* pSrcIm, Qel64f* pDstMagn,
                                  Qel64f* pDstPhase, int len) {
  return cartToPolar(qelsMagnitude_64f, qelsPhase_64f, pDstMagn, pDstPhase, len, pSrcRe, pSrcIm);
}
QelStatusCode qelsCartToPolar_64fc(const Qel64fc* pSrc, Qel64f* pDstMagn, Qel64f* pDstPhase,
                                   int len) {
  return cartToPolar(qelsMagnitude_64fc, qelsPhase_64fc, pDstMagn, pDstPhase, len, pSrc);
}

QelStatusCode qelsCartToPolar_16sc_Sfs(const Qel16sc* pSrc, Qel16s* pDstMagn, Qel16s* pDstPhase,
                                       int len, int magnScaleFactor, int phaseScaleFactor) {
  if (const auto status = qelsMagnitude_16sc_Sfs(pSrc, pDstMagn, len, magnScaleFactor)) {
    return status;
  }
  return qelsPhase_16sc_Sfs(pSrc, pDstPhase, len, phaseScaleFactor);
}
