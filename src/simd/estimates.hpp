// The processor's estimates of 1 / x and 1 / sqrt(x), good to 1.5 * 2^-12. Their last bits differ
// between makers. They have about 12 significant bits, which keeps some products exact; an
// emulator's may have 24, and then cost the roots and the hypotenuse up to 0.4 ulp more.
#pragma once

#include "simd/vec.hpp"

namespace qels {

QELS_INLINE Vec<Qel32f> reciprocalEstimate(Vec<Qel32f> x) { return _mm_rcp_ps(x); }

template <int N>
QELS_INLINE Vec<Qel32f, N> inverseEstimates(Vec<Qel32f, N> x) {
  return perRegister([](Vec<Qel32f> r) { return reciprocalEstimate(r); }, x);
}

template <int N>
QELS_INLINE Vec<Qel32f, N> inverseRootEstimate(Vec<Qel32f, N> x) {
  return perRegister([](Vec<Qel32f> r) { return Vec<Qel32f>{_mm_rsqrt_ps(r)}; }, x);
}

// Doubles go by way of single precision, and must lie in its range.

QELS_INLINE Vec<Qel64f> reciprocalEstimate(Vec<Qel64f> x) {
  return _mm_cvtps_pd(_mm_rcp_ps(_mm_cvtpd_ps(x)));
}

QELS_INLINE Vec<Qel64f> inverseRootEstimate(Vec<Qel64f> x) {
  return _mm_cvtps_pd(_mm_rsqrt_ps(_mm_cvtpd_ps(x)));
}

}  // namespace qels
