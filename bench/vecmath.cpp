/*
 * Pairs eight vector math routines with SLEEF's SSE2 functions, both sides of a pair running on
 * noise from the same range. Functions with one input and one output go through the loops over
 * whole vectors; those with two inputs or outputs pack them into a single src or dst, as halves or
 * as interleaved pairs, so that every entry fits one (src, dst, len) shape.
 */
#include <pmmintrin.h>
#include <sleef.h>

#include <numbers>

#include "support/comparison.hpp"
#include "vecmath/vecmath.hpp"

namespace qels::bench {
namespace {

template <class T, class Ours, class Peer>
Comparison compare(const char* name, Ours ours, const char* peerName, Peer peer, double low,
                   double high, double floor) {
  return {name, onNoise<T>(low, high, ours), peerName, onNoise<T>(low, high, peer), floor};
}

// len has to be a multiple of 4: there is no scalar tail, so a remainder would make the last step
// read and write past len.
template <auto function>
void eachOf4(const Qel32f* src, Qel32f* dst, int len) {
  for (int i = 0; i < len; i += 4) _mm_storeu_ps(dst + i, function(_mm_loadu_ps(src + i)));
}

template <auto function>
void eachOf2(const Qel64f* src, Qel64f* dst, int len) {
  for (int i = 0; i < len; i += 2) _mm_storeu_pd(dst + i, function(_mm_loadu_pd(src + i)));
}

// src carries 2 * len values, the first argument in its first half and the second from src + len.
void ourAtan2(const Qel32f* src, Qel32f* dst, int len) {
  ownsVecAtan2_32f(src, src + len, dst, len);
}

void peerAtan2(const Qel32f* src, Qel32f* dst, int len) {
  for (int i = 0; i < len; i += 4) {
    _mm_storeu_ps(dst + i,
                  Sleef_atan2f4_u35sse2(_mm_loadu_ps(src + i), _mm_loadu_ps(src + len + i)));
  }
}

void ourSinCos(const Qel64f* src, Qel64f* dst, int len) {
  ownsVecSinCos_64f(src, dst, dst + len, len);
}

void peerSinCos(const Qel64f* src, Qel64f* dst, int len) {
  for (int i = 0; i < len; i += 2) {
    // SLEEF returns the sine in x and the cosine in y, so dst needs room for len sines and then
    // len cosines.
    const auto both = Sleef_sincosd2_u35sse2(_mm_loadu_pd(src + i));
    _mm_storeu_pd(dst + i, both.x);
    _mm_storeu_pd(dst + len + i, both.y);
  }
}

void peerHypot(const Qel64f* src, Qel64f* dst, int len) {
  for (int i = 0; i < len; i += 2) {
    // src holds 2 * len interleaved values. At i = 2 the loads take src[4] to src[7]; unpacklo
    // then gathers src[4] and src[6], unpackhi src[5] and src[7].
    const __m128d first = _mm_loadu_pd(src + 2 * i);
    const __m128d second = _mm_loadu_pd(src + 2 * i + 2);
    _mm_storeu_pd(dst + i, Sleef_hypotd2_u05sse2(_mm_unpacklo_pd(first, second),
                                                 _mm_unpackhi_pd(first, second)));
  }
}

const Comparison kComparisons[] = {
    compare<Qel32f>("ownsVecExp_32f, 4096", ownsVecExp_32f, "SLEEF expf4_u10",
                    eachOf4<Sleef_expf4_u10sse2>, -20, 20, 1.4),
    compare<Qel32f>("ownsVecLn_32f, 4096", ownsVecLn_32f, "SLEEF logf4_u35",
                    eachOf4<Sleef_logf4_u35sse2>, 0.01, 100, 1.4),
    compare<Qel64f>("ownsVecExp_64f, 4096", ownsVecExp_64f, "SLEEF expd2_u10",
                    eachOf2<Sleef_expd2_u10sse2>, -20, 20, 1.8),
    compare<Qel64f>("ownsVecLn_64f, 4096", ownsVecLn_64f, "SLEEF logd2_u10",
                    eachOf2<Sleef_logd2_u10sse2>, 0.01, 100, 2.5),
    compare<Qel32f>("ownsVecAtan_32f, 4096", ownsVecAtan_32f, "SLEEF atanf4_u35",
                    eachOf4<Sleef_atanf4_u35sse2>, -4, 4, 1.0),
    compare<Qel32f>("ownsVecAtan2_32f, 4096", ourAtan2, "SLEEF atan2f4_u35", peerAtan2, -4, 4, 1.0),
    compare<Qel64f>("ownsVecSinCos_64f, 4096", ourSinCos, "SLEEF sincosd2_u35", peerSinCos,
                    -std::numbers::pi, std::numbers::pi, 0.8),
    compare<Qel64f>("ownsVecHypot_64f, 4096", ownsVecHypot_64f, "SLEEF hypotd2_u05", peerHypot, -4,
                    4, 3.0),
};

}  // namespace
}  // namespace qels::bench
