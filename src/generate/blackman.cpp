// Blackman windows: w(n) = (alpha + 1) / 2 - cos(n theta) / 2 - (alpha / 2) cos(2 n theta).
#include <cmath>

#include "generate/cosine_weights.hpp"
#include "qels/window.h"
#include "scalar/correctly_rounded.hpp"
#include "simd/scalar_operands.hpp"
#include "support/rounded_constants.hpp"
#include "vecmath/vecmath.hpp"

namespace qels {
namespace {

// Gives the weights 0.42 - 0.5 cos(n theta) + 0.08 cos(2 n theta), which are 0 at both ends.
constexpr Qel64f kStandardAlpha = -0.16;
// With 3 samples theta / 2 is a quarter turn, whose cosine is 0, and optimalBlackman would divide
// by it.
constexpr Count kShortestOptimalWindow = 4;

// The angle is a by-value copy, so the call for one element can use it as both input and output.
// The weights' precision selects the routine, so 16-bit and single-precision samples share one.
template <class T>
Qel64f cosineFor(Qel64f angle) {
  (std::same_as<PrecisionOf<T>, Qel64f> ? ownsVecCos_64f_S1 : ownsVecCos_64f)(&angle, &angle, 1);
  return angle;
}

// With h = cos(n theta) / 2 the weight is (1/2 + alpha) - h - 4 alpha h^2.
template <class T, class Real>
void applyToFloats(Windowed<T> window, Real alpha) {
  // Follows from cos(2x) = 2 cos^2(x) - 1, which leaves one cosine to generate for each weight.
  // For alpha = -0.16 the constant is 0.34 and the factor of the square 0.64: at n = 0, h = 0.5
  // and the weight is 0.34 - 0.5 + 0.16 = 0.
  const auto shape = [constant = Real{0.5} + alpha, square = -4 * alpha](auto wide, bool isRest) {
    // The recurrence runs in double precision; only the arithmetic from here on is in Real.
    const auto h = convert<Real>(wide);
    // The two orders of multiplication can round differently, so merging them could change the
    // last bits of the single-precision weights in the final group of fewer than four.
    const bool squareLast = isRest && std::same_as<Real, Qel32f>;
    return (constant - h) + (squareLast ? h * square * h : h * h * square);
  };
  const Qel64f theta = windowAngle(window.len);
  const Qel64f cosine = cosineFor<T>(theta);
  // The number of cosines in the braces sets the number of oscillator lanes: two for real double
  // samples, which therefore need cos(2 theta) as well, and one for the others.
  if constexpr (std::same_as<T, Qel64f>) {
    window.applyFromEnds(CosineWeights(shape, 0.5, theta, {cosine, scalar::cos(2 * theta)}));
  } else {
    window.applyFromEnds(CosineWeights(shape, 0.5, theta, {cosine}));
  }
}

// At an angle phi from the centre the weight is (1 + cos phi) / 2 + alpha sin^2 phi.
template <class T>
void applyToIntegers(Windowed<T> window, Qel32f alpha) {
  // Measured from the centre, n theta is half a turn plus or minus phi, so cos(n theta) becomes
  // -cos(phi) and both halves of the window share their weights. At phi = 0 the weight is 1; at a
  // quarter turn with alpha = -0.16 it is 0.5 - 0.16 = 0.34.
  const auto shape = [alpha](auto point) {
    return (point.re * 0.5F + 0.5F) + point.im * point.im * alpha;
  };
  const Qel64f theta = windowAngle(window.len);
  // The sine goes to the imaginary part and the cosine to the real part, so that `turn` is exp(i
  // theta), as RotatedWeights expects.
  Split<Qel64f> turn;
  (Complex<T> ? ownsVecSinCos_64f_S1 : ownsVecSinCos_64f)(&theta, &turn.im, &turn.re, 1);
  // At the ends phi is half a turn, where the formula gives 0 whatever alpha is.
  window.zeroEnds();
  window.applyFromCentre(rotatedWeights<T>(shape, window.len, turn));
}

// The common path of all the entry points. Alpha is used as given, without a range check. The type
// of a sample's parts selects the method, so complex 16-bit samples take the integer one.
template <class T>
QelStatusCode blackmanWindow(const T* src, T* dst, Count len, PrecisionOf<T> alpha) {
  const Windowed window{src, dst, len};
  if (const auto status = window.check()) return status;
  window.copyCentre();
  // The end weights are 0 for any alpha, so the shortest window needs no cosines.
  if (len == kShortestWindow) {
    window.zeroEnds();
  } else if constexpr (std::integral<PartOf<T>>) {
    applyToIntegers(window, alpha);
  } else {
    applyToFloats(window, alpha);
  }
  return qelStatusOk;
}

template <class T>
QelStatusCode standardBlackman(const T* src, T* dst, Count len) {
  return blackmanWindow(src, dst, len, roundedOnce<PrecisionOf<T>>(kStandardAlpha));
}

// This alpha makes the weights next to the ends 0 as well. The weight equals sin^2(x / 2) (1 + 4
// alpha cos^2(x / 2)) with x = n theta, and the bracket vanishes at n = 1 when alpha = -(0.5 /
// cos(theta / 2))^2.
template <class T>
QelStatusCode optimalBlackman(const T* src, T* dst, Count len) {
  // Runs before the window's own check, so a length below 4 yields this status whatever the
  // pointers are.
  if (len < kShortestOptimalWindow) return qelStatusBadLength;
  // For 5 samples theta / 2 is an eighth of a turn, the root is about 0.707 and alpha is -0.5; for
  // 4 samples alpha is -1.
  const Qel64f root = 0.5 / cosineFor<T>(windowAngle(len) / 2);
  return blackmanWindow(src, dst, len, static_cast<PrecisionOf<T>>(-(root * root)));
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsWinBlackman_16s(const Qel16s* pSrc, Qel16s* pDst, int len, Qel32f alpha) {
  return blackmanWindow(pSrc, pDst, len, alpha);
}

QelStatusCode qelsWinBlackman_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len, Qel32f alpha) {
  return blackmanWindow(pSrc, pDst, len, alpha);
}

QelStatusCode qelsWinBlackman_32f(const Qel32f* pSrc, Qel32f* pDst, int len, Qel32f alpha) {
  return blackmanWindow(pSrc, pDst, len, alpha);
}

QelStatusCode qelsWinBlackman_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len, Qel32f alpha) {
  return blackmanWindow(pSrc, pDst, len, alpha);
}

// Alpha is double here, to match the precision of the weights; the 16-bit and single-precision
// forms take it as Qel32f.
QelStatusCode qelsWinBlackman_64f(const Qel64f* pSrc, Qel64f* pDst, int len, Qel64f alpha) {
  return blackmanWindow(pSrc, pDst, len, alpha);
}

QelStatusCode qelsWinBlackman_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len, Qel64f alpha) {
  return blackmanWindow(pSrc, pDst, len, alpha);
}

