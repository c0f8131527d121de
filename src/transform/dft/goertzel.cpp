// One value of the spectrum, at any frequency: Horner's scheme in single precision, and Goertzel's
// recurrence in double.
#include "qels/goertzel.h"

#include <algorithm>
#include <utility>

#include "simd/float_to_int.hpp"
#include "support/checks.hpp"
#include "support/control_word.hpp"
#include "support/scalar_scaling.hpp"
#include "transform/dft/root_table.hpp"
#include "transform/points.hpp"
#include "vecmath/vecmath.hpp"

namespace qels {
namespace {

constexpr int kBlock = kLanes<Qel32f>;

// The imaginary part of a real sample.
constexpr Qel32f kImagOffset = 1e-7F;

// Within these 2^-scaleFactor is a normal number.
constexpr int kMinScaleFactor = -127;
constexpr int kMaxScaleFactor = 126;

Root<Qel64f> rootOf(Qel64f frequency, decltype(ownsVecSinCos_64f)& sinCos) {
  const Qel64f theta = frequency * kTwoPi;
  Root<Qel64f> root{};
  sinCos(&theta, &root.sin, &root.cos, 1);
  return root;
}

// exp(-i j theta) for j = 0 to 4, by the multiple-angle formulas. Each sine is rounded to single
// precision before it is negated: the single nearest -sin the caller's way is another one.
Values<Split<Qel32f>, kBlock + 1> rotationsOf(Root<Qel64f> root) {
  const Qel64f c1 = root.cos;
  const Qel64f s1 = root.sin;
  const Qel64f c2 = 2 * c1 * c1 - 1;
  const Qel64f s2 = 2 * c1 * s1;
  const auto rotation = [](Qel64f cos, Qel64f sin) {
    return Split<Qel32f>{static_cast<Qel32f>(cos), -static_cast<Qel32f>(sin)};
  };
  return {rotation(1, 0), rotation(c1, s1), rotation(c2, s2),
          rotation((4 * c1 * c1 - 3) * c1, (3 - 4 * s1 * s1) * s1),
          rotation(2 * c2 * c2 - 1, 2 * c2 * s2)};
}

QELS_INLINE Planar<Qel32f> loadSamples(const Qel32f* src) {
  return {load(src), splat(kImagOffset)};
}

QELS_INLINE Planar<Qel32f> loadSamples(const Qel32fc* src) {
  return loadPoints<Planar<Qel32f>>(src, 0);
}

QELS_INLINE Planar<Qel32f> loadSamples(const Qel16s* src) {
  return {convert<Qel32f>(loadPartial(src, kBlock)).lo, splat(kImagOffset)};
}

QELS_INLINE Planar<Qel32f> loadSamples(const Qel16sc* src) {
  const auto pairs = bitCast<Qel32s>(load(src));
  return {convert<Qel32f>(pairs << 16 >> 16), convert<Qel32f>(pairs >> 16)};
}

// The first sample of an odd length has no offset.
template <class Sample>
Split<Qel32f> sampleAt(const Sample* src, Count n, Count len) {
  const Sample x = loadOne(src + n);
  if constexpr (Complex<Sample>) {
    return {static_cast<Qel32f>(x.re), static_cast<Qel32f>(x.im)};
  } else {
    return {static_cast<Qel32f>(x), n == 0 && len % 2 != 0 ? 0 : kImagOffset};
  }
}

// The sum of z[n] exp(-i n theta). Four partial sums run from the array's end, each over every
// fourth sample; the len % 4 samples at the start are left for last.
template <class Sample>
Qel32fc hornerSum(const Sample* src, Count len, Root<Qel64f> root) {
  const auto rotations = rotationsOf(root);
  const Planar<Qel32f> blockRotation{splat(rotations[kBlock].re), splat(rotations[kBlock].im)};
  const int head = static_cast<int>(len % kBlock);
  Planar<Qel32f> partial{};
  for (Count n = len - kBlock; n >= head; n -= kBlock) {
    partial = loadSamples(src + n) + partial * blockRotation;
  }
  Split<Qel32f> sum{partial.re.raw[0], partial.im.raw[0]};
  for (int j = 1; j < kBlock; ++j) {
    sum = sum + Split<Qel32f>{partial.re.raw[j], partial.im.raw[j]} * rotations[j];
  }
  if (head > 0) sum = sampleAt(src, 0, len) + sum * rotations[head];
  for (int n = 1; n < head; ++n) sum = sum + sampleAt(src, n, len) * rotations[n];
  return {sum.re, sum.im};
}

// The kernels are told apart by the type of the frequency and by the scale factor.

template <class Sample>
Qel32fc ownsGoertz(const Sample* src, Count len, Qel32f frequency) {
  return hornerSum(src, len, rootOf(frequency, ownsVecSinCos_64f));
}

template <class Sample>
Qel16sc ownsGoertz(const Sample* src, Count len, Qel32f frequency, int scaleFactor) {
  const Qel32fc sum = hornerSum(src, len, rootOf(frequency, ownsVecSinCos_64f_S2));
  const auto factor =
      powerOfTwo<Qel32f>(-std::clamp(scaleFactor, kMinScaleFactor, kMaxScaleFactor));
  const Vec<Qel32f> scaled = asParts(times(splat(sum), factor));
  return withRoundingThenCallersWord(mxcsr::kNearest, [scaled] {
    return lane<0>(bitCast<Qel16sc>(roundSaturated<Qel16s>(Vec<Qel32f, 8>{scaled, scaled})));
  });
}

// q[n] = 2 cos(theta) q[n-1] + (z[n] - q[n-2]), and then exp(i theta) q[N-1] - q[N-2].
template <class Sample>
Qel64fc ownsGoertz(const Sample* src, Count len, Qel64f frequency) {
  const Root<Qel64f> root = rootOf(frequency, ownsVecSinCos_64f_S1);
  const auto sample = [src](Count n) {
    if constexpr (Complex<Sample>) {
      return load(src + n);
    } else {
      return loadOne(src + n);
    }
  };
  decltype(sample(0)) last{};
  decltype(sample(0)) beforeLast{};
  for (Count n = 0; n < len; ++n) {
    beforeLast = std::exchange(last, times(last, 2 * root.cos) + (sample(n) - beforeLast));
  }
  if constexpr (Complex<Sample>) {
    return lane<0>(last * splat(Qel64fc{root.cos, root.sin}) - beforeLast);
  } else {
    return {root.cos * last - beforeLast, root.sin * last};
  }
}

template <class Sample, class Result, class Frequency, class... ScaleFactor>
QelStatusCode goertzel(const Sample* pSrc, int len, Result* pVal, Frequency rFreq,
                       ScaleFactor... scaleFactor) {
  if (const auto status = checkArrays(len, pSrc, pVal)) return status;
  const bool inRange = rFreq >= 0 && rFreq < 1;  // a NaN is not
  if (!inRange) return qelStatusBadRelFreq;
  storeOne(pVal, ownsGoertz(pSrc, len, rFreq, scaleFactor...));
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsGoertz_16s_Sfs(const Qel16s* pSrc, int len, Qel16sc* pVal, Qel32f rFreq,
                                 int scaleFactor) {
  return goertzel(pSrc, len, pVal, rFreq, scaleFactor);
}
QelStatusCode qelsGoertz_16sc_Sfs(const Qel16sc* pSrc, int len, Qel16sc* pVal, Qel32f rFreq,
                                  int scaleFactor) {
  return goertzel(pSrc, len, pVal, rFreq, scaleFactor);
}
QelStatusCode qelsGoertz_32f(const Qel32f* pSrc, int len, Qel32fc* pVal, Qel32f rFreq) {
  return goertzel(pSrc, len, pVal, rFreq);
}
QelStatusCode qelsGoertz_32fc(const Qel32fc* pSrc, int len, Qel32fc* pVal, Qel32f rFreq) {
  return goertzel(pSrc, len, pVal, rFreq);
}
QelStatusCode qelsGoertz_64f(const Qel64f* pSrc, int len, Qel64fc* pVal, Qel64f rFreq) {
  return goertzel(pSrc, len, pVal, rFreq);
}
QelStatusCode qelsGoertz_64fc(const Qel64fc* pSrc, int len, Qel64fc* pVal, Qel64f rFreq) {
  return goertzel(pSrc, len, pVal, rFreq);
}
