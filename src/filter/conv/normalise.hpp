// Dividing correlation sums by a length, or each by its own number of terms.
#pragma once

#include <algorithm>

#include "arith/mul_float.hpp"
#include "simd/convert.hpp"
#include "simd/transform.hpp"

namespace qels {

template <class T>
void scaleByReciprocal(Count terms, T* sums, Count count) {
  using Part = PartOf<T>;
  ownsMulC_I(Part{1} / static_cast<Part>(terms), partsOf(sums), count * kPartsOf<T>);
}

enum class Slope { kRising, kFalling };

// A source for a walk over the parts of elements T: `start` for those of the first element, and one
// more or one less for each further one.
template <Slope slope, class T>
struct Ramp {
  using Element = PartOf<T>;
  static constexpr int lanes = kLanes<Qel32u>;

  Qel32u start;

  template <int N>
  QELS_INLINE Vec<Element, N> load(Count i) const {
    return convert<Element>(integers(i));
  }

  // The idle lanes must not divide by zero.
  template <int N>
  QELS_INLINE Vec<Element, N> loadPartial(Count i, Count /*n*/) const {
    return convert<Element>(max(integers(i), splat(1)));
  }

  QELS_INLINE Vec<Qel32s> integers(Count i) const {
    const Vec<Qel32u> parts =
        splat(static_cast<Qel32u>(i)) + Vec<Qel32u>(_mm_setr_epi32(0, 1, 2, 3));
    const Vec<Qel32u> elements = parts >> (kPartsOf<T> - 1);
    return bitCast<Qel32s>(splat(start) + (slope == Slope::kRising ? elements : -elements));
  }
};

template <Slope slope, class T>
void divideByRamp(Count firstTerms, T* sums, Count count) {
  transform<kOneRegister>([](auto sum, auto terms) { return sum / terms; }, partsOf(sums),
                          count * kPartsOf<T>, partsOf(sums),
                          Ramp<slope, T>{static_cast<Qel32u>(firstTerms)});
}

// For the `count` positions of two signals from `first` on. Their overlap rises from 1, stays at
// the shorter length from position shorter - 1 to longer - 1, and falls to 1 again.
template <class T>
void divideByOverlap(Count shorter, Count longer, Count first, T* sums, Count count) {
  const Count level = std::clamp<Count>(shorter - 1 - first, 0, count);
  const Count falling = std::clamp<Count>(longer - first, 0, count);
  const Count positions = shorter + longer - 1;
  divideByRamp<Slope::kRising>(first + 1, sums, level);
  scaleByReciprocal(shorter, sums + level, falling - level);
  divideByRamp<Slope::kFalling>(positions - (first + falling), sums + falling, count - falling);
}

}  // namespace qels
