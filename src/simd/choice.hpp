// Choosing one of two values by comparing them, as a > b ? a : b and a < b ? a : b do.
//
// maxps and minps (and their scalar forms) choose so and give back the chosen operand's bits,
// except where denormals are zeros: they then compare a subnormal as a zero, as a comparison does,
// but give back the zero in its place. ByBits chooses by a mask and a blend and keeps the bits, at
// some cost, so a kernel takes it only where the caller's modes ask for it.
#pragma once

#include "simd/vec.hpp"
#include "support/control_word.hpp"

namespace qels {

struct ByExtremes {
  template <class V>
  QELS_INLINE static V larger(V a, V b) {
    return max(a, b);
  }
  template <class V>
  QELS_INLINE static V smaller(V a, V b) {
    return min(a, b);
  }
  // The outcome of a comparison that chooses between two scalars.
  QELS_INLINE static bool chooses(bool outcome) { return outcome; }
};

struct ByBits {
  template <class V>
  QELS_INLINE static V larger(V a, V b) {
    return largerOf(a, b);
  }
  template <class V>
  QELS_INLINE static V smaller(V a, V b) {
    return smallerOf(a, b);
  }
  // Seen through, `outcome ? a : b` becomes minss or maxss.
  QELS_INLINE static bool chooses(bool outcome) { return decided(outcome); }
};

// work(ByExtremes{}), or work(ByBits{}) for floating-point elements where denormals are zeros.
template <class T, class Work>
QELS_INLINE decltype(auto) choosingBy(Work work) {
  if (std::floating_point<T> && denormalsAreZero()) return work(ByBits{});
  return work(ByExtremes{});
}

}  // namespace qels
