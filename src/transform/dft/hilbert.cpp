// The analytic signal: a real DFT, the negative frequencies folded onto the positive ones, and a
// complex inverse DFT.
#include "qels/hilbert.h"

#include <algorithm>

#include "qels/dft.h"
#include "support/checks.hpp"
#include "transform/dft/plan.hpp"

namespace qels {
namespace {

template <class T>
struct HilbertKind;

template <>
struct HilbertKind<Qel32f> {
  static constexpr QelRecordId id = recordId("FAMC");
  using ComplexPlan = QelsDFTPlan_C_32fc;
  using RealPlan = QelsDFTPlan_R_32f;
  static constexpr auto& forward = qelsDFTFwd_RToCCS_32f;
  static constexpr auto& inverse = qelsDFTInv_CToC_32fc;
};

template <>
struct HilbertKind<Qel64f> {
  static constexpr QelRecordId id = recordId("EAMC");
  using ComplexPlan = QelsDFTPlan_C_64fc;
  using RealPlan = QelsDFTPlan_R_64f;
  static constexpr auto& forward = qelsDFTFwd_RToCCS_64f;
  static constexpr auto& inverse = qelsDFTInv_CToC_64fc;
};

// It lies at the caller's address, whatever that is, with the memory of the two plans behind it.
template <class T>
struct HilbertPlan {
  QelRecordId id;
  int len;
  const typename HilbertKind<T>::ComplexPlan* complexPlan;
  const typename HilbertKind<T>::RealPlan* realPlan;
};

// What the reported sizes add to those of the two plans.
constexpr Count kRecordBytes = 48;
constexpr Count kBufferSlack = 16;
static_assert(sizeof(HilbertPlan<Qel64f>) <= kRecordBytes);

// One buffer serves both Inits and both transforms.
struct HilbertSizes {
  Count complexPlan, plan, buffer;
};

template <class T>
QelStatusCode measure(int len, HilbertSizes& sizes) {
  DftSizes complex;
  DftSizes real;
  if (const auto status = measureDft<ComplexOf<T>>(len, qelScaleInv, complex)) return status;
  if (const auto status = measureDft<T>(len, qelScaleInv, real)) return status;
  sizes = {complex.plan, kRecordBytes + complex.plan + real.plan,
           std::max({complex.init, complex.work, real.init, real.work}) + kBufferSlack};
  return fitsInt(sizes.plan) && fitsInt(sizes.buffer) ? qelStatusOk : qelStatusBadLength;
}

template <class T>
QelStatusCode getSize(int len, int* pPlanSize, int* pBufferSize) {
  if (const auto status = checkArrays(len, pPlanSize, pBufferSize)) return status;
  HilbertSizes sizes{};
  if (const auto status = measure<T>(len, sizes)) return status;
  storeInt(pPlanSize, sizes.plan);
  storeInt(pBufferSize, sizes.buffer);
  return qelStatusOk;
}

// A null pointer or a length below 1 leaves the block as it was. Past those, the kind word is
// cleared first and written last, so that no transform accepts half a plan. The inner Inits cannot
// fail on what their size queries have accepted.
template <class T>
QelStatusCode init(int len, QelAccuracyHint hint, void* pPlan, Qel8u* pBuffer) {
  using Kind = HilbertKind<T>;
  if (anyNull(pPlan, pBuffer)) return qelStatusNullPointer;
  if (len < 1) return qelStatusBadLength;
  storeAs<QelRecordId>(pPlan, 0);
  HilbertSizes sizes{};
  if (const auto status = measure<T>(len, sizes)) return status;
  Qel8u* const complexPlan = static_cast<Qel8u*>(pPlan) + kRecordBytes;
  Qel8u* const realPlan = complexPlan + sizes.complexPlan;
  initDft<ComplexOf<T>>(len, qelScaleInv, hint, complexPlan, pBuffer);
  initDft<T>(len, qelScaleInv, hint, realPlan, pBuffer);
  storeAs<HilbertPlan<T>>(
      pPlan, {Kind::id, len, reinterpret_cast<typename Kind::ComplexPlan*>(complexPlan),
              reinterpret_cast<typename Kind::RealPlan*>(realPlan)});
  return qelStatusOk;
}

template <class T>
QelStatusCode analyticSignal(const T* pSrc, ComplexOf<T>* pDst, const void* pPlan, Qel8u* pBuffer) {
  using Kind = HilbertKind<T>;
  if (anyNull(pSrc, pDst, pPlan, pBuffer)) return qelStatusNullPointer;
  if (loadAs<QelRecordId>(pPlan) != Kind::id) return qelStatusWrongRecord;
  const auto plan = loadAs<HilbertPlan<T>>(pPlan);
  const Count positiveBins = (plan.len - 1) / 2;
  if (positiveBins == 0) {
    for (Count n = 0; n < plan.len; ++n) storeOne(pDst + n, {loadOne(pSrc + n), 0});
    return qelStatusOk;
  }
  if (const auto status = Kind::forward(pSrc, partsOf(pDst), plan.realPlan, pBuffer)) return status;
  ownsMulC_I(2, partsOf(pDst + 1), 2 * positiveBins);
  zeroElements(pDst + plan.len - positiveBins, positiveBins);
  return Kind::inverse(pDst, pDst, plan.complexPlan, pBuffer);
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsHilbertGetSize_32f32fc(int len, QelAccuracyHint /*hint*/, int* pPlanSize,
                                         int* pBufferSize) {
  return getSize<Qel32f>(len, pPlanSize, pBufferSize);
}
QelStatusCode qelsHilbertInit_32f32fc(int len, QelAccuracyHint hint, QelsHilbertPlan_32f32fc* pPlan,
                                      Qel8u* pBuffer) {
  return init<Qel32f>(len, hint, pPlan, pBuffer);
}
QelStatusCode qelsHilbert_32f32fc(const Qel32f* pSrc, Qel32fc* pDst,
                                  const QelsHilbertPlan_32f32fc* pPlan, Qel8u* pBuffer) {
  return analyticSignal(pSrc, pDst, pPlan, pBuffer);
}

QelStatusCode qelsHilbertGetSize_64f64fc(int len, QelAccuracyHint /*hint*/, int* pPlanSize,
                                         int* pBufferSize) {
  return getSize<Qel64f>(len, pPlanSize, pBufferSize);
}
QelStatusCode qelsHilbertInit_64f64fc(int len, QelAccuracyHint hint, QelsHilbertPlan_64f64fc* pPlan,
                                      Qel8u* pBuffer) {
  return init<Qel64f>(len, hint, pPlan, pBuffer);
}
QelStatusCode qelsHilbert_64f64fc(const Qel64f* pSrc, Qel64fc* pDst,
                                  const QelsHilbertPlan_64f64fc* pPlan, Qel8u* pBuffer) {
  return analyticSignal(pSrc, pDst, pPlan, pBuffer);
}