QelStatusCode qelsWinBlackman_16s_I(Qel16s* pSrcDst, int len, Qel32f alpha) {
  return blackmanWindow(pSrcDst, pSrcDst, len, alpha);
}

QelStatusCode qelsWinBlackman_16sc_I(Qel16sc* pSrcDst, int len, Qel32f alpha) {
  return blackmanWindow(pSrcDst, pSrcDst, len, alpha);
}

QelStatusCode qelsWinBlackman_32f_I(Qel32f* pSrcDst, int len, Qel32f alpha) {
  return blackmanWindow(pSrcDst, pSrcDst, len, alpha);
}

QelStatusCode qelsWinBlackman_32fc_I(Qel32fc* pSrcDst, int len, Qel32f alpha) {
  return blackmanWindow(pSrcDst, pSrcDst, len, alpha);
}

QelStatusCode qelsWinBlackman_64f_I(Qel64f* pSrcDst, int len, Qel64f alpha) {
  return blackmanWindow(pSrcDst, pSrcDst, len, alpha);
}

QelStatusCode qelsWinBlackman_64fc_I(Qel64fc* pSrcDst, int len, Qel64f alpha) {
  return blackmanWindow(pSrcDst, pSrcDst, len, alpha);
}

QelStatusCode qelsWinBlackmanStd_16s(const Qel16s* pSrc, Qel16s* pDst, int len) {
  return standardBlackman(pSrc, pDst, len);
}

