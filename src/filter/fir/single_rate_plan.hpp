// The plan of a single-rate filter: its size, and how it is built.
#pragma once

#include <bit>
#include <optional>

#include "filter/fir/overlap_save.hpp"
#include "filter/fir/plan_frame.hpp"
#include "frame/complex/flip.hpp"

namespace qels {

// In place, outputs pass through a block of this many bytes in the work buffer.
inline constexpr Count kOutputBlockBytes = 32768;

// The FFT runs on the taps' type. Real taps see a complex signal as twice as many real values, and
// are spread out with zeros so that each meets only the parts of one kind.
template <class Tap, class Sample>
inline constexpr Count kValuesPerSample = sizeof(Sample) / sizeof(Tap);

// The kind word of a plan: the bytes of a tap's part, then f for real taps and data, c for complex
// ones, m for real taps on complex data.
template <class Tap, class Sample>
inline constexpr QelRecordId kSingleRateId = std::same_as<Tap, Qel32f>
                                                 ? recordId(Complex<Sample> ? "SR4m" : "SR4f")
                                             : std::same_as<Tap, Qel64f>  ? recordId("SR8f")
                                             : std::same_as<Tap, Qel32fc> ? recordId("SR4c")
                                                                          : recordId("SR8c");

template <class Tap, class Sample>
struct SingleRatePlan {
  QelRecordId id;  // 0 until Init has succeeded
  int tapsLen;
  QelConvMethod method;
  Qel32u atOneRate;  // room for the multi-rate plan that may hold this one; never touched here
  const Tap* reversedTaps;
  OverlapSave<Tap> overlapSave;  // with qelMethodDirect, whatever the memory held

  bool isBuilt() const { return id == kSingleRateId<Tap, Sample>; }
};

// A transform of more than twice the taps' extent, and at most four times it.
template <class Tap, class Sample>
struct SingleRateShape {
  Count tapsLen;
  int order;
  int fftPlanSize = 0, fftInitSize = 0, fftWorkSize = 0;

  // Nothing, if there is no such transform or a size cannot be reported.
  static std::optional<SingleRateShape> of(Count tapsLen) {
    const auto extent = static_cast<Qel64u>(tapsLen * kValuesPerSample<Tap, Sample>);
    SingleRateShape shape{tapsLen, static_cast<int>(std::bit_width(extent)) + 1};
    const auto status =
        Fft<Tap>::getSize(shape.order, qelScaleInv, qelPreferDefault, &shape.fftPlanSize,
                          &shape.fftInitSize, &shape.fftWorkSize);
    if (status != qelStatusOk || !shape.sizes().fit()) return std::nullopt;
    return shape;
  }

  Count fftLen() const { return Count{1} << order; }

  struct Arrays {
    Tap* reversedTaps;
    Tap* spectrum;
    Qel8u* fftPlan;
    Qel8u* fftWork;  // for Init alone
  };

  Arrays place(Layout& layout) const {
    layout.take<Qel8u>(kPlanHeaderBytes);
    return {layout.take<Tap>(tapsLen), layout.take<Tap>(fftLen(), kPlanAlignment),
            layout.take<Qel8u>(fftPlanSize),
            layout.take<Qel8u>(std::max(fftInitSize, fftWorkSize))};
  }

  // The work buffer is a fixed formula. A filter call lays out all its terms but the first, which
  // is never less than a line and so pays for aligning the buffer.
  PlanSizes sizes() const {
    Layout layout;
    place(layout);
    const Count directRoom = wholeLines(bytesOf<Sample>(2 * tapsLen)) +
                             wholeLines(bytesOf<Sample>(2 * (tapsLen - 1))) + kOutputBlockBytes;
    return {kPlanAlignment - 1 + layout.size(), directRoom + bytesOf<Tap>(fftLen()) + fftWorkSize};
  }
};

template <class Tap, class Sample = Tap>
QelStatusCode getSingleRateSize(int tapsLen, int* pPlanSize, int* pBufSize) {
  if (tapsLen < 1) return qelStatusBadLength;
  if (anyNull(pPlanSize, pBufSize)) return qelStatusNullPointer;
  const auto shape = SingleRateShape<Tap, Sample>::of(tapsLen);
  return shape ? shape->sizes().report(pPlanSize, pBufSize) : qelStatusBadLength;
}

template <class Tap, class Sample>
OverlapSave<Tap> prepareOverlapSave(const SingleRateShape<Tap, Sample>& shape,
                                    const typename SingleRateShape<Tap, Sample>::Arrays& arrays,
                                    const Tap* taps) {
  constexpr Count kSpread = kValuesPerSample<Tap, Sample>;
  typename Fft<Tap>::Plan* fft = nullptr;
  Fft<Tap>::init(&fft, shape.order, qelScaleInv, qelPreferDefault, arrays.fftPlan, arrays.fftWork);
  zeroElements(arrays.spectrum, shape.fftLen());
  for (Count k = 0; k < shape.tapsLen; ++k) arrays.spectrum[k * kSpread] = loadOne(taps + k);
  Fft<Tap>::forward(arrays.spectrum, arrays.spectrum, fft, arrays.fftWork);
  return {fft, arrays.spectrum, shape.fftLen(), (shape.tapsLen - 1) * kSpread};
}

// A refused Init touches no byte of the block, so that a plan built there before still works. The
// checks cover everything that can fail; then the kind word is cleared first and written last.
template <class Sample, class Tap>
QelStatusCode initSingleRate(const Tap* pTaps, int tapsLen, QelConvMethod algType, void* pPlan) {
  if (tapsLen < 1) return qelStatusBadLength;
  if (anyNull(pTaps, pPlan)) return qelStatusNullPointer;
  if (algType < qelMethodAuto || algType > qelMethodFFT) return qelStatusBadMethod;
  const auto shape = SingleRateShape<Tap, Sample>::of(tapsLen);
  if (!shape) return qelStatusBadLength;

  auto* plan = alignUp<SingleRatePlan<Tap, Sample>>(pPlan, kPlanAlignment);
  plan->id = 0;
  Layout layout(plan);
  const auto arrays = shape->place(layout);
  ownsFlip(pTaps, arrays.reversedTaps, tapsLen);
  plan->tapsLen = tapsLen;
  plan->method = algType;
  plan->reversedTaps = arrays.reversedTaps;
  if (algType != qelMethodDirect) plan->overlapSave = prepareOverlapSave(*shape, arrays, pTaps);
  plan->id = kSingleRateId<Tap, Sample>;
  return qelStatusOk;
}

}  // namespace qels
