// The exports of the single-rate filter.
#include "filter/fir/single_rate.hpp"

#include "qels/fir.h"

namespace qels {
namespace {

// The type of the taps is a run-time value here, but the size depends on a C++ type. forTapsType
// bridges the two by calling the lambda with an object whose type alone matters. The length is
// tested first, so a bad length is reported whatever the type.
QelStatusCode getSizeByKind(int tapsLen, QelDataKind tapsType, int* pPlanSize, int* pBufSize) {
  if (tapsLen < 1) return qelStatusBadLength;
  return forTapsType(tapsType, [=]<class Tap>(Tap) {
    return getSingleRateSize<Tap>(tapsLen, pPlanSize, pBufSize);
  });
}

// Data is deduced from the arrays, while Tap and Sample name the plan that the call expects. The
// delay lines stay out of the null check, because null is a valid value for them.
template <class Tap, class Sample = Tap, class Data>
QelStatusCode filter(const Data* pSrc, Data* pDst, int numIters, const void* pPlan,
                     const Data* pDlySrc, Data* pDlyDst, Qel8u* pBuf) {
  if (const auto status = checkArrays(numIters, pPlan, pSrc, pDst, pBuf)) return status;
  // Init placed the plan at the first aligned address in the caller's block, so the same rounding
  // finds it again. The plan points to taps inside that block, hence the block must not be moved
  // after Init.
  const auto& plan = *alignUp<SingleRatePlan<Tap, Sample>>(pPlan, kPlanAlignment);
  // The kind word depends on both types: a plan for real taps on complex data is refused by the
  // function for real data.
  if (!plan.isBuilt()) return qelStatusWrongRecord;
  filterSingleRate(plan, pSrc, pDst, numIters, pDlySrc, pDlyDst, pBuf);
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsFIRSRGetSize(int tapsLen, QelDataKind tapsType, int* pPlanSize, int* pBufSize) {
  return getSizeByKind(tapsLen, tapsType, pPlanSize, pBufSize);
}

// Each complex sample counts as two real values, which lengthens the transform. For 100 taps the
// extent is 200 and the transform has 512 values, against 256 for real data.
QelStatusCode qelsFIRSRGetSize32f_32fc(int tapsLen, int* pPlanSize, int* pBufSize) {
  return getSingleRateSize<Qel32f, Qel32fc>(tapsLen, pPlanSize, pBufSize);
}

QelStatusCode qelsFIRSRInit_32f(const Qel32f* pTaps, int tapsLen, QelConvMethod algType,
                                Qel8u* pPlan) {
  return initSingleRate<Qel32f>(pTaps, tapsLen, algType, pPlan);
}
QelStatusCode qelsFIRSRInit_64f(const Qel64f* pTaps, int tapsLen, QelConvMethod algType,
                                Qel8u* pPlan) {
  return initSingleRate<Qel64f>(pTaps, tapsLen, algType, pPlan);
}
QelStatusCode qelsFIRSRInit_32fc(const Qel32fc* pTaps, int tapsLen, QelConvMethod algType,
                                 Qel8u* pPlan) {
  return initSingleRate<Qel32fc>(pTaps, tapsLen, algType, pPlan);
}
QelStatusCode qelsFIRSRInit_64fc(const Qel64fc* pTaps, int tapsLen, QelConvMethod algType,
                                 Qel8u* pPlan) {
  return initSingleRate<Qel64fc>(pTaps, tapsLen, algType, pPlan);
}
// The sample type is named and the tap type deduced, so this plan differs from that of
// qelsFIRSRInit_32f although the taps are alike.
QelStatusCode qelsFIRSRInit32f_32fc(const Qel32f* pTaps, int tapsLen, QelConvMethod algType,
                                    Qel8u* pPlan) {
  return initSingleRate<Qel32fc>(pTaps, tapsLen, algType, pPlan);
}

QelStatusCode qelsFIRSR_32f(const Qel32f* pSrc, Qel32f* pDst, int numIters,
                            const QelsFIRSRPlan_32f* pPlan, const Qel32f* pDlySrc, Qel32f* pDlyDst,
                            Qel8u* pBuf) {
  return filter<Qel32f>(pSrc, pDst, numIters, pPlan, pDlySrc, pDlyDst, pBuf);
}
QelStatusCode qelsFIRSR_64f(const Qel64f* pSrc, Qel64f* pDst, int numIters,
                            const QelsFIRSRPlan_64f* pPlan, const Qel64f* pDlySrc, Qel64f* pDlyDst,
                            Qel8u* pBuf) {
  return filter<Qel64f>(pSrc, pDst, numIters, pPlan, pDlySrc, pDlyDst, pBuf);
}
QelStatusCode qelsFIRSR_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int numIters,
                             const QelsFIRSRPlan_32fc* pPlan, const Qel32fc* pDlySrc,
                             Qel32fc* pDlyDst, Qel8u* pBuf) {
  return filter<Qel32fc>(pSrc, pDst, numIters, pPlan, pDlySrc, pDlyDst, pBuf);
}
QelStatusCode qelsFIRSR_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int numIters,
                             const QelsFIRSRPlan_64fc* pPlan, const Qel64fc* pDlySrc,
                             Qel64fc* pDlyDst, Qel8u* pBuf) {
  return filter<Qel64fc>(pSrc, pDst, numIters, pPlan, pDlySrc, pDlyDst, pBuf);
}
// The plan is the one for 32f. Even if it asks for the FFT, the data are filtered directly, in
// blocks of 16384 / 4 = 4096 samples. An output of 40000 is stored as 32767.
QelStatusCode qelsFIRSR_16s(const Qel16s* pSrc, Qel16s* pDst, int numIters,
                            const QelsFIRSRPlan_32f* pPlan, const Qel16s* pDlySrc, Qel16s* pDlyDst,
                            Qel8u* pBuf) {
  return filter<Qel32f>(pSrc, pDst, numIters, pPlan, pDlySrc, pDlyDst, pBuf);
}
QelStatusCode qelsFIRSR_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int numIters,
                             const QelsFIRSRPlan_32fc* pPlan, const Qel16sc* pDlySrc,
                             Qel16sc* pDlyDst, Qel8u* pBuf) {
  return filter<Qel32fc>(pSrc, pDst, numIters, pPlan, pDlySrc, pDlyDst, pBuf);
}

QelStatusCode qelsFIRSR32f_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int numIters,
                                const QelsFIRSRPlan32f_32fc* pPlan, const Qel32fc* pDlySrc,
                                Qel32fc* pDlyDst, Qel8u* pBuf) {
  return filter<Qel32f, Qel32fc>(pSrc, pDst, numIters, pPlan, pDlySrc, pDlyDst, pBuf);
}
