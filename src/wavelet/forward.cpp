// The forward transform: one source through both bands.
#include "qels/convert.h"
#include "qels/wavelet.h"
#include "support/blocks.hpp"
#include "wavelet/forward_stage.hpp"

namespace qels::wavelet {
namespace {

// The public integer-to-float converters have this form: source, destination, number of elements.
// The count is an int, so the block path narrows its Count for the call.
template <class T>
using ToFloats = QelStatusCode (*)(const T*, Qel32f*, int);

// An odd offset leaves the stage in the other phase between the two feeds.
void analyseBand(QelsWTBand<QelsWTFwdStage>& band, const Qel32f* src, Qel32f* dst, Count dstLen) {
  // The samples may arrive in more than one piece, and a piece makes as many outputs as its length
  // and the phase allow, so dst moves by what feed returns and not by n / 2. From phase 0, pieces
  // of 3 and 5 samples make (3 + 1) / 2 = 2 outputs and then, in phase 1, 5 / 2 = 2, which adds up
  // to dstLen = 4.
  band.delayInto(src, 2 * dstLen,
                 [&](const Qel32f* samples, Count n) { dst += band.stage->feed(samples, n, dst); });
}

// Each band has its own stage, so both read the whole of src. The low outputs are stored before
// the high band starts reading, so low must not share memory with src.
void analyse(const QelsWTFwdContext& context, const Qel32f* src, Qel32f* low, Qel32f* high,
             Count dstLen) {
  analyseBand(*context.low, src, low, dstLen);
  analyseBand(*context.high, src, high, dstLen);
}

// The one body behind the four public transforms. dstLen counts the outputs of each band, so pSrc
// holds 2 * dstLen samples. toFloats may stay null only for a Qel32f source, whose branch never
// calls it.
template <class T>
QelStatusCode forward(QelRecordId id, const T* pSrc, Qel32f* pDstLow, Qel32f* pDstHigh,
                      Count dstLen, void* pState, ToFloats<T> toFloats = nullptr) {
  if (anyNull(pState, pSrc, pDstLow, pDstHigh)) return qelStatusNullPointer;
  // A state that does not open under this id ends the call before any output is written.
  const auto context = QelsWTFwdContext::open(id, pState);
  if (!context) return qelStatusWrongRecord;
  // Zero is an error and not an empty run, as feed needs at least one sample.
  if (dstLen < 1) return qelStatusBadLength;

  if constexpr (std::same_as<T, Qel32f>) {
    analyse(*context, pSrc, pDstLow, pDstHigh, dstLen);
  } else {
    // Integers pass through context->conversion one block at a time. The stages keep their phase
    // and history between blocks, so the stream runs on across the cuts. An output takes two
    // samples, so a block that starts at output 10 reads from pSrc + 20.
    forEachBlock<kBandBlock>(dstLen, [&](Count done, Count block) {
      toFloats(pSrc + 2 * done, context->conversion, static_cast<int>(2 * block));
      analyse(*context, context->conversion, pDstLow + done, pDstHigh + done, block);
    });
  }
  return qelStatusOk;
}

}  // namespace
}  // namespace qels::wavelet

using namespace qels::wavelet;

// Measuring needs only the lengths and offsets, so the taps are null. Init must get the same
// lengths and offsets, or the record may not fit the size reported here.
QelStatusCode qelsWTFwdGetSize(QelDataKind dataType, int lenLow, int offsLow, int lenHigh,
                               int offsHigh, int* pSize) {
  return QelsWTFwdContext::getSize(dataType, {nullptr, lenLow, offsLow},
                                   {nullptr, lenHigh, offsHigh}, pSize);
}

// The id must be the one that the transform and delay line calls of this sample type pass. An
// offset of -1 starts its band in phase 1, where the first output waits for the second sample; any
// other offset starts in phase 0.
QelStatusCode qelsWTFwdInit_32f(QelsWTFwdContext_32f* pState, const Qel32f* pTapsLow, int lenLow,
                                int offsLow, const Qel32f* pTapsHigh, int lenHigh, int offsHigh) {
  return QelsWTFwdContext::init(qelRecWTFwd_32f, pState, {pTapsLow, lenLow, offsLow},
                                {pTapsHigh, lenHigh, offsHigh});
}
QelStatusCode qelsWTFwdInit_8u32f(QelsWTFwdContext_8u32f* pState, const Qel32f* pTapsLow,
                                  int lenLow, int offsLow, const Qel32f* pTapsHigh, int lenHigh,
                                  int offsHigh) {
  return QelsWTFwdContext::init(qelRecWTFwd_8u32f, pState, {pTapsLow, lenLow, offsLow},
                                {pTapsHigh, lenHigh, offsHigh});
}
QelStatusCode qelsWTFwdInit_16u32f(QelsWTFwdContext_16u32f* pState, const Qel32f* pTapsLow,
                                   int lenLow, int offsLow, const Qel32f* pTapsHigh, int lenHigh,
                                   int offsHigh) {
  return QelsWTFwdContext::init(qelRecWTFwd_16u32f, pState, {pTapsLow, lenLow, offsLow},
                                {pTapsHigh, lenHigh, offsHigh});
}
QelStatusCode qelsWTFwdInit_16s32f(QelsWTFwdContext_16s32f* pState, const Qel32f* pTapsLow,
                                   int lenLow, int offsLow, const Qel32f* pTapsHigh, int lenHigh,
                                   int offsHigh) {
  return QelsWTFwdContext::init(qelRecWTFwd_16s32f, pState, {pTapsLow, lenLow, offsLow},
                                {pTapsHigh, lenHigh, offsHigh});
}

