// The sparse FIR filter.
#include "filter/fir/sparse.hpp"

#include <algorithm>

#include "frame/complex/flip.hpp"
#include "frame/memory/copy.hpp"
#include "frame/memory/fill.hpp"
#include "qels/fir.h"
#include "simd/complex.hpp"
#include "simd/memory.hpp"
#include "support/checks.hpp"

// These add no members to SparseFilter, so its size stands for theirs in stateSize, and a pointer
// to either converts to the base that the templates below take.
struct QelsFIRSparseState_32f : qels::SparseFilter<Qel32f> {};
struct QelsFIRSparseState_32fc : qels::SparseFilter<Qel32fc> {};

namespace qels {
namespace {

// sum + x * tap
QELS_INLINE Vec<Qel32f> ownsAddProductC(Vec<Qel32f> x, Vec<Qel32f> tap, Vec<Qel32f> sum) {
  // The product and the sum are rounded separately, as the header promises. A fused multiply-add
  // would change the last bits.
  return x * tap + sum;
}

// (x.re tap.re + sum.re) - x.im tap.im and (x.re tap.im + sum.im) + x.im tap.re.
QELS_INLINE Vec<Qel32fc> ownsAddProductC(Vec<Qel32fc> x, Vec<Qel32fc> tap, Vec<Qel32fc> sum) {
  return addProductMidway(tap, x, sum);
}

// A block of outputs stays in registers while all the taps pass over it.
template <class T>
void ownsAddProductSparse(const T* taps, const Qel32s* distances, const T* src, T* dst,
                          Count numTaps, Count len) {
  // With four floats to a register, a block is 32 outputs.
  constexpr int kStep = kLanes<T>;
  constexpr int kBlock = 8 * kStep;
  // Starts from the sums already in dst and adds the taps in array order, which fixes the
  // rounding. The loader decides how many outputs are handled at once, so the three loops below
  // share this body and give the same result for an output whichever of them reaches it.
  const auto addAllTaps = [=]<int N>(Vec<T, N> sums, auto loadSamples) {
    for (Count i = 0; i < numTaps; ++i) {
      const Vec<T> tap = splat(taps[i]);
      sums = perRegister([tap](Vec<T> x, Vec<T> sum) { return ownsAddProductC(x, tap, sum); },
                         loadSamples(src + distances[i]), sums);
    }
    return sums;
  };

  Count k = 0;
  // With 4 lanes and len = 45, one block covers 32 outputs, three steps cover 12 more and the
  // partial step takes the last one. A length of 0 passes through all three untouched.
  for (; k <= len - kBlock; k += kBlock) {
    const auto block = [k](const T* array) { return load<kBlock>(array + k); };
    store(dst + k, addAllTaps(block(dst), block));
  }
  for (; k <= len - kStep; k += kStep) {
    const auto step = [k](const T* array) { return load(array + k); };
    store(dst + k, addAllTaps(step(dst), step));
  }
  // A full register would reach past the end of dst here, so the count of remaining elements goes
  // with each load and store.
  if (k < len) {
    const auto rest = [k, len](const T* array) { return loadPartial(array + k, len - k); };
    storePartial(dst + k, addAllTaps(rest(dst), rest), len - k);
  }
}

constexpr Count kStateAlignment = 16;
constexpr Count kHeaderBytes = 48;

// A fixed formula. It leaves room beyond the layout: each array rounded up, and four more taps for
// every tap.
template <class T>
constexpr Count stateSize(Count numTaps, Count order) {
  static_assert(sizeof(SparseFilter<T>) <= kHeaderBytes);
  const auto padded = [](Count bytes) { return roundUp(bytes, kStateAlignment); };
  // The first term pays for aligning the caller's buffer. For 5 real taps and order 10 the sum is
  // 16 + 48 + 32 + 32 + 80 + 80 = 288 bytes.
  return kStateAlignment + kHeaderBytes + padded(bytesOf<T>(numTaps)) +
         padded(bytesOf<Qel32s>(numTaps)) + padded(bytesOf<T>(2 * order)) + bytesOf<T>(4 * numTaps);
}

template <class T>
QelStatusCode getStateSize(int nzTapsLen, int order, int* pStateSize) {
  if (anyNull(pStateSize)) return qelStatusNullPointer;
  const Count size = stateSize<T>(nzTapsLen, order);
  if (nzTapsLen < 1 || order < 1 || !fitsInt(size)) return qelStatusBadTapsLength;
  storeInt(pStateSize, size);
  return qelStatusOk;
}

// Builds the state inside the caller's buffer. All checks come before the first write, so a
// refused call leaves both the buffer and *ppState as they were.
template <class State, class T>
QelStatusCode init(State** ppState, const T* pNZTaps, const Qel32s* pNZTapPos, int nzTapsLen,
                   const T* pDlyLine, Qel8u* pBuffer) {
  if (anyNull(ppState, pNZTaps, pNZTapPos, pBuffer)) return qelStatusNullPointer;
  // The order is not known yet, so the count is first tested with order 0. This bounds it before
  // the positions are read.
  if (nzTapsLen < 1 || !fitsInt(stateSize<T>(nzTapsLen, 0))) return qelStatusBadTapsLength;
  if (const auto status = checkTapPositions(pNZTapPos, nzTapsLen)) return status;
  // The positions strictly increase, so the last one is the largest and gives the order. The size
  // is then tested again with it.
  const int order = loadOne(pNZTapPos + nzTapsLen - 1);
  if (!fitsInt(stateSize<T>(nzTapsLen, order))) return qelStatusBadTapsLength;

  Layout layout(alignUp<void>(pBuffer, kStateAlignment));
  auto* state = layout.take<State>(1);
  *state = {SparseFilter<T>::place(layout, nzTapsLen, order)};
  // Both setters write through the pointers and counts stored just above, so they must follow that
  // assignment.
  state->setTaps(pNZTaps, pNZTapPos);
  state->setDelayLine(pDlyLine);
  // The state holds pointers into pBuffer, so the buffer must outlive it and stay in place.
  storeOne(ppState, state);
  return qelStatusOk;
}

template <class T>
QelStatusCode getDelayLine(const SparseFilter<T>* pState, T* pDlyLine) {
  // Null is refused for the output here, whereas setDelayLine below takes a null line as a request
  // for zeros.
  if (anyNull(pState, pDlyLine)) return qelStatusNullPointer;
  pState->getDelayLine(pDlyLine);
  return qelStatusOk;
}

template <class T>
QelStatusCode setDelayLine(SparseFilter<T>* pState, const T* pDlyLine) {
  if (anyNull(pState)) return qelStatusNullPointer;
  pState->setDelayLine(pDlyLine);
  return qelStatusOk;
}

// The state is changed by each call: its history moves on by len samples, so consecutive calls
// continue one signal.
template <class T>
QelStatusCode filter(const T* pSrc, T* pDst, int len, SparseFilter<T>* pState) {
  if (const auto status = checkArrays(len, pSrc, pDst, pState)) return status;
  pState->filter(pSrc, pDst, len);
  return qelStatusOk;
}

}  // namespace

// The attribute inlines the whole template into this function, so that no helper is called for
// each tap.
[[gnu::flatten]] void ownsAddProductSparse_32f(const Qel32f* taps, const Qel32s* distances,
                                               const Qel32f* src, Qel32f* dst, Count numTaps,
                                               Count len) {
  ownsAddProductSparse(taps, distances, src, dst, numTaps, len);
}

[[gnu::flatten]] void ownsAddProductSparse_32fc(const Qel32fc* taps, const Qel32s* distances,
                                                const Qel32fc* src, Qel32fc* dst, Count numTaps,
                                                Count len) {
  ownsAddProductSparse(taps, distances, src, dst, numTaps, len);
}

// `least` is the smallest position still allowed. For 0, 3, 3 it goes from 0 to 1 to 4, and the
// second 3 is refused. With the default `lowest`, negative positions fail too.
QelStatusCode checkTapPositions(const Qel32s* positions, Count numTaps, Qel32s lowest) {
  Count least = lowest;
  for (Count i = 0; i < numTaps; ++i) {
    const Count position = loadOne(positions + i);
    if (position < least) return qelStatusBadTapPositions;
    least = position + 1;
  }
  return qelStatusOk;
}

template <class T>
void SparseFilter<T>::setTaps(const T* values, const Qel32s* positions) {
  ownsFlip(values, taps, numTaps);
  // Positions 0, 3, 7 give order 7 and distances 0, 4, 7, matching the reversed taps. A run that
  // starts `order` samples before the current one then finds x[k - position] at distance + k.
  for (Count i = 0; i < numTaps; ++i) distances[i] = order - loadOne(positions + numTaps - 1 - i);
}

template <class T>
void SparseFilter<T>::setDelayLine(const T* delayLine) {
  if (delayLine == nullptr) return zeroElements(history, order);
  // Only the first half of the history is set. The second half is scratch room that filter fills
  // before reading it.
  ownsFlip(delayLine, history, order);
}

template <class T>
void SparseFilter<T>::getDelayLine(T* delayLine) const {
  ownsFlip(history, delayLine, order);
}

template <class T>
void SparseFilter<T>::filter(const T* src, T* dst, Count len) {
  const auto addProducts = [this](const T* samples, T* sums, Count count) {
    if constexpr (Complex<T>) {
      ownsAddProductSparse_32fc(taps, distances, samples, sums, numTaps, count);
    } else {
      ownsAddProductSparse_32f(taps, distances, samples, sums, numTaps, count);
    }
  };
  // The outputs that reach into the history read it and the first new samples as one run.
  const Count head = std::min<Count>(len, order);
  // The kernels add to dst, so it has to be cleared first. This would also erase any input that
  // shared its memory.
  zeroElements(dst, len);
  copyElements(src, history + order, head);
  addProducts(history, dst, head);
  addProducts(src, dst + head, len - head);
  // A short call keeps part of the old history: with order 7 and len 3, the 7 samples from history
  // + 3 move to the front. Source and target overlap there, which calls for a move and not a copy.
  moveElements(len > order ? src + len - order : history + len, history, order);
}

// The member functions are defined in this source alone and the header declares these instances
// extern, so another sample type needs its own line here.
template struct SparseFilter<Qel32f>;
template struct SparseFilter<Qel32fc>;

}  // namespace qels

