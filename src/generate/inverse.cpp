// The inverse of a matrix from its cofactors.
#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>

#include "generate/matrix.hpp"
#include "support/checks.hpp"

namespace qels {
namespace {

constexpr int kElementBytes = sizeof(Qel64f);

bool isNegligible(Qel64f x) { return std::abs(x) <= std::numeric_limits<Qel64f>::epsilon(); }

bool isStride(int bytes) { return bytes > 0 && bytes % kElementBytes == 0; }

template <class T>
struct Strided {
  T* start;
  Count rowBytes, columnBytes;

  T& at(int row, int column) const {
    return start[(row * rowBytes + column * columnBytes) / kElementBytes];
  }
};

// The source without one row and one column; an index of n leaves none out.
void copyMinor(Strided<const Qel64f> source, int row, int column, Square minor) {
  for (int i = 0; i < minor.n; ++i) {
    for (int j = 0; j < minor.n; ++j) minor[i][j] = source.at(i + (i >= row), j + (j >= column));
  }
}

// Brings the largest element of row k into column k. Returns the determinant's change of sign.
Qel64f exchangeColumns(Square w, int k) {
  int largest = k;
  for (int j = k + 1; j < w.n; ++j) {
    if (std::abs(w[k][j]) > std::abs(w[k][largest])) largest = j;
  }
  if (largest == k) return 1;
  for (int i = k; i < w.n; ++i) std::swap(w[i][k], w[i][largest]);
  return -1;
}

// By elimination, which destroys the matrix; nothing if a pivot is negligible.
std::optional<Qel64f> determinant(Square w, bool exchanges) {
  Qel64f product = 1;
  for (int k = 0; k < w.n; ++k) {
    if (exchanges) product *= exchangeColumns(w, k);
    const Qel64f pivot = w[k][k];
    if (isNegligible(pivot)) return std::nullopt;
    product *= pivot;
    for (int j = k + 1; j < w.n; ++j) w[k][j] /= pivot;
    for (int i = k + 1; i < w.n; ++i) {
      for (int j = k + 1; j < w.n; ++j) w[i][j] -= w[i][k] * w[k][j];
    }
  }
  return product;
}

// The determinant of a minor, by elimination in order. A negligible pivot there may only be a
// zero on the diagonal, as in a permutation, so the minor is then taken again with exchanges.
Qel64f minorDeterminant(Strided<const Qel64f> source, int row, int column, Square minor) {
  copyMinor(source, row, column, minor);
  if (const auto d = determinant(minor, false)) return *d;
  copyMinor(source, row, column, minor);
  return determinant(minor, true).value_or(0);
}

}  // namespace

QelStatusCode ownsIIRGenSolve_64f(const Qel64f* pA, int aRowStride, int aColStride, Qel64f* pWork,
                                  Qel64f* pDst, int dstRowStride, int dstColStride, int n) {
  if (const auto status = checkArrays(n, pA, pDst, pWork)) return status;
  for (const int stride : {aRowStride, aColStride, dstRowStride, dstColStride}) {
    if (!isStride(stride)) return qelStatusBadStride;
  }
  const Strided<const Qel64f> source{pA, aRowStride, aColStride};
  const Strided<Qel64f> inverse{pDst, dstRowStride, dstColStride};

  copyMinor(source, n, n, {pWork, n});
  const Qel64f whole = determinant({pWork, n}, true).value_or(0);
  if (isNegligible(whole) || !std::isfinite(whole)) return qelStatusSingularMatrix;

  const Qel64f reciprocal = 1 / whole;
  const Square minor{pWork, n - 1};
  for (int row = 0; row < n; ++row) {
    for (int column = 0; column < n; ++column) {
      const Qel64f d = minorDeterminant(source, row, column, minor);
      inverse.at(column, row) = ((row + column) % 2 == 0 ? d : -d) * reciprocal;
    }
  }
  return qelStatusOk;
}

}  // namespace qels
