// Single-precision roots from the processor's estimate of 1 / sqrt(x), which is good to 1.5 * 2^-12
// and takes a subnormal x for zero. One Newton step brings the error below 4e-7, in half the time
// of the exact instruction.
#pragma once

#include "simd/estimates.hpp"
#include "simd/reduce.hpp"
#include "simd/scalar_operands.hpp"
#include "support/control_word.hpp"

namespace qels {

// The 4-byte steps from p while its address bit 2 or 3 is set: to a 16-byte boundary, or as near
// to one as an address that is not a multiple of 4 comes.
QELS_INLINE Count quartersToBoundary(const void* p) {
  return (16 - static_cast<Count>(reinterpret_cast<std::uintptr_t>(p) & 12)) % 16 / 4;
}

// factor * sqrt(x), given the estimate y: with s = x·y, the step is (s·(-1/2))·(y·s - 3), each
// operation rounded in this order, so that a caller who rounds up or down gets the same bits on
// every processor with the same estimate. The factor rides on the step's 1/2 for nothing.
template <int N>
QELS_INLINE Vec<Qel32f, N> refinedRoot(Vec<Qel32f, N> x, Vec<Qel32f, N> y, Qel32f factor = 1) {
  const auto s = x * y;
  const auto h = s * (-0.5F * factor);
  const auto t = y * s - 3;
  return t * h;
}

// The same step as the magnitudes of 16-bit pairs arrange it: ((3 - y·s)·(1/2))·s.
template <int N>
QELS_INLINE Vec<Qel32f, N> refinedRootByHalves(Vec<Qel32f, N> x, Vec<Qel32f, N> y) {
  const auto s = x * y;
  return ((3 - y * s) * 0.5F) * s;
}

// factor / sqrt(x), for a positive normal x.
QELS_INLINE Vec<Qel32f> refinedInverseRoot(Vec<Qel32f> x, Qel32f factor = 1) {
  const auto y = inverseRootEstimate(x);
  return (y * (0.5F * factor)) * (3 - (x * y) * y);
}

// The estimate for whole numbers. It is finite for 0, whose root thus comes out as 0.
template <int N>
QELS_INLINE Vec<Qel32f, N> inverseRootEstimateOfWhole(Vec<Qel32f, N> x) {
  return inverseRootEstimate(max(x, splat<N>(0.5F)));
}

// The control word around single-precision roots of real elements. The invalid flag of a negative
// element and the zero-divide flag do not outlive the call: the caller gets its own back, with its
// modes, and the other flags stay as the call left them. A caller with an exception unmasked has
// them all masked, and the flags cleared, meanwhile.
inline constexpr Hold kQuietRoots{.bits = mxcsr::kAllMasks,
                                  .fields = mxcsr::kAllMasks,
                                  .cleared = mxcsr::kAllFlags & ~mxcsr::kPrecisionFlag,
                                  .restored = 0xFFC0 | mxcsr::kInvalidFlag | mxcsr::kZeroDivideFlag,
                                  .alwaysLooks = true};

// sqrt(x) of any x. If a lane is not a positive normal number, the whole step is exactRoots(x):
// so are the walk's partial steps, whose idle lanes hold zeros.
template <int N, class ExactRoots>
QELS_INLINE Vec<Qel32f, N> quickRoots(Vec<Qel32f, N> x, ExactRoots exactRoots) {
  const auto y = inverseRootEstimate(x);
  // Just those lanes make x * y infinite or NaN, and the others cannot add up to that.
  const auto sum = foldHalves<Adding, kLanes<Qel32f>>(x * y);
  if (any(~(sum <= splat(kHighest<Qel32f>)))) [[unlikely]] {
    return exactRoots(x);
  }
  return refinedRoot(x, y);
}

}  // namespace qels
