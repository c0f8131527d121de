// The FFT by kind of data, for templates in the families that build on it. Data is one of the six
// kinds of transform/signal.hpp, and every member is an export, with its checks and its status.
//
//   getSize, init      the size query and Init
//   forward, inverse   for real data, to and from Perm; the arrays may be the same
//   multiply           two spectra as `forward` writes them, bin by bin; also multiplyInPlace
//
// Real data also has the other two formats. fftHeader (plan.hpp) reads a plan's kind and work size.
#pragma once

#include "qels/fft.h"
#include "qels/multiply.h"
#include "qels/spectrum.h"
#include "transform/fft/plan.hpp"

namespace qels {

template <class Data>
struct Fft;

template <>
struct Fft<Qel32fc> {
  using Plan = QelsFFTPlan_C_32fc;
  static constexpr auto& getSize = qelsFFTGetSize_C_32fc;
  static constexpr auto& init = qelsFFTInit_C_32fc;
  static constexpr auto& forward = qelsFFTFwd_CToC_32fc;
  static constexpr auto& inverse = qelsFFTInv_CToC_32fc;
  static constexpr auto& multiply = qelsMul_32fc;
  static constexpr auto& multiplyInPlace = qelsMul_32fc_I;
};

template <>
struct Fft<Qel64fc> {
  using Plan = QelsFFTPlan_C_64fc;
  static constexpr auto& getSize = qelsFFTGetSize_C_64fc;
  static constexpr auto& init = qelsFFTInit_C_64fc;
  static constexpr auto& forward = qelsFFTFwd_CToC_64fc;
  static constexpr auto& inverse = qelsFFTInv_CToC_64fc;
  static constexpr auto& multiply = qelsMul_64fc;
  static constexpr auto& multiplyInPlace = qelsMul_64fc_I;
};

template <>
struct Fft<Split<Qel32f>> {
  using Plan = QelsFFTPlan_C_32f;
  static constexpr auto& getSize = qelsFFTGetSize_C_32f;
  static constexpr auto& init = qelsFFTInit_C_32f;
  static constexpr auto& forward = qelsFFTFwd_CToC_32f;
  static constexpr auto& inverse = qelsFFTInv_CToC_32f;
};

template <>
struct Fft<Split<Qel64f>> {
  using Plan = QelsFFTPlan_C_64f;
  static constexpr auto& getSize = qelsFFTGetSize_C_64f;
  static constexpr auto& init = qelsFFTInit_C_64f;
  static constexpr auto& forward = qelsFFTFwd_CToC_64f;
  static constexpr auto& inverse = qelsFFTInv_CToC_64f;
};

template <>
struct Fft<Qel32f> {
  using Plan = QelsFFTPlan_R_32f;
  static constexpr auto& getSize = qelsFFTGetSize_R_32f;
  static constexpr auto& init = qelsFFTInit_R_32f;
  static constexpr auto& forward = qelsFFTFwd_RToPerm_32f;
  static constexpr auto& inverse = qelsFFTInv_PermToR_32f;
  static constexpr auto& multiply = qelsMulPerm_32f;
  static constexpr auto& multiplyInPlace = qelsMulPerm_32f_I;
  static constexpr auto& forwardToCcs = qelsFFTFwd_RToCCS_32f;
  static constexpr auto& inverseFromCcs = qelsFFTInv_CCSToR_32f;
  static constexpr auto& forwardToPack = qelsFFTFwd_RToPack_32f;
  static constexpr auto& inverseFromPack = qelsFFTInv_PackToR_32f;
};

template <>
struct Fft<Qel64f> {
  using Plan = QelsFFTPlan_R_64f;
  static constexpr auto& getSize = qelsFFTGetSize_R_64f;
  static constexpr auto& init = qelsFFTInit_R_64f;
  static constexpr auto& forward = qelsFFTFwd_RToPerm_64f;
  static constexpr auto& inverse = qelsFFTInv_PermToR_64f;
  static constexpr auto& multiply = qelsMulPerm_64f;
  static constexpr auto& multiplyInPlace = qelsMulPerm_64f_I;
  static constexpr auto& forwardToCcs = qelsFFTFwd_RToCCS_64f;
  static constexpr auto& inverseFromCcs = qelsFFTInv_CCSToR_64f;
  static constexpr auto& forwardToPack = qelsFFTFwd_RToPack_64f;
  static constexpr auto& inverseFromPack = qelsFFTInv_PackToR_64f;
};

}  // namespace qels
