// The inverse transform: both bands into one destination.
#include "qels/convert.h"
#include "qels/wavelet.h"
#include "support/blocks.hpp"
#include "wavelet/inverse_stage.hpp"

namespace qels::wavelet {
namespace {

// These converters take a rounding mode and a scale factor after the length; inverse passes the
// same two values for every integer type.
template <class T>
using FromFloats = QelStatusCode (*)(const Qel32f*, T*, int, QelRounding, int);

// feed writes two outputs for each sample in either phase, so dst can move by 2 * n without a
// returned count. dst is captured by reference so that a further piece goes on where the last one
// ended: pieces of 3 and 5 samples fill dst[0] to dst[5] and then dst[6] to dst[15].
template <Write write>
void synthesiseBand(QelsWTBand<QelsWTInvStage>& band, const Qel32f* src, Count srcLen,
                    Qel32f* dst) {
  band.delayInto(src, srcLen, [&](const Qel32f* samples, Count n) {
    band.stage->feed<write>(samples, n, dst);
    dst += 2 * n;
  });
}

// The order is fixed: the low band stores over whatever dst held, and the high band then adds its
// share. Swapped, the low band would wipe out the high one. dst is written before high is read, so
// the two must not share memory.
void synthesise(const QelsWTInvContext& context, const Qel32f* low, const Qel32f* high,
                Count srcLen, Qel32f* dst) {
  synthesiseBand<Write::kStore>(*context.low, low, srcLen, dst);
  synthesiseBand<Write::kAdd>(*context.high, high, srcLen, dst);
}

// srcLen counts the samples of each band, and pDst takes twice as many elements. fromFloats may
// stay null only for a Qel32f destination, whose branch never calls it.
template <class T>
QelStatusCode inverse(QelRecordId id, const Qel32f* pSrcLow, const Qel32f* pSrcHigh, Count srcLen,
                      T* pDst, void* pState, FromFloats<T> fromFloats = nullptr) {
  // A call with several bad arguments reports the first one found: a null pointer, then the
  // record, then the length.
  if (anyNull(pState, pSrcLow, pSrcHigh, pDst)) return qelStatusNullPointer;
  const auto context = QelsWTInvContext::open(id, pState);
  if (!context) return qelStatusWrongRecord;
  if (srcLen < 1) return qelStatusBadLength;

  if constexpr (std::same_as<T, Qel32f>) {
    synthesise(*context, pSrcLow, pSrcHigh, srcLen, pDst);
  } else {
    // Both bands are summed as floats in context->conversion before the one conversion, so an
    // output is rounded to an integer once and not once per band. A block that starts at band
    // sample 10 writes from pDst + 20.
    forEachBlock<kBandBlock>(srcLen, [&](Count done, Count block) {
      synthesise(*context, pSrcLow + done, pSrcHigh + done, block, context->conversion);
      // Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4, and the factor 0 leaves the values
      // unscaled.
      fromFloats(context->conversion, pDst + 2 * done, static_cast<int>(2 * block),
                 qelRoundNearestEven, 0);
    });
  }
  return qelStatusOk;
}

}  // namespace
}  // namespace qels::wavelet

using namespace qels::wavelet;

// The size depends on the lengths and offsets but not on the tap values, hence the null taps. Init
// must be given the same lengths and offsets.
QelStatusCode qelsWTInvGetSize(QelDataKind dataType, int lenLow, int offsLow, int lenHigh,
                               int offsHigh, int* pSize) {
  return QelsWTInvContext::getSize(dataType, {nullptr, lenLow, offsLow},
                                   {nullptr, lenHigh, offsHigh}, pSize);
}

// The lowest bit of an offset sets the starting phase of its band: 2 starts with an even output,
// while 3 and -1 start with an odd one, made before the stage takes in its first sample.
QelStatusCode qelsWTInvInit_32f(QelsWTInvContext_32f* pState, const Qel32f* pTapsLow, int lenLow,
                                int offsLow, const Qel32f* pTapsHigh, int lenHigh, int offsHigh) {
  return QelsWTInvContext::init(qelRecWTInv_32f, pState, {pTapsLow, lenLow, offsLow},
                                {pTapsHigh, lenHigh, offsHigh});
}
QelStatusCode qelsWTInvInit_32f8u(QelsWTInvContext_32f8u* pState, const Qel32f* pTapsLow,
                                  int lenLow, int offsLow, const Qel32f* pTapsHigh, int lenHigh,
                                  int offsHigh) {
  return QelsWTInvContext::init(qelRecWTInv_32f8u, pState, {pTapsLow, lenLow, offsLow},
                                {pTapsHigh, lenHigh, offsHigh});
}
QelStatusCode qelsWTInvInit_32f16u(QelsWTInvContext_32f16u* pState, const Qel32f* pTapsLow,
                                   int lenLow, int offsLow, const Qel32f* pTapsHigh, int lenHigh,
                                   int offsHigh) {
  return QelsWTInvContext::init(qelRecWTInv_32f16u, pState, {pTapsLow, lenLow, offsLow},
                                {pTapsHigh, lenHigh, offsHigh});
}
QelStatusCode qelsWTInvInit_32f16s(QelsWTInvContext_32f16s* pState, const Qel32f* pTapsLow,
                                   int lenLow, int offsLow, const Qel32f* pTapsHigh, int lenHigh,
                                   int offsHigh) {
  return QelsWTInvContext::init(qelRecWTInv_32f16s, pState, {pTapsLow, lenLow, offsLow},
                                {pTapsHigh, lenHigh, offsHigh});
}

