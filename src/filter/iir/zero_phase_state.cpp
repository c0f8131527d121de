// Building a zero-phase record, and access to its delay line.
#include "filter/iir/delay.hpp"
#include "filter/iir/sizes.hpp"
#include "filter/iir/zero_phase.hpp"

namespace qels::iir {
namespace {

template <class T>
using OrdinaryInit = QelStatusCode (*)(QelsIIRState**, const T*, int, const T*, Qel8u*);

constexpr Count workLen(Count order) { return kLongestAssembled + 2 * extensionLen(order); }

template <class T, class D>
constexpr Count zeroPhaseSize(Count order) {
  return reportedSize<T, D, Form::kArbitrary>(order) + bytesOf<T>(order) +
         2 * bytesOf<D>(workLen(order));
}

// The delay line in which the filter rests under a constant input of 1, from b0 ... bN and
// a1 ... aN, with a0 taken as 1. The excesses b[i + 1] - b0 a[i + 1] and the terms of the
// denominator, 1 + a1, a2 ... aN, pass through work buffer 1. A pole at z = 1 makes the
// denominator 0, and the initial conditions infinite or NaN: no filter rests there.
template <class T, class D>
void findInitialConditions(const ZeroPhaseRecord<T, D>& record, const T* b, const T* a) {
  const int order = record.order;
  auto* const scratch = reinterpret_cast<Qel8u*>(record.pWork1);
  const auto excess = [=](int i) { return loadOne(b + i + 1) - loadOne(b) * loadOne(a + i + 1); };
  const auto term = [=](int i) { return i == 0 ? 1 + loadOne(a + 1) : loadOne(a + i + 1); };
  T excessSum = excess(0);
  T denominatorSum = term(0);
  for (int i = 1; i < order; ++i) {
    excessSum += excess(i);
    denominatorSum += term(i);
  }
  for (int i = 0; i < order; ++i) {
    storeAs<T>(scratch + i * sizeof(T), excess(i));
    storeAs<T>(scratch + (order + i) * sizeof(T), term(i));
  }

  T* z = record.pExtra;
  z[0] = excessSum / denominatorSum;
  if (order >= 2) z[1] = z[0] * term(0) - excess(0);
  if (order >= 3) z[order - 1] = excess(order - 1) - z[0] * loadOne(a + order);
  for (int k = order - 2; k >= 2; --k) z[k] = (excess(k) - z[0] * loadOne(a + k + 1)) + z[k + 1];
}

// The initial conditions take the taps divided by a0, so that they are the filter's own steady
// state. Where a0 is 0 the Init fails, and leaves the record laid out and the initial conditions of
// the caller's taps with a0 taken as 1; the zero-phase filter refuses such a record.
template <class T, class D>
QelStatusCode initZeroPhase(OrdinaryInit<T> ordinaryInit, QelsIIRState** ppState, const T* taps,
                            int order, const T* delay, Qel8u* block) {
  static_assert(sizeof(ZeroPhaseRecord<T, D>) <= kHeaderBytes<T, Form::kArbitrary>);
  if (anyNull(taps, ppState, block)) return qelStatusNullPointer;
  if (const auto status = checkSize(order, zeroPhaseSize<T, D>(order))) return status;
  const QelStatusCode status = ordinaryInit(ppState, taps, order, delay, block);

  auto& record = *alignUp<ZeroPhaseRecord<T, D>>(block, kRecordAlignment);
  Layout layout(&record);
  layOut<T, D, Form::kArbitrary>(layout, order);
  record.pExtra = layout.take<T>(order);
  record.pWork1 = layout.take<D>(workLen(order));
  record.pWork2 = layout.take<D>(workLen(order));
  if (status != qelStatusOk) {
    findInitialConditions(record, taps, taps + order + 1);
    return status;
  }
  findInitialConditions(record, record.pTaps, record.pTaps + order);
  if (delay == nullptr) loadDelay(record, record.pExtra);
  record.zeroPhase = 1;
  return qelStatusOk;
}

template <class T, class D>
QelStatusCode getZeroPhaseDelay(const QelsIIRState* state, T* values) {
  if (anyNull(state, values)) return qelStatusNullPointer;
  if (formOf<T, D>(state) != Form::kArbitrary) return qelStatusWrongRecord;
  const Record<T>& record = recordOf<T>(state);
  copyElements(record.pDlyLine, values, record.order);
  return qelStatusOk;
}

template <class T, class D>
QelStatusCode setZeroPhaseDelay(QelsIIRState* state, const T* values) {
  if (anyNull(state)) return qelStatusNullPointer;
  if (formOf<T, D>(state) != Form::kArbitrary) return qelStatusWrongRecord;
  const Record<T>& record = recordOf<T>(state);
  loadDelay(record, values == nullptr && record.zeroPhase == 1 ? record.pExtra : values);
  return qelStatusOk;
}

}  // namespace
}  // namespace qels::iir

