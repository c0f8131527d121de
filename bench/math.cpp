// Element-wise mathematics, polar form and thresholds.
#include <sleef.h>
#include <volk/volk.h>

#include <algorithm>
#include <cmath>

#include "support/comparison.hpp"

namespace qels::bench {
namespace {

const Comparison kSqrt{"qelsSqrt_32f, 4096", onNoise<Qel32f>(1, 1000, qelsSqrt_32f), "sqrtf loop",
                       onNoise<Qel32f>(1, 1000,
                                       [](auto* src, auto* dst, int len) {
                                         for (int i = 0; i < len; ++i) dst[i] = std::sqrt(src[i]);
                                       }),
                       4};

const Comparison kSqrtInt{
    "qelsSqrt_16s_Sfs, 4096",
    onNoise<Qel16s>(0, 32767,
                    [](auto* src, auto* dst, int len) { qelsSqrt_16s_Sfs(src, dst, len, -4); }),
    "lrint(sqrt) loop",
    onNoise<Qel16s>(0, 32767,
                    [](auto* src, auto* dst, int len) {
                      for (int i = 0; i < len; ++i) {
                        dst[i] = static_cast<Qel16s>(std::lrint(std::sqrt(src[i]) * 16));
                      }
                    }),
    4};

const Comparison kMagnitude{
    "qelsMagnitude_32fc, 4096", onNoise<Qel32fc, Qel32f>(-1, 1, qelsMagnitude_32fc), "VOLK",
    onNoise<Qel32fc, Qel32f>(-1, 1,
                             [](auto* src, auto* dst, int len) {
                               volk_32fc_magnitude_32f_manual(
                                   dst, reinterpret_cast<lv_32fc_t*>(src), len, "u_sse3");
                             }),
    0.95};

// The real parts, then the imaginary parts.
const Comparison kMagnitudeOfParts{
    "qelsMagnitude_32f, 4096",
    onNoise([](auto* src, auto* dst, int len) { qelsMagnitude_32f(src, src + len, dst, len); }),
    "sqrtf loop", onNoise([](auto* src, auto* dst, int len) {
      for (int i = 0; i < len; ++i) {
        dst[i] = std::sqrt(src[i] * src[i] + src[len + i] * src[len + i]);
      }
    }),
    2};

// The same formula with exact roots and division, which the compiler may vectorise.
void exactComplexRoots(const Qel32fc* src, Qel32fc* dst, int len) {
  for (int i = 0; i < len; ++i) {
    const float a = src[i].re * 0.5F, b = src[i].im * 0.5F;
    const float t = std::sqrt(std::sqrt(a * a + b * b) + std::abs(a));
    const float w = std::abs(b) / t;
    const bool negative = std::signbit(a);
    dst[i] = {negative ? w : t, std::copysign(negative ? t : w, b)};
  }
}

const Comparison kComplexSqrt{"qelsSqrt_32fc, 4096", onNoise<Qel32fc>(-1000, 1000, qelsSqrt_32fc),
                              "exact roots and division",
                              onNoise<Qel32fc>(-1000, 1000, exactComplexRoots), 1.5};

const Comparison kPower{
    "qelsPowerSpectr_32fc, 4096", onNoise<Qel32fc, Qel32f>(-1, 1, qelsPowerSpectr_32fc), "VOLK",
    onNoise<Qel32fc, Qel32f>(-1, 1,
                             [](auto* src, auto* dst, int len) {
                               volk_32fc_magnitude_squared_32f_manual(
                                   dst, reinterpret_cast<lv_32fc_t*>(src), len, "u_sse");
                             }),
    0.95};

const Comparison kPhase{
    "qelsPhase_32f, 4096",
    onNoise<Qel32f>(-1, 1,
                    [](auto* src, auto* dst, int len) { qelsPhase_32f(src, src + len, dst, len); }),
    "atan2f loop",
    onNoise<Qel32f>(-1, 1,
                    [](auto* src, auto* dst, int len) {
                      for (int i = 0; i < len; ++i) dst[i] = std::atan2(src[len + i], src[i]);
                    }),
    6};

// The single-precision phase could take its three quotients, |y| / |x|, 1 / t above 1 and the
// rational function's, from the reciprocal estimate r of d with one Newton step, r (2 - d r). This
// peer does so, without the special values: the library's exact divisions are at least as fast.
void steppedPhases(const Qel32f* re, const Qel32f* im, Qel32f* dst, int len) {
  const auto inverse = [](__m128 d) {
    const __m128 r = _mm_rcp_ps(d);
    return _mm_mul_ps(r, _mm_sub_ps(_mm_set1_ps(2), _mm_mul_ps(d, r)));
  };
  const auto series = [](__m128 z, float c1, float c2, float c3) {
    const __m128 inner = _mm_add_ps(_mm_set1_ps(c2), _mm_mul_ps(z, _mm_set1_ps(c3)));
    return _mm_add_ps(_mm_set1_ps(1),
                      _mm_mul_ps(z, _mm_add_ps(_mm_set1_ps(c1), _mm_mul_ps(z, inner))));
  };
  const __m128 sign = _mm_set1_ps(-0.0F);
  for (int i = 0; i + 4 <= len; i += 4) {
    const __m128 x = _mm_loadu_ps(re + i);
    const __m128 y = _mm_loadu_ps(im + i);
    const __m128 t = _mm_mul_ps(_mm_andnot_ps(sign, y), inverse(_mm_andnot_ps(sign, x)));
    const __m128 above = _mm_cmpgt_ps(t, _mm_set1_ps(1));
    const __m128 u = _mm_or_ps(_mm_and_ps(above, inverse(t)), _mm_andnot_ps(above, t));
    const __m128 z = _mm_mul_ps(u, u);
    const __m128 p = series(z, 1.12023401F, 0.280504555F, 0.00856118929F);
    const __m128 q = series(z, 1.45356715F, 0.565030992F, 0.0490175895F);
    const __m128 a = _mm_mul_ps(inverse(q), _mm_mul_ps(p, u));
    __m128 angle = _mm_or_ps(_mm_and_ps(above, _mm_sub_ps(_mm_set1_ps(1.57079637F), a)),
                             _mm_andnot_ps(above, a));
    const __m128 left = _mm_cmplt_ps(x, __m128{});
    angle = _mm_or_ps(_mm_and_ps(left, _mm_sub_ps(_mm_set1_ps(3.14159274F), angle)),
                      _mm_andnot_ps(left, angle));
    _mm_storeu_ps(dst + i, _mm_or_ps(angle, _mm_and_ps(sign, y)));
  }
}

const Comparison kSteppedPhase{
    "qelsPhase_32f, 4096",
    onNoise<Qel32f>(-1, 1,
                    [](auto* src, auto* dst, int len) { qelsPhase_32f(src, src + len, dst, len); }),
    "reciprocal estimates, one Newton step each",
    onNoise<Qel32f>(-1, 1,
                    [](auto* src, auto* dst, int len) { steppedPhases(src, src + len, dst, len); }),
    1};

// The double-precision phase could take 1 / A, the rational function's denominator, from the
// single-precision estimate with two Newton steps in double precision. This peer does so, with the
// division for t and without the special values: the library's exact division of 1 / A is at least
// as fast.
void steppedPhases(const Qel64f* re, const Qel64f* im, Qel64f* dst, int len) {
  static constexpr double kA[] = {0.001063583575029237, 0.030253417424014557, 0.22195595522024278,
                                  0.62792517112745,     0.7465016109179713,   0.3133818592645407};
  static constexpr double kB[] = {0.0009414835173563631, 0.020223169232592816, 0.10477690485043023,
                                  0.18615749847026156,   0.10446061975454465,  8.6230699e-16};
  const __m128d sign = _mm_set1_pd(-0.0);
  const __m128d two = _mm_set1_pd(2);
  for (int i = 0; i + 2 <= len; i += 2) {
    const __m128d x = _mm_loadu_pd(re + i);
    const __m128d y = _mm_loadu_pd(im + i);
    const __m128d ax = _mm_andnot_pd(sign, x);
    const __m128d ay = _mm_andnot_pd(sign, y);
    const __m128d t = _mm_div_pd(_mm_min_pd(ax, ay), _mm_max_pd(ax, ay));
    const __m128d z = _mm_mul_pd(t, t);
    __m128d a = _mm_set1_pd(kA[0]);
    __m128d b = _mm_set1_pd(kB[0]);
    for (int k = 1; k < 6; ++k) {
      a = _mm_add_pd(_mm_mul_pd(a, z), _mm_set1_pd(kA[k]));
      b = _mm_add_pd(_mm_mul_pd(b, z), _mm_set1_pd(kB[k]));
    }
    __m128d r = _mm_cvtps_pd(_mm_rcp_ps(_mm_cvtpd_ps(a)));
    for (int step = 0; step < 2; ++step) r = _mm_mul_pd(r, _mm_sub_pd(two, _mm_mul_pd(a, r)));
    const __m128d small = _mm_sub_pd(t, _mm_mul_pd(_mm_mul_pd(t, b), r));
    const __m128d steep = _mm_cmpgt_pd(ay, ax);
    __m128d angle = _mm_or_pd(_mm_and_pd(steep, _mm_sub_pd(_mm_set1_pd(1.5707963267948966), small)),
                              _mm_andnot_pd(steep, small));
    const __m128d left = _mm_cmplt_pd(x, __m128d{});
    angle = _mm_or_pd(_mm_and_pd(left, _mm_sub_pd(_mm_set1_pd(3.141592653589793), angle)),
                      _mm_andnot_pd(left, angle));
    _mm_storeu_pd(dst + i, _mm_or_pd(angle, _mm_and_pd(sign, y)));
  }
}

const Comparison kSteppedDoublePhase{
    "qelsPhase_64f, 4096",
    onNoise<Qel64f>(-1, 1,
                    [](auto* src, auto* dst, int len) { qelsPhase_64f(src, src + len, dst, len); }),
    "estimate of 1 / A, two Newton steps",
    onNoise<Qel64f>(-1, 1,
                    [](auto* src, auto* dst, int len) { steppedPhases(src, src + len, dst, len); }),
    1};

void polarBySleef(const Qel32f* src, Qel32fc* dst, int len) {
  for (int i = 0; i < len; i += 4) {
    const auto [sines, cosines] = Sleef_sincosf4_u35sse2(_mm_loadu_ps(src + len + i));
    const __m128 re = _mm_mul_ps(cosines, _mm_loadu_ps(src + i));
    const __m128 im = _mm_mul_ps(sines, _mm_loadu_ps(src + i));
    _mm_storeu_ps(&dst[i].re, _mm_unpacklo_ps(re, im));
    _mm_storeu_ps(&dst[i + 2].re, _mm_unpackhi_ps(re, im));
  }
}

// The integer phase at the scale factors where every phase but the smallest saturates (from -29
// on, only those below 2^-14 in magnitude do) and just before them, against a loop of atan2f.
template <int kScaleFactor>
void plainIntegerPhases(const Qel16sc* src, Qel16s* dst, int len) {
  const float factor = std::ldexp(1.0F, -kScaleFactor);
  for (int i = 0; i < len; ++i) {
    const float scaled =
        std::atan2(static_cast<float>(src[i].im), static_cast<float>(src[i].re)) * factor;
    dst[i] = static_cast<Qel16s>(std::lrint(std::clamp(scaled, -32768.0F, 32767.0F)));
  }
}

template <int kScaleFactor>
Comparison integerPhase(const char* name) {
  return {
      name,
      onNoise<Qel16sc, Qel16s>(
          -32768, 32767,
          [](auto* src, auto* dst, int len) { qelsPhase_16sc_Sfs(src, dst, len, kScaleFactor); }),
      "atan2f loop", onNoise<Qel16sc, Qel16s>(-32768, 32767, plainIntegerPhases<kScaleFactor>), 1};
}

const Comparison kIntegerPhases[] = {integerPhase<-28>("qelsPhase_16sc_Sfs, -28, 4096"),
                                     integerPhase<-29>("qelsPhase_16sc_Sfs, -29, 4096")};

const Comparison kPolar{
    "qelsPolarToCart_32fc, 4096",
    onNoise<Qel32f, Qel32fc>(
        -3, 3,
        [](auto* src, auto* dst, int len) { qelsPolarToCart_32fc(src, src + len, dst, len); }),
    "SLEEF sincosf4_u35 and products", onNoise<Qel32f, Qel32fc>(-3, 3, polarBySleef), 0.8};

void splitPolarBySleef(const Qel32f* src, Qel32f* dst, int len) {
  for (int i = 0; i < len; i += 4) {
    const auto [sines, cosines] = Sleef_sincosf4_u35sse2(_mm_loadu_ps(src + len + i));
    _mm_storeu_ps(dst + i, _mm_mul_ps(cosines, _mm_loadu_ps(src + i)));
    _mm_storeu_ps(dst + len + i, _mm_mul_ps(sines, _mm_loadu_ps(src + i)));
  }
}

const Comparison kSplitPolar{
    "qelsPolarToCart_32f, 4096",
    onNoise<Qel32f>(-3, 3,
                    [](auto* src, auto* dst, int len) {
                      qelsPolarToCart_32f(src, src + len, dst, dst + len, len);
                    }),
    "SLEEF sincosf4_u35 and products", onNoise<Qel32f>(-3, 3, splitPolarBySleef), 0.8};

const Comparison kRaise{
    "qelsThreshold_LT_32f, 4096",
    onNoise<Qel32f>(
        -1, 1, [](auto* src, auto* dst, int len) { qelsThreshold_LT_32f(src, dst, len, 0.25F); }),
    "plain loop",
    onNoise<Qel32f>(-1, 1,
                    [](auto* src, auto* dst, int len) {
                      const float level = opaque(0.25F);
                      for (int i = 0; i < len; ++i) dst[i] = src[i] > level ? src[i] : level;
                    }),
    1};

const Comparison kClamp{"qelsThreshold_GTAbs_16s, 4096",
                        onNoise<Qel16s>(-999, 999,
                                        [](auto* src, auto* dst, int len) {
                                          qelsThreshold_GTAbs_16s(src, dst, len, 500);
                                        }),
                        "plain loop",
                        onNoise<Qel16s>(-999, 999,
                                        [](auto* src, auto* dst, int len) {
                                          const auto top = opaque<Qel16s>(500);
                                          const auto bottom = static_cast<Qel16s>(-top);
                                          for (int i = 0; i < len; ++i) {
                                            dst[i] = std::max(std::min(src[i], top), bottom);
                                          }
                                        }),
                        1};

// The single-precision inverse threshold could refine the reciprocal estimate r of each d by one
// Newton step, r (2 - d r), in blocks of eight that divide exactly if some d is not a normal number
// below 2^126. Here the exact division is faster.
void steppedInverses(const Qel32f* src, Qel32f* dst, int len) {
  const __m128 level = _mm_set1_ps(opaque(0.25F));
  const __m128 sign = _mm_set1_ps(-0.0F);
  const __m128 two = _mm_set1_ps(2);
  for (int i = 0; i + 8 <= len; i += 8) {
    __m128 d[2];
    __m128 estimable = _mm_castsi128_ps(_mm_set1_epi32(-1));
    for (int k = 0; k < 2; ++k) {
      const __m128 x = _mm_loadu_ps(src + i + 4 * k);
      d[k] = _mm_or_ps(_mm_max_ps(_mm_andnot_ps(sign, x), level), _mm_and_ps(sign, x));
      const __m128 size = _mm_andnot_ps(sign, d[k]);
      estimable = _mm_and_ps(estimable, _mm_and_ps(_mm_cmpge_ps(size, _mm_set1_ps(0x1p-126F)),
                                                   _mm_cmplt_ps(size, _mm_set1_ps(0x1p126F))));
    }
    for (int k = 0; k < 2; ++k) {
      __m128 q;
      if (_mm_movemask_ps(estimable) != 0xF) {
        q = _mm_div_ps(_mm_set1_ps(1), d[k]);
      } else {
        const __m128 r = _mm_rcp_ps(d[k]);
        q = _mm_mul_ps(r, _mm_sub_ps(two, _mm_mul_ps(d[k], r)));
      }
      _mm_storeu_ps(dst + i + 4 * k, q);
    }
  }
}

const Comparison kInverses[] = {
    {"qelsThreshold_LTInv_32f, 4096",
     onNoise<Qel32f>(
         -1, 1,
         [](auto* src, auto* dst, int len) { qelsThreshold_LTInv_32f(src, dst, len, 0.25F); }),
     "reciprocal estimate, one Newton step", onNoise<Qel32f>(-1, 1, steppedInverses), 1},
    {"qelsThreshold_LTInv_32f, 4096",
     onNoise<Qel32f>(
         -1, 1,
         [](auto* src, auto* dst, int len) { qelsThreshold_LTInv_32f(src, dst, len, 0.25F); }),
     "exact division, plain loop",
     onNoise<Qel32f>(-1, 1,
                     [](auto* src, auto* dst, int len) {
                       const float level = opaque(0.25F);
                       for (int i = 0; i < len; ++i) {
                         dst[i] = 1 / std::copysign(std::max(std::abs(src[i]), level), src[i]);
                       }
                     }),
     0.95}};

// Doubles invert eight at once: a = g0 g2, b = g4 g6 in two lanes, Q = 1 / (a b), 1 / a = b Q and
// 1 / b = a Q, then 1 / g0 = g2 / a and so on. This peer takes that method at level 0 without the
// test that keeps every step of it normal, which the library spends a third of its time on.
// Dividing exactly took 2.9 us.
void batchInverses(const Qel64f* src, Qel64f* dst, int len) {
  for (int i = 0; i + 8 <= len; i += 8) {
    __m128d g[4];
    for (int k = 0; k < 4; ++k) g[k] = _mm_loadu_pd(src + i + 2 * k);
    const __m128d a = _mm_mul_pd(g[0], g[1]);
    const __m128d b = _mm_mul_pd(g[2], g[3]);
    const __m128d q = _mm_div_pd(_mm_set1_pd(1), _mm_mul_pd(a, b));
    const __m128d inverses[] = {_mm_mul_pd(b, q), _mm_mul_pd(a, q)};
    if (_mm_movemask_pd(_mm_or_pd(_mm_cmpunord_pd(inverses[0], inverses[0]),
                                  _mm_cmpunord_pd(inverses[1], inverses[1]))) != 0) {
      return;
    }
    for (int k = 0; k < 4; ++k) {
      _mm_storeu_pd(dst + i + 2 * k, _mm_mul_pd(g[k ^ 1], inverses[k / 2]));
    }
  }
}

const Comparison kBatchInverses{
    "qelsThreshold_LTInv_64f, 4096",
    onNoise<Qel64f>(
        1, 2, [](auto* src, auto* dst, int len) { qelsThreshold_LTInv_64f(src, dst, len, 0); }),
    "one division for eight", onNoise<Qel64f>(1, 2, batchInverses), 0.65};

// The complex inverse thresholds at level 0 could take 1 / m, m = re^2 + im^2, from the estimate
// r with one Newton step, r (2 - m r), in single precision, and in double precision from one
// division for four elements, Q = 1 / ((m0 m2)(m1 m3)). These peers do so without the exact steps
// for zeros. In double precision dividing exactly is faster. In single precision this bare loop
// is faster, but not by its estimate: the library's own kernel took 2.69 us with the estimate and
// 2.62 us with the division, the rest of its work being the same.
void steppedComplexInverses(const Qel32fc* src, Qel32fc* dst, int len) {
  const __m128 two = _mm_set1_ps(2);
  for (int i = 0; i + 4 <= len; i += 4) {
    const __m128 low = _mm_loadu_ps(&src[i].re);
    const __m128 high = _mm_loadu_ps(&src[i + 2].re);
    const __m128 re = _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 im = _mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128 m = _mm_add_ps(_mm_mul_ps(re, re), _mm_mul_ps(im, im));
    if (_mm_movemask_ps(_mm_cmpeq_ps(m, __m128{})) != 0) return;
    const __m128 r = _mm_rcp_ps(m);
    const __m128 w = _mm_mul_ps(r, _mm_sub_ps(two, _mm_mul_ps(m, r)));
    const __m128 outRe = _mm_mul_ps(re, w);
    const __m128 outIm = _mm_mul_ps(_mm_sub_ps(__m128{}, im), w);
    _mm_storeu_ps(&dst[i].re, _mm_unpacklo_ps(outRe, outIm));
    _mm_storeu_ps(&dst[i + 2].re, _mm_unpackhi_ps(outRe, outIm));
  }
}

void sharedComplexInverses(const Qel64fc* src, Qel64fc* dst, int len) {
  for (int i = 0; i + 4 <= len; i += 4) {
    double m[4];
    for (int k = 0; k < 4; ++k)
      m[k] = src[i + k].re * src[i + k].re + src[i + k].im * src[i + k].im;
    const double even = m[0] * m[2];
    const double odd = m[1] * m[3];
    const double q = 1 / (even * odd);
    const double ofEven = odd * q;
    const double ofOdd = even * q;
    const double w[] = {m[2] * ofEven, m[3] * ofOdd, m[0] * ofEven, m[1] * ofOdd};
    for (int k = 0; k < 4; ++k) dst[i + k] = {src[i + k].re * w[k], (0 - src[i + k].im) * w[k]};
  }
}

const Comparison kComplexInverses[] = {
    {"qelsThreshold_LTInv_32fc, 4096",
     onNoise<Qel32fc>(
         -1, 1, [](auto* src, auto* dst, int len) { qelsThreshold_LTInv_32fc(src, dst, len, 0); }),
     "reciprocal estimate, one Newton step", onNoise<Qel32fc>(-1, 1, steppedComplexInverses), 0.7},
    {"qelsThreshold_LTInv_64fc, 4096",
     onNoise<Qel64fc>(
         -1, 1, [](auto* src, auto* dst, int len) { qelsThreshold_LTInv_64fc(src, dst, len, 0); }),
     "one division for four", onNoise<Qel64fc>(-1, 1, sharedComplexInverses), 1}};

const Comparison kSumLn{
    "qelsSumLn_32f, 4096",
    onNoise<Qel32f>(0.01, 100, [](auto* src, auto* sum, int len) { qelsSumLn_32f(src, len, sum); }),
    "logf loop",
    onNoise<Qel32f>(0.01, 100,
                    [](auto* src, auto* sum, int len) {
                      double total = 0;
                      for (int i = 0; i < len; ++i) total += std::log(src[i]);
                      *sum = static_cast<Qel32f>(total);
                    }),
    6};

}  // namespace
}  // namespace qels::bench
