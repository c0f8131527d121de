// The eigenvalues of a real matrix: reduction to Hessenberg form, then QR sweeps with an implicit
// double shift, which split off one real eigenvalue or one 2 x 2 block at a time.
#include <algorithm>
#include <cmath>
#include <utility>

#include "generate/matrix.hpp"

namespace qels {
namespace {

using std::abs;

// A subdiagonal element this small beside the diagonal counts as 0. That perturbs the matrix by
// more than its rounding did, and a sharp filter's poles magnify it up to a hundredfold.
constexpr Qel64f kTolerance = 5e-14;
constexpr int kMostSweeps = 1000;  // without a deflation

// Brings the largest element below the diagonal in column c to the subdiagonal, by a similarity.
void pivotBelow(Square a, int c) {
  int row = c + 1;
  for (int i = c + 2; i < a.n; ++i) {
    if (abs(a[i][c]) > abs(a[row][c])) row = i;
  }
  for (int j = c; j < a.n; ++j) std::swap(a[row][j], a[c + 1][j]);
  for (int i = 0; i < a.n; ++i) std::swap(a[i][row], a[i][c + 1]);
}

// The multipliers stay below the subdiagonal, where a sweep clears what it needs.
void reduceToHessenberg(Square a) {
  for (int c = 0; c < a.n - 2; ++c) {
    pivotBelow(a, c);
    for (int i = c + 2; i < a.n; ++i) {
      if (a[i][c] == 0) continue;
      const Qel64f multiplier = a[i][c] /= a[c + 1][c];
      for (int j = c + 1; j < a.n; ++j) a[i][j] -= multiplier * a[c + 1][j];
      for (int j = 0; j < a.n; ++j) a[j][c + 1] += multiplier * a[j][i];
    }
  }
}

// A measure of the elements' size, for where the diagonal gives none.
Qel64f normOf(Square a) {
  Qel64f norm = abs(a[0][0]);
  for (int i = 1; i < a.n; ++i) {
    for (int j = i - 1; j < a.n; ++j) norm += abs(a[i][j]);
  }
  return norm;
}

// Rows and columns first ... last, which no negligible subdiagonal element splits.
struct Block {
  int first, last;
};

Block blockEndingAt(Square a, int last, Qel64f norm) {
  int first = last;
  for (; first > 0; --first) {
    const Qel64f scale = abs(a[first - 1][first - 1]) + abs(a[0][0]);
    if (abs(a[first][first - 1]) <= kTolerance * (scale != 0 ? scale : norm)) break;
  }
  return {first, last};
}

// The 2 x 2 matrix that ends a block: its diagonal, and the product of the other two elements.
struct Corner {
  Qel64f upper, lower, cross;

  Corner(Square a, int last)
      : upper(a[last - 1][last - 1]),
        lower(a[last][last]),
        cross(a[last][last - 1] * a[last - 1][last]) {}
};

void writeEigenvalues(Corner corner, Qel64f* re, Qel64f* im) {
  const Qel64f p = 0.5 * (corner.upper - corner.lower);
  const Qel64f discriminant = p * p + corner.cross;
  const Qel64f root = std::sqrt(abs(discriminant));
  if (discriminant >= 0) {
    // The root that does not cancel, and the other from their product.
    const Qel64f z = p >= 0 ? p + root : p - root;
    re[0] = corner.lower + z;
    re[1] = z != 0 ? corner.lower - corner.cross / z : re[0];
    im[0] = im[1] = 0;
  } else {
    re[0] = re[1] = corner.lower + p;
    im[0] = -root;
    im[1] = root;
  }
}

// Three elements of a column, which a reflection is to reduce to one.
struct Column {
  Qel64f p, q, r;

  // Scales them to a sum of magnitudes of 1, and returns the sum as it was.
  Qel64f normalise() {
    const Qel64f size = abs(p) + abs(q) + abs(r);
    if (size != 0) *this = {p / size, q / size, r / size};
    return size;
  }

