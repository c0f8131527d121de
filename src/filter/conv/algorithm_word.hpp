// The `algType` argument: a method in its low byte and, for correlations, a scaling in the next.
#pragma once

#include "support/checks.hpp"

namespace qels {

class AlgorithmWord {
 public:
  constexpr explicit AlgorithmWord(int word) : word_(word) {}

  constexpr QelConvMethod method() const { return static_cast<QelConvMethod>(word_ & 0xFF); }
  constexpr QelCorrScaling scaling() const { return static_cast<QelCorrScaling>(word_ & 0xFF00); }

  constexpr bool hasMethod() const { return method() <= qelMethodFFT; }
  constexpr bool hasScaling() const { return scaling() <= qelCorrUnbiased; }

  constexpr bool choosesFft(bool worthIt) const {
    return method() == qelMethodFFT || (method() == qelMethodAuto && worthIt);
  }

  // What every operation and query checks first. `shortest` is the least of its lengths.
  template <class... T>
  constexpr QelStatusCode check(Count shortest, const T*... pointers) const {
    if (const auto status = checkArrays(shortest, pointers...)) return status;
    return hasMethod() ? qelStatusOk : qelStatusBadMethod;
  }

 private:
  int word_;
};

}  // namespace qels
