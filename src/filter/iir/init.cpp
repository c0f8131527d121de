// Building a record in the caller's block.
#include "filter/iir/build_tables.hpp"
#include "filter/iir/delay.hpp"
#include "filter/iir/sizes.hpp"

namespace qels::iir {
namespace {

// The taps are looked at last: a record that they fail has its address, kind and delay line.
template <class T, class D, Form form, class Delay>
QelStatusCode init(QelsIIRState** ppState, const T* taps, int n, const Delay* delay, Qel8u* block) {
  // Nothing has been written at this point. The delay pointer is left out of the check and reaches
  // loadDelay as the caller gave it.
  if (anyNull(taps, ppState, block)) return qelStatusNullPointer;
  // n is the order or the number of sections, depending on the form. A size that fails returns
  // before ppState is stored, so the caller's pointer keeps its old value.
  if (const auto status = checkSize(n, reportedSize<T, D, form>(n))) return status;

  // The caller's block may start at any address, so the record begins at the first aligned address
  // in it. The handle can therefore differ from pBuf, and it is pBuf that the caller has to
  // release.
  auto* record = alignUp<Record<T>>(block, kRecordAlignment);
  // The handle is the record's own address under an opaque type. formOf later reads the id from
  // the start of it.
  storeOne(ppState, reinterpret_cast<QelsIIRState*>(record));
  // The layout starts at the record itself. The result of layOut overwrites the whole record, so
  // anything stored in its fields earlier would be lost.
  Layout layout(record);
  *record = layOut<T, D, form>(layout, n);
  // This has to follow layOut, which sets the record's pDlyLine. Delay is a type of its own
  // because the caller's values need not have the type of the state.
  loadDelay(*record, delay);
  if constexpr (form == Form::kArbitrary) {
    // One element past the n delays stays zero, so that the last update needs no special case.
    // With order 2, ownsIIROne computes d[1] = (b_2 x - a_2 y) + d[2], and d[2] must add nothing.
    // The kernels store only to d[0] through d[n-1], so the zero set here lasts.
    record->pDlyLine[n] = T{};
    // The status of the build is the status of the whole call, here and in the other two branches.
    return buildArbitrary(*record, taps);
  } else if constexpr (kIsSingleDF1<T, form>) {
    return buildSingleDF1(*record, taps);
  } else {
    return buildBiQuad(*record, taps);
  }
}

}  // namespace
}  // namespace qels::iir

using namespace qels;
using namespace qels::iir;

// Each entry point below only fixes the state type, the data type and the form. Those three pick
// the kind of the record, and n is the order here.
QelStatusCode qelsIIRInit_32f(QelsIIRState** ppState, const Qel32f* pTaps, int order,
                              const Qel32f* pDlyLine, Qel8u* pBuf) {
  return init<Qel32f, Qel32f, Form::kArbitrary>(ppState, pTaps, order, pDlyLine, pBuf);
}

QelStatusCode qelsIIRInit_32fc(QelsIIRState** ppState, const Qel32fc* pTaps, int order,
                               const Qel32fc* pDlyLine, Qel8u* pBuf) {
  return init<Qel32fc, Qel32fc, Form::kArbitrary>(ppState, pTaps, order, pDlyLine, pBuf);
}

QelStatusCode qelsIIRInit_64f(QelsIIRState** ppState, const Qel64f* pTaps, int order,
                              const Qel64f* pDlyLine, Qel8u* pBuf) {
  return init<Qel64f, Qel64f, Form::kArbitrary>(ppState, pTaps, order, pDlyLine, pBuf);
}

// The kind is qelRecIIR_64fc, which formOf<Qel64fc, Qel64fc> reports as Form::kArbitrary.
QelStatusCode qelsIIRInit_64fc(QelsIIRState** ppState, const Qel64fc* pTaps, int order,
                               const Qel64fc* pDlyLine, Qel8u* pBuf) {
  return init<Qel64fc, Qel64fc, Form::kArbitrary>(ppState, pTaps, order, pDlyLine, pBuf);
}

