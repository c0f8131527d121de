// Two sources of weights for windows that are functions of cos(n theta), theta = 2 pi / (N - 1).
#pragma once

#include <cmath>

#include "generate/oscillator.hpp"
#include "generate/phase.hpp"
#include "generate/sequence.hpp"
#include "generate/window.hpp"
#include "scalar/correctly_rounded.hpp"
#include "simd/complex.hpp"

namespace qels {

inline Qel64f windowAngle(Count len) { return kTurn / static_cast<Qel64f>(len - 1); }

// From the ends inward: H(n) = amplitude * cos(n theta) by the two-term recurrence in double
// precision, in one lane or in two that each skip a position.
//
// shape(H, isRest) turns four of these into weights; isRest marks the fewer than four at the end.
template <int Lanes, class Shape>
class CosineWeights {
 public:
  // `cosines` holds cos(theta) and, for two lanes, cos(2 theta).
  CosineWeights(Shape shape, Qel64f amplitude, Qel64f theta, const Qel64f (&cosines)[Lanes])
      : shape_(shape), amplitude_(amplitude), theta_(theta), oneStep_(2 * cosines[0]) {
    if constexpr (Lanes == 1) {
      oscillator_.coefficient = oneStep_;
    } else {
      oscillator_.coefficient = splat(2 * cosines[1]);
    }
    seed(amplitude * cosines[0], amplitude);
  }

  void restartAt(Count n) { seed(exactAt(n - 1), exactAt(n)); }

  template <class Real>
  [[gnu::flatten]] void fill(Real* weights, Count count) {
    auto oscillator = oscillator_;
    const Shape shape = shape_;
    auto nextTwo = [&]() -> Vec<Qel64f> {
      const auto first = oscillator.older;
      oscillator();
      if constexpr (Lanes == 2) {
        return first;
      } else {
        const Qel64f second = oscillator.older;
        oscillator();
        return _mm_setr_pd(first, second);
      }
    };
    Count i = 0;
    for (; i <= count - kGroup; i += kGroup) {
      store(weights + i, shape(take<kGroup>(nextTwo), false));
    }
    if (i < count) store(weights + i, shape(take<kGroup>(nextTwo), true));
    oscillator_ = oscillator;
  }

 private:
  static constexpr int kGroup = 4;

  Qel64f exactAt(Count n) const {
    return amplitude_ * scalar::cos(static_cast<Qel64f>(n) * theta_);
  }

  // The oscillator starts with H(n) as its oldest value, given H(n - 1) and H(n).
  void seed(Qel64f before, Qel64f first) {
    Oscillator<Qel64f> single{before, first, oneStep_};
    const Qel64f second = single();
    if constexpr (Lanes == 1) {
      oscillator_ = single;
    } else {
      const Qel64f third = single();
      oscillator_.older = _mm_setr_pd(first, second);
      oscillator_.newer = _mm_setr_pd(third, single());
    }
  }

  Shape shape_;
  Qel64f amplitude_, theta_, oneStep_;
  Oscillator<std::conditional_t<Lanes == 1, Qel64f, Vec<Qel64f>>> oscillator_;
};

// From the centre outward, for 16-bit samples: the points exp(i m theta), where m is a position's
// distance from the centre, by rotation in single precision. shape(points) gives their weights.
template <class T, class Shape>
class RotatedWeights {
 public:
  // `turn` is exp(i theta).
  RotatedWeights(Shape shape, Count len, Split<Qel64f> turn)
      : shape_(shape), theta_(windowAngle(len)), firstDistance_(len % 2 != 0 ? 1 : 0.5) {
    const Split<Qel64f> halfway{std::sqrt((1 + turn.re) * 0.5), std::sqrt(0.5 * (1 - turn.re))};
    seed(len % 2 != 0 ? turn : halfway, turn);
  }

  void restartAt(Count n) {
    seed(pointAt((firstDistance_ + static_cast<Qel64f>(n)) * theta_), pointAt(theta_));
  }

  [[gnu::flatten]] void fill(Qel32f* weights, Count count) {
    const Shape shape = shape_;
    const auto rotation = rotation_;
    auto points = points_;
    // For complex samples only the lower lanes count: the next store overwrites the others.
    for (Count i = 0; i < count; i += kWidth, points = points * rotation) {
      store(weights + i, shape(points));
    }
    points_ = points;
  }

 private:
  static constexpr int kWidth = kLanes<Qel32f> / kPartsOf<T>;

  static Split<Qel64f> pointAt(Qel64f angle) {
    const scalar::SineCosine point = scalar::sinCos(angle);
    return {point.cosine, point.sine};
  }

  void seed(Split<Qel64f> point, Split<Qel64f> turn) {
    Qel32f cosines[kLanes<Qel32f>];
    Qel32f sines[kLanes<Qel32f>];
    for (int i = 0; i < kLanes<Qel32f>; ++i, point = point * turn) {
      cosines[i] = static_cast<Qel32f>(point.re);
      sines[i] = static_cast<Qel32f>(point.im);
    }
    points_ = {load(cosines), load(sines)};
    for (int positions = 1; positions < kWidth; positions *= 2) turn = turn * turn;
    rotation_ = {splat(static_cast<Qel32f>(turn.re)), splat(static_cast<Qel32f>(turn.im))};
  }

  Shape shape_;
  Qel64f theta_, firstDistance_;
  Split<Vec<Qel32f>> points_, rotation_;
};

template <class T, class Shape>
RotatedWeights<T, Shape> rotatedWeights(Shape shape, Count len, Split<Qel64f> turn) {
  return {shape, len, turn};
}

}  // namespace qels
