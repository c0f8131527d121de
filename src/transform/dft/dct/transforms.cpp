// The exported cosine transforms. Every method reads its whole input before it writes.
#include "qels/dct.h"
#include "transform/dft/dct/chirp_method.hpp"
#include "transform/dft/dct/direct.hpp"
#include "transform/dft/dct/small.hpp"

namespace qels {
namespace {

// The work buffer holds the reordered signal and then the FFT's buffer.
template <Direction dir, class T>
QelStatusCode ownsDCTPow2(const DctPlan<T>& plan, const T* src, T* dst, T* work) {
  constexpr bool kIsForward = dir == Direction::kForward;
  // The two directions mirror each other: forward permutes samples and then turns the Perm
  // spectrum into coefficients, while inverse builds a Perm spectrum first and puts the samples
  // back in order last.
  kIsForward ? reorder(src, work, plan.len) : coefficientsToPerm(plan, src, work);
  // The first plan.len elements of work are the FFT's source and destination at once, so its own
  // scratch has to start behind them.
  auto* const fftWork = reinterpret_cast<Qel8u*>(work + plan.len);
  // dst has not been handed to any step yet, so a failing FFT leaves the result unwritten.
  if (const auto status = runFft<dir, T>(plan.fftPlan, work, work, fftWork)) return status;
  kIsForward ? permToCoefficients(plan, work, dst) : undoReorder(work, dst, plan.len);
  return qelStatusOk;
}

template <Direction dir, class T>
QelStatusCode cosineTransform(const T* pSrc, T* pDst, const void* pPlan, Qel8u* pBuffer) {
  constexpr bool kIsForward = dir == Direction::kForward;
  // The plan pointer has to pass this check before its record id is read. pBuffer is left out
  // here, because a small plan works without one.
  if (anyNull(pPlan, pSrc, pDst)) return qelStatusNullPointer;
  // The plan arrives as const void*, so this id, which depends on T and the direction, is what
  // guards the cast below.
  if (loadAs<QelRecordId>(pPlan) != dctRecordId<T>(dir)) return qelStatusWrongRecord;
  const auto& plan = *static_cast<const DctPlan<T>*>(pPlan);
  if (plan.method == DctMethod::kSmall) {
    smallDct<dir>(plan.len, pSrc, pDst);
    return qelStatusOk;
  }
  // From here on a null buffer is refused for each remaining method, even the direct one, which is
  // not given the work area.
  if (pBuffer == nullptr) return qelStatusNullPointer;
  // The caller's buffer may start at any address, but it needs room for the bytes skipped here.
  T* const work = alignUp<T>(pBuffer, kDftAlignment);
  // Of the methods, this one alone can report an error of its own; the branches below end in
  // qelStatusOk.
  if (plan.method == DctMethod::kPow2) return ownsDCTPow2<dir>(plan, pSrc, pDst, work);
  if (plan.method == DctMethod::kChirp) {
    kIsForward ? ownsDCTFwdChirp(plan, pSrc, pDst, work) : ownsDCTInvChirp(plan, pSrc, pDst, work);
  } else {
    kIsForward ? ownsDCTFwdDirect(plan, pSrc, pDst) : ownsDCTInvDirect(plan, pSrc, pDst);
  }
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

// The exported functions fix the direction, and the sample type follows from the pointers.
QelStatusCode qelsDCTFwd_32f(const Qel32f* pSrc, Qel32f* pDst, const QelsDCTFwdPlan_32f* pPlan,
                             Qel8u* pBuffer) {
  return cosineTransform<Direction::kForward>(pSrc, pDst, pPlan, pBuffer);
}
// The in-place forms pass one pointer as source and destination, so a new method that writes
// before it has read everything would break them.
QelStatusCode qelsDCTFwd_32f_I(Qel32f* pSrcDst, const QelsDCTFwdPlan_32f* pPlan, Qel8u* pBuffer) {
  return cosineTransform<Direction::kForward>(pSrcDst, pSrcDst, pPlan, pBuffer);
}
QelStatusCode qelsDCTInv_32f(const Qel32f* pSrc, Qel32f* pDst, const QelsDCTInvPlan_32f* pPlan,
                             Qel8u* pBuffer) {
  return cosineTransform<Direction::kInverse>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsDCTInv_32f_I(Qel32f* pSrcDst, const QelsDCTInvPlan_32f* pPlan, Qel8u* pBuffer) {
  return cosineTransform<Direction::kInverse>(pSrcDst, pSrcDst, pPlan, pBuffer);
}
QelStatusCode qelsDCTFwd_64f(const Qel64f* pSrc, Qel64f* pDst, const QelsDCTFwdPlan_64f* pPlan,
                             Qel8u* pBuffer) {
  return cosineTransform<Direction::kForward>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsDCTFwd_64f_I(Qel64f* pSrcDst, const QelsDCTFwdPlan_64f* pPlan, Qel8u* pBuffer) {
  return cosineTransform<Direction::kForward>(pSrcDst, pSrcDst, pPlan, pBuffer);
}
QelStatusCode qelsDCTInv_64f(const Qel64f* pSrc, Qel64f* pDst, const QelsDCTInvPlan_64f* pPlan,
                             Qel8u* pBuffer) {
  return cosineTransform<Direction::kInverse>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsDCTInv_64f_I(Qel64f* pSrcDst, const QelsDCTInvPlan_64f* pPlan, Qel8u* pBuffer) {
  return cosineTransform<Direction::kInverse>(pSrcDst, pSrcDst, pPlan, pBuffer);
}
