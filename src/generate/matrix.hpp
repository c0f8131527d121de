// The inverse and the eigenvalues of small square matrices of doubles, in the library's own memory.
#pragma once

#include "qels/status.h"
#include "support/element.hpp"

namespace qels {

// No export returns these two.
inline constexpr QelStatusCode qelStatusBadStride{-182};
inline constexpr QelStatusCode qelStatusSingularMatrix{-195};

// n rows of n elements, one row after another.
struct Square {
  Qel64f* elements;
  int n;

  Qel64f* operator[](int row) const { return elements + row * n; }
};

// The inverse as adjugate over determinant, in about n^5 operations. Element (i, j) lies
// i * rowStride + j * colStride bytes from a matrix's start; pWork holds n * n values; the three
// arrays do not overlap.
//
// Errors, with pDst unwritten: qelStatusNullPointer; qelStatusBadLength if n < 1;
// qelStatusBadStride unless all strides are positive multiples of 8; qelStatusSingularMatrix if the
// magnitude of a pivot or of the determinant is at most 2^-52, or the determinant is not finite.
QelStatusCode ownsIIRGenSolve_64f(const Qel64f* pA, int aRowStride, int aColStride, Qel64f* pWork,
                                  Qel64f* pDst, int dstRowStride, int dstColStride, int n);

// The n eigenvalues pWr[i] + j pWi[i] of a dense matrix, which is destroyed. Of a conjugate pair
// the negative imaginary part comes first. qelStatusBadArgument if the iteration does not converge.
QelStatusCode ownsIIRGenEigen_64f(Qel64f* pA, int n, Qel64f* pWr, Qel64f* pWi);

}  // namespace qels
