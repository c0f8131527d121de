// The chirp convolution, which gives a DFT of any length n through transforms of a longer length M.
//
// With c[k] = exp(-i pi k^2 / n), the identity 2 j k = j^2 + k^2 - (k - j)^2 turns the DFT into
//   X[k] = c[k] * the sum over j of (x[j] c[j]) conj(c[k - j]),
// and with M >= 2 n - 1 a circular convolution yields that sum. The callers multiply by c on the
// way in and out, each as its form of data needs.
//
// `Inner` has forward(data) and inverse(data): unscaled transforms of M points, in place, and
// forwardTimes(data, factor), the forward one with the bits of its result times the factor.
#pragma once

#include "arith/mul_float.hpp"
#include "frame/memory/fill.hpp"

namespace qels {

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
    fillTables(roots);
    inner.forwardTimes(chirpSpectrum, 1 / static_cast<T>(convolutionLen));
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
  void fillTables(const C* roots) const;
};

}  // namespace qels
