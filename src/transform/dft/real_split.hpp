// A real signal x of length 2 n, transformed as the n complex points z[m] = x[2m] + i x[2m+1].
//
// With w = exp(-2 pi i / 2n), the bins k and n - k of the two spectra determine each other:
//   X[k] = conj Z[n-k] + (Z[k] - conj Z[n-k]) (1 - i w^k) / 2
//   2 Z[k] = (X[k] + conj X[n-k]) + (X[k] - conj X[n-k]) i conj(w^k)
// The split table holds t = (Re w^k / 2, Im w^k / 2 + 1/2), so that (1 - i w^k) / 2 = t.im - i
// t.re, and the merge table i conj(w^k) as (Im w^k, Re w^k), for k = 1 to n / 2; both start at a
// multiple of 16.
#pragma once

#include "support/element.hpp"

namespace qels {

// root(k) is w^k as a Qel64fc.
template <class C, class Root>
void ownsDFTRealSplitTable(Count n, Root root, C* table) {
  using T = PartOf<C>;
  for (Count k = 1; k <= n / 2; ++k) {
    const Qel64fc w = root(k);
    table[k - 1] = {static_cast<T>(0.5 * w.re), static_cast<T>(0.5 * w.im + 0.5)};
  }
}

template <class C, class Root>
void ownsDFTRealMergeTable(Count n, Root root, C* table) {
  using T = PartOf<C>;
  for (Count k = 1; k <= n / 2; ++k) {
    const Qel64fc w = root(k);
    table[k - 1] = {static_cast<T>(w.im), static_cast<T>(w.re)};
  }
}

// From Z to X in Perm order, in place.
template <class C>
void ownsDFTRealSplit(C* points, Count n, const C* table);

// From X to 2 Z; `dst` may be `bins`. Of bin 0 only the real part is read, and X[n] comes apart,
// since Perm and CCS keep it in different places.
template <class C>
void ownsDFTRealMerge(const C* bins, PartOf<C> lastBin, C* dst, Count n, const C* table);

}  // namespace qels
