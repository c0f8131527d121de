// A filter call: the checks, the division into blocks, and the choice of method for each block.
#pragma once

#include "filter/iir/arbitrary.hpp"
#include "filter/iir/cascade.hpp"
#include "filter/iir/direct_form_1.hpp"
#include "simd/transform.hpp"
#include "support/checks.hpp"

namespace qels::iir {

// The block method has fixed costs at both ends, which a block repays if it is longer than this
// many times the order, or the number of sections.
inline constexpr int kShortBlockFactor = 4;

// The block as an array of T. Other data are converted once, not for each tap that they meet: the
// numerator pass can convert them as it reads, but that costs more than the pass it saves.
template <class T, class D>
const T* blockAs(const D* src, T* room, Count len) {
  if constexpr (std::same_as<T, D>) {
    return src;
  } else {
    transform([](auto parts) { return convert<PartOf<T>>(parts); }, partsOf(room),
              len * kPartsOf<T>, partsOf(src));
    return room;
  }
}

template <class T, class D>
auto outputTo(const Record<T>& record, D* dst, PartOf<T> scale) {
  if constexpr (std::same_as<T, D>) {
    return PlainOutput<T>{dst};
  } else {
    return ConvertingOutput<T, D>{record.pOutBuf, dst, splat(scale)};
  }
}

template <class T, class D, class Output>
void filterSamples(const Record<T>& record, Form form, const D* src, Output out, Count len) {
  const auto each = [&](auto kernel) {
    for (Count i = 0; i < len; ++i) out.putOne(i, kernel(sampleAt<T>(src + i)));
  };
  if (form == Form::kArbitrary) {
    each([&](Vec<T> x) { return ownsIIROne(record, x); });
  } else if (form == Form::kBiQuad) {
    each([&](Vec<T> x) { return ownsIIROne_BiQuad(record, x); });
  } else if constexpr (std::same_as<D, Qel32s>) {
    each([&](Vec<T> x) { return oneWithHistory(record, x); });
  }
}

// kConvertFirst = false leaves the conversion to the block kernels, for comparison.
template <bool kConvertFirst = true, class T, class D>
void ownsIIRFilter(const D* src, D* dst, Count len, const Record<T>& record, Form form,
                   int scaleFactor) {
  if constexpr (std::same_as<T, Qel32f> && kHasDF1<T, D>) {
    if (form == Form::kBiQuadDF1) return filterSingleDF1(record, src, dst, len);
  } else if constexpr (kHasDF1<T, D>) {
    if (form == Form::kBiQuadDF1) deriveTransposedDelay(record);
  }
  const auto scale = scaleOf<PartOf<T>>(scaleFactor);
  const Count longestShortBlock =
      Count{kShortBlockFactor} * (form == Form::kArbitrary ? record.order : record.numBq);
  for (Count done = 0; done < len; done += kBlockLen) {
    const Count blockLen = std::min<Count>(len - done, kBlockLen);
    const auto out = outputTo(record, dst + done, scale);
    if (blockLen <= longestShortBlock) {
      filterSamples(record, form, src + done, out, blockLen);
      continue;
    }
    const auto filterBlock = [&](const auto* x) {
      if (form == Form::kArbitrary) return filterArbitraryBlock(record, x, out, blockLen);
      filterCascadeBlock(record, x, out, blockLen);
    };
    if constexpr (kConvertFirst) {
      filterBlock(blockAs(src + done, out.y, blockLen));
    } else {
      filterBlock(src + done);
    }
  }
}

template <class T, class D>
QelStatusCode filter(const D* src, D* dst, int len, QelsIIRState* state, int scaleFactor = 0) {
  if (const auto status = checkArrays(len, state, src, dst)) return status;
  const Form form = formOf<T, D>(state);
  if (form == Form::kNone) return qelStatusWrongRecord;
  ownsIIRFilter(src, dst, len, recordOf<T>(state), form, scaleFactor);
  return qelStatusOk;
}

// Channel after channel, each checked when its turn comes. Floating-point data have no scale
// factors, and their channels must be cascades.
template <class T, class D>
QelStatusCode filterChannels(const D* const* sources, D* const* destinations, int len, int channels,
                             QelsIIRState* const* states, const int* scaleFactors = nullptr) {
  constexpr bool kScaled = std::integral<D>;
  if (kScaled && anyNull(scaleFactors)) return qelStatusNullPointer;
  if (const auto status = checkArrays(len, states, sources, destinations)) return status;
  if (channels < 1) return kScaled ? qelStatusBadScaledChannelCount : qelStatusBadChannelCount;
  const QelsIIRState* first = loadOne(states);
  if (anyNull(first)) return qelStatusNullPointer;
  const Form form = formOf<T, D>(first);
  if (form == Form::kNone || (!kScaled && form == Form::kArbitrary)) return qelStatusWrongRecord;

  for (int c = 0; c < channels; ++c) {
    const QelsIIRState* state = loadOne(states + c);
    const D* src = loadOne(sources + c);
    D* dst = loadOne(destinations + c);
    if (anyNull(state, src, dst)) return qelStatusNullPointer;
    if (formOf<T, D>(state) != form) return qelStatusWrongRecord;
    ownsIIRFilter(src, dst, len, recordOf<T>(state), form, kScaled ? loadOne(scaleFactors + c) : 0);
  }
  return qelStatusOk;
}

}  // namespace qels::iir
