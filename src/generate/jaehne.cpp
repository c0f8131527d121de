// The Jaehne chirp, magnitude * sin(pi n^2 / (2 len)), a block of sines at a time.

#include "arith/mul_float.hpp"
#include "frame/convert/float_to_int.hpp"
#include "generate/phase.hpp"
#include "generate/sequence.hpp"
#include "qels/generate.h"
#include "simd/scalar_operands.hpp"
#include "simd/transform.hpp"
#include "support/blocks.hpp"
#include "support/checks.hpp"
#include "vecmath/vecmath.hpp"

namespace qels {
namespace {

constexpr Count kBlockBytes = 1024;

// (c n) n for n = first, first + 1, ...
template <class Real>
void writePhases(Real c, Count first, Real* phases, Count count) {
  // The index is kept in integers and each phase is computed from its own n, so no rounding error
  // builds up along the sequence or across blocks.
  auto index = laneIndices<Qel32s>() + splat(static_cast<Qel32s>(first));
  storeSequence(phases, count, [&] {
    const auto n = convert<Real>(index);
    index += splat(kLanes<Qel32s>);
    // The square is never formed in Qel32s, where it would overflow from n = 46341 on. Regrouping
    // the product could change its rounding.
    return n * c * n;
  });
}

// Rounding to an integer hides what the more accurate sine would add.
template <class T, class Real>
void takeSines(Real* values, int count) {
  if constexpr (std::same_as<Real, Qel32f>) {
    (std::integral<T> ? ownsVecSin_32f : ownsVecSin_32f_S1)(values, values, count);
  } else {
    (std::integral<T> ? ownsVecSin_64f : ownsVecSin_64f_S1)(values, values, count);
  }
}

// Unsigned samples are lifted by the magnitude.
template <class T, class Real>
void storeScaled(Real* sines, Real magnitude, T* dst, Count count) {
  // Floating-point samples are scaled straight into dst; the integer branch scales within the
  // block first and then converts.
  if constexpr (std::floating_point<T>) {
    transform([magnitude](auto s) { return s * magnitude; }, dst, count, sines);
  } else {
    if constexpr (std::is_signed_v<T>) {
      ownsMulC_I(magnitude, sines, count);
    } else {
      // With a magnitude of 100, sines of -1, 0 and 1 become 0, 100 and 200.
      transform([magnitude](auto s) { return s * magnitude + magnitude; }, sines, count, sines);
    }
    ownsConvert(sines, dst, count, qelRoundNearestEven, 0);
  }
}

// Real stands first so that callers can name the working precision and leave T to be deduced.
template <class Real, class T>
QelStatusCode generateJaehne(T* dst, Count len, T magnitude) {
  if (const auto status = checkArrays(len, dst)) return status;
  if (static_cast<Real>(magnitude) < 0) return qelStatusNegativeMagnitude;

  constexpr Count kBlock = kBlockBytes / sizeof(Real);
  // This is pi / (2 len), divided in double precision and rounded once to Real. For len = 4 it is
  // pi / 8, and the phases are 0, pi / 8, pi / 2 and 9 pi / 8.
  const auto c = static_cast<Real>(kHalfTurn / 2 / static_cast<Qel64f>(len));
  // Holds 256 singles or 128 doubles, and serves in turn for phases, sines and, for integers,
  // scaled values.
  alignas(kRegisterBytes) Real block[kBlock];
  forEachBlock<kBlock>(len, [&](Count first, Count count) {
    writePhases(c, first, block, count);
    takeSines<T>(block, static_cast<int>(count));
    storeScaled(block, static_cast<Real>(magnitude), dst + first, count);
  });
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsVectorJaehne_8u(Qel8u* pDst, int len, Qel8u magn) {
  return generateJaehne<Qel32f>(pDst, len, magn);
}

QelStatusCode qelsVectorJaehne_16u(Qel16u* pDst, int len, Qel16u magn) {
  return generateJaehne<Qel32f>(pDst, len, magn);
}

QelStatusCode qelsVectorJaehne_16s(Qel16s* pDst, int len, Qel16s magn) {
  return generateJaehne<Qel32f>(pDst, len, magn);
}

// Works in double precision, since the 24-bit significand of a single cannot hold every 32-bit
// sample.
QelStatusCode qelsVectorJaehne_32s(Qel32s* pDst, int len, Qel32s magn) {
  return generateJaehne<Qel64f>(pDst, len, magn);
}

QelStatusCode qelsVectorJaehne_32f(Qel32f* pDst, int len, Qel32f magn) {
  return generateJaehne<Qel32f>(pDst, len, magn);
}

QelStatusCode qelsVectorJaehne_64f(Qel64f* pDst, int len, Qel64f magn) {
  return generateJaehne<Qel64f>(pDst, len, magn);
}
