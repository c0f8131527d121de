// Ramps. Each element is offset + slope * n in double precision, rounded once: a running sum would
// drift, and stall where the slope is small beside the offset.
#include <algorithm>
#include <cmath>

#include "frame/memory/fill.hpp"
#include "generate/sequence.hpp"
#include "qels/generate.h"
#include "simd/scalar_operands.hpp"
#include "support/checks.hpp"
#include "support/control_word.hpp"

namespace qels {
namespace {

// SSE3 converts to signed integers only. Adding 2^52 rounds a value and leaves it in the low word.
template <int N>
QELS_INLINE Vec<Qel32u, N> roundToUnsigned(Vec<Qel64f, N> x) {
  if constexpr (N > kLanes<Qel32u>) {
    return {roundToUnsigned(x.lo), roundToUnsigned(x.hi)};
  } else {
    const auto clamped = min(max(x, Vec<Qel64f, N>{}), splat<N>(Qel64f{kHighest<Qel32u>}));
    return everySecond<0, Qel32u>(bitCast<Qel32u>(clamped + 0x1p52));
  }
}

template <class T>
void ownsVectorSlope(T* dst, Count len, Qel64f offset, Qel64f slope) {
  // Four registers of indices hide the latency of counting.
  constexpr int kStep = std::max(kLanes<T>, 4 * kLanes<Qel64f>);
  auto index = laneIndices<Qel64f, kStep>();
  storeSequence(dst, len, [&] {
    const auto values = index * slope + offset;
    index += splat<kStep>(Qel64f{kStep});
    if constexpr (std::same_as<T, Qel32u>) {
      return roundToUnsigned(values);
    } else {
      return toSamples<T>(values);
    }
  });
}

// Rounded half away from zero in the offset's own precision, and saturated.
template <class T, class Real>
T constantLevel(Real offset) {
  if (std::isnan(offset)) return 0;
  const Real moved = offset + std::copysign(Real{0.5}, offset);
  return static_cast<T>(std::clamp<Real>(moved, kLowest<T>, kHighest<T>));
}

template <class T, class Real>
QelStatusCode generateSlope(T* dst, Count len, Real offset, Real slope) {
  if (const auto status = checkArrays(len, dst)) return status;
  if constexpr (std::floating_point<T>) {
    ownsVectorSlope(dst, len, offset, slope);
  } else if (slope == 0) {
    fillElements(constantLevel<T>(offset), dst, len);
  } else {
    // A finite slope saturates just as well, and leaves element 0 to the offset. A NaN meets the
    // comparisons and raises the invalid flag, which the unsigned 32-bit form puts back.
    const auto ramp = [=] {
      ownsVectorSlope(dst, len, offset,
                      std::clamp<Qel64f>(slope, kLowest<Qel64f>, kHighest<Qel64f>));
    };
    if constexpr (std::same_as<T, Qel32u>) {
      keepingInvalidFlag(ramp);
    } else {
      ramp();
    }
  }
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsVectorSlope_8u(Qel8u* pDst, int len, Qel32f offset, Qel32f slope) {
  return generateSlope(pDst, len, offset, slope);
}

QelStatusCode qelsVectorSlope_16u(Qel16u* pDst, int len, Qel32f offset, Qel32f slope) {
  return generateSlope(pDst, len, offset, slope);
}

QelStatusCode qelsVectorSlope_16s(Qel16s* pDst, int len, Qel32f offset, Qel32f slope) {
  return generateSlope(pDst, len, offset, slope);
}

QelStatusCode qelsVectorSlope_32u(Qel32u* pDst, int len, Qel64f offset, Qel64f slope) {
  return generateSlope(pDst, len, offset, slope);
}

QelStatusCode qelsVectorSlope_32s(Qel32s* pDst, int len, Qel64f offset, Qel64f slope) {
  return generateSlope(pDst, len, offset, slope);
}

QelStatusCode qelsVectorSlope_32f(Qel32f* pDst, int len, Qel32f offset, Qel32f slope) {
  return generateSlope(pDst, len, offset, slope);
}

QelStatusCode qelsVectorSlope_64f(Qel64f* pDst, int len, Qel64f offset, Qel64f slope) {
  return generateSlope(pDst, len, offset, slope);
}
