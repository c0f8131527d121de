// The planned DFT in half precision: a single-precision plan between two conversions.
#include <qelcore.h>

#include "frame/convert/half.hpp"
#include "qels/dft.h"
#include "transform/dft/half.hpp"
#include "transform/dft/plan.hpp"

namespace qels {
namespace {

// It lies at the caller's address, whatever that is, with the inner plan's memory behind it. The
// work buffer holds that of the inner plan, then the source and the result in single precision.
// Every byte of it is a field's, so that none is left as the stack held it.
struct HalfPlan {
  QelRecordId id;
  int len;
  int srcAreaOffset, dstAreaOffset;
  QelsDFTPlan_C_32fc* innerPlan;
};
static_assert(std::has_unique_object_representations_v<HalfPlan>);

constexpr Count kHalfPlanBytes = 48;
static_assert(sizeof(HalfPlan) <= kHalfPlanBytes);

DftSizes withHalfParts(DftSizes inner, int len) {
  return {inner.plan + kHalfPlanBytes, inner.init, inner.work + 2 * bytesOf<Qel32fc>(len)};
}

QelStatusCode getHalfSize(int len, QelScaleFlag flag, int* pPlanSize, int* pInitSize,
                          int* pWorkSize) {
  if (const auto status = checkArrays(len, pPlanSize, pInitSize, pWorkSize)) return status;
  ownGetFeature(kHalfPrecisionFeature);
  DftSizes inner;
  const auto status = measureDft<Qel32fc>(len, flag, inner);
  const DftSizes sizes = withHalfParts(inner, len);
  if (!sizes.fit()) return status != qelStatusOk ? status : qelStatusBadLength;
  sizes.report(pPlanSize, pInitSize, pWorkSize);
  return status;
}

// Nothing is written before the checks of the pointer, the length and the flag pass. Then the kind
// word is cleared first and written last, so that no transform accepts half a plan.
QelStatusCode initHalf(int len, QelScaleFlag flag, QelAccuracyHint hint, void* pPlan,
                       Qel8u* pInitBuf) {
  if (pPlan == nullptr) return qelStatusNullPointer;
  if (len < 1) return qelStatusBadLength;
  if (!isScaleFlag(flag)) return qelStatusBadScaleFlag;
  ownGetFeature(kHalfPrecisionFeature);
  storeAs<QelRecordId>(pPlan, 0);
  // A length that the inner query refuses is left to the inner Init, whose checks have their order.
  DftSizes inner;
  if (measureDft<Qel32fc>(len, flag, inner) == qelStatusOk && !withHalfParts(inner, len).fit()) {
    return qelStatusBadLength;
  }
  auto* innerPlan =
      reinterpret_cast<QelsDFTPlan_C_32fc*>(static_cast<Qel8u*>(pPlan) + sizeof(HalfPlan));
  if (const auto status = qelsDFTInit_C_32fc(len, flag, hint, innerPlan, pInitBuf)) return status;
  storeAs<HalfPlan>(pPlan, {qelRecDFT_C_16fc, len, static_cast<int>(inner.work),
                            static_cast<int>(inner.work + bytesOf<Qel32fc>(len)), innerPlan});
  return qelStatusOk;
}

QelStatusCode transformHalf(decltype(qelsDFTFwd_CToC_32fc)& innerTransform, const Qel16fc* pSrc,
                            Qel16fc* pDst, const void* pPlan, Qel8u* pBuffer) {
  if (pPlan == nullptr) return qelStatusNullPointer;
  if (loadAs<QelRecordId>(pPlan) != qelRecDFT_C_16fc) return qelStatusWrongRecord;
  if (anyNull(pSrc, pDst)) return qelStatusNullPointer;
  ownGetFeature(kHalfPrecisionFeature);
  if (pBuffer == nullptr) return qelStatusNullPointer;
  const auto plan = loadAs<HalfPlan>(pPlan);
  // The inner plan decides how much is widened, so it is checked before anything is written.
  if (const auto status = checkTransform<Qel32fc>(plan.innerPlan, false, pBuffer)) return status;
  auto* const source = reinterpret_cast<Qel32fc*>(pBuffer + plan.srcAreaOffset);
  auto* const result = reinterpret_cast<Qel32fc*>(pBuffer + plan.dstAreaOffset);
  const Count parts = Count{2} * plan.len;
  ownsCvtExact_16f32f(partsOf(pSrc), partsOf(source), parts);
  if (const auto status = innerTransform(source, result, plan.innerPlan, pBuffer)) return status;
  ownsConvert_32f16f(partsOf(result), partsOf(pDst), parts, qelRoundNearestEven);
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsDFTGetSize_C_16fc(int len, QelScaleFlag flag, QelAccuracyHint /*hint*/,
                                    int* pPlanSize, int* pInitSize, int* pWorkSize) {
  return getHalfSize(len, flag, pPlanSize, pInitSize, pWorkSize);
}
QelStatusCode qelsDFTInit_C_16fc(int len, QelScaleFlag flag, QelAccuracyHint hint,
                                 QelsDFTPlan_C_16fc* pPlan, Qel8u* pInitBuf) {
  return initHalf(len, flag, hint, pPlan, pInitBuf);
}
QelStatusCode qelsDFTFwd_CToC_16fc(const Qel16fc* pSrc, Qel16fc* pDst,
                                   const QelsDFTPlan_C_16fc* pPlan, Qel8u* pBuffer) {
  return transformHalf(qelsDFTFwd_CToC_32fc, pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsDFTInv_CToC_16fc(const Qel16fc* pSrc, Qel16fc* pDst,
                                   const QelsDFTPlan_C_16fc* pPlan, Qel8u* pBuffer) {
  return transformHalf(qelsDFTInv_CToC_32fc, pSrc, pDst, pPlan, pBuffer);
}
