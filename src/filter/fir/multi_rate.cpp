// Multi-rate filtering. An iteration turns `down` inputs into `up` outputs.
#include "filter/fir/multi_rate_plan.hpp"
#include "filter/fir/single_rate.hpp"

#include "qels/fir.h"

namespace qels {
namespace {

// Into a destination of its own. The first cycles read the history with the inputs staged behind
// it, and the others the source itself. A cycle may read one sample too far, so on the source the
// last one is left to the bounded kernel; a short call is staged whole, with a zero behind it.
template <class Tap, class Sample>
void ownsFIRMR(const Polyphase<Tap, Sample>& table, History<Sample> history, const Sample* src,
               Sample* dst, Count iters) {
  const Count inputs = iters * table.down;
  const auto finish = [&](const Sample* stream, Count done, Count cycles) {
    const Count cycled = cycles * kGroupOutputs;
    const Count left = iters - done - cycled;
    table.filterCycles(stream, dst + done * table.up, cycles);
    table.filterBounded(stream + cycled * table.down, history.len + left * table.down,
                        dst + (done + cycled) * table.up, 0, left * table.up);
  };
  if (inputs <= table.stagingLen) {
    history.stage(src, inputs);
    history.samples[history.len + inputs] = {};
    finish(history.samples, 0, iters / kGroupOutputs);
  } else {
    const Count head = table.headIters;
    history.stage(src, head * table.down + 1);
    table.filterCycles(history.samples, dst, head / kGroupOutputs);
    finish(src + (head * table.down - history.len), head,
           std::max<Count>((iters - head) / kGroupOutputs - 1, 0));
  }
  history.advance(src, inputs);
}

// A block of samples in the work buffer.
template <class Sample>
struct Block {
  Sample* samples;
  Count len;
};

// One iteration whose outputs are too many for the block. Its inputs are safe once they are staged.
template <class Tap, class Sample, class Data>
void filterInPieces(const Polyphase<Tap, Sample>& table, History<Sample> history, const Sample* src,
                    Data* dst, Block<Sample> output) {
  history.stage(src, table.down);
  for (Count done = 0; done < table.up; done += output.len) {
    const Count count = std::min(output.len, table.up - done);
    table.filterBounded(history.samples, history.len + table.down, output.samples, done, count);
    fromSamples(output.samples, dst + done, count);
  }
  moveElements(history.samples + table.down, history.samples, history.len);
}

// In place, and for all 16-bit data: as many iterations at a time as fit the blocks, at least one.
template <class Tap, class Sample, class Data>
void ownsFIRMRInPlace(const Polyphase<Tap, Sample>& table, History<Sample> history, const Data* src,
                      Data* dst, Count iters, Layout& work) {
  constexpr bool kConverts = IntegerData<Data>;
  constexpr Count kBlockLen = kConverts ? kConversionBlockBytes / sizeof(Sample) : kInPlaceOutputs;
  const Count up = table.up;
  const Count down = table.down;
  const Count chunk = std::max<Count>(kBlockLen / (kConverts ? std::max(up, down) : up), 1);
  const Block<Sample> output{work.take<Sample>(kBlockLen, kPlanAlignment), kBlockLen};
  auto* input = work.take<Sample>(kConverts ? chunk * down : 0);

  // From the array's end, the inputs stay ahead of the outputs that overwrite them.
  if (src == dst && up > down && iters > chunk) {
    Data* atEnd = dst + iters * (up - down);
    moveElements(src, atEnd, iters * down);
    src = atEnd;
  }
  for (Count done = 0; done < iters; done += chunk) {
    const Count count = std::min(chunk, iters - done);
    const Sample* samples = asSamples(src + done * down, input, count * down);
    if (up > output.len) {
      filterInPieces(table, history, samples, dst + done * up, output);
    } else {
      ownsFIRMR(table, history, samples, output.samples, count);
      fromSamples(output.samples, dst + done * up, count * up);
    }
  }
}

// The delay lines have one element more than the single-rate filter's, at the front.
template <class Tap, class Sample, class Data>
void filterAtOneRate(const SingleRatePlan<Tap, Sample>& plan, const Data* src, Data* dst, Count len,
                     const Data* delayIn, Data* delayOut, Qel8u* buffer) {
  const auto pastFirst = [](auto* delay) { return delay != nullptr ? delay + 1 : nullptr; };
  filterSingleRate(plan, src, dst, len, pastFirst(delayIn), pastFirst(delayOut), buffer);
  if (delayOut != nullptr && plan.tapsLen > 1) storeOne(delayOut, loadOne(delayOut + 1));
}

constexpr bool isRealLayout(PolyphaseLayout layout) {
  return layout >= PolyphaseLayout::kLongRows && layout <= PolyphaseLayout::kGeneral;
}

template <class Tap, class Sample = Tap, class Data>
QelStatusCode filter(const Data* pSrc, Data* pDst, int numIters, const void* pPlan,
                     const Data* pDlySrc, Data* pDlyDst, Qel8u* pBuf) {
  if (const auto status = checkArrays(numIters, pPlan, pSrc, pDst, pBuf)) return status;
  const auto& plan = *alignUp<MultiRatePlan<Tap, Sample>>(pPlan, kPlanAlignment);
  if (plan.isSingleRate()) {
    if (!plan.singleRate.isBuilt()) return qelStatusWrongRecord;
    filterAtOneRate(plan.singleRate, pSrc, pDst, numIters, pDlySrc, pDlyDst, pBuf);
    return qelStatusOk;
  }
  const auto& table = plan.polyphase;
  if (Complex<Sample> ? table.layout != PolyphaseLayout::kComplexData
                      : !isRealLayout(table.layout)) {
    return qelStatusWrongRecord;
  }

  Layout work(alignUp<void>(pBuf, kPlanAlignment));
  const History<Sample> history{work.take<Sample>(table.delayLen + table.stagingLen + 1),
                                table.delayLen};
  history.load(pDlySrc);
  if (IntegerData<Data> || pSrc == pDst) {
    ownsFIRMRInPlace(table, history, pSrc, pDst, numIters, work);
  } else if constexpr (!IntegerData<Data>) {
    ownsFIRMR(table, history, pSrc, pDst, numIters);
  }
  history.store(pDlyDst);
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsFIRMR_32f(const Qel32f* pSrc, Qel32f* pDst, int numIters,
                            const QelsFIRMRPlan_32f* pPlan, const Qel32f* pDlySrc, Qel32f* pDlyDst,
                            Qel8u* pBuf) {
  return filter<Qel32f>(pSrc, pDst, numIters, pPlan, pDlySrc, pDlyDst, pBuf);
}
QelStatusCode qelsFIRMR_64f(const Qel64f* pSrc, Qel64f* pDst, int numIters,
                            const QelsFIRMRPlan_64f* pPlan, const Qel64f* pDlySrc, Qel64f* pDlyDst,
                            Qel8u* pBuf) {
  return filter<Qel64f>(pSrc, pDst, numIters, pPlan, pDlySrc, pDlyDst, pBuf);
}
QelStatusCode qelsFIRMR_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int numIters,
                             const QelsFIRMRPlan_32fc* pPlan, const Qel32fc* pDlySrc,
                             Qel32fc* pDlyDst, Qel8u* pBuf) {
  return filter<Qel32fc>(pSrc, pDst, numIters, pPlan, pDlySrc, pDlyDst, pBuf);
}
QelStatusCode qelsFIRMR_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int numIters,
                             const QelsFIRMRPlan_64fc* pPlan, const Qel64fc* pDlySrc,
                             Qel64fc* pDlyDst, Qel8u* pBuf) {
  return filter<Qel64fc>(pSrc, pDst, numIters, pPlan, pDlySrc, pDlyDst, pBuf);
}
QelStatusCode qelsFIRMR_16s(const Qel16s* pSrc, Qel16s* pDst, int numIters,
                            const QelsFIRMRPlan_32f* pPlan, const Qel16s* pDlySrc, Qel16s* pDlyDst,
                            Qel8u* pBuf) {
  return filter<Qel32f>(pSrc, pDst, numIters, pPlan, pDlySrc, pDlyDst, pBuf);
}
QelStatusCode qelsFIRMR_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int numIters,
                             const QelsFIRMRPlan_32fc* pPlan, const Qel16sc* pDlySrc,
                             Qel16sc* pDlyDst, Qel8u* pBuf) {
  return filter<Qel32fc>(pSrc, pDst, numIters, pPlan, pDlySrc, pDlyDst, pBuf);
}

QelStatusCode qelsFIRMR32f_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int numIters,
                                const QelsFIRMRPlan32f_32fc* pPlan, const Qel32fc* pDlySrc,
                                Qel32fc* pDlyDst, Qel8u* pBuf) {
  return filter<Qel32f, Qel32fc>(pSrc, pDst, numIters, pPlan, pDlySrc, pDlyDst, pBuf);
}
