// Tables of roots of unity. Every twiddle factor of a plan is a copy from one table of N roots.
#pragma once

#include <numbers>

#include "support/layout.hpp"
#include "transform/dft/limits.hpp"

namespace qels {

inline constexpr double kTwoPi = 2 * std::numbers::pi;

// roots[k] = exp(-2 pi i k / len) for k < len, exactly symmetric in the stored precision.
template <class C>
void ownsDFTRootTable(Count len, C* roots);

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
