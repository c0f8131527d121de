// The Bartlett window: w(n) = 2 n / (N - 1) up to the centre.
#include "generate/sequence.hpp"
#include "generate/window.hpp"
#include "qels/window.h"

namespace qels {
namespace {

// Weights by repeated addition, as many side by side as a register of weighted samples holds.
template <class T>
class Ramp {
 public:
  using Real = PrecisionOf<T>;

  // The step is divided in double precision and then rounded to Real; a length of 5 gives 0.5. The
  // length must not be 1, which would divide by 0.
  explicit Ramp(Count len) : step_(static_cast<Real>(2.0 / static_cast<Qel64f>(len - 1))) {
    restartAt(0);
  }

  // Multiplies the positions by the step afresh, which drops the rounding error that repeated
  // additions have built up.
  void restartAt(Count n) {
    next_ = (laneIndices<Real>() + splat(static_cast<Real>(n))) * splat(step_);
  }

  // Stores whole registers, so the buffer needs room beyond `count`. The ramp also advances by
  // whole strides: a later fill continues without a gap only if `count` was a multiple of kWidth.
  void fill(Real* weights, Count count) {
    // For complex samples only the lower lanes count: the next store overwrites the others.
    const auto stride = splat(kWidth * step_);
    auto next = next_;
    for (Count i = 0; i < count; i += kWidth, next += stride) store(weights + i, next);
    next_ = next;
    // Redoes the tail one addition at a time, which may round otherwise than the register's lanes.
    // With 4 lanes and a count of 7, weight 4 stays as stored, and 5 and 6 each add a step to the
    // one before.
    if constexpr (kEndsByPosition) {
      const Count whole = count - count % kLanes<Real>;
      for (Count i = whole + 1; i < count; ++i) weights[i] = weights[i - 1] + step_;
    }
  }

 private:
  static constexpr int kWidth = kLanes<Real> / kPartsOf<T>;
  // Whether the weights after the last whole register each follow from their neighbour.
  static constexpr bool kEndsByPosition = !std::same_as<T, Qel16sc>;

  Real step_;
  Vec<Real> next_;
};

// The check comes first, so Ramp divides only for a length that passed it. The centre can be
// copied because its weight, at n = (N - 1) / 2, is 1.
template <class T>
QelStatusCode bartlettWindow(const T* src, T* dst, Count len) {
  const Windowed window{src, dst, len};
  if (const auto status = window.check()) return status;
  window.copyCentre();
  if (len == kShortestWindow) {
    window.zeroEnds();
  } else {
    window.applyFromEnds(Ramp<T>(len));
  }
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsWinBartlett_16s(const Qel16s* pSrc, Qel16s* pDst, int len) {
  return bartlettWindow(pSrc, pDst, len);
}

QelStatusCode qelsWinBartlett_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len) {
  return bartlettWindow(pSrc, pDst, len);
}

QelStatusCode qelsWinBartlett_32f(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return bartlettWindow(pSrc, pDst, len);
}

QelStatusCode qelsWinBartlett_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len) {
  return bartlettWindow(pSrc, pDst, len);
}

QelStatusCode qelsWinBartlett_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return bartlettWindow(pSrc, pDst, len);
}

QelStatusCode qelsWinBartlett_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len) {
  return bartlettWindow(pSrc, pDst, len);
}

// The in-place forms pass one buffer as both source and destination.
QelStatusCode qelsWinBartlett_16s_I(Qel16s* pSrcDst, int len) {
  return bartlettWindow(pSrcDst, pSrcDst, len);
}

QelStatusCode qelsWinBartlett_16sc_I(Qel16sc* pSrcDst, int len) {
  return bartlettWindow(pSrcDst, pSrcDst, len);
}

QelStatusCode qelsWinBartlett_32f_I(Qel32f* pSrcDst, int len) {
  return bartlettWindow(pSrcDst, pSrcDst, len);
}

QelStatusCode qelsWinBartlett_32fc_I(Qel32fc* pSrcDst, int len) {
  return bartlettWindow(pSrcDst, pSrcDst, len);
}

QelStatusCode qelsWinBartlett_64f_I(Qel64f* pSrcDst, int len) {
  return bartlettWindow(pSrcDst, pSrcDst, len);
}

QelStatusCode qelsWinBartlett_64fc_I(Qel64fc* pSrcDst, int len) {
  return bartlettWindow(pSrcDst, pSrcDst, len);
}
