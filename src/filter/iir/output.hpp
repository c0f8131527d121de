// Where the kernels put their results. An output keeps the values themselves in `y`, which later
// steps read as their history; put() takes a step of the recursion and putOne() lane 0.
#pragma once

#include <algorithm>

#include "filter/iir/coefficients.hpp"
#include "simd/convert.hpp"
#include "support/scalar_scaling.hpp"

namespace qels::iir {

template <class T>
struct PlainOutput {
  T* y;

  template <int N>
  QELS_INLINE void put(Count i, Vec<T, N> values) const {
    store(y + i, values);
  }
  QELS_INLINE void putOne(Count i, Vec<T> value) const { storeLow<1>(y + i, value); }
};

// 2^-scaleFactor; zero below the normal range, and the highest power of two above it.
template <std::floating_point Part>
Part scaleOf(int scaleFactor) {
  constexpr int kHighestExponent = std::numeric_limits<Part>::max_exponent - 1;
  if (scaleFactor >= kHighestExponent) return 0;
  return powerOfTwo<Part>(-std::max(scaleFactor, -kHighestExponent));
}

// Also writes each value to `dst`: narrowed, or scaled, saturated and rounded in the caller's mode.
template <class T, class D>
struct ConvertingOutput {
  using Part = PartOf<T>;
  using DataPart = PartOf<D>;

  T* y;
  D* dst;
  Vec<Part> scale;

  template <int N>
  QELS_INLINE void put(Count i, Vec<T, N> values) const {
    store(y + i, values);
    storeLow<N>(dst + i, converted(asParts(values)));
  }
  QELS_INLINE void putOne(Count i, Vec<T> value) const {
    storeLow<1>(y + i, value);
    storeLow<1>(dst + i, converted(Vec<Part, 2 * kLanes<Part>>{asParts(value), {}}));
  }

 private:
  // A NaN goes to the upper limit from double precision. From single precision it passes the one
  // clamp and converts to -2^31, as do values below that, and the pack saturates it.
  QELS_INLINE Vec<Part> scaledAndClamped(Vec<Part> x) const {
    const Vec<Part> highest = splat<Part>(kHighest<DataPart>);
    if constexpr (std::same_as<Part, Qel32f>) {
      return min(highest, x * scale);
    } else {
      return max(min(x * scale, highest), splat<Part>(kLowest<DataPart>));
    }
  }

  template <int N>
  QELS_INLINE Vec<D> converted(Vec<Part, N> parts) const {
    if constexpr (std::floating_point<DataPart>) {
      return bitCast<D>(convert<DataPart>(parts));
    } else {
      const auto whole =
          roundToInt(perRegister([this](Vec<Part> x) { return scaledAndClamped(x); }, parts));
      if constexpr (N == kLanes<DataPart>) {
        return bitCast<D>(narrow<DataPart>(whole));
      } else {
        return bitCast<D>(narrow<DataPart>(Vec<Qel32s, 2 * N>{whole, whole}));
      }
    }
  }
};

}  // namespace qels::iir
