// The complex FFT: the choice of method, and the exports on interleaved and split data.
#include "transform/fft/complex.hpp"

#include "qels/fft.h"
#include "simd/operands.hpp"
#include "transform/fft/four_step.hpp"

namespace qels::fft {

// `order` comes apart from the plan because the real transforms pass a smaller one than a complex
// transform of their full length would. Up to lastFused the reordering is part of the first pass;
// above it, the points are reordered in a pass of their own.
template <Direction dir, class Data>
void transformInPasses(const FftPlan<PartOf<Data>>& plan, int order, In<Data> src, Out<Data> dst,
                       Qel8u* buffer) {
  using T = PartOf<Data>;
  // The caller's buffer may start anywhere. Aligning moves the start forward, so the buffer needs
  // room for the skipped bytes on top of the work itself.
  T* const work = alignUp<T>(buffer, kFftAlignment);
  if (order <= Orders<T>::lastFused) return ownsFFTInCache<dir, Data>(plan, order, src, dst, work);
  ownsFFTLarge<dir, Data>(plan, order, src, dst, work);
}

// Goes straight to the rows with `points` as both source and destination, since the caller has
// done the reordering. Unlike transformInPasses it takes no order and uses the plan's own, so a
// plan for another length cannot be shared here.
template <Direction dir, FloatComplex C>
void transformReordered(const FftPlan<PartOf<C>>& plan, C* points, Qel8u* buffer) {
  using T = PartOf<C>;
  ownsFFTRows<dir, C>(plan, plan.order, 0, points, points, alignUp<T>(buffer, kFftAlignment));
}

// Only the forward direction on interleaved points is instantiated. A caller elsewhere that wants
// the inverse or split data would compile against the header and then fail to link, until its
// instance is added here.
template void transformReordered<Direction::kForward, Qel32fc>(const FftPlan<Qel32f>&, Qel32fc*,
                                                               Qel8u*);
template void transformReordered<Direction::kForward, Qel64fc>(const FftPlan<Qel64f>&, Qel64fc*,
                                                               Qel8u*);

// The real transforms run these at half their length.
template void transformInPasses<Direction::kForward, Qel32fc>(const FftPlan<Qel32f>&, int,
                                                              const Qel32fc*, Qel32fc*, Qel8u*);
template void transformInPasses<Direction::kInverse, Qel32fc>(const FftPlan<Qel32f>&, int,
                                                              const Qel32fc*, Qel32fc*, Qel8u*);
template void transformInPasses<Direction::kForward, Qel64fc>(const FftPlan<Qel64f>&, int,
                                                              const Qel64fc*, Qel64fc*, Qel8u*);
// The split forms need no entry in this list, because the exports below instantiate them through
// run.
template void transformInPasses<Direction::kInverse, Qel64fc>(const FftPlan<Qel64f>&, int,
                                                              const Qel64fc*, Qel64fc*, Qel8u*);

namespace {

// The one path behind all the exports: check the arguments, read the plan's header, transform. An
// order up to lastStraight ends in a straight-line kernel and does not use the buffer; a higher
// one goes through transformInPasses.
template <Direction dir, class Data>
QELS_INLINE QelStatusCode run(In<Data> src, Out<Data> dst, const void* pPlan, Qel8u* pBuffer) {
  // Any status that converts to true ends the call here, before the header is fetched below and
  // before anything is written to dst.
  if (const auto status = checkTransform<Data>(pPlan, isNull(src) || isNull(dst), pBuffer)) {
    return status;
  }
  // The untyped plan is read by the part type alone, so interleaved and split data of one
  // precision share the header type: Qel32fc and Split<Qel32f> both read FftPlan<Qel32f>.
  const auto& plan = fftHeader<PartOf<Data>>(pPlan);
  transformComplex<dir, Data>(plan, plan.order, src, dst, pBuffer);
  return qelStatusOk;
}

// Data has to be named at each call, since the split exports pass braced pairs of pointers, from
// which nothing can be deduced.
template <class Data>
QelStatusCode forward(In<Data> src, Out<Data> dst, const void* pPlan, Qel8u* pBuffer) {
  return run<Direction::kForward, Data>(src, dst, pPlan, pBuffer);
}

template <class Data>
QelStatusCode inverse(In<Data> src, Out<Data> dst, const void* pPlan, Qel8u* pBuffer) {
  return run<Direction::kInverse, Data>(src, dst, pPlan, pBuffer);
}

}  // namespace
}  // namespace qels::fft

using namespace qels;

