// The least-mean-squares adaptive filter, for single-precision and for 16-bit data.
#include <algorithm>

#include "filter/fir/lms_kernel.hpp"
#include "filter/fir/samples.hpp"
#include "frame/complex/flip.hpp"
#include "qels/fir.h"
#include "support/blocks.hpp"
#include "support/checks.hpp"
#include "support/layout.hpp"

namespace qels {
namespace {

// The two ids must differ: the id is all that tells a floating-point state from a 16-bit one once
// the caller holds it through a pointer.
constexpr QelRecordId qelRecFIRLMS_32f = 0x4C4D5331;
constexpr QelRecordId qelRecFIRLMS32f_16s = 0x4C4D5300;

template <class Data>
constexpr QelRecordId kKind = IntegerData<Data> ? qelRecFIRLMS32f_16s : qelRecFIRLMS_32f;

// Both arrays start on register boundaries.
// Every byte of it is a field's, so that none is left as the stack held it.
struct LmsState {
  // Has to stay the first field, because isOfKind reads the id from the start of the state.
  QelRecordId kind;
  int tapsLen;
  Qel32f* taps;    // reversed: the first meets the oldest sample
  Qel32f* delay;   // the last tapsLen samples, from delayIndex on, and room to stage new ones
  int delayIndex;  // 0 after a filter call
  Qel32u unused = 0;
};
static_assert(std::has_unique_object_representations_v<LmsState>);

constexpr Count kStateAlignment = 64;
// A multiple of 16 bytes, so that the taps behind the header keep the alignment that the kernel's
// aligned loads rely on.
constexpr Count kHeaderBytes = 48;
constexpr Count kChunk = 2048;  // 16-bit samples are converted this many at a time

// The delay region is a fixed formula. It needs 3 tapsLen samples, or 2 tapsLen and a chunk.
template <class Data>
constexpr LmsState place(Layout& layout, int tapsLen) {
  static_assert(sizeof(LmsState) <= kHeaderBytes);
  const Count len = tapsLen;
  // Counted in samples, not bytes. For 5 taps, plain is 52 rounded up to 64, and 16-bit data takes
  // max(64, 20 + 4096) = 4116.
  const Count plain = roundUp(8 * len + 12, 16);
  const Count delayLen = IntegerData<Data> ? std::max(plain, 4 * len + 2 * kChunk) : plain;
  layout.take<Qel8u>(kHeaderBytes);
  return {kKind<Data>, tapsLen, layout.take<Qel32f>(len),
          layout.take<Qel32f>(delayLen, kRegisterBytes), 0};
}

template <class Data>
constexpr Count stateSize(int tapsLen) {
  // Runs the same placement as init, but only for its size, so the two cannot disagree. The extra
  // kStateAlignment bytes cover what init skips to align the caller's buffer.
  Layout layout;
  place<Data>(layout, tapsLen);
  return kStateAlignment + layout.size();
}

template <class Data>
constexpr bool isValidLength(int tapsLen) {
  // The lower bound is tested first, so no size is computed from a length below 1. The size must
  // fit an int because it is reported through one.
  return tapsLen >= 1 && fitsInt(stateSize<Data>(tapsLen));
}

// With index at most tapsLen - 1, a run of tapsLen samples from it ends within the doubled line.
constexpr bool isValidIndex(int index, int tapsLen) { return index >= 0 && index < tapsLen; }

template <class Data>
bool isOfKind(const void* pState) {
  return loadAs<QelRecordId>(pState) == kKind<Data>;
}

// The circular line goes in twice, so that it reads straight on from any index.
template <class Data>
void loadDelayLine(LmsState& state, const Data* delayLine, int index) {
  // With 4 taps, a line a b c d and index 2, the region holds a b c d a b c d, and reading from 2
  // gives c d a b, oldest first.
  ownsFIRDlyLoad(delayLine, state.delay, state.tapsLen);
  copyElements(state.delay, state.delay + state.tapsLen, state.tapsLen);
  state.delayIndex = index;
}

// The windows that reach into the delay line are staged; the others lie in the source.
void adapt(LmsState& state, const Qel32f* src, const Qel32f* ref, Qel32f* dst, Count len,
           Qel32f step) {
  const Count tapsLen = state.tapsLen;
  const Count head = std::min(len, tapsLen);
  Qel32f* oldest = state.delay + state.delayIndex;
  copyElements(src, oldest + tapsLen, head);
  // The window of src[0] leaves out the oldest sample and ends with src[0] itself, hence the + 1.
  // Window n ends with src[n].
  ownsFIRLMSBlock(state.taps, tapsLen, oldest + 1, ref, dst, head, step);
  // Goes on with the taps as the first call left them. If len is at most tapsLen, the count is 0
  // and the kernel returns at once.
  ownsFIRLMSBlock(state.taps, tapsLen, src + 1, ref + head, dst + head, len - head, step);
  // Keeps the newest tapsLen samples. With 4 taps and 3 inputs they are one old sample and the
  // three staged ones, so source and target can overlap and a move is needed.
  moveElements(len > tapsLen ? src + len - tapsLen : oldest + len, state.delay, tapsLen);
}

// Every window is staged. Between chunks, what the next window needs slides to the front.
void adapt(LmsState& state, const Qel16s* src, const Qel16s* ref, Qel16s* dst, Count len,
           Qel32f step) {
  const Count tapsLen = state.tapsLen;
  Qel32f* window = state.delay + state.delayIndex + 1;
  forEachBlock<kChunk>(len, [&](Count done, Count count) {
    // A chunk is converted before any of its outputs is written, so outputs may overwrite the
    // inputs they come from.
    toSamples(src + done, window + tapsLen - 1, count);
    ownsFIRLMSBlock(state.taps, tapsLen, window, ref + done, dst + done, count, step);
    // The next window brings one new sample of its own and needs only tapsLen - 1 old ones, but
    // the saved delay line needs all tapsLen. With 4 taps and 3000 inputs, 3 samples move from
    // window + 2048 after the first chunk, and 4 from window + 951 after the second.
    const Count kept = done + count < len ? tapsLen - 1 : tapsLen;
    moveElements(window + tapsLen - 1 + count - kept, state.delay, kept);
    // The starting index matters to the first chunk only; from here on the samples begin at the
    // front.
    window = state.delay;
  });
}

template <class Data>
QelStatusCode getStateSize(int tapsLen, int* pStateSize) {
  if (anyNull(pStateSize)) return qelStatusNullPointer;
  if (!isValidLength<Data>(tapsLen)) return qelStatusBadTapsLength;
  storeInt(pStateSize, stateSize<Data>(tapsLen));
  return qelStatusOk;
}

template <class State, class Data>
QelStatusCode init(State** ppState, const Qel32f* pTaps, int tapsLen, const Data* pDlyLine,
                   int dlyIndex, Qel8u* pBuffer) {
  // All checks come before the first write, so a refused call leaves the buffer and *ppState as
  // they were.
  if (anyNull(ppState, pBuffer)) return qelStatusNullPointer;
  if (!isValidLength<Data>(tapsLen)) return qelStatusBadTapsLength;
  if (!isValidIndex(dlyIndex, tapsLen)) return qelStatusBadArgument;
  auto* state = alignUp<LmsState>(pBuffer, kStateAlignment);
  Layout layout(state);
  *state = place<Data>(layout, tapsLen);
  // Without initial taps, adaptation starts from zeros.
  if (pTaps != nullptr) {
    ownsFlip(pTaps, state->taps, tapsLen);
  } else {
    zeroElements(state->taps, tapsLen);
  }
  loadDelayLine(*state, pDlyLine, dlyIndex);
  // The state lies inside the caller's buffer, which must therefore outlive it.
  storeOne(ppState, reinterpret_cast<State*>(state));
  return qelStatusOk;
}

template <class Data>
QelStatusCode getTaps(const void* pState, Qel32f* pOutTaps) {
  if (anyNull(pState, pOutTaps)) return qelStatusNullPointer;
  if (!isOfKind<Data>(pState)) return qelStatusWrongRecord;
  const auto& state = *static_cast<const LmsState*>(pState);
  // Flips the adapted taps back into the order in which init took them.
  ownsFlip(state.taps, pOutTaps, state.tapsLen);
  return qelStatusOk;
}

template <class Data>
QelStatusCode getDelayLine(const void* pState, Data* pDlyLine, int* pDlyLineIndex) {
  if (anyNull(pState, pDlyLine, pDlyLineIndex)) return qelStatusNullPointer;
  if (!isOfKind<Data>(pState)) return qelStatusWrongRecord;
  const auto& state = *static_cast<const LmsState*>(pState);
  // The line and its index belong together: as loaded before a filter call, oldest first with
  // index 0 after one.
  fromSamples(state.delay, pDlyLine, state.tapsLen);
  storeOne(pDlyLineIndex, state.delayIndex);
  return qelStatusOk;
}

template <class Data>
QelStatusCode setDelayLine(void* pState, const Data* pDlyLine, int dlyLineIndex) {
  if (anyNull(pState)) return qelStatusNullPointer;
  if (!isOfKind<Data>(pState)) return qelStatusWrongRecord;
  auto& state = *static_cast<LmsState*>(pState);
  // The bound comes from the state, so its kind is checked first. The taps stay as adapted.
  if (!isValidIndex(dlyLineIndex, state.tapsLen)) return qelStatusBadArgument;
  loadDelayLine(state, pDlyLine, dlyLineIndex);
  return qelStatusOk;
}

template <class Data>
QelStatusCode filter(const Data* pSrc, const Data* pRef, Data* pDst, int len, Qel32f mu,
                     void* pState) {
  if (const auto status = checkArrays(len, pState, pSrc, pRef, pDst)) return status;
  if (!isOfKind<Data>(pState)) return qelStatusWrongRecord;
  auto& state = *static_cast<LmsState*>(pState);
  // The kernel scales the error by this step, so it is doubled here. With mu 0.01, reference 1 and
  // output 0.5, the scaled error is 0.01, and a tap whose sample is 2 grows by 0.02.
  adapt(state, pSrc, pRef, pDst, len, mu + mu);
  // Only after adapt, which still reads the old index and leaves the samples at the front.
  state.delayIndex = 0;
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

// The delay index is ignored, since the size leaves room for any valid one.
QelStatusCode qelsFIRLMSGetStateSize_32f(int tapsLen, int /*dlyIndex*/, int* pStateSize) {
  return getStateSize<Qel32f>(tapsLen, pStateSize);
}
QelStatusCode qelsFIRLMSGetStateSize32f_16s(int tapsLen, int /*dlyIndex*/, int* pStateSize) {
  return getStateSize<Qel16s>(tapsLen, pStateSize);
}

QelStatusCode qelsFIRLMSInit_32f(QelsFIRLMSState_32f** ppState, const Qel32f* pTaps, int tapsLen,
                                 const Qel32f* pDlyLine, int dlyIndex, Qel8u* pBuffer) {
  return init(ppState, pTaps, tapsLen, pDlyLine, dlyIndex, pBuffer);
}
QelStatusCode qelsFIRLMSInit32f_16s(QelsFIRLMSState32f_16s** ppState, const Qel32f* pTaps,
                                    int tapsLen, const Qel16s* pDlyLine, int dlyIndex,
                                    Qel8u* pBuffer) {
  return init(ppState, pTaps, tapsLen, pDlyLine, dlyIndex, pBuffer);
}

QelStatusCode qelsFIRLMSGetTaps_32f(const QelsFIRLMSState_32f* pState, Qel32f* pOutTaps) {
  return getTaps<Qel32f>(pState, pOutTaps);
}
// The data type is named here because the taps are floating-point for both kinds, so the arguments
// cannot supply it.
QelStatusCode qelsFIRLMSGetTaps32f_16s(const QelsFIRLMSState32f_16s* pState, Qel32f* pOutTaps) {
  return getTaps<Qel16s>(pState, pOutTaps);
}

QelStatusCode qelsFIRLMSGetDlyLine_32f(const QelsFIRLMSState_32f* pState, Qel32f* pDlyLine,
                                       int* pDlyLineIndex) {
  return getDelayLine(pState, pDlyLine, pDlyLineIndex);
}
QelStatusCode qelsFIRLMSGetDlyLine32f_16s(const QelsFIRLMSState32f_16s* pState, Qel16s* pDlyLine,
                                          int* pDlyLineIndex) {
  return getDelayLine(pState, pDlyLine, pDlyLineIndex);
}

QelStatusCode qelsFIRLMSSetDlyLine_32f(QelsFIRLMSState_32f* pState, const Qel32f* pDlyLine,
                                       int dlyLineIndex) {
  return setDelayLine(pState, pDlyLine, dlyLineIndex);
}
QelStatusCode qelsFIRLMSSetDlyLine32f_16s(QelsFIRLMSState32f_16s* pState, const Qel16s* pDlyLine,
                                          int dlyLineIndex) {
  return setDelayLine(pState, pDlyLine, dlyLineIndex);
}

QelStatusCode qelsFIRLMS_32f(const Qel32f* pSrc, const Qel32f* pRef, Qel32f* pDst, int len,
                             Qel32f mu, QelsFIRLMSState_32f* pState) {
  return filter(pSrc, pRef, pDst, len, mu, pState);
}
QelStatusCode qelsFIRLMS32f_16s(const Qel16s* pSrc, const Qel16s* pRef, Qel16s* pDst, int len,
                                Qel32f mu, QelsFIRLMSState32f_16s* pState) {
  // Outputs are clamped to 16 bits, but the error uses the unclamped sum: 40000 is stored as 32767
  // and still adapts the taps as 40000.
  return filter(pSrc, pRef, pDst, len, mu, pState);
}
