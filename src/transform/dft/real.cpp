// The exported transforms of real signals. Every method works in Perm order; the other formats are
// made from it, and turned into it, inside the destination.
#include "qels/dft.h"
#include "transform/dft/complex.hpp"
#include "transform/dft/mixed/real_odd_engine.hpp"
#include "transform/dft/real_split.hpp"
#include "transform/spectrum_format.hpp"

namespace qels {
namespace {

using enum SpectrumFormat;

// Returns where the Perm spectrum lies: in `src` if that is one already, else in `dst`.
template <SpectrumFormat format, class T>
const T* toPerm(const T* src, T* dst, Count len) {
  if (format == kPerm || (format == kPack && len % 2 != 0)) return src;
  moveBins<format, kPerm>(src, dst, len);
  return dst;
}

// Lengths above 16 that are no power of two, unscaled.

template <class T>
void forwardByTables(const DftPlan<T>& plan, const T* src, T* dst, Qel8u* work) {
  const Count len = plan.len;
  if (len % 2 == 0) {
    complexDft<Direction::kForward, ComplexOf<T>>(plan, len / 2, pairsOf(src), pairsOf(dst), work);
    ownsDFTRealSplit(pairsOf(dst), len / 2, plan.splitTable);
  } else if (plan.method == DftMethod::kMixed) {
    ownsDFTFwdMixedOdd_R(plan.mixed, src, dst, reinterpret_cast<T*>(work));
  } else if (plan.method == DftMethod::kDirect) {
    ownsDFTDirectFwd_R(src, dst, len, plan.directTable, reinterpret_cast<T*>(work));
  } else {
    ownsDFTBluesteinFwd_R(plan, src, dst, work);
  }
}

template <class T>
void inverseEven(const DftPlan<T>& plan, const T* bins, T lastBin, T* dst, Qel8u* work) {
  auto* const points = pairsOf(dst);
  ownsDFTRealMerge(pairsOf(bins), lastBin, points, plan.len / 2, plan.mergeTable);
  complexDft<Direction::kInverse, ComplexOf<T>>(plan, plan.len / 2, points, points, work);
}

template <class T>
void inverseByTables(const DftPlan<T>& plan, const T* perm, T* dst, Qel8u* work) {
  if (plan.len % 2 == 0) {
    inverseEven(plan, perm, loadOne(perm + 1), dst, work);
  } else if (plan.method == DftMethod::kMixed) {
    ownsDFTInvMixedOdd_R(plan.mixed, perm, dst, reinterpret_cast<T*>(work));
  } else if (plan.method == DftMethod::kDirect) {
    ownsDFTDirectInv_R(perm, dst, plan.len, plan.directTable, reinterpret_cast<T*>(work));
  } else {
    ownsDFTBluesteinInv_R(plan, perm, dst, work);
  }
}

template <SpectrumFormat format, class T>
QelStatusCode forwardReal(const T* pSrc, T* pDst, const void* pPlan, Qel8u* pBuffer) {
  if (const auto status = checkTransform<T>(pPlan, anyNull(pSrc, pDst), pBuffer)) return status;
  const DftPlan<T>& plan = planIn<T>(pPlan);
  if (plan.len <= kLongestShortKernel) {
    shortDft<Direction::kForward, T>(plan.len, pSrc, pDst, plan.fwdScaled, plan.scale);
  } else if (plan.method == DftMethod::kFft) {
    if (const auto status = runFft<Direction::kForward, T>(plan.fftPlan, pSrc, pDst, pBuffer)) {
      return status;
    }
  } else {
    forwardByTables(plan, pSrc, pDst, alignUp<Qel8u>(pBuffer, kDftAlignment));
    if (plan.fwdScaled) ownsMulC_I(plan.scale, pDst, plan.len);
  }
  if (format != kPerm) moveBins<kPerm, format>(pDst, pDst, plan.len);
  return qelStatusOk;
}

// For an even length CCS has its middle bins where Perm has them, so nothing needs to move.
template <SpectrumFormat format, class T>
QelStatusCode inverseReal(const T* pSrc, T* pDst, const void* pPlan, Qel8u* pBuffer) {
  if (const auto status = checkTransform<T>(pPlan, anyNull(pSrc, pDst), pBuffer)) return status;
  const DftPlan<T>& plan = planIn<T>(pPlan);
  const Count len = plan.len;
  if (len <= kLongestShortKernel) {
    shortDft<Direction::kInverse, T>(len, toPerm<format>(pSrc, pDst, len), pDst, plan.invScaled,
                                     plan.scale);
    return qelStatusOk;
  }
  if (plan.method == DftMethod::kFft) {
    const auto* fft = static_cast<const typename Fft<T>::Plan*>(plan.fftPlan);
    return format == kCcs ? Fft<T>::inverseFromCcs(pSrc, pDst, fft, pBuffer)
                          : Fft<T>::inverse(toPerm<format>(pSrc, pDst, len), pDst, fft, pBuffer);
  }
  auto* const work = alignUp<Qel8u>(pBuffer, kDftAlignment);
  if (format == kCcs && len % 2 == 0) {
    inverseEven(plan, pSrc, loadOne(pSrc + len), pDst, work);
  } else {
    inverseByTables(plan, toPerm<format>(pSrc, pDst, len), pDst, work);
  }
  if (plan.invScaled) ownsMulC_I(plan.scale, pDst, len);
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsDFTFwd_RToCCS_32f(const Qel32f* pSrc, Qel32f* pDst,
                                    const QelsDFTPlan_R_32f* pPlan, Qel8u* pBuffer) {
  return forwardReal<SpectrumFormat::kCcs>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsDFTFwd_RToPack_32f(const Qel32f* pSrc, Qel32f* pDst,
                                     const QelsDFTPlan_R_32f* pPlan, Qel8u* pBuffer) {
  return forwardReal<SpectrumFormat::kPack>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsDFTFwd_RToPerm_32f(const Qel32f* pSrc, Qel32f* pDst,
                                     const QelsDFTPlan_R_32f* pPlan, Qel8u* pBuffer) {
  return forwardReal<SpectrumFormat::kPerm>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsDFTFwd_RToCCS_64f(const Qel64f* pSrc, Qel64f* pDst,
                                    const QelsDFTPlan_R_64f* pPlan, Qel8u* pBuffer) {
  return forwardReal<SpectrumFormat::kCcs>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsDFTFwd_RToPack_64f(const Qel64f* pSrc, Qel64f* pDst,
                                     const QelsDFTPlan_R_64f* pPlan, Qel8u* pBuffer) {
  return forwardReal<SpectrumFormat::kPack>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsDFTFwd_RToPerm_64f(const Qel64f* pSrc, Qel64f* pDst,
                                     const QelsDFTPlan_R_64f* pPlan, Qel8u* pBuffer) {
  return forwardReal<SpectrumFormat::kPerm>(pSrc, pDst, pPlan, pBuffer);
}

QelStatusCode qelsDFTInv_CCSToR_32f(const Qel32f* pSrc, Qel32f* pDst,
                                    const QelsDFTPlan_R_32f* pPlan, Qel8u* pBuffer) {
  return inverseReal<SpectrumFormat::kCcs>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsDFTInv_PackToR_32f(const Qel32f* pSrc, Qel32f* pDst,
                                     const QelsDFTPlan_R_32f* pPlan, Qel8u* pBuffer) {
  return inverseReal<SpectrumFormat::kPack>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsDFTInv_PermToR_32f(const Qel32f* pSrc, Qel32f* pDst,
                                     const QelsDFTPlan_R_32f* pPlan, Qel8u* pBuffer) {
  return inverseReal<SpectrumFormat::kPerm>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsDFTInv_CCSToR_64f(const Qel64f* pSrc, Qel64f* pDst,
                                    const QelsDFTPlan_R_64f* pPlan, Qel8u* pBuffer) {
  return inverseReal<SpectrumFormat::kCcs>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsDFTInv_PackToR_64f(const Qel64f* pSrc, Qel64f* pDst,
                                     const QelsDFTPlan_R_64f* pPlan, Qel8u* pBuffer) {
  return inverseReal<SpectrumFormat::kPack>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsDFTInv_PermToR_64f(const Qel64f* pSrc, Qel64f* pDst,
                                     const QelsDFTPlan_R_64f* pPlan, Qel8u* pBuffer) {
  return inverseReal<SpectrumFormat::kPerm>(pSrc, pDst, pPlan, pBuffer);
}
