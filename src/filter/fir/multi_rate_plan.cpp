// Sizing and building the plan of a multi-rate filter.
#include "filter/fir/multi_rate_plan.hpp"

#include "qels/fir.h"

namespace qels {
namespace {

// For a positive divisor and a dividend of either sign.
constexpr Count ceilDiv(Count n, Count divisor) { return n / divisor + (n % divisor > 0 ? 1 : 0); }

// The stretch of the dense axis that one group of outputs sees.
constexpr Count groupSpan(Count tapsLen, Count down) {
  return (kGroupOutputs - 1) * down + tapsLen;
}

// A shared window pays when the taps fill enough of it. The quotient is taken in the filter's own
// precision, which decides the cases on the boundary.
template <class Sample>
PolyphaseLayout chooseLayout(Count tapsLen, Count up, Count down) {
  if constexpr (Complex<Sample>) {
    return PolyphaseLayout::kComplexData;
  } else {
    constexpr double kDecimatingFill = 0.5;
    constexpr double kGeneralFill = 0.3;
    const double fill =
        static_cast<Sample>(tapsLen) / static_cast<Sample>(groupSpan(tapsLen, down));
    if (fill > (up == 1 ? kDecimatingFill : kGeneralFill)) return PolyphaseLayout::kLongRows;
    return up == 1 ? PolyphaseLayout::kDecimating : PolyphaseLayout::kGeneral;
  }
}

template <class Sample>
PolyphaseShape shapeOf(Count tapsLen, Count up, Count down) {
  const PolyphaseLayout layout = chooseLayout<Sample>(tapsLen, up, down);
  const Count delayLen = ceilDiv(tapsLen, up);
  const Count rowLen =
      layout == PolyphaseLayout::kLongRows ? ceilDiv(groupSpan(tapsLen, down), up) : delayLen;
  const Count delayIters = ceilDiv(delayLen, down);
  const Count headIters = roundUp(delayIters, kGroupOutputs);
  const Count stagingLen =
      roundUp(rowLen + 1, kGroupOutputs * down) + 1 + (headIters - delayIters) * down;
  return {layout, up, down, delayLen, rowLen, headIters, stagingLen};
}

constexpr Count padded(Count bytes) { return roundUp(bytes, kRegisterBytes); }

// The part of the reported size that differs from type to type. The coefficients, four taps for
// each element of `span`, take at most half of it.
template <class Tap, class Sample>
constexpr Count coefficientRoom(const PolyphaseShape& shape, Count span) {
  const bool isLong = shape.layout == PolyphaseLayout::kLongRows;
  const auto atLeastABlock = [](Count bytes) {
    return std::max(bytes, bytesOf<Sample>(kInPlaceOutputs));
  };
  if constexpr (Complex<Tap>) {
    const Count slots = std::max(shape.up * roundUp(shape.delayLen, 2), span);
    return bytesOf<Tap>(8 * slots) + atLeastABlock(32 * slots) + (sizeof(Tap) == 8 ? 160 : 175);
  } else if constexpr (Complex<Sample>) {
    const Count doubling = shape.up == 2 && shape.down == 1 ? 64 * shape.delayLen + 192 : 0;
    return 32 * span + atLeastABlock(32 * span) +
           std::max(16 * shape.up * padded(2 * shape.delayLen), doubling) + 240;
  } else if constexpr (sizeof(Tap) == 4) {
    return 16 * span + atLeastABlock((isLong ? 16 : 32) * span) + (isLong ? 176 : 160);
  } else {
    return 32 * span + atLeastABlock(32 * span) + (isLong ? 176 : 191);
  }
}

// The reported sizes are fixed formulas. Each has a term for every array that Init or a filter call
// lays out, and room to spare.
template <class Tap, class Sample>
constexpr Count ownsFIRMRSize(const Polyphase<Tap, Sample>& table, Count tapsLen) {
  const Count span = roundUp(groupSpan(tapsLen, table.down), table.up);
  const Count tables = coefficientRoom<Tap, Sample>(table, span) +
                       padded(bytesOf<Qel32s>(table.numWindows() + 1)) +
                       padded(bytesOf<Tap>(tapsLen)) +
                       padded(bytesOf<Sample>(table.delayLen + table.stagingLen + 1));
  return kPlanOverhead + wholeLines(bytesOf<Tap>(tapsLen)) + wholeLines(tables);
}

// Sized for the widest sample, whatever the type.
constexpr Count workBufferSize(const PolyphaseShape& shape) {
  return kPlanAlignment - 1 + wholeLines(bytesOf<Qel64fc>(shape.delayLen + shape.stagingLen + 1)) +
         bytesOf<Qel64fc>(kInPlaceOutputs) + roundUp(bytesOf<Qel64fc>(2 * shape.delayLen), 128);
}

template <class Tap, class Sample>
PlanSizes sizesOf(const Polyphase<Tap, Sample>& table, Count tapsLen) {
  return {ownsFIRMRSize(table, tapsLen), workBufferSize(table)};
}

// Output k lies at reach = k down + phase on an axis that has input m at m up, and meets that input
// through tap reach - m up.
template <class Tap, class Sample>
void ownsFIRMRInit(Polyphase<Tap, Sample>& table, const Tap* taps, Count tapsLen, Count phase) {
  Count oldest = 0;  // the input in the row's first slot
  for (Count k = 0; k < kGroupOutputs * table.up; ++k) {
    const Count reach = k * table.down + phase;
    const Count earliest = ceilDiv(reach - tapsLen + 1, table.up);
    if (table.sharesWindows()) {
      if (k % kGroupOutputs == 0) oldest = earliest;
      table.windows[k / kGroupOutputs] = static_cast<Qel32s>(table.delayLen + oldest);
    } else {
      // An output that no input reaches has a row of zeros, and keeps the window before it.
      if (k == 0 || earliest * table.up <= reach) oldest = earliest;
      table.windows[k] = static_cast<Qel32s>(table.delayLen + oldest);
    }
    Tap* row = table.row(k);
    for (Count j = 0; j < table.rowLen; ++j) {
      const Count tap = reach - (oldest + j) * table.up;
      row[j * table.slotStep()] = tap >= 0 && tap < tapsLen ? loadOne(taps + tap) : Tap{};
    }
  }
}

QelStatusCode checkLengthAndSigns(int tapsLen, int up, int down) {
  if (tapsLen < 1) return qelStatusBadTapsLength;
  return up < 0 || down < 0 ? qelStatusBadMRFactor : qelStatusOk;
}

QelStatusCode checkQuery(int tapsLen, int up, int down, const int* pPlanSize, const int* pBufSize) {
  if (const auto status = checkLengthAndSigns(tapsLen, up, down)) return status;
  return anyNull(pPlanSize, pBufSize) ? qelStatusNullPointer : qelStatusOk;
}

template <class Tap, class Sample = Tap>
QelStatusCode getSize(int tapsLen, int up, int down, int* pPlanSize, int* pBufSize) {
  if (const auto status = checkQuery(tapsLen, up, down, pPlanSize, pBufSize)) return status;
  if (up == 1 && down == 1) return getSingleRateSize<Tap, Sample>(tapsLen, pPlanSize, pBufSize);
  if (up == 0 || down == 0) return qelStatusBadMRFactor;
  const Polyphase<Tap, Sample> table{shapeOf<Sample>(tapsLen, up, down), nullptr, nullptr};
  const PlanSizes sizes = sizesOf(table, tapsLen);
  return sizes.fit() ? sizes.report(pPlanSize, pBufSize) : qelStatusPlanTooLarge;
}

QelStatusCode getSizeByKind(int tapsLen, int up, int down, QelDataKind tapsType, int* pPlanSize,
                            int* pBufSize) {
  if (const auto status = checkQuery(tapsLen, up, down, pPlanSize, pBufSize)) return status;
  return forTapsType(tapsType, [=]<class Tap>(Tap) {
    return getSize<Tap>(tapsLen, up, down, pPlanSize, pBufSize);
  });
}

// Whether a cycle ends at or beyond the largest 32-bit position of the dense axis.
constexpr bool cycleOverflows(Count up, Count down, Count downPhase) {
  return up * down >= ceilDiv(kHighest<Qel32s> - downPhase, kGroupOutputs);
}

template <class Sample, class Tap>
QelStatusCode init(const Tap* pTaps, int tapsLen, int up, int upPhase, int down, int downPhase,
                   void* pPlan) {
  if (const auto status = checkLengthAndSigns(tapsLen, up, down)) return status;
  if (upPhase < 0 || upPhase >= up || downPhase < 0 || downPhase >= down) {
    return qelStatusBadMRPhase;
  }
  if (anyNull(pTaps, pPlan)) return qelStatusNullPointer;
  auto* plan = alignUp<MultiRatePlan<Tap, Sample>>(pPlan, kPlanAlignment);
  // The single-rate Init writes nothing when it refuses, and the flag only once it has succeeded.
  if (up == 1 && down == 1) {
    if (const auto status = initSingleRate<Sample>(pTaps, tapsLen, qelMethodAuto, plan)) {
      return status;
    }
    plan->singleRate.atOneRate = 1;
    return qelStatusOk;
  }

  // A cycle that overflows leaves a block that no filter takes; tables that would not fit leave the
  // block as it was.
  if (cycleOverflows(up, down, downPhase)) {
    plan->disown();
    return qelStatusIndexOverflow;
  }
  Polyphase<Tap, Sample> table{shapeOf<Sample>(tapsLen, up, down), nullptr, nullptr};
  if (!sizesOf(table, tapsLen).fit()) return qelStatusPlanTooLarge;
  plan->disown();
  Layout layout(plan);
  layout.take<Qel8u>(kPlanHeaderBytes);
  table.coefs = layout.take<Tap>(kGroupOutputs * table.up * table.rowLen);
  table.windows = layout.take<Qel32s>(table.numWindows());
  ownsFIRMRInit(table, pTaps, tapsLen, Count{downPhase} - upPhase);
  plan->polyphase = table;
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsFIRMRGetSize(int tapsLen, int up, int down, QelDataKind tapsType, int* pPlanSize,
                               int* pBufSize) {
  return getSizeByKind(tapsLen, up, down, tapsType, pPlanSize, pBufSize);
}

QelStatusCode qelsFIRMRGetSize32f_32fc(int tapsLen, int up, int down, int* pPlanSize,
                                       int* pBufSize) {
  return getSize<Qel32f, Qel32fc>(tapsLen, up, down, pPlanSize, pBufSize);
}

QelStatusCode qelsFIRMRInit_32f(const Qel32f* pTaps, int tapsLen, int up, int upPhase, int down,
                                int downPhase, Qel8u* pPlan) {
  return init<Qel32f>(pTaps, tapsLen, up, upPhase, down, downPhase, pPlan);
}
QelStatusCode qelsFIRMRInit_64f(const Qel64f* pTaps, int tapsLen, int up, int upPhase, int down,
                                int downPhase, Qel8u* pPlan) {
  return init<Qel64f>(pTaps, tapsLen, up, upPhase, down, downPhase, pPlan);
}
QelStatusCode qelsFIRMRInit_32fc(const Qel32fc* pTaps, int tapsLen, int up, int upPhase, int down,
                                 int downPhase, Qel8u* pPlan) {
  return init<Qel32fc>(pTaps, tapsLen, up, upPhase, down, downPhase, pPlan);
}
QelStatusCode qelsFIRMRInit_64fc(const Qel64fc* pTaps, int tapsLen, int up, int upPhase, int down,
                                 int downPhase, Qel8u* pPlan) {
  return init<Qel64fc>(pTaps, tapsLen, up, upPhase, down, downPhase, pPlan);
}
QelStatusCode qelsFIRMRInit32f_32fc(const Qel32f* pTaps, int tapsLen, int up, int upPhase, int down,
                                    int downPhase, Qel8u* pPlan) {
  return init<Qel32fc>(pTaps, tapsLen, up, upPhase, down, downPhase, pPlan);
}
