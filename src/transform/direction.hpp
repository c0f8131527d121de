// The two directions of a transform. Neither divides by the length.
#pragma once

namespace qels {

enum class Direction {
  kForward,  // X[k] = sum of x[n] exp(-2 pi i n k / N)
  kInverse,  // x[n] = sum of X[k] exp(+2 pi i n k / N)
};

}  // namespace qels
