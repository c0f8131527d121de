// The Hann and Hamming windows: w(n) = b - a cos(2 pi n / (N - 1)).
#include <cmath>

#include "generate/cosine_weights.hpp"
#include "qels/window.h"
#include "scalar/correctly_rounded.hpp"
#include "simd/scalar_operands.hpp"
#include "support/rounded_constants.hpp"
#include "vecmath/vecmath.hpp"

namespace qels {
namespace {

// The 16-bit forms work with a and b in single precision, rounded when the library is compiled.
struct RaisedCosine {
  // The window runs from b - a at its ends to b + a at its centre.
  Qel64f a, b;
  struct {
    Qel32f a, b;
  } single;

  // The cosine's factor comes first, although the formula starts with the constant. Swapped,
  // Hamming would be 0.46 - 0.54 cos, which is -0.08 at the ends instead of 0.08.
  consteval RaisedCosine(Qel64f cosine, Qel64f constant)
      : a(cosine),
        b(constant),
        single{roundedOnce<Qel32f>(cosine), roundedOnce<Qel32f>(constant)} {}

  // The weight at either end is b - a cos 0. The exact comparison works because both Hann numbers
  // are the same literal.
  constexpr bool vanishesAtEnds() const { return a == b; }
};

// Each pair must add up to 1. The middle weight of an odd length is b - a cos pi = a + b, and
// hammingOrHannWindow copies that sample unweighted on the strength of it.
constexpr RaisedCosine kHann{0.5, 0.5};
constexpr RaisedCosine kHamming{0.46, 0.54};

template <class T>
void applyToFloats(Windowed<T> window, RaisedCosine form) {
  using Real = PrecisionOf<T>;
  constexpr bool kSingle = std::same_as<Real, Qel32f>;
  // The caller has already copied the centre, so at this length clearing the ends completes the
  // window. Hamming cannot take this way out, as its ends keep a weight of 0.08.
  if (kSingle && form.vanishesAtEnds() && window.len == kShortestWindow) return window.zeroEnds();

  constexpr int kRecurrenceLanes = Complex<T> ? 1 : 2;
  const Qel64f theta = windowAngle(window.len);
  Qel64f cosines[kRecurrenceLanes];
  // Angles are formed in double precision even for single-precision samples: theta alone for
  // complex ones, theta and 2 theta for real ones. Their cosines then replace them in the same
  // array.
  for (int i = 0; i < kRecurrenceLanes; ++i) cosines[i] = (i + 1) * theta;
  if constexpr (kSingle) {
    ownsVecCos_64f(cosines, cosines, kRecurrenceLanes);
  } else {
    for (Qel64f& cosine : cosines) cosine = scalar::cos(cosine);
  }
  // The factor a goes to CosineWeights, so h arrives with it applied and is only subtracted here.
  // Narrowing to Real comes last, after the subtraction from the double b.
  const auto shape = [b = form.b](auto h, bool /*isRest*/) { return convert<Real>(b - h); };
  window.applyFromEnds(CosineWeights(shape, form.a, theta, cosines));
}

template <class T>
void applyToIntegers(Windowed<T> window, RaisedCosine form) {
  const Qel32f a = form.single.a;
  // b - a is the end weight. For Hamming a sample of 110 gives about 8.8, stored as 8, and -110
  // gives -8; for Hann both ends become 0.
  const Qel32f b = form.single.b;
  // The ends are truncated, all other products rounded.
  window.mapPair(0, [=](Qel32f x) { return static_cast<Qel16s>(x * (b - a)); });

  // The sine is taken as the positive root below. That is right from three samples on, where the
  // angle 2 pi / (N - 1) is at most pi.
  const Qel64f cosine = scalar::cos(windowAngle(window.len));
  // The sign is plus because these weights are counted from the centre, half a turn away from the
  // start, where the cosine is negated. For Hamming the centre gives 0.46 + 0.54 = 1, and the
  // ends, with a cosine of -1, give 0.08.
  const auto shape = [=](auto point) { return point.re * a + b; };
  window.applyFromCentre(
      rotatedWeights<T>(shape, window.len, {cosine, std::sqrt(1 - cosine * cosine)}));
}

template <class T>
QelStatusCode hammingOrHannWindow(const T* src, T* dst, Count len, RaisedCosine form) {
  const Windowed window{src, dst, len};
  if (const auto status = window.check()) return status;
  window.copyCentre();
  // The type of a part decides, so complex 16-bit samples take the integer path too.
  if constexpr (std::integral<PartOf<T>>) {
    applyToIntegers(window, form);
  } else {
    applyToFloats(window, form);
  }
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsWinHann_16s(const Qel16s* pSrc, Qel16s* pDst, int len) {
  return hammingOrHannWindow(pSrc, pDst, len, kHann);
}

QelStatusCode qelsWinHann_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len) {
  return hammingOrHannWindow(pSrc, pDst, len, kHann);
}

QelStatusCode qelsWinHann_32f(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return hammingOrHannWindow(pSrc, pDst, len, kHann);
}

QelStatusCode qelsWinHann_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len) {
  return hammingOrHannWindow(pSrc, pDst, len, kHann);
}

QelStatusCode qelsWinHann_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return hammingOrHannWindow(pSrc, pDst, len, kHann);
}