using namespace qels;

// No argument carries the sample type, so it is named explicitly. The functions below deduce it
// from their pointers.
QelStatusCode qelsFIRSparseGetStateSize_32f(int nzTapsLen, int order, int* pStateSize) {
  return getStateSize<Qel32f>(nzTapsLen, order, pStateSize);
}
QelStatusCode qelsFIRSparseGetStateSize_32fc(int nzTapsLen, int order, int* pStateSize) {
  return getStateSize<Qel32fc>(nzTapsLen, order, pStateSize);
}

QelStatusCode qelsFIRSparseInit_32f(QelsFIRSparseState_32f** ppState, const Qel32f* pNZTaps,
                                    const Qel32s* pNZTapPos, int nzTapsLen, const Qel32f* pDlyLine,
                                    Qel8u* pBuffer) {
  return init(ppState, pNZTaps, pNZTapPos, nzTapsLen, pDlyLine, pBuffer);
}
QelStatusCode qelsFIRSparseInit_32fc(QelsFIRSparseState_32fc** ppState, const Qel32fc* pNZTaps,
                                     const Qel32s* pNZTapPos, int nzTapsLen,
                                     const Qel32fc* pDlyLine, Qel8u* pBuffer) {
  return init(ppState, pNZTaps, pNZTapPos, nzTapsLen, pDlyLine, pBuffer);
}

QelStatusCode qelsFIRSparseGetDlyLine_32f(const QelsFIRSparseState_32f* pState, Qel32f* pDlyLine) {
  return getDelayLine(pState, pDlyLine);
}
QelStatusCode qelsFIRSparseGetDlyLine_32fc(const QelsFIRSparseState_32fc* pState,
                                           Qel32fc* pDlyLine) {
  return getDelayLine(pState, pDlyLine);
}

QelStatusCode qelsFIRSparseSetDlyLine_32f(QelsFIRSparseState_32f* pState, const Qel32f* pDlyLine) {
  return setDelayLine(pState, pDlyLine);
}
QelStatusCode qelsFIRSparseSetDlyLine_32fc(QelsFIRSparseState_32fc* pState,
                                           const Qel32fc* pDlyLine) {
  return setDelayLine(pState, pDlyLine);
}

QelStatusCode qelsFIRSparse_32f(const Qel32f* pSrc, Qel32f* pDst, int len,
                                QelsFIRSparseState_32f* pState) {
  return filter(pSrc, pDst, len, pState);
}
QelStatusCode qelsFIRSparse_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len,
                                 QelsFIRSparseState_32fc* pState) {
  return filter(pSrc, pDst, len, pState);
}
