// The sparse IIR filter: a sparse FIR filter, and then a recursion over its sums.
#include "filter/fir/sparse.hpp"

#include <algorithm>

#include "frame/memory/copy.hpp"
#include "qels/iir.h"
#include "support/checks.hpp"

struct QelsIIRSparseState_32f {
  qels::SparseFilter<Qel32f> forward, feedback;
};

namespace qels::iir {
namespace {

constexpr Count kStateAlignment = 16;
constexpr Count kHeaderBytes = 64;
static_assert(sizeof(QelsIIRSparseState_32f) <= kHeaderBytes);

// Outputs that lie closer together than the nearest feedback tap do not depend on each other. A run
// of this many is worth the vector tap loop.
constexpr Count kShortestVectorRun = 16;

// A fixed formula, which exceeds the layout by its roundings.
constexpr Count stateSize(Count len1, Count len2, Count order1, Count order2) {
  const auto floats = [](Count len) { return roundUp(bytesOf<Qel32f>(len), kStateAlignment); };
  return kStateAlignment + kHeaderBytes + 2 * floats(len1) + 2 * floats(len2) +
         floats(2 * (order1 + order2 + 1));
}

// Adds the feedback to the `len` sums that follow the `order` outputs at `past`.
void addFeedback(const SparseFilter<Qel32f>& feedback, Qel32f* past, Count len) {
  const auto [taps, distances, history, numTaps, order] = feedback;
  Qel32f* y = past + order;
  const Count nearest = order - distances[numTaps - 1];
  if (nearest >= kShortestVectorRun) {
    for (Count k = 0; k < len; k += nearest) {
      ownsAddProductSparse_32f(taps, distances, past + k, y + k, numTaps,
                               std::min(nearest, len - k));
    }
    return;
  }
  for (Count k = 0; k < len; ++k) {
    Qel32f sum = loadOne(y + k);
    for (int i = 0; i < numTaps; ++i) sum += loadOne(past + k + distances[i]) * taps[i];
    storeOne(y + k, sum);
  }
}

// The first outputs reach back before the call, so they are finished behind the history.
void recurse(const SparseFilter<Qel32f>& feedback, Qel32f* y, Count len) {
  const Count order = feedback.order;
  const Count head = std::min(len, order);
  Qel32f* history = feedback.history;
  copyElements(y, history + order, head);
  addFeedback(feedback, history, head);
  copyElements(history + order, y, head);
  if (len <= order) return moveElements(history + len, history, order);
  addFeedback(feedback, y, len - order);
  copyElements(y + len - order, history, order);
}

}  // namespace
}  // namespace qels::iir

using namespace qels;
using namespace qels::iir;

QelStatusCode qelsIIRSparseGetStateSize_32f(int nzTapsLen1, int nzTapsLen2, int order1, int order2,
                                            int* pStateSize) {
  if (anyNull(pStateSize)) return qelStatusNullPointer;
  if (nzTapsLen1 < 1 || nzTapsLen2 < 0) return qelStatusBadFilterOrder;
  if (order1 < 0 || order2 < 0) return qelStatusBadTapPositions;
  const Count size = stateSize(nzTapsLen1, nzTapsLen2, order1, order2);
  if (!fitsInt(size)) return qelStatusPlanTooLarge;
  storeInt(pStateSize, size);
  return qelStatusOk;
}

QelStatusCode qelsIIRSparseInit_32f(QelsIIRSparseState_32f** ppState, const Qel32f* pNZTaps,
                                    const Qel32s* pNZTapPos, int nzTapsLen1, int nzTapsLen2,
                                    const Qel32f* pDlyLine, Qel8u* pBuffer) {
  if (anyNull(ppState, pNZTaps, pNZTapPos, pBuffer)) return qelStatusNullPointer;
  if (nzTapsLen1 < 1 || nzTapsLen2 < 1) return qelStatusBadFilterOrder;
  const Qel32s* feedbackPositions = pNZTapPos + nzTapsLen1;
  if (const auto status = checkTapPositions(pNZTapPos, nzTapsLen1, 0)) return status;
  if (const auto status = checkTapPositions(feedbackPositions, nzTapsLen2, 1)) return status;
  const int order1 = loadOne(pNZTapPos + nzTapsLen1 - 1);
  const int order2 = loadOne(feedbackPositions + nzTapsLen2 - 1);
  if (!fitsInt(stateSize(nzTapsLen1, nzTapsLen2, order1, order2))) return qelStatusPlanTooLarge;

  Layout layout(alignUp<void>(pBuffer, kStateAlignment));
  auto* state = layout.take<QelsIIRSparseState_32f>(1);
  *state = {SparseFilter<Qel32f>::place(layout, nzTapsLen1, order1),
            SparseFilter<Qel32f>::place(layout, nzTapsLen2, order2)};
  state->forward.setTaps(pNZTaps, pNZTapPos);
  state->feedback.setTaps(pNZTaps + nzTapsLen1, feedbackPositions);
  state->forward.setDelayLine(pDlyLine);
  state->feedback.setDelayLine(pDlyLine != nullptr ? pDlyLine + order1 : nullptr);
  storeOne(ppState, state);
  return qelStatusOk;
}

QelStatusCode qelsIIRSparse_32f(const Qel32f* pSrc, Qel32f* pDst, int len,
                                QelsIIRSparseState_32f* pState) {
  if (const auto status = checkArrays(len, pState, pSrc, pDst)) return status;
  pState->forward.filter(pSrc, pDst, len);
  recurse(pState->feedback, pDst, len);
  return qelStatusOk;
}