QelStatusCode qelsWinHann_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len) {
  return hammingOrHannWindow(pSrc, pDst, len, kHann);
}

// The in-place forms pass one pointer as source and destination, so a pass must read both samples
// of a mirrored pair before it overwrites either.
QelStatusCode qelsWinHann_16s_I(Qel16s* pSrcDst, int len) {
  return hammingOrHannWindow(pSrcDst, pSrcDst, len, kHann);
}

QelStatusCode qelsWinHann_16sc_I(Qel16sc* pSrcDst, int len) {
  return hammingOrHannWindow(pSrcDst, pSrcDst, len, kHann);
}

QelStatusCode qelsWinHann_32f_I(Qel32f* pSrcDst, int len) {
  return hammingOrHannWindow(pSrcDst, pSrcDst, len, kHann);
}

QelStatusCode qelsWinHann_32fc_I(Qel32fc* pSrcDst, int len) {
  return hammingOrHannWindow(pSrcDst, pSrcDst, len, kHann);
}

QelStatusCode qelsWinHann_64f_I(Qel64f* pSrcDst, int len) {
  return hammingOrHannWindow(pSrcDst, pSrcDst, len, kHann);
}

QelStatusCode qelsWinHann_64fc_I(Qel64fc* pSrcDst, int len) {
  return hammingOrHannWindow(pSrcDst, pSrcDst, len, kHann);
}

QelStatusCode qelsWinHamming_16s(const Qel16s* pSrc, Qel16s* pDst, int len) {
  return hammingOrHannWindow(pSrc, pDst, len, kHamming);
}

QelStatusCode qelsWinHamming_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len) {
  return hammingOrHannWindow(pSrc, pDst, len, kHamming);
}

QelStatusCode qelsWinHamming_32f(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return hammingOrHannWindow(pSrc, pDst, len, kHamming);
}

QelStatusCode qelsWinHamming_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len) {
  return hammingOrHannWindow(pSrc, pDst, len, kHamming);
}

QelStatusCode qelsWinHamming_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return hammingOrHannWindow(pSrc, pDst, len, kHamming);
}

QelStatusCode qelsWinHamming_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len) {
  return hammingOrHannWindow(pSrc, pDst, len, kHamming);
}

QelStatusCode qelsWinHamming_16s_I(Qel16s* pSrcDst, int len) {
  return hammingOrHannWindow(pSrcDst, pSrcDst, len, kHamming);
}

QelStatusCode qelsWinHamming_16sc_I(Qel16sc* pSrcDst, int len) {
  return hammingOrHannWindow(pSrcDst, pSrcDst, len, kHamming);
}

QelStatusCode qelsWinHamming_32f_I(Qel32f* pSrcDst, int len) {
  return hammingOrHannWindow(pSrcDst, pSrcDst, len, kHamming);
}

QelStatusCode qelsWinHamming_32fc_I(Qel32fc* pSrcDst, int len) {
  return hammingOrHannWindow(pSrcDst, pSrcDst, len, kHamming);
}

QelStatusCode qelsWinHamming_64f_I(Qel64f* pSrcDst, int len) {
  return hammingOrHannWindow(pSrcDst, pSrcDst, len, kHamming);
}

QelStatusCode qelsWinHamming_64fc_I(Qel64fc* pSrcDst, int len) {
  return hammingOrHannWindow(pSrcDst, pSrcDst, len, kHamming);
}
