// The plan of an orthonormal DCT: type II going forward, type III going back.
#pragma once

#include "simd/complex.hpp"
#include "support/layout.hpp"
#include "transform/dft/chirp.hpp"
#include "transform/direction.hpp"

namespace qels {

inline constexpr int kLongestSmallDct = 8;
inline constexpr int kLongestDirectDct = 45;

inline constexpr QelRecordId qelRecDCTFwd_32f = 23;
inline constexpr QelRecordId qelRecDCTInv_32f = 24;
inline constexpr QelRecordId qelRecDCTFwd_64f = 25;
inline constexpr QelRecordId qelRecDCTInv_64f = 26;

template <class T>
constexpr QelRecordId dctRecordId(Direction dir) {
  const bool isForward = dir == Direction::kForward;
  if (std::same_as<T, Qel32f>) return isForward ? qelRecDCTFwd_32f : qelRecDCTInv_32f;
  return isForward ? qelRecDCTFwd_64f : qelRecDCTInv_64f;
}

enum class DctMethod {
  kSmall,   // 1, 2, 4 or 8 points: straight-line code
  kPow2,    // a longer power of two: one real FFT
  kDirect,  // another length up to 45: the defining sums
  kChirp,   // anything else: a real DFT by a chirp convolution
};

template <class T>
struct DctPlan {
  QelRecordId id;
  int len;
  DctMethod method;
  T dcScale, acScale;  // sqrt(1 / N) and sqrt(2 / N)
  T* cosTable;         // direct: cos(pi j / 2N) for j < 4N
  // The cosines and sines of pi k / 2N, times acScale going forward and half of it going back.
  // Entry 0 is (dcScale, 0).
  Split<T*> postTwiddle;
  ComplexOf<T>* splitTwiddle;  // chirp: of the split step, or going back of the merge step
  Chirp<T> chirp;
  void* fftPlan;  // unscaled: real for a power of two, complex for the chirp
};

}  // namespace qels