using namespace qels;
using namespace qels::iir;

QelStatusCode qelsIIRIIRGetStateSize_32f(int order, int* pBufferSize) {
  return reportSize(order, zeroPhaseSize<Qel32f, Qel32f>(order), pBufferSize);
}

QelStatusCode qelsIIRIIRGetStateSize_64f(int order, int* pBufferSize) {
  return reportSize(order, zeroPhaseSize<Qel64f, Qel64f>(order), pBufferSize);
}

QelStatusCode qelsIIRIIRGetStateSize64f_32f(int order, int* pBufferSize) {
  return reportSize(order, zeroPhaseSize<Qel64f, Qel32f>(order), pBufferSize);
}

QelStatusCode qelsIIRIIRInit_32f(QelsIIRState** ppState, const Qel32f* pTaps, int order,
                                 const Qel32f* pDlyLine, Qel8u* pBuffer) {
  return initZeroPhase<Qel32f, Qel32f>(qelsIIRInit_32f, ppState, pTaps, order, pDlyLine, pBuffer);
}

QelStatusCode qelsIIRIIRInit_64f(QelsIIRState** ppState, const Qel64f* pTaps, int order,
                                 const Qel64f* pDlyLine, Qel8u* pBuffer) {
  return initZeroPhase<Qel64f, Qel64f>(qelsIIRInit_64f, ppState, pTaps, order, pDlyLine, pBuffer);
}

QelStatusCode qelsIIRIIRInit64f_32f(QelsIIRState** ppState, const Qel64f* pTaps, int order,
                                    const Qel64f* pDlyLine, Qel8u* pBuffer) {
  return initZeroPhase<Qel64f, Qel32f>(qelsIIRInit64f_32f, ppState, pTaps, order, pDlyLine,
                                       pBuffer);
}

QelStatusCode qelsIIRIIRGetDlyLine_32f(const QelsIIRState* pState, Qel32f* pDlyLine) {
  return getZeroPhaseDelay<Qel32f, Qel32f>(pState, pDlyLine);
}

QelStatusCode qelsIIRIIRSetDlyLine_32f(QelsIIRState* pState, const Qel32f* pDlyLine) {
  return setZeroPhaseDelay<Qel32f, Qel32f>(pState, pDlyLine);
}

QelStatusCode qelsIIRIIRGetDlyLine_64f(const QelsIIRState* pState, Qel64f* pDlyLine) {
  return getZeroPhaseDelay<Qel64f, Qel64f>(pState, pDlyLine);
}

QelStatusCode qelsIIRIIRSetDlyLine_64f(QelsIIRState* pState, const Qel64f* pDlyLine) {
  return setZeroPhaseDelay<Qel64f, Qel64f>(pState, pDlyLine);
}

QelStatusCode qelsIIRIIRGetDlyLine64f_32f(const QelsIIRState* pState, Qel64f* pDlyLine) {
  return getZeroPhaseDelay<Qel64f, Qel32f>(pState, pDlyLine);
}

QelStatusCode qelsIIRIIRSetDlyLine64f_32f(QelsIIRState* pState, const Qel64f* pDlyLine) {
  return setZeroPhaseDelay<Qel64f, Qel32f>(pState, pDlyLine);
}
