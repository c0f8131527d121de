// Tables of roots of unity. Every twiddle factor of a plan is a copy from one table of N roots.
#pragma once

#include "support/layout.hpp"
#include "transform/dft/limits.hpp"

namespace qels {

inline constexpr double kTwoPi = 6.283185307179586;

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

// What a butterfly of a run-time length r reads: its r roots, then 2r indices. Index n is
// 2 (n mod r), the place of that root counted in parts, so a walk through the multiples of an
// exponent needs no division.
template <class T>
struct DirectTable {
  T* parts = nullptr;

  static DirectTable take(Layout& layout, Count len) {
    const Count bytes = bytesOf<ComplexOf<T>>(len) + bytesOf<Qel32u>(2 * len);
    return {reinterpret_cast<T*>(layout.take<Qel8u>(bytes, kDftAlignment))};
  }

  Qel32u* indices(Count len) const { return reinterpret_cast<Qel32u*>(parts + 2 * len); }
};

// `roots` are of the order `len`.
template <class T>
void ownsDFTDirectTable(Count len, Roots<T> roots, DirectTable<T> table) {
  Qel32u* indices = table.indices(len);
  for (Count k = 0; k < len; ++k) {
    table.parts[2 * k] = roots[k].re;
    table.parts[2 * k + 1] = roots[k].im;
    indices[k] = indices[len + k] = static_cast<Qel32u>(2 * k);
  }
}

}  // namespace qels