// Taps and delay line stay in the state type; only the samples to be filtered are Qel16s.
QelStatusCode qelsIIRInit32f_16s(QelsIIRState** ppState, const Qel32f* pTaps, int order,
                                 const Qel32f* pDlyLine, Qel8u* pBuf) {
  return init<Qel32f, Qel16s, Form::kArbitrary>(ppState, pTaps, order, pDlyLine, pBuf);
}

QelStatusCode qelsIIRInit32fc_16sc(QelsIIRState** ppState, const Qel32fc* pTaps, int order,
                                   const Qel32fc* pDlyLine, Qel8u* pBuf) {
  return init<Qel32fc, Qel16sc, Form::kArbitrary>(ppState, pTaps, order, pDlyLine, pBuf);
}

QelStatusCode qelsIIRInit64f_32f(QelsIIRState** ppState, const Qel64f* pTaps, int order,
                                 const Qel64f* pDlyLine, Qel8u* pBuf) {
  return init<Qel64f, Qel32f, Form::kArbitrary>(ppState, pTaps, order, pDlyLine, pBuf);
}

// The 32-bit integers are paired with a double state only. A double holds each of them exactly,
// whereas a float would turn 16777217 into 16777216.
QelStatusCode qelsIIRInit64f_32s(QelsIIRState** ppState, const Qel64f* pTaps, int order,
                                 const Qel64f* pDlyLine, Qel8u* pBuf) {
  return init<Qel64f, Qel32s, Form::kArbitrary>(ppState, pTaps, order, pDlyLine, pBuf);
}

QelStatusCode qelsIIRInit64f_16s(QelsIIRState** ppState, const Qel64f* pTaps, int order,
                                 const Qel64f* pDlyLine, Qel8u* pBuf) {
  return init<Qel64f, Qel16s, Form::kArbitrary>(ppState, pTaps, order, pDlyLine, pBuf);
}

QelStatusCode qelsIIRInit64fc_32fc(QelsIIRState** ppState, const Qel64fc* pTaps, int order,
                                   const Qel64fc* pDlyLine, Qel8u* pBuf) {
  return init<Qel64fc, Qel32fc, Form::kArbitrary>(ppState, pTaps, order, pDlyLine, pBuf);
}

QelStatusCode qelsIIRInit64fc_32sc(QelsIIRState** ppState, const Qel64fc* pTaps, int order,
                                   const Qel64fc* pDlyLine, Qel8u* pBuf) {
  return init<Qel64fc, Qel32sc, Form::kArbitrary>(ppState, pTaps, order, pDlyLine, pBuf);
}

QelStatusCode qelsIIRInit64fc_16sc(QelsIIRState** ppState, const Qel64fc* pTaps, int order,
                                   const Qel64fc* pDlyLine, Qel8u* pBuf) {
  return init<Qel64fc, Qel16sc, Form::kArbitrary>(ppState, pTaps, order, pDlyLine, pBuf);
}

// From here on n counts sections, not the order: numBq = 3 makes a filter of order 6, whose delay
// line holds two values for each section, six in all.
QelStatusCode qelsIIRInit_BiQuad_32f(QelsIIRState** ppState, const Qel32f* pTaps, int numBq,
                                     const Qel32f* pDlyLine, Qel8u* pBuf) {
  return init<Qel32f, Qel32f, Form::kBiQuad>(ppState, pTaps, numBq, pDlyLine, pBuf);
}

QelStatusCode qelsIIRInit_BiQuad_32fc(QelsIIRState** ppState, const Qel32fc* pTaps, int numBq,
                                      const Qel32fc* pDlyLine, Qel8u* pBuf) {
  return init<Qel32fc, Qel32fc, Form::kBiQuad>(ppState, pTaps, numBq, pDlyLine, pBuf);
}

QelStatusCode qelsIIRInit_BiQuad_64f(QelsIIRState** ppState, const Qel64f* pTaps, int numBq,
                                     const Qel64f* pDlyLine, Qel8u* pBuf) {
  return init<Qel64f, Qel64f, Form::kBiQuad>(ppState, pTaps, numBq, pDlyLine, pBuf);
}

QelStatusCode qelsIIRInit_BiQuad_64fc(QelsIIRState** ppState, const Qel64fc* pTaps, int numBq,
                                      const Qel64fc* pDlyLine, Qel8u* pBuf) {
  return init<Qel64fc, Qel64fc, Form::kBiQuad>(ppState, pTaps, numBq, pDlyLine, pBuf);
}