  // With the sign of p.
  Qel64f length() const {
    const Qel64f root = std::sqrt((r * r + q * q) + p * p);
    return p >= 0 ? root : -root;
  }
};

// The direction of column t of (A - s1)(A - s2), for the corner's eigenvalues s1 and s2.
Column shiftedColumn(Square a, int t, Corner corner) {
  const Qel64f diagonal = a[t][t];
  const Qel64f toLower = corner.lower - diagonal;
  const Qel64f toUpper = corner.upper - diagonal;
  Column column{(toLower * toUpper - corner.cross) / a[t + 1][t] + a[t][t + 1],
                ((a[t + 1][t + 1] - toLower) - toUpper) - diagonal, a[t + 2][t + 1]};
  column.normalise();
  return column;
}

// Whether a sweep that starts in row t disturbs the column before it by next to nothing.
bool mayStartAt(Square a, int t, Column column) {
  const Qel64f diagonal = abs(a[t][t]) + abs(a[t - 1][t - 1]) + abs(a[t + 1][t + 1]);
  return abs(a[t][t - 1]) * (abs(column.q) + abs(column.r)) <=
         abs(column.p) * kTolerance * diagonal;
}

// The Householder reflection of `column` on rows k, k + 1 and (within the block) k + 2, and then on
// the same columns.
void reflect(Square a, Block block, int k, Column column, Qel64f length) {
  const Qel64f pivot = column.p + length;
  const Column u{pivot / length, column.q / length, column.r / length};
  const Column v{1, column.q / pivot, column.r / pivot};
  const bool hasThird = k + 2 <= block.last;
  for (int j = k; j <= block.last; ++j) {
    Qel64f dot = a[k][j] + v.q * a[k + 1][j];
    if (hasThird) {
      dot += v.r * a[k + 2][j];
      a[k + 2][j] -= dot * u.r;
    }
    a[k + 1][j] -= dot * u.q;
    a[k][j] -= dot * u.p;
  }
  for (int i = block.first; i <= std::min(block.last, k + 3); ++i) {
    Qel64f dot = u.p * a[i][k] + u.q * a[i][k + 1];
    if (hasThird) {
      dot += u.r * a[i][k + 2];
      a[i][k + 2] -= dot * v.r;
    }
    a[i][k + 1] -= dot * v.q;
    a[i][k] -= dot;
  }
}

// The first reflection puts a bulge below the subdiagonal, and the others chase it off the end.
void sweep(Square a, Block block) {
  const Corner corner(a, block.last);
  int start = block.last - 2;
  Column column = shiftedColumn(a, start, corner);
  while (start > block.first && !mayStartAt(a, start, column)) {
    column = shiftedColumn(a, --start, corner);
  }
  for (int i = start + 2; i <= block.last; ++i) {
    a[i][i - 2] = 0;
    if (i > start + 2) a[i][i - 3] = 0;
  }

  if (const Qel64f length = column.length(); length != 0) {
    if (start != block.first) a[start][start - 1] = -a[start][start - 1];
    reflect(a, block, start, column, length);
  }
  for (int k = start + 1; k < block.last; ++k) {
    Column bulge{a[k][k - 1], a[k + 1][k - 1], k + 2 <= block.last ? a[k + 2][k - 1] : 0};
    const Qel64f size = bulge.normalise();
    if (size == 0) continue;
    const Qel64f length = bulge.length();
    a[k][k - 1] = -length * size;
    reflect(a, block, k, bulge, length);
  }
}

}  // namespace

QelStatusCode ownsIIRGenEigen_64f(Qel64f* pA, int n, Qel64f* pWr, Qel64f* pWi) {
  if (n < 1) return qelStatusOk;
  const Square a{pA, n};
  reduceToHessenberg(a);
  const Qel64f norm = normOf(a);
  for (int last = n - 1; last >= 0;) {
    Block block = blockEndingAt(a, last, norm);
    for (int sweeps = 0; block.first < last - 1; ++sweeps) {
      if (sweeps == kMostSweeps) return qelStatusBadArgument;
      sweep(a, block);
      block = blockEndingAt(a, last, norm);
    }
    if (block.first == last) {
      pWr[last] = a[last][last];
      pWi[last] = 0;
    } else {
      writeEigenvalues(Corner(a, last), pWr + block.first, pWi + block.first);
    }
    last = block.first - 1;
  }
  return qelStatusOk;
}

}  // namespace qels
