// The double-double exponential and logarithm that exp, expm1, log and pow share.
#pragma once

#include "scalar/double_double.hpp"

namespace qels::scalar {

struct Scaled {
  DoubleDouble value;
  int exponent;  // the result is value * 2^exponent
};

// e^t for |t.hi| <= 746, relative error below 2^-101 (and the error of t times |t|).
Scaled ownsExponential(DoubleDouble t);

// ln x for a finite x > 0, relative error below 2^-102.
DoubleDouble ownsLogarithm(double x);

// The same for x other than 1, more cheaply: relative error below 2^-66.
DoubleDouble ownsFirstLogarithm(double x);

}  // namespace qels::scalar
