/*
 * Copies the samples that an IIR record carries from one filter call to the next out to a caller's
 * array, or in from one. Each entry point fixes three types, those of the state, the filtered data
 * and the array, and getDelay or setDelay checks for null, matches the record against them and
 * only then copies. The array comes without a length, so the caller must size it from the record:
 * order elements, or historyLen for integers.
 */
#include "filter/iir/delay.hpp"

#include "support/checks.hpp"

namespace qels::iir {
namespace {

// Whether the state is of these types and exchanges its delay line as elements of type Delay.
template <class T, class D, class Delay>
bool exchanges(const QelsIIRState* state) {
  // D serves for this match alone; no filtered data pass through here.
  const Form form = formOf<T, D>(state);
  const bool asIntegers = form == Form::kBiQuadDF1 && std::integral<D>;
  return form != Form::kNone && asIntegers == std::integral<Delay>;
}

template <class T, class D, class Delay>
QelStatusCode getDelay(const QelsIIRState* state, Delay* values) {
  // Null is ruled out first because the match reads the record. A null array is an error here,
  // though setDelay accepts one.
  if (anyNull(state, values)) return qelStatusNullPointer;
  if (!exchanges<T, D, Delay>(state)) return qelStatusWrongRecord;
  const Record<T>& record = recordOf<T>(state);
  if constexpr (std::integral<Delay>) {
    // Scale factor 0 and ties to even turn 2.5 into 2 and 3.5 into 4. The history holds unrounded
    // doubles, so reading it and setting it again can lose fractions.
    qelsConvert_64f32s_Sfs(record.pExtra, values, historyLen(record), qelRoundNearestEven, 0);
  } else {
    copyElements(record.pDlyLine, values, record.order);
  }
  return qelStatusOk;
}

template <class T, class D, class Delay>
QelStatusCode setDelay(QelsIIRState* state, const Delay* values) {
  // Only the state is checked, since loadDelay takes null values as a request for zeros.
  if (anyNull(state)) return qelStatusNullPointer;
  if (!exchanges<T, D, Delay>(state)) return qelStatusWrongRecord;
  // The type of values picks the overload: Qel32s fills the history in pExtra, the others fill
  // pDlyLine. After a history load the transposed delay line is out of date until the next filter
  // call derives it.
  loadDelay(recordOf<T>(state), values);
  return qelStatusOk;
}

}  // namespace
}  // namespace qels::iir

using namespace qels;
using namespace qels::iir;

QelStatusCode qelsIIRGetDlyLine_32f(const QelsIIRState* pState, Qel32f* pDlyLine) {
  return getDelay<Qel32f, Qel32f>(pState, pDlyLine);
}

QelStatusCode qelsIIRGetDlyLine_32fc(const QelsIIRState* pState, Qel32fc* pDlyLine) {
  return getDelay<Qel32fc, Qel32fc>(pState, pDlyLine);
}

QelStatusCode qelsIIRGetDlyLine_64f(const QelsIIRState* pState, Qel64f* pDlyLine) {
  return getDelay<Qel64f, Qel64f>(pState, pDlyLine);
}

QelStatusCode qelsIIRGetDlyLine_64fc(const QelsIIRState* pState, Qel64fc* pDlyLine) {
  return getDelay<Qel64fc, Qel64fc>(pState, pDlyLine);
}

// The elements have the type of the state, not of the 16-bit data, so nothing is rounded.
QelStatusCode qelsIIRGetDlyLine32f_16s(const QelsIIRState* pState, Qel32f* pDlyLine) {
  return getDelay<Qel32f, Qel16s>(pState, pDlyLine);
}

QelStatusCode qelsIIRGetDlyLine32fc_16sc(const QelsIIRState* pState, Qel32fc* pDlyLine) {
  return getDelay<Qel32fc, Qel16sc>(pState, pDlyLine);
}

QelStatusCode qelsIIRGetDlyLine64f_32f(const QelsIIRState* pState, Qel64f* pDlyLine) {
  return getDelay<Qel64f, Qel32f>(pState, pDlyLine);
}

QelStatusCode qelsIIRGetDlyLine64f_32s(const QelsIIRState* pState, Qel64f* pDlyLine) {
  return getDelay<Qel64f, Qel32s>(pState, pDlyLine);
}

