// The discrete Fourier transform in long double, and the stored layouts of real spectra.
#pragma once

#include <bit>
#include <numbers>

#include "support/values.hpp"

namespace qels::test {

using Spectrum = std::vector<ComplexReal>;

// The sign of the exponent.
inline constexpr int kForwardSign = -1;
inline constexpr int kInverseSign = +1;

// What a plan with this flag multiplies the transform of this sign by.
inline Real scaleOf(QelScaleFlag flag, int sign, int len) {
  if (flag == qelScaleSqrt) return 1 / std::sqrt(Real(len));
  return flag == (sign == kForwardSign ? qelScaleFwd : qelScaleInv) ? 1 / Real(len) : 1;
}

// Without std::complex's rescue of infinities, which is slow.
inline ComplexReal plainProduct(ComplexReal a, ComplexReal b) {
  return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

// exp(sign 2 pi i k / n) for k < n, each the product of a coarse and a fine root.
inline Spectrum unitRoots(std::size_t n, int sign) {
  const std::size_t fine = std::size_t{1} << std::bit_width(n) / 2;
  Spectrum roots(n);
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t rest = k % fine;
    roots[k] = k < fine || rest == 0
                   ? std::polar(Real{1}, sign * 2 * std::numbers::pi_v<Real> * k / n)
                   : plainProduct(roots[k - rest], roots[rest]);
  }
  return roots;
}

// Decimation in time by the smallest prime factor of n. The input is x[0], x[stride], ...
inline void transformInto(ComplexReal* y, const ComplexReal* x, std::size_t n, std::size_t stride,
                          const Spectrum& roots) {
  if (n == 1) {
    *y = *x;
    return;
  }
  std::size_t radix = 2;
  while (n % radix != 0) ++radix;
  const std::size_t m = n / radix;
  for (std::size_t j = 0; j < radix; ++j) {
    transformInto(y + j * m, x + j * stride, m, stride * radix, roots);
  }
  if (radix == 2) {
    for (std::size_t k = 0; k < m; ++k) {
      const ComplexReal odd = plainProduct(y[k + m], roots[k * stride]);
      y[k + m] = y[k] - odd;
      y[k] += odd;
    }
    return;
  }
  Spectrum column(radix);
  for (std::size_t k = 0; k < m; ++k) {
    for (std::size_t j = 0; j < radix; ++j) column[j] = y[k + j * m];
    for (std::size_t bin = k; bin < n; bin += m) {
      y[bin] = column[0];
      for (std::size_t j = 1; j < radix; ++j) {
        y[bin] += plainProduct(column[j], roots[j * bin % n * stride]);
      }
    }
  }
}

// scale * sum of x[n] exp(sign 2 pi i n k / N), for real or complex x of any length. The time goes
// with N times the sum of N's prime factors.
template <class T>
Spectrum referenceDft(const std::vector<T>& x, int sign, Real scale = 1) {
  Spectrum input(x.size());
  for (std::size_t n = 0; n < x.size(); ++n) input[n] = exact(x[n]) * scale;
  Spectrum y(x.size());
  transformInto(y.data(), input.data(), x.size(), 1, unitRoots(x.size(), sign));
  return y;
}

enum class Format { kCcs, kPack, kPerm };

inline std::size_t storedLength(Format format, std::size_t n) {
  return format == Format::kCcs ? n / 2 * 2 + 2 : n;
}

// Where the real part of bin k <= n / 2 lies. An imaginary part follows it.
inline std::size_t positionOfBin(Format format, std::size_t n, std::size_t k) {
  if (format == Format::kCcs || k == 0) return 2 * k;
  if (format == Format::kPack || n % 2 == 1) return 2 * k - 1;
  return 2 * k == n ? 1 : 2 * k;
}

// The stored form of a real signal's spectrum.
inline std::vector<Real> stored(Format format, const Spectrum& spectrum) {
  const std::size_t n = spectrum.size();
  std::vector<Real> values(storedLength(format, n));
  for (std::size_t k = 0; 2 * k <= n; ++k) {
    const std::size_t position = positionOfBin(format, n, k);
    values[position] = spectrum[k].real();
    if (k != 0 && 2 * k != n) values[position + 1] = spectrum[k].imag();
  }
  return values;
}

// All n bins of a stored spectrum. Bins 0 and n / 2 are real, whatever CCS holds for them.
template <class T>
Spectrum expanded(Format format, const std::vector<T>& values, std::size_t n) {
  Spectrum spectrum(n);
  for (std::size_t k = 0; 2 * k <= n; ++k) {
    const std::size_t position = positionOfBin(format, n, k);
    spectrum[k] = values[position];
    if (k != 0 && 2 * k != n) {
      spectrum[k].imag(values[position + 1]);
      spectrum[n - k] = std::conj(spectrum[k]);
    }
  }
  return spectrum;
}

}  // namespace qels::test
