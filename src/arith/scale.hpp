// The scale-factor rule, result = saturate(round(exact * 2^-scaleFactor)) with ties to even, split
// into cases that are chosen once, outside the loop:
//
//   scale factor    case
//   above M         every result rounds to 0, and no kernel runs
//   1 to M          ShiftRight; halving is its count 1
//   0               NoScale
//   T + 1 to -1     ShiftLeft
//   T and below     every result but 0 saturates: ShiftLeft with the count of T
//
// An operation is a type that says what it does to vectors in the first two of these kernels:
//
//   kMaxScale                  its M
//   saturated(x...)            the exact result, saturated
//   shifted(count, x...)       the exact result times 2^-count, rounded and saturated
//
// The left shift is the same for all, since a result that saturates before it does so after it.
#pragma once

#include "frame/memory/fill.hpp"
#include "simd/elementwise.hpp"
#include "simd/scaling.hpp"

namespace qels {

struct NoScale {};
struct ShiftRight {
  int count;
};
struct ShiftLeft {
  int count;
};

// Calls kernel(case), or zeroFill() above the maximum.
template <int MaxScale, int SaturatingScale, class Kernel, class ZeroFill>
QELS_INLINE void withScale(int scaleFactor, Kernel kernel, ZeroFill zeroFill) {
  if (scaleFactor == 0) {
    kernel(NoScale{});
  } else if (scaleFactor < 0) {
    kernel(ShiftLeft{-std::max(scaleFactor, SaturatingScale)});
  } else if (scaleFactor <= MaxScale) {
    kernel(ShiftRight{scaleFactor});
  } else {
    zeroFill();
  }
}

// A T for any operation whose exact results are integers.
template <class Dst>
inline constexpr int kSaturatingScale = -kBitsOf<PartOf<Dst>>;

// An operation on vectors, in one of the cases.
template <class Op, class... V>
QELS_INLINE auto applyScaled(NoScale /*scale*/, V... x) {
  return Op::saturated(x...);
}

template <class Op, class... V>
QELS_INLINE auto applyScaled(ShiftRight scale, V... x) {
  return Op::shifted(scale.count, x...);
}

template <class Op, class... V>
QELS_INLINE auto applyScaled(ShiftLeft scale, V... x) {
  const auto result = Op::saturated(x...);
  return bitCast<typename decltype(result)::Element>(saturatedShift(asParts(result), scale.count));
}

// An operation with a walk of its own specialises this.
template <class Op, class Scale>
inline constexpr Walk kScaledWalk = std::same_as<Scale, ShiftRight> ? kOneRegister : kTwoRegisters;

// dst[n] = Op(src[n]...) in one of the cases. Sources are arrays or Broadcast constants.
template <class Op, class Scale, class Dst, class... Src>
[[gnu::noinline]] void transformInCase(Scale scale, Dst* dst, Count len, Src... src) {
  const auto op = [scale](auto... x) { return applyScaled<Op>(scale, x...); };
  constexpr Walk kWalk = kScaledWalk<Op, Scale>;
  if constexpr (kWalk.streamFrom != kNeverStream && std::same_as<Scale, ShiftRight>) {
    // Where the other right shifts stream a long call, the halving still keeps it in the caches.
    if (scale.count == 1) {
      constexpr Walk kCached{.blockBytes = kWalk.blockBytes, .minLanes = kWalk.minLanes};
      return transform<kCached>(op, dst, len, src...);
    }
  }
  transform<kWalk>(op, dst, len, src...);
}

// The same for any scale factor.
template <class Op, class Dst, class... Src>
void transformScaled(int scaleFactor, Dst* dst, Count len, Src... src) {
  withScale<Op::kMaxScale, kSaturatingScale<Dst>>(
      scaleFactor, [&](auto scale) { transformInCase<Op>(scale, dst, len, src...); },
      [&] { zeroElements(dst, len); });
}

// A whole scaled export: the usual checks, then the walk.
template <class Op, class Dst, class... Src>
QelStatusCode elementwiseScaled(int scaleFactor, Dst* dst, Count len, Src... src) {
  if (const auto status = checkOperands(len, dst, src...)) return status;
  transformScaled<Op>(scaleFactor, dst, len, src...);
  return qelStatusOk;
}

}  // namespace qels