// The stages write a float destination themselves, in one run, so neither a converter nor the
// conversion buffer is used.
QelStatusCode qelsWTInv_32f(const Qel32f* pSrcLow, const Qel32f* pSrcHigh, int srcLen, Qel32f* pDst,
                            QelsWTInvContext_32f* pState) {
  return inverse(qelRecWTInv_32f, pSrcLow, pSrcHigh, srcLen, pDst, pState);
}
QelStatusCode qelsWTInv_32f8u(const Qel32f* pSrcLow, const Qel32f* pSrcHigh, int srcLen,
                              Qel8u* pDst, QelsWTInvContext_32f8u* pState) {
  return inverse(qelRecWTInv_32f8u, pSrcLow, pSrcHigh, srcLen, pDst, pState, qelsConvert_32f8u_Sfs);
}
QelStatusCode qelsWTInv_32f16u(const Qel32f* pSrcLow, const Qel32f* pSrcHigh, int srcLen,
                               Qel16u* pDst, QelsWTInvContext_32f16u* pState) {
  return inverse(qelRecWTInv_32f16u, pSrcLow, pSrcHigh, srcLen, pDst, pState,
                 qelsConvert_32f16u_Sfs);
}
QelStatusCode qelsWTInv_32f16s(const Qel32f* pSrcLow, const Qel32f* pSrcHigh, int srcLen,
                               Qel16s* pDst, QelsWTInvContext_32f16s* pState) {
  return inverse(qelRecWTInv_32f16s, pSrcLow, pSrcHigh, srcLen, pDst, pState,
                 qelsConvert_32f16s_Sfs);
}

// The id must match the one given to Init, as it does for the transform of the same destination
// type.
QelStatusCode qelsWTInvGetDlyLine_32f(const QelsWTInvContext_32f* pState, Qel32f* pDlyLow,
                                      Qel32f* pDlyHigh) {
  return QelsWTInvContext::getDlyLine(qelRecWTInv_32f, pState, pDlyLow, pDlyHigh);
}
QelStatusCode qelsWTInvGetDlyLine_32f8u(const QelsWTInvContext_32f8u* pState, Qel32f* pDlyLow,
                                        Qel32f* pDlyHigh) {
  return QelsWTInvContext::getDlyLine(qelRecWTInv_32f8u, pState, pDlyLow, pDlyHigh);
}
QelStatusCode qelsWTInvGetDlyLine_32f16u(const QelsWTInvContext_32f16u* pState, Qel32f* pDlyLow,
                                         Qel32f* pDlyHigh) {
  return QelsWTInvContext::getDlyLine(qelRecWTInv_32f16u, pState, pDlyLow, pDlyHigh);
}
QelStatusCode qelsWTInvGetDlyLine_32f16s(const QelsWTInvContext_32f16s* pState, Qel32f* pDlyLow,
                                         Qel32f* pDlyHigh) {
  return QelsWTInvContext::getDlyLine(qelRecWTInv_32f16s, pState, pDlyLow, pDlyHigh);
}

// Takes the two lines in the same order as the Get call, low band first, and under the same id.
QelStatusCode qelsWTInvSetDlyLine_32f(QelsWTInvContext_32f* pState, const Qel32f* pDlyLow,
                                      const Qel32f* pDlyHigh) {
  return QelsWTInvContext::setDlyLine(qelRecWTInv_32f, pState, pDlyLow, pDlyHigh);
}
QelStatusCode qelsWTInvSetDlyLine_32f8u(QelsWTInvContext_32f8u* pState, const Qel32f* pDlyLow,
                                        const Qel32f* pDlyHigh) {
  return QelsWTInvContext::setDlyLine(qelRecWTInv_32f8u, pState, pDlyLow, pDlyHigh);
}
QelStatusCode qelsWTInvSetDlyLine_32f16u(QelsWTInvContext_32f16u* pState, const Qel32f* pDlyLow,
                                         const Qel32f* pDlyHigh) {
  return QelsWTInvContext::setDlyLine(qelRecWTInv_32f16u, pState, pDlyLow, pDlyHigh);
}
QelStatusCode qelsWTInvSetDlyLine_32f16s(QelsWTInvContext_32f16s* pState, const Qel32f* pDlyLow,
                                         const Qel32f* pDlyHigh) {
  return QelsWTInvContext::setDlyLine(qelRecWTInv_32f16s, pState, pDlyLow, pDlyHigh);
}
