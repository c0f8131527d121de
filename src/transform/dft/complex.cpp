// The exported transforms of complex data, interleaved and split.
#include "transform/dft/complex.hpp"

#include "qels/dft.h"
#include "simd/operands.hpp"

namespace qels {
namespace {

// Both parts of an interleaved point take the same real factor, so len points are scaled as one
// run of 2 * len reals: 12 points make 24 reals.
template <class C>
void scaleResult(PartOf<C> scale, C* dst, Count len) {
  ownsMulC_I(scale, partsOf(dst), 2 * len);
}

// The parts of split data lie in two arrays, so each is scaled apart, over len values.
template <class T>
void scaleResult(T scale, Split<T*> dst, Count len) {
  ownsMulC_I(scale, dst.re, len);
  ownsMulC_I(scale, dst.im, len);
}

// Each exported function ends here, with direction and data layout fixed at compile time. The
// plan's method picks the engine, and the scale is applied once, by the engine itself or after it.
template <Direction dir, class Data>
QelStatusCode transformComplex(In<Data> src, Out<Data> dst, const void* pPlan, Qel8u* pBuffer) {
  // A nonzero status ends the call before an engine runs.
  if (const auto status = checkTransform<Data>(pPlan, isNull(src) || isNull(dst), pBuffer)) {
    return status;
  }
  const auto& plan = planIn<PartOf<Data>>(pPlan);
  // The mixed engine first, and nothing after it but the scaling: its lengths are short enough for
  // every test on the way to show.
  if (plan.method == DftMethod::kMixed) {
    ownsDFTMixed<dir>(plan.mixed, src, dst,
                      alignUp<ComplexOf<PartOf<Data>>>(pBuffer, kDftAlignment));
    // The scaling works in place on dst, so it has to follow the transform.
    if (plan.isScaled(dir)) scaleResult(plan.scale, dst, plan.len);
    return qelStatusOk;
  }
  if (plan.method == DftMethod::kShort) {
    // The short transforms take the scale along and get no work buffer. complexDft would run them
    // without a scale, so they are handled before it.
    shortDft<dir, Data>(plan.len, src, dst, plan.isScaled(dir), plan.scale);
    return qelStatusOk;
  }
  // Only the FFT, direct and Bluestein methods get this far. complexDft needs its work at a
  // multiple of 64, hence the step up from the caller's pointer.
  const auto status =
      complexDft<dir, Data>(plan, plan.len, src, dst, alignUp<Qel8u>(pBuffer, kDftAlignment));
  // The FFT has already scaled by its own plan, and a second pass would apply the factor twice:
  // 1/8 would become 1/64. For the other two methods complexDft returns qelStatusOk, so no failed
  // result is scaled.
  if (plan.isScaled(dir) && plan.method != DftMethod::kFft) scaleResult(plan.scale, dst, plan.len);
  return status;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsDFTFwd_CToC_32fc(const Qel32fc* pSrc, Qel32fc* pDst,
                                   const QelsDFTPlan_C_32fc* pPlan, Qel8u* pBuffer) {
  return transformComplex<Direction::kForward, Qel32fc>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsDFTInv_CToC_32fc(const Qel32fc* pSrc, Qel32fc* pDst,
                                   const QelsDFTPlan_C_32fc* pPlan, Qel8u* pBuffer) {
  return transformComplex<Direction::kInverse, Qel32fc>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsDFTFwd_CToC_64fc(const Qel64fc* pSrc, Qel64fc* pDst,
                                   const QelsDFTPlan_C_64fc* pPlan, Qel8u* pBuffer) {
  return transformComplex<Direction::kForward, Qel64fc>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsDFTInv_CToC_64fc(const Qel64fc* pSrc, Qel64fc* pDst,
                                   const QelsDFTPlan_C_64fc* pPlan, Qel8u* pBuffer) {
  return transformComplex<Direction::kInverse, Qel64fc>(pSrc, pDst, pPlan, pBuffer);
}

QelStatusCode qelsDFTFwd_CToC_32f(const Qel32f* pSrcRe, const Qel32f* pSrcIm, Qel32f* pDstRe,
                                  Qel32f* pDstIm, const QelsDFTPlan_C_32f* pPlan, Qel8u* pBuffer) {
  // The four pointers become two Splits, real part first in each.
  return transformComplex<Direction::kForward, Split<Qel32f>>({pSrcRe, pSrcIm}, {pDstRe, pDstIm},
                                                              pPlan, pBuffer);
}
QelStatusCode qelsDFTInv_CToC_32f(const Qel32f* pSrcRe, const Qel32f* pSrcIm, Qel32f* pDstRe,
                                  Qel32f* pDstIm, const QelsDFTPlan_C_32f* pPlan, Qel8u* pBuffer) {
  return transformComplex<Direction::kInverse, Split<Qel32f>>({pSrcRe, pSrcIm}, {pDstRe, pDstIm},
                                                              pPlan, pBuffer);
}
QelStatusCode qelsDFTFwd_CToC_64f(const Qel64f* pSrcRe, const Qel64f* pSrcIm, Qel64f* pDstRe,
                                  Qel64f* pDstIm, const QelsDFTPlan_C_64f* pPlan, Qel8u* pBuffer) {
  return transformComplex<Direction::kForward, Split<Qel64f>>({pSrcRe, pSrcIm}, {pDstRe, pDstIm},
                                                              pPlan, pBuffer);
}
QelStatusCode qelsDFTInv_CToC_64f(const Qel64f* pSrcRe, const Qel64f* pSrcIm, Qel64f* pDstRe,
                                  Qel64f* pDstIm, const QelsDFTPlan_C_64f* pPlan, Qel8u* pBuffer) {
  return transformComplex<Direction::kInverse, Split<Qel64f>>({pSrcRe, pSrcIm}, {pDstRe, pDstIm},
                                                              pPlan, pBuffer);
}
