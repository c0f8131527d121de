// The half-precision FFT: widen into the work buffer, transform there in single precision, narrow.
#include "frame/convert/half.hpp"

#include <qelcore.h>

#include "qels/fft.h"
#include "support/checks.hpp"
#include "transform/fft/plan.hpp"

namespace qels::fft {
namespace {

// It lies at the caller's own address, whatever that is, with the inner plan's block behind it.
// Every byte of it is a field's, so that none is left as the stack held it.
struct HalfPlan {
  QelRecordId id;
  Qel32s innerWorkSize;  // the widened points follow this much of the work buffer
  const QelsFFTPlan_C_32fc* inner;
  Count conversionBytes;
};
static_assert(std::has_unique_object_representations_v<HalfPlan>);

// Orders up to 30 pass to the flag's check, and from 28 on they are refused after it: 29 and 30 by
// the single-precision plan, and 28 because its widened points would not fit a reported size.
constexpr unsigned kHighestCheckedOrder = 30;
constexpr int kHighestHalfOrder = 27;

QelStatusCode checkOrderAndFlag(int order, QelScaleFlag flag) {
  if (static_cast<unsigned>(order) > kHighestCheckedOrder) return qelStatusBadOrder;
  return isScaleFlag(flag) ? qelStatusOk : qelStatusBadScaleFlag;
}

constexpr int conversionBytes(int order) {
  return static_cast<int>(bytesOf<Qel32fc>(lengthOf(order)));
}

QelStatusCode getHalfSize(int order, QelScaleFlag flag, QelAccuracyHint hint, int* pPlanSize,
                          int* pInitBufSize, int* pBufSize) {
  if (anyNull(pPlanSize, pInitBufSize, pBufSize)) return qelStatusNullPointer;
  if (const auto status = checkOrderAndFlag(order, flag)) return status;
  if (order > kHighestHalfOrder) return qelStatusBadOrder;
  int planSize = 0;
  int workSize = 0;
  qelsFFTGetSize_C_32fc(order, flag, hint, &planSize, pInitBufSize, &workSize);
  storeOne(pPlanSize, planSize + static_cast<int>(sizeof(HalfPlan)));
  storeOne(pBufSize, workSize + conversionBytes(order));
  return qelStatusOk;
}

QelStatusCode initHalf(QelsFFTPlan_C_16fc** ppPlan, int order, QelScaleFlag flag,
                       QelAccuracyHint hint, Qel8u* pPlanMem, Qel8u* pInitBuf) {
  if (anyNull(ppPlan, pPlanMem)) return qelStatusNullPointer;
  if (const auto status = checkOrderAndFlag(order, flag)) return status;
  qelSetFlushToZero(1, nullptr);  // both stay on, as the header says
  qelSetDenormAreZeros(1);
  if (order > kHighestHalfOrder) return qelStatusBadOrder;
  // Refused so far, the block keeps its plan. From here it is written: the kind word comes last,
  // once the inner plan stands.
  storeAs<QelRecordId>(pPlanMem, 0);

  QelsFFTPlan_C_32fc* inner = nullptr;
  if (const auto status =
          qelsFFTInit_C_32fc(&inner, order, flag, hint, pPlanMem + sizeof(HalfPlan), pInitBuf)) {
    return status;
  }
  int unused = 0;
  int workSize = 0;
  qelsFFTGetSize_C_32fc(order, flag, hint, &unused, &unused, &workSize);
  storeAs<HalfPlan>(pPlanMem, {qelRecFFT_C_16fc, workSize, inner, conversionBytes(order)});
  storeOne(ppPlan, reinterpret_cast<QelsFFTPlan_C_16fc*>(pPlanMem));
  return qelStatusOk;
}

QelStatusCode transformHalves(decltype(qelsFFTFwd_CToC_32fc_I)& transformInner, const Qel16fc* pSrc,
                              Qel16fc* pDst, const void* pPlan, Qel8u* pBuffer) {
  if (pPlan == nullptr) return qelStatusNullPointer;
  if (loadAs<QelRecordId>(pPlan) != qelRecFFT_C_16fc) return qelStatusWrongRecord;
  if (anyNull(pSrc, pDst, pBuffer)) return qelStatusNullPointer;
  const auto plan = loadAs<HalfPlan>(pPlan);
  // The inner plan decides how much is widened, so it is checked before anything is written.
  if (const auto status = checkTransform<Qel32fc>(plan.inner, false, pBuffer)) return status;
  const auto count = static_cast<Count>(plan.conversionBytes / sizeof(Qel32f));
  auto* const points = reinterpret_cast<Qel32fc*>(pBuffer + plan.innerWorkSize);

  ownsCvtExact_16f32f(partsOf(pSrc), partsOf(points), count);
  if (const auto status = transformInner(points, plan.inner, pBuffer)) return status;
  ownsConvert_32f16f(partsOf(points), partsOf(pDst), count, qelRoundNearestEven);
  return qelStatusOk;
}

}  // namespace
}  // namespace qels::fft

using namespace qels;

QelStatusCode qelsFFTGetSize_C_16fc(int order, QelScaleFlag flag, QelAccuracyHint hint,
                                    int* pPlanSize, int* pInitBufSize, int* pBufSize) {
  return fft::getHalfSize(order, flag, hint, pPlanSize, pInitBufSize, pBufSize);
}
QelStatusCode qelsFFTInit_C_16fc(QelsFFTPlan_C_16fc** ppPlan, int order, QelScaleFlag flag,
                                 QelAccuracyHint hint, Qel8u* pPlanMem, Qel8u* pInitBuf) {
  return fft::initHalf(ppPlan, order, flag, hint, pPlanMem, pInitBuf);
}
QelStatusCode qelsFFTFwd_CToC_16fc(const Qel16fc* pSrc, Qel16fc* pDst,
                                   const QelsFFTPlan_C_16fc* pPlan, Qel8u* pBuffer) {
  return fft::transformHalves(qelsFFTFwd_CToC_32fc_I, pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsFFTInv_CToC_16fc(const Qel16fc* pSrc, Qel16fc* pDst,
                                   const QelsFFTPlan_C_16fc* pPlan, Qel8u* pBuffer) {
  return fft::transformHalves(qelsFFTInv_CToC_32fc_I, pSrc, pDst, pPlan, pBuffer);
}
