// Tables of roots of unity. Every twiddle factor of a plan is a copy from one table of N roots.
#pragma once

#include <algorithm>
#include <bit>
#include <numbers>

#include "scalar/correctly_rounded.hpp"
#include "support/layout.hpp"
#include "transform/dft/limits.hpp"

namespace qels {

inline constexpr double kTwoPi = 2 * std::numbers::pi;

// roots[k] = exp(-2 pi i k / len) for k < len, exactly symmetric in the stored precision.
template <class C>
void ownsDFTRootTable(Count len, C* roots);

// The table's entries up to this one are evaluated, the others mirrored from them.
constexpr Count lastEvaluatedRoot(Count len) {
  return len % 4 == 0 ? len / 8 : len % 2 == 0 ? len / 4 : len / 2;
}

// Evaluated entry k of a table of roots, with theta = 2 pi / len.
template <class C>
QELS_INLINE C evaluatedRoot(Count k, double theta) {
  const scalar::SineCosine root = scalar::sinCos(static_cast<double>(k) * theta);
  return {static_cast<PartOf<C>>(root.cosine), static_cast<PartOf<C>>(-root.sine)};
}

constexpr double rootStep(Count len) { return kTwoPi / static_cast<double>(len); }

// Writes only the evaluated entries of the table, and returns their count.
template <class C>
Count ownsDFTRootsEvaluated(Count len, C* roots);

// Entry k of the table of `len` roots is an evaluated entry, turned by some of the sign changes and
// exchanges that fill the rest of the table: an eighth turns (re, im) into (-im, -re), a quarter
// into
// (-re, im), a half into (re, -im), in that order.
struct Mirror {
  Count entry;
  bool eighth, quarter, half;
};

QELS_INLINE constexpr Mirror mirrorOf(Count len, Count k) {
  const Count last = lastEvaluatedRoot(len);
  Mirror mirror{};
  mirror.half = k > len / 2;
  k = mirror.half ? len - k : k;
  mirror.quarter = k > std::max(last, len / 4);
  k = mirror.quarter ? len / 2 - k : k;
  mirror.eighth = k > last;
  mirror.entry = mirror.eighth ? len / 4 - k : k;
  return mirror;
}

// The same bits as the whole table, without writing it. The mirrors are applied by masks rather
// than branches, so that scattered reads can overlap.
template <class C>
QELS_INLINE C mirroredRoot(const C* evaluated, Mirror mirror) {
  using Bits = std::conditional_t<sizeof(PartOf<C>) == 8, Qel64u, Qel32u>;
  const auto mask = [](bool set) { return Bits{0} - Bits{set}; };
  const Bits sign = Bits{1} << (8 * sizeof(Bits) - 1);
  const Bits re = std::bit_cast<Bits>(evaluated[mirror.entry].re);
  const Bits im = std::bit_cast<Bits>(evaluated[mirror.entry].im);
  const Bits swapped = mask(mirror.eighth);
  const Bits turnedRe =
      ((re & ~swapped) | (im & swapped)) ^ (sign & (swapped ^ mask(mirror.quarter)));
  const Bits turnedIm = ((im & ~swapped) | (re & swapped)) ^ (sign & (swapped ^ mask(mirror.half)));
  return {std::bit_cast<PartOf<C>>(turnedRe), std::bit_cast<PartOf<C>>(turnedIm)};
}

template <class C>
QELS_INLINE C mirroredRoot(const C* evaluated, Count len, Count k) {
  return mirroredRoot(evaluated, mirrorOf(len, k));
}

// The roots of some order that divides the order of a root table: every step-th entry of it.
template <class T>
struct Roots {
  const ComplexOf<T>* table;
  Count step = 1;

  ComplexOf<T> operator[](Count k) const { return table[k * step]; }
  Roots every(Count nth) const { return {table, step * nth}; }
};

// A butterfly of a run-time length reads the roots of that order from a direct table. The reported
// sizes give each of them this much room.
template <class C>
inline constexpr Count kDirectEntryBytes = sizeof(C) + 8;

template <class C>
C* takeDirectTable(Layout& layout, Count len) {
  return reinterpret_cast<C*>(layout.take<Qel8u>(len * kDirectEntryBytes<C>, kDftAlignment));
}

// `roots` are of the order `len`.
template <class T>
void ownsDFTDirectTable(Count len, Roots<T> roots, ComplexOf<T>* table) {
  for (Count k = 0; k < len; ++k) table[k] = roots[k];
}

}  // namespace qels