// A float source needs no converter and goes to the stages in one run.
QelStatusCode qelsWTFwd_32f(const Qel32f* pSrc, Qel32f* pDstLow, Qel32f* pDstHigh, int dstLen,
                            QelsWTFwdContext_32f* pState) {
  return forward(qelRecWTFwd_32f, pSrc, pDstLow, pDstHigh, dstLen, pState);
}
QelStatusCode qelsWTFwd_8u32f(const Qel8u* pSrc, Qel32f* pDstLow, Qel32f* pDstHigh, int dstLen,
                              QelsWTFwdContext_8u32f* pState) {
  return forward(qelRecWTFwd_8u32f, pSrc, pDstLow, pDstHigh, dstLen, pState, qelsConvert_8u32f);
}
QelStatusCode qelsWTFwd_16u32f(const Qel16u* pSrc, Qel32f* pDstLow, Qel32f* pDstHigh, int dstLen,
                               QelsWTFwdContext_16u32f* pState) {
  return forward(qelRecWTFwd_16u32f, pSrc, pDstLow, pDstHigh, dstLen, pState, qelsConvert_16u32f);
}
QelStatusCode qelsWTFwd_16s32f(const Qel16s* pSrc, Qel32f* pDstLow, Qel32f* pDstHigh, int dstLen,
                               QelsWTFwdContext_16s32f* pState) {
  return forward(qelRecWTFwd_16s32f, pSrc, pDstLow, pDstHigh, dstLen, pState, qelsConvert_16s32f);
}

// The lines go out under the id that Init used, low band first, which is also the order the Set
// call takes them in.
QelStatusCode qelsWTFwdGetDlyLine_32f(const QelsWTFwdContext_32f* pState, Qel32f* pDlyLow,
                                      Qel32f* pDlyHigh) {
  return QelsWTFwdContext::getDlyLine(qelRecWTFwd_32f, pState, pDlyLow, pDlyHigh);
}
QelStatusCode qelsWTFwdGetDlyLine_8u32f(const QelsWTFwdContext_8u32f* pState, Qel32f* pDlyLow,
                                        Qel32f* pDlyHigh) {
  return QelsWTFwdContext::getDlyLine(qelRecWTFwd_8u32f, pState, pDlyLow, pDlyHigh);
}
QelStatusCode qelsWTFwdGetDlyLine_16u32f(const QelsWTFwdContext_16u32f* pState, Qel32f* pDlyLow,
                                         Qel32f* pDlyHigh) {
  return QelsWTFwdContext::getDlyLine(qelRecWTFwd_16u32f, pState, pDlyLow, pDlyHigh);
}
QelStatusCode qelsWTFwdGetDlyLine_16s32f(const QelsWTFwdContext_16s32f* pState, Qel32f* pDlyLow,
                                         Qel32f* pDlyHigh) {
  return QelsWTFwdContext::getDlyLine(qelRecWTFwd_16s32f, pState, pDlyLow, pDlyHigh);
}

QelStatusCode qelsWTFwdSetDlyLine_32f(QelsWTFwdContext_32f* pState, const Qel32f* pDlyLow,
                                      const Qel32f* pDlyHigh) {
  return QelsWTFwdContext::setDlyLine(qelRecWTFwd_32f, pState, pDlyLow, pDlyHigh);
}
QelStatusCode qelsWTFwdSetDlyLine_8u32f(QelsWTFwdContext_8u32f* pState, const Qel32f* pDlyLow,
                                        const Qel32f* pDlyHigh) {
  return QelsWTFwdContext::setDlyLine(qelRecWTFwd_8u32f, pState, pDlyLow, pDlyHigh);
}
QelStatusCode qelsWTFwdSetDlyLine_16u32f(QelsWTFwdContext_16u32f* pState, const Qel32f* pDlyLow,
                                         const Qel32f* pDlyHigh) {
  return QelsWTFwdContext::setDlyLine(qelRecWTFwd_16u32f, pState, pDlyLow, pDlyHigh);
}
QelStatusCode qelsWTFwdSetDlyLine_16s32f(QelsWTFwdContext_16s32f* pState, const Qel32f* pDlyLow,
                                         const Qel32f* pDlyHigh) {
  return QelsWTFwdContext::setDlyLine(qelRecWTFwd_16s32f, pState, pDlyLow, pDlyHigh);
}