QelStatusCode qelsIIRInit32f_BiQuad_16s(QelsIIRState** ppState, const Qel32f* pTaps, int numBq,
                                        const Qel32f* pDlyLine, Qel8u* pBuf) {
  return init<Qel32f, Qel16s, Form::kBiQuad>(ppState, pTaps, numBq, pDlyLine, pBuf);
}

QelStatusCode qelsIIRInit32fc_BiQuad_16sc(QelsIIRState** ppState, const Qel32fc* pTaps, int numBq,
                                          const Qel32fc* pDlyLine, Qel8u* pBuf) {
  return init<Qel32fc, Qel16sc, Form::kBiQuad>(ppState, pTaps, numBq, pDlyLine, pBuf);
}

QelStatusCode qelsIIRInit64f_BiQuad_32f(QelsIIRState** ppState, const Qel64f* pTaps, int numBq,
                                        const Qel64f* pDlyLine, Qel8u* pBuf) {
  return init<Qel64f, Qel32f, Form::kBiQuad>(ppState, pTaps, numBq, pDlyLine, pBuf);
}

QelStatusCode qelsIIRInit64f_BiQuad_32s(QelsIIRState** ppState, const Qel64f* pTaps, int numBq,
                                        const Qel64f* pDlyLine, Qel8u* pBuf) {
  return init<Qel64f, Qel32s, Form::kBiQuad>(ppState, pTaps, numBq, pDlyLine, pBuf);
}

QelStatusCode qelsIIRInit64f_BiQuad_16s(QelsIIRState** ppState, const Qel64f* pTaps, int numBq,
                                        const Qel64f* pDlyLine, Qel8u* pBuf) {
  return init<Qel64f, Qel16s, Form::kBiQuad>(ppState, pTaps, numBq, pDlyLine, pBuf);
}

// Callers filter with the same functions as for an arbitrary order, because the form is read from
// the record and is not an argument there.
QelStatusCode qelsIIRInit64fc_BiQuad_32fc(QelsIIRState** ppState, const Qel64fc* pTaps, int numBq,
                                          const Qel64fc* pDlyLine, Qel8u* pBuf) {
  return init<Qel64fc, Qel32fc, Form::kBiQuad>(ppState, pTaps, numBq, pDlyLine, pBuf);
}

QelStatusCode qelsIIRInit64fc_BiQuad_32sc(QelsIIRState** ppState, const Qel64fc* pTaps, int numBq,
                                          const Qel64fc* pDlyLine, Qel8u* pBuf) {
  return init<Qel64fc, Qel32sc, Form::kBiQuad>(ppState, pTaps, numBq, pDlyLine, pBuf);
}

QelStatusCode qelsIIRInit64fc_BiQuad_16sc(QelsIIRState** ppState, const Qel64fc* pTaps, int numBq,
                                          const Qel64fc* pDlyLine, Qel8u* pBuf) {
  return init<Qel64fc, Qel16sc, Form::kBiQuad>(ppState, pTaps, numBq, pDlyLine, pBuf);
}

// This form remembers the last inputs and outputs of its sections, so its delay line does not mean
// the same as that of qelsIIRInit_BiQuad_32f, although the signatures match.
QelStatusCode qelsIIRInit_BiQuad_DF1_32f(QelsIIRState** ppState, const Qel32f* pTaps, int numBq,
                                         const Qel32f* pDlyLine, Qel8u* pBuf) {
  return init<Qel32f, Qel32f, Form::kBiQuadDF1>(ppState, pTaps, numBq, pDlyLine, pBuf);
}

// The delay line has the data type, Qel32s, while the taps are double. This is the one entry point
// where Delay differs from T.
QelStatusCode qelsIIRInit64f_BiQuad_DF1_32s(QelsIIRState** ppState, const Qel64f* pTaps, int numBq,
                                            const Qel32s* pDlyLine, Qel8u* pBuf) {
  return init<Qel64f, Qel32s, Form::kBiQuadDF1>(ppState, pTaps, numBq, pDlyLine, pBuf);
}
