// Constants written in decimal, rounded once to their type when the library is compiled.
//
// The library keeps its caller's rounding mode, and is compiled to honour it, so a conversion that
// is not exact is left to run time: a float taken from a double where it is used rounds as the
// caller rounds. Worse, GCC 12 stores a constant aggregate of floats that is initialised from
// doubles with the doubles' bits. A conversion in a function that must run at compile time has
// neither fault.
#pragma once

#include "qels/types.h"

namespace qels {

template <class T>
consteval T roundedOnce(Qel64f decimal) {
  return static_cast<T>(decimal);
}

template <class T, int N>
struct Coefficients {
  T c[N];
};

template <class T, int N>
consteval Coefficients<T, N> roundedOnce(const Qel64f (&decimal)[N]) {
  Coefficients<T, N> rounded{};
  for (int i = 0; i < N; ++i) rounded.c[i] = static_cast<T>(decimal[i]);
  return rounded;
}

}  // namespace qels