QelStatusCode qelsIIRGetDlyLine64f_16s(const QelsIIRState* pState, Qel64f* pDlyLine) {
  return getDelay<Qel64f, Qel16s>(pState, pDlyLine);
}

QelStatusCode qelsIIRGetDlyLine64fc_32fc(const QelsIIRState* pState, Qel64fc* pDlyLine) {
  return getDelay<Qel64fc, Qel32fc>(pState, pDlyLine);
}

QelStatusCode qelsIIRGetDlyLine64fc_32sc(const QelsIIRState* pState, Qel64fc* pDlyLine) {
  return getDelay<Qel64fc, Qel32sc>(pState, pDlyLine);
}

QelStatusCode qelsIIRGetDlyLine64fc_16sc(const QelsIIRState* pState, Qel64fc* pDlyLine) {
  return getDelay<Qel64fc, Qel16sc>(pState, pDlyLine);
}

// Needs room for 2 * order integers, twice the count that the floating-point getters write.
QelStatusCode qelsIIRGetDlyLine64f_DF1_32s(const QelsIIRState* pState, Qel32s* pDlyLine) {
  return getDelay<Qel64f, Qel32s>(pState, pDlyLine);
}

QelStatusCode qelsIIRSetDlyLine_32f(QelsIIRState* pState, const Qel32f* pDlyLine) {
  return setDelay<Qel32f, Qel32f>(pState, pDlyLine);
}

QelStatusCode qelsIIRSetDlyLine_32fc(QelsIIRState* pState, const Qel32fc* pDlyLine) {
  return setDelay<Qel32fc, Qel32fc>(pState, pDlyLine);
}

QelStatusCode qelsIIRSetDlyLine_64f(QelsIIRState* pState, const Qel64f* pDlyLine) {
  return setDelay<Qel64f, Qel64f>(pState, pDlyLine);
}

QelStatusCode qelsIIRSetDlyLine_64fc(QelsIIRState* pState, const Qel64fc* pDlyLine) {
  return setDelay<Qel64fc, Qel64fc>(pState, pDlyLine);
}

QelStatusCode qelsIIRSetDlyLine32f_16s(QelsIIRState* pState, const Qel32f* pDlyLine) {
  return setDelay<Qel32f, Qel16s>(pState, pDlyLine);
}

QelStatusCode qelsIIRSetDlyLine32fc_16sc(QelsIIRState* pState, const Qel32fc* pDlyLine) {
  return setDelay<Qel32fc, Qel16sc>(pState, pDlyLine);
}

QelStatusCode qelsIIRSetDlyLine64f_32f(QelsIIRState* pState, const Qel64f* pDlyLine) {
  return setDelay<Qel64f, Qel32f>(pState, pDlyLine);
}

QelStatusCode qelsIIRSetDlyLine64f_32s(QelsIIRState* pState, const Qel64f* pDlyLine) {
  return setDelay<Qel64f, Qel32s>(pState, pDlyLine);
}

QelStatusCode qelsIIRSetDlyLine64f_16s(QelsIIRState* pState, const Qel64f* pDlyLine) {
  return setDelay<Qel64f, Qel16s>(pState, pDlyLine);
}

QelStatusCode qelsIIRSetDlyLine64fc_32fc(QelsIIRState* pState, const Qel64fc* pDlyLine) {
  return setDelay<Qel64fc, Qel32fc>(pState, pDlyLine);
}

QelStatusCode qelsIIRSetDlyLine64fc_32sc(QelsIIRState* pState, const Qel64fc* pDlyLine) {
  return setDelay<Qel64fc, Qel32sc>(pState, pDlyLine);
}

QelStatusCode qelsIIRSetDlyLine64fc_16sc(QelsIIRState* pState, const Qel64fc* pDlyLine) {
  return setDelay<Qel64fc, Qel16sc>(pState, pDlyLine);
}

// A null array clears the whole history, inputs and outputs alike.
QelStatusCode qelsIIRSetDlyLine64f_DF1_32s(QelsIIRState* pState, const Qel32s* pDlyLine) {
  return setDelay<Qel64f, Qel32s>(pState, pDlyLine);
}
