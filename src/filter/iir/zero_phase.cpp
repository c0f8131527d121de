// Zero-phase filtering: the ordinary filter forward and then backward over an extended signal.
#include "filter/iir/zero_phase.hpp"

#include "filter/iir/delay.hpp"
#include "frame/complex/flip.hpp"
#include "support/checks.hpp"

namespace qels::iir {
namespace {

template <class D>
using OrdinaryFilter = QelStatusCode (*)(const D*, D*, int, QelsIIRState*);

// Runs both directions over one record, whose delay line carries the state from pass to pass.
// Before construction, zeroPhase must be known to be 1, since the constructor casts down to the
// type with the work buffers.
template <class T, class D>
class ZeroPhaseFilter {
 public:
  ZeroPhaseFilter(OrdinaryFilter<D> ordinary, QelsIIRState* state)
      : ordinary_(ordinary),
        state_(state),
        record_(static_cast<const ZeroPhaseRecord<T, D>&>(recordOf<T>(state))),
        margin_(static_cast<int>(extensionLen(record_.order))) {}

  // One call of the ordinary filter for each direction.
  void runAssembled(const D* src, D* dst, int len) const {
    D* input = record_.pWork1;
    D* output = record_.pWork2;
    // At most 1024 + 6 * order, the length of a work buffer. With order 2 and len 10 the margin is
    // 6, this is 22, and the signal starts at input[6].
    const int extended = len + 2 * margin_;
    extendLeft(src, input);
    copyElements(src, input + margin_, len);
    extendRight(src + len - 1, input + margin_ + len);
    startPass(record_.pDlyLine, input[0]);
    pass(input, output, extended);
    ownsFlip(output, input, extended);
    // The forward pass has changed the delay line, so the backward one starts from the conditions
    // in pExtra, scaled by the last forward output.
    startPass(record_.pExtra, input[0]);
    pass(input, output, extended);
    ownsFlip(output + margin_, dst, len);
  }

  // The signal stays in the caller's arrays, and the delay line joins it to its extensions. The
  // backward pass ends with the signal: nothing of the left extension is kept.
  void runInPieces(const D* src, D* dst, int len) const {
    D* input = record_.pWork1;
    D* output = record_.pWork2;
    extendLeft(src, input);
    startPass(record_.pDlyLine, input[0]);
    // Run for the delay line it leaves; its output is later overwritten by that of the right
    // extension.
    pass(input, output, margin_);
    extendRight(src + len - 1, input);  // while the signal is still there, if src is dst
    pass(src, dst, len);
    pass(input, output, margin_);
    ownsFlip(output, output, margin_);
    ownsFlip(dst, dst, len);
    startPass(record_.pExtra, output[0]);
    pass(output, input, margin_);
    pass(dst, dst, len);
    ownsFlip(dst, dst, len);
  }

 private:
  // Reflected through its end sample, a signal keeps its value and its slope.
  static D reflected(const D* end, int offset) { return loadOne(end) * 2 - loadOne(end + offset); }

  // Reads up to first[margin_], so the signal must be longer than the margin. For order 1 and the
  // signal 1, 2, 4, 7 this writes -5, -2, 0, and extendRight writes 10, 12, 13.
  void extendLeft(const D* first, D* extension) const {
    for (int j = 1; j <= margin_; ++j) extension[margin_ - j] = reflected(first, j);
  }

  void extendRight(const D* last, D* extension) const {
    for (int j = 1; j <= margin_; ++j) extension[j - 1] = reflected(last, -j);
  }

  // The filter is linear, so its resting state under an input of 1, times the first sample, is its
  // resting state under that sample. Going forward, conditions is the delay line itself, scaled in
  // place.
  void startPass(const T* conditions, T firstSample) const {
    for (int k = 0; k < record_.order; ++k) record_.pDlyLine[k] = conditions[k] * firstSample;
  }

  void pass(const D* src, D* dst, int len) const { ordinary_(src, dst, len, state_); }

  OrdinaryFilter<D> ordinary_;
  QelsIIRState* state_;
  const ZeroPhaseRecord<T, D>& record_;
  int margin_;
};

template <class T, class D>
QelStatusCode filterZeroPhase(OrdinaryFilter<D> ordinary, const D* src, D* dst, int len,
                              QelsIIRState* state) {
  if (anyNull(state, src, dst)) return qelStatusNullPointer;
  if (formOf<T, D>(state) != Form::kArbitrary) return qelStatusWrongRecord;
  const Record<T>& record = recordOf<T>(state);
  // An ordinary record has no initial conditions or work buffers behind its regions, so it must
  // not reach the cast in ZeroPhaseFilter.
  if (record.zeroPhase != 1) return qelStatusWrongRecord;
  if (len <= extensionLen(record.order)) return qelStatusSignalTooShort;

  const ZeroPhaseFilter<T, D> filter(ordinary, state);
  if (len <= kLongestAssembled) {
    filter.runAssembled(src, dst, len);
  } else {
    filter.runInPieces(src, dst, len);
  }
  // Without this the next call would scale the state left by the backward pass. Delay values set
  // by the caller therefore serve one call.
  loadDelay(record, record.pExtra);
  return qelStatusOk;
}

}  // namespace
}  // namespace qels::iir

using namespace qels;
using namespace qels::iir;

QelStatusCode qelsIIRIIR_32f(const Qel32f* pSrc, Qel32f* pDst, int len, QelsIIRState* pState) {
  return filterZeroPhase<Qel32f>(qelsIIR_32f, pSrc, pDst, len, pState);
}

QelStatusCode qelsIIRIIR_32f_I(Qel32f* pSrcDst, int len, QelsIIRState* pState) {
  return filterZeroPhase<Qel32f>(qelsIIR_32f, pSrcDst, pSrcDst, len, pState);
}

QelStatusCode qelsIIRIIR_64f(const Qel64f* pSrc, Qel64f* pDst, int len, QelsIIRState* pState) {
  return filterZeroPhase<Qel64f>(qelsIIR_64f, pSrc, pDst, len, pState);
}

QelStatusCode qelsIIRIIR_64f_I(Qel64f* pSrcDst, int len, QelsIIRState* pState) {
  return filterZeroPhase<Qel64f>(qelsIIR_64f, pSrcDst, pSrcDst, len, pState);
}

// The delay line is in double precision, but the work buffers and pDst hold floats, so the forward
// result is rounded before the backward pass.
QelStatusCode qelsIIRIIR64f_32f(const Qel32f* pSrc, Qel32f* pDst, int len, QelsIIRState* pState) {
  return filterZeroPhase<Qel64f>(qelsIIR64f_32f, pSrc, pDst, len, pState);
}

QelStatusCode qelsIIRIIR64f_32f_I(Qel32f* pSrcDst, int len, QelsIIRState* pState) {
  return filterZeroPhase<Qel64f>(qelsIIR64f_32f, pSrcDst, pSrcDst, len, pState);
}
