// The exported FFT of each kind of data, under names that a template can use.
#pragma once

#include <bit>

#include "qels/fft.h"
#include "transform/dft/sizes.hpp"
#include "transform/direction.hpp"
#include "transform/signal.hpp"

namespace qels {

// The transforms of the real kinds keep the spectrum in Perm order.
template <class Data>
struct EmbeddedFft;

template <>
struct EmbeddedFft<Qel32fc> {
  using Plan = QelsFFTPlan_C_32fc;
  static constexpr auto& getSize = qelsFFTGetSize_C_32fc;
  static constexpr auto& init = qelsFFTInit_C_32fc;
  static constexpr auto& forward = qelsFFTFwd_CToC_32fc;
  static constexpr auto& inverse = qelsFFTInv_CToC_32fc;
};

template <>
struct EmbeddedFft<Qel64fc> {
  using Plan = QelsFFTPlan_C_64fc;
  static constexpr auto& getSize = qelsFFTGetSize_C_64fc;
  static constexpr auto& init = qelsFFTInit_C_64fc;
  static constexpr auto& forward = qelsFFTFwd_CToC_64fc;
  static constexpr auto& inverse = qelsFFTInv_CToC_64fc;
};

template <>
struct EmbeddedFft<Split<Qel32f>> {
  using Plan = QelsFFTPlan_C_32f;
  static constexpr auto& getSize = qelsFFTGetSize_C_32f;
  static constexpr auto& init = qelsFFTInit_C_32f;
  static constexpr auto& forward = qelsFFTFwd_CToC_32f;
  static constexpr auto& inverse = qelsFFTInv_CToC_32f;
};

template <>
struct EmbeddedFft<Split<Qel64f>> {
  using Plan = QelsFFTPlan_C_64f;
  static constexpr auto& getSize = qelsFFTGetSize_C_64f;
  static constexpr auto& init = qelsFFTInit_C_64f;
  static constexpr auto& forward = qelsFFTFwd_CToC_64f;
  static constexpr auto& inverse = qelsFFTInv_CToC_64f;
};

template <>
struct EmbeddedFft<Qel32f> {
  using Plan = QelsFFTPlan_R_32f;
  static constexpr auto& getSize = qelsFFTGetSize_R_32f;
  static constexpr auto& init = qelsFFTInit_R_32f;
  static constexpr auto& forward = qelsFFTFwd_RToPerm_32f;
  static constexpr auto& inverse = qelsFFTInv_PermToR_32f;
  static constexpr auto& inverseFromCcs = qelsFFTInv_CCSToR_32f;
};

template <>
struct EmbeddedFft<Qel64f> {
  using Plan = QelsFFTPlan_R_64f;
  static constexpr auto& getSize = qelsFFTGetSize_R_64f;
  static constexpr auto& init = qelsFFTInit_R_64f;
  static constexpr auto& forward = qelsFFTFwd_RToPerm_64f;
  static constexpr auto& inverse = qelsFFTInv_PermToR_64f;
  static constexpr auto& inverseFromCcs = qelsFFTInv_CCSToR_64f;
};

// These take the length, a power of two, for the order.

template <class Data>
QelStatusCode measureFft(int len, PlanSizes& sizes) {
  int plan = 0;
  int init = 0;
  int work = 0;
  const auto status = EmbeddedFft<Data>::getSize(std::countr_zero<unsigned>(len), qelScaleNone,
                                                 qelPreferDefault, &plan, &init, &work);
  sizes = {plan, init, work};
  return status;
}

// `memory` is a multiple of 64, so the plan starts there.
template <class Data>
QelStatusCode initFft(int len, QelScaleFlag flag, QelAccuracyHint hint, void* memory,
                      Qel8u* initBuf) {
  typename EmbeddedFft<Data>::Plan* plan = nullptr;
  return EmbeddedFft<Data>::init(&plan, std::countr_zero<unsigned>(len), flag, hint,
                                 static_cast<Qel8u*>(memory), initBuf);
}

template <Direction dir, class Data>
QELS_INLINE QelStatusCode runFft(const void* memory, In<Data> src, Out<Data> dst, Qel8u* work) {
  using Fft = EmbeddedFft<Data>;
  const auto* plan = static_cast<const typename Fft::Plan*>(memory);
  constexpr auto& kTransform = dir == Direction::kForward ? Fft::forward : Fft::inverse;
  if constexpr (SplitData<Data>) {
    return kTransform(src.re, src.im, dst.re, dst.im, plan, work);
  } else {
    return kTransform(src, dst, plan, work);
  }
}

}  // namespace qels