// The plan's type is lost on the way to run, which takes a void pointer. The template argument
// here must therefore match the plan type in the signature, as the compiler will not notice a
// mismatch.
QelStatusCode qelsFFTFwd_CToC_32fc(const Qel32fc* pSrc, Qel32fc* pDst,
                                   const QelsFFTPlan_C_32fc* pPlan, Qel8u* pBuffer) {
  return fft::forward<Qel32fc>(pSrc, pDst, pPlan, pBuffer);
}
// In place is the same call with source and destination equal, so the checks and the status are
// those of the export above.
QelStatusCode qelsFFTFwd_CToC_32fc_I(Qel32fc* pSrcDst, const QelsFFTPlan_C_32fc* pPlan,
                                     Qel8u* pBuffer) {
  return qelsFFTFwd_CToC_32fc(pSrcDst, pSrcDst, pPlan, pBuffer);
}
// Neither direction divides by the length of its own accord. Without a scale in the plan, a
// forward and then an inverse transform of 8 points give back 8 times the input.
QelStatusCode qelsFFTInv_CToC_32fc(const Qel32fc* pSrc, Qel32fc* pDst,
                                   const QelsFFTPlan_C_32fc* pPlan, Qel8u* pBuffer) {
  return fft::inverse<Qel32fc>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsFFTInv_CToC_32fc_I(Qel32fc* pSrcDst, const QelsFFTPlan_C_32fc* pPlan,
                                     Qel8u* pBuffer) {
  return qelsFFTInv_CToC_32fc(pSrcDst, pSrcDst, pPlan, pBuffer);
}

// Double precision has its own Orders limits, so the same order may take another method here than
// in single precision.
QelStatusCode qelsFFTFwd_CToC_64fc(const Qel64fc* pSrc, Qel64fc* pDst,
                                   const QelsFFTPlan_C_64fc* pPlan, Qel8u* pBuffer) {
  return fft::forward<Qel64fc>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsFFTFwd_CToC_64fc_I(Qel64fc* pSrcDst, const QelsFFTPlan_C_64fc* pPlan,
                                     Qel8u* pBuffer) {
  return qelsFFTFwd_CToC_64fc(pSrcDst, pSrcDst, pPlan, pBuffer);
}
QelStatusCode qelsFFTInv_CToC_64fc(const Qel64fc* pSrc, Qel64fc* pDst,
                                   const QelsFFTPlan_C_64fc* pPlan, Qel8u* pBuffer) {
  return fft::inverse<Qel64fc>(pSrc, pDst, pPlan, pBuffer);
}
QelStatusCode qelsFFTInv_CToC_64fc_I(Qel64fc* pSrcDst, const QelsFFTPlan_C_64fc* pPlan,
                                     Qel8u* pBuffer) {
  return qelsFFTInv_CToC_64fc(pSrcDst, pSrcDst, pPlan, pBuffer);
}

// The four arrays share one type, so the compiler cannot catch an exchange. Swapping real and
// imaginary parts in both source and destination would quietly compute the inverse transform
// instead.
QelStatusCode qelsFFTFwd_CToC_32f(const Qel32f* pSrcRe, const Qel32f* pSrcIm, Qel32f* pDstRe,
                                  Qel32f* pDstIm, const QelsFFTPlan_C_32f* pPlan, Qel8u* pBuffer) {
  return fft::forward<Split<Qel32f>>({pSrcRe, pSrcIm}, {pDstRe, pDstIm}, pPlan, pBuffer);
}
// The two arrays are passed twice, real before imaginary each time, so that each part is written
// back over itself.
QelStatusCode qelsFFTFwd_CToC_32f_I(Qel32f* pSrcDstRe, Qel32f* pSrcDstIm,
                                    const QelsFFTPlan_C_32f* pPlan, Qel8u* pBuffer) {
  return qelsFFTFwd_CToC_32f(pSrcDstRe, pSrcDstIm, pSrcDstRe, pSrcDstIm, pPlan, pBuffer);
}
QelStatusCode qelsFFTInv_CToC_32f(const Qel32f* pSrcRe, const Qel32f* pSrcIm, Qel32f* pDstRe,
                                  Qel32f* pDstIm, const QelsFFTPlan_C_32f* pPlan, Qel8u* pBuffer) {
  return fft::inverse<Split<Qel32f>>({pSrcRe, pSrcIm}, {pDstRe, pDstIm}, pPlan, pBuffer);
}
QelStatusCode qelsFFTInv_CToC_32f_I(Qel32f* pSrcDstRe, Qel32f* pSrcDstIm,
                                    const QelsFFTPlan_C_32f* pPlan, Qel8u* pBuffer) {
  return qelsFFTInv_CToC_32f(pSrcDstRe, pSrcDstIm, pSrcDstRe, pSrcDstIm, pPlan, pBuffer);
}

// Each braced pair is real, then imaginary, as in single precision; only the part type and the
// plan type differ.
QelStatusCode qelsFFTFwd_CToC_64f(const Qel64f* pSrcRe, const Qel64f* pSrcIm, Qel64f* pDstRe,
                                  Qel64f* pDstIm, const QelsFFTPlan_C_64f* pPlan, Qel8u* pBuffer) {
  return fft::forward<Split<Qel64f>>({pSrcRe, pSrcIm}, {pDstRe, pDstIm}, pPlan, pBuffer);
}
QelStatusCode qelsFFTFwd_CToC_64f_I(Qel64f* pSrcDstRe, Qel64f* pSrcDstIm,
                                    const QelsFFTPlan_C_64f* pPlan, Qel8u* pBuffer) {
  return qelsFFTFwd_CToC_64f(pSrcDstRe, pSrcDstIm, pSrcDstRe, pSrcDstIm, pPlan, pBuffer);
}
QelStatusCode qelsFFTInv_CToC_64f(const Qel64f* pSrcRe, const Qel64f* pSrcIm, Qel64f* pDstRe,
                                  Qel64f* pDstIm, const QelsFFTPlan_C_64f* pPlan, Qel8u* pBuffer) {
  return fft::inverse<Split<Qel64f>>({pSrcRe, pSrcIm}, {pDstRe, pDstIm}, pPlan, pBuffer);
}
// Both parts are in place here; to keep the input, call the export above with separate
// destinations.
QelStatusCode qelsFFTInv_CToC_64f_I(Qel64f* pSrcDstRe, Qel64f* pSrcDstIm,
                                    const QelsFFTPlan_C_64f* pPlan, Qel8u* pBuffer) {
  return qelsFFTInv_CToC_64f(pSrcDstRe, pSrcDstIm, pSrcDstRe, pSrcDstIm, pPlan, pBuffer);
}
