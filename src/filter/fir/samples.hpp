// Between the caller's data and the samples that a filter computes with. They are of one type,
// except that 16-bit data are filtered in single precision.
#pragma once

#include <concepts>

#include "frame/convert/float_to_int.hpp"
#include "frame/convert/to_float.hpp"
#include "frame/memory/copy.hpp"
#include "frame/memory/fill.hpp"

namespace qels {

template <class Data>
concept IntegerData = std::integral<PartOf<Data>>;

// 16-bit data pass through an input and an output block of this many bytes.
inline constexpr Count kConversionBlockBytes = 16384;

template <class Data, class Sample>
void toSamples(const Data* src, Sample* dst, Count len) {
  if constexpr (IntegerData<Data>) {
    ownsCvt(partsOf(src), partsOf(dst), len * kPartsOf<Data>);
  } else {
    copyElements(src, dst, len);
  }
}

// Integers are rounded to nearest, ties to even, and saturated.
template <class Sample, class Data>
void fromSamples(const Sample* src, Data* dst, Count len) {
  if constexpr (IntegerData<Data>) {
    ownsConvert(partsOf(src), partsOf(dst), len * kPartsOf<Data>, qelRoundNearestEven, 0);
  } else {
    copyElements(src, dst, len);
  }
}

// The data themselves if they are samples already, else their conversion in `block`.
template <class Data, class Sample>
const Sample* asSamples(const Data* src, Sample* block, Count len) {
  if constexpr (IntegerData<Data>) {
    toSamples(src, block, len);
    return block;
  } else {
    return src;
  }
}

// A null delay line stands for zeros.
template <class Data, class Sample>
void ownsFIRDlyLoad(const Data* delayLine, Sample* dst, Count len) {
  if (delayLine == nullptr) return zeroElements(dst, len);
  toSamples(delayLine, dst, len);
}

}  // namespace qels
