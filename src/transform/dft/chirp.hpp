// The chirp convolution, which gives a DFT of any length n through transforms of a longer length M.
//
// With c[k] = exp(-i pi k^2 / n), the identity 2 j k = j^2 + k^2 - (k - j)^2 turns the DFT into
//   X[k] = c[k] * the sum over j of (x[j] c[j]) conj(c[k - j]),
// and with M >= 2 n - 1 a circular convolution yields that sum. The callers multiply by c on the
// way in and out, each as its form of data needs.
//
// `Inner` has forward(data) and inverse(data): unscaled transforms of M points, in place, and
// forwardTimes(data, factor), the forward one with the bits of its result times the factor. Where
// reordersApart() holds, forwardTimesFrom(source, data, factor) does the same on the points of a
// source, which it writes to data in an order of its own.
#pragma once

#include "arith/mul_float.hpp"
#include "frame/memory/fill.hpp"
#include "simd/complex.hpp"
#include "simd/memory.hpp"
#include "simd/shuffle.hpp"

namespace qels {

// The M points of the conjugate chirp wrapped around: conj(c[j]) for j < n, conj(c[M - j]) for
// j > M - n, and zeros between, as a source of points, read from the n values of c.
template <class C>
struct WrappedConjugate {
  using Element = C;

  const C* chirp;
  Count len, points;

  template <int N>
  QELS_INLINE Vec<C, N> load(Count i) const {
    if (i + N <= len) return conj(qels::load<N>(chirp + i));
    if (i > points - len) return conj(reversed(qels::load<N>(chirp + (points - i - N + 1))));
    if (i >= len && i + N <= points - len + 1) return {};
    return straddling<N>(i);
  }

 private:
  template <int N>
  [[gnu::noinline]] Vec<C, N> straddling(Count i) const {
    C values[N];
    for (int k = 0; k < N; ++k) {
      const Count j = i + k;
      const C c = j < len ? chirp[j] : j > points - len ? chirp[points - j] : C{};
      values[k] = {c.re, -c.im};
    }
    return qels::load<N>(values);
  }
};

template <class T>
struct Chirp {
  using C = ComplexOf<T>;

  int len;
  int convolutionLen;
  C* chirp;          // len values
  C* chirpSpectrum;  // of the wrapped conjugate chirp, divided by M

  // `roots` is a table of the 2 len roots, or null when the chirp is to evaluate its own.
  template <class Inner>
  void build(Inner inner, const C* roots) const {
    const T factor = 1 / static_cast<T>(convolutionLen);
    if (inner.reordersApart()) {
      pickChirp(roots);
      const WrappedConjugate<C> wrapped{chirp, len, convolutionLen};
      inner.forwardTimesFrom(wrapped, chirpSpectrum, factor);
    } else {
      fillTables(roots);
      inner.forwardTimes(chirpSpectrum, factor);
    }
  }

  // The first `filled` of the M points hold the chirped signal; the rest need not be cleared.
  template <class Inner>
  void convolve(Inner inner, C* points, Count filled) const {
    zeroElements(points + filled, convolutionLen - filled);
    inner.forward(points);
    ownsMul_I(chirpSpectrum, points, convolutionLen);
    inner.inverse(points);
  }

 private:
  template <bool kTail>
  void pick(const C* roots) const;
  void pickChirp(const C* roots) const;
  void fillTables(const C* roots) const;
};

}  // namespace qels
