// The DCT of a long length that is no power of two, from a real DFT of length 2 K.
//
// An even signal is reordered, and K = N / 2; an odd one is followed by N zeros, and K = N. The
// real DFT is a complex one of K points and a split step, and that one is a chirp convolution over
// the FFT. The work buffer holds the convolution's points and then the FFT's buffer.
#pragma once

#include "frame/complex/flip.hpp"
#include "frame/memory/copy.hpp"
#include "simd/transform.hpp"
#include "transform/dft/dct/real_dft_route.hpp"
#include "transform/dft/embedded_fft.hpp"
#include "transform/dft/real_split.hpp"

namespace qels {

template <class C>
struct InnerFft {
  const void* plan;
  Qel8u* work;

  void forward(C* points) const { runFft<Direction::kForward, C>(plan, points, points, work); }
  // M is a power of two.
  void forwardTimes(C* points, PartOf<C> factor) const {
    runFftScaledForward(plan, points, factor, work);
  }
  bool reordersApart() const { return fftReordersApart<C>(plan); }
  template <class Source>
  void forwardTimesFrom(Source source, C* points, PartOf<C> factor) const {
    runFftScaledForwardFrom(plan, source, points, factor, work);
  }
  void inverse(C* points) const { runFft<Direction::kInverse, C>(plan, points, points, work); }
};

// The DFT of K points in place, of which those from `filled` on are zeros.
template <class T>
void chirpDft(const DctPlan<T>& plan, ComplexOf<T>* points, Count filled) {
  const Chirp<T>& tables = plan.chirp;
  auto* const fftWork = reinterpret_cast<Qel8u*>(points + tables.convolutionLen);
  ownsMul_I(tables.chirp, points, filled);
  tables.convolve(InnerFft<ComplexOf<T>>{plan.fftPlan, fftWork}, points, filled);
  ownsMul_I(tables.chirp, points, tables.len);
}

template <class T>
void ownsDCTFwdChirp(const DctPlan<T>& plan, const T* src, T* dst, T* work) {
  const Count len = plan.len;
  auto* const points = pairsOf(work);
  if (len % 2 == 0) {
    reorder(src, work, len);
  } else {
    copyElements(src, work, len);
    work[len] = 0;
  }
  chirpDft(plan, points, (len + 1) / 2);
  ownsDFTRealSplit(points, plan.chirp.len, plan.splitTwiddle);
  if (len % 2 == 0) {
    permToCoefficients(plan, work, dst);
  } else {
    const auto coefficient = [](auto z, Planar<T> w) { return reflected(deinterleave(z), w).re; };
    transform(coefficient, dst, len, points, plan.postTwiddle);
  }
}

template <class T>
void ownsDCTInvChirp(const DctPlan<T>& plan, const T* src, T* dst, T* work) {
  const Count len = plan.len;
  const Count count = plan.chirp.len;
  auto* const points = pairsOf(work);
  if (len % 2 == 0) {
    coefficientsToPerm(plan, src, work);
  } else {
    const auto bin = [](Vec<T> y, Planar<T> w) {
      return interleave(Planar<T>{y * w.re, y * w.im});
    };
    transform(bin, points, len, src, plan.postTwiddle);
  }
  ownsDFTRealMerge(points, work[1], points, count, plan.splitTwiddle);
  // With the points from 1 on in reverse order, a forward transform does the work of the inverse.
  ownsFlip(points + 1, points + 1, count - 1);
  chirpDft(plan, points, count);
  if (len % 2 == 0) {
    undoReorder(work, dst, len);
  } else {
    copyElements(work, dst, len);
  }
}

}  // namespace qels
