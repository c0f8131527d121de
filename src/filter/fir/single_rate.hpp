// Single-rate filtering: one output for each input, directly or through the FFT.
#pragma once

#include "filter/fir/direct.hpp"
#include "filter/fir/history.hpp"
#include "filter/fir/single_rate_plan.hpp"
#include "support/blocks.hpp"

namespace qels {

// The automatic method takes the FFT from this many taps and samples on.
struct FftThreshold {
  Count taps, samples;
};

template <class Tap, class Sample>
inline constexpr FftThreshold kFftFrom{};
template <>
inline constexpr FftThreshold kFftFrom<Qel32f, Qel32f>{208, 1024};
template <>
inline constexpr FftThreshold kFftFrom<Qel64f, Qel64f>{92, 640};
template <>
inline constexpr FftThreshold kFftFrom<Qel32fc, Qel32fc>{64, 512};
template <>
inline constexpr FftThreshold kFftFrom<Qel64fc, Qel64fc>{32, 256};
template <>
inline constexpr FftThreshold kFftFrom<Qel32f, Qel32fc>{208, 512};

template <class Tap, class Sample>
bool choosesFft(const SingleRatePlan<Tap, Sample>& plan, Count len) {
  constexpr FftThreshold kFrom = kFftFrom<Tap, Sample>;
  if (plan.method != qelMethodAuto) return plan.method == qelMethodFFT;
  return plan.tapsLen >= kFrom.taps && len >= kFrom.samples;
}

// Two runs: the outputs that reach into the history, then those that read the source alone.
template <class Tap, class Sample>
void filterDirectly(const SingleRatePlan<Tap, Sample>& plan, History<Sample> history,
                    const Sample* src, Sample* dst, Count len) {
  const Count head = std::min(history.len, len);
  history.stage(src, head);
  ownsFIRSRDirect(plan.reversedTaps, history.samples, dst, head, plan.tapsLen);
  if (len > head) ownsFIRSRDirect(plan.reversedTaps, src, dst + head, len - head, plan.tapsLen);
}

// `area` holds the block, with the transforms' work buffer behind it.
template <class Tap, class Sample>
void ownsFIRSROverlapSave(const SingleRatePlan<Tap, Sample>& plan, History<Sample> history,
                          const Sample* src, Sample* dst, Count len, Tap* area) {
  const Count values = len * kValuesPerSample<Tap, Sample>;
  plan.overlapSave.filter(reinterpret_cast<const Tap*>(history.samples),
                          reinterpret_cast<const Tap*>(src), values, reinterpret_cast<Tap*>(dst),
                          values, area, reinterpret_cast<Qel8u*>(area + plan.overlapSave.fftLen));
}

// Data is Sample, or 16-bit data, which are always filtered directly. The delay lines have
// tapsLen - 1 elements or are null.
template <class Tap, class Sample, class Data>
void filterSingleRate(const SingleRatePlan<Tap, Sample>& plan, const Data* src, Data* dst,
                      Count len, const Data* delayIn, Data* delayOut, Qel8u* buffer) {
  constexpr bool kConverts = IntegerData<Data>;
  constexpr Count kBlockLen =
      (kConverts ? kConversionBlockBytes : kOutputBlockBytes) / sizeof(Sample);
  const Count delayLen = plan.tapsLen - 1;
  Layout work(alignUp<void>(buffer, kPlanAlignment));
  const History<Sample> history{work.take<Sample>(2 * delayLen), delayLen};
  auto* output = work.take<Sample>(kBlockLen, kPlanAlignment);
  auto* input = work.take<Sample>(kConverts ? kBlockLen : 0);
  auto* fftArea = work.take<Tap>(0);

  const bool usesFft = !kConverts && choosesFft(plan, len);
  const auto run = [&](const Sample* from, Sample* to, Count count) {
    if (usesFft) {
      ownsFIRSROverlapSave(plan, history, from, to, count, fftArea);
    } else {
      filterDirectly(plan, history, from, to, count);
    }
    history.advance(from, count);
  };

  history.load(delayIn);
  if (kConverts || dst == src || dst == delayIn) {
    forEachBlock<kBlockLen>(len, [&](Count done, Count count) {
      run(asSamples(src + done, input, count), output, count);
      fromSamples(output, dst + done, count);
    });
  } else if constexpr (!kConverts) {
    run(src, dst, len);
  }
  history.store(delayOut);
}

}  // namespace qels