QelStatusCode qelsWinBlackmanStd_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len) {
  return standardBlackman(pSrc, pDst, len);
}

QelStatusCode qelsWinBlackmanStd_32f(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return standardBlackman(pSrc, pDst, len);
}

QelStatusCode qelsWinBlackmanStd_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len) {
  return standardBlackman(pSrc, pDst, len);
}

QelStatusCode qelsWinBlackmanStd_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return standardBlackman(pSrc, pDst, len);
}

QelStatusCode qelsWinBlackmanStd_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len) {
  return standardBlackman(pSrc, pDst, len);
}

QelStatusCode qelsWinBlackmanStd_16s_I(Qel16s* pSrcDst, int len) {
  return standardBlackman(pSrcDst, pSrcDst, len);
}

QelStatusCode qelsWinBlackmanStd_16sc_I(Qel16sc* pSrcDst, int len) {
  return standardBlackman(pSrcDst, pSrcDst, len);
}

QelStatusCode qelsWinBlackmanStd_32f_I(Qel32f* pSrcDst, int len) {
  return standardBlackman(pSrcDst, pSrcDst, len);
}

QelStatusCode qelsWinBlackmanStd_32fc_I(Qel32fc* pSrcDst, int len) {
  return standardBlackman(pSrcDst, pSrcDst, len);
}

QelStatusCode qelsWinBlackmanStd_64f_I(Qel64f* pSrcDst, int len) {
  return standardBlackman(pSrcDst, pSrcDst, len);
}

QelStatusCode qelsWinBlackmanStd_64fc_I(Qel64fc* pSrcDst, int len) {
  return standardBlackman(pSrcDst, pSrcDst, len);
}

QelStatusCode qelsWinBlackmanOpt_16s(const Qel16s* pSrc, Qel16s* pDst, int len) {
  return optimalBlackman(pSrc, pDst, len);
}

QelStatusCode qelsWinBlackmanOpt_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len) {
  return optimalBlackman(pSrc, pDst, len);
}

QelStatusCode qelsWinBlackmanOpt_32f(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return optimalBlackman(pSrc, pDst, len);
}

QelStatusCode qelsWinBlackmanOpt_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len) {
  return optimalBlackman(pSrc, pDst, len);
}

QelStatusCode qelsWinBlackmanOpt_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return optimalBlackman(pSrc, pDst, len);
}

QelStatusCode qelsWinBlackmanOpt_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len) {
  return optimalBlackman(pSrc, pDst, len);
}

// As in the forms with two buffers, fewer than 4 samples return an error and leave the buffer
// unchanged.
QelStatusCode qelsWinBlackmanOpt_16s_I(Qel16s* pSrcDst, int len) {
  return optimalBlackman(pSrcDst, pSrcDst, len);
}

QelStatusCode qelsWinBlackmanOpt_16sc_I(Qel16sc* pSrcDst, int len) {
  return optimalBlackman(pSrcDst, pSrcDst, len);
}

QelStatusCode qelsWinBlackmanOpt_32f_I(Qel32f* pSrcDst, int len) {
  return optimalBlackman(pSrcDst, pSrcDst, len);
}

QelStatusCode qelsWinBlackmanOpt_32fc_I(Qel32fc* pSrcDst, int len) {
  return optimalBlackman(pSrcDst, pSrcDst, len);
}

QelStatusCode qelsWinBlackmanOpt_64f_I(Qel64f* pSrcDst, int len) {
  return optimalBlackman(pSrcDst, pSrcDst, len);
}

QelStatusCode qelsWinBlackmanOpt_64fc_I(Qel64fc* pSrcDst, int len) {
  return optimalBlackman(pSrcDst, pSrcDst, len);
}
