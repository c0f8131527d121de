// Triangle waves. Stepping adds a slope to the value and folds it back at the corners; at high
// frequencies, where corners come too often for a branch, the double forms step the phase instead.
#include "generate/phase.hpp"
#include "generate/precision.hpp"
#include "generate/sequence.hpp"
#include "qels/generate.h"
#include "support/checks.hpp"

namespace qels {
namespace {

// The wave falls from +magnitude over the phases up to `falling`, and rises over the other
// `rising`.
struct Triangle {
  Qel64f magnitude, frequency, falling, rising;

  bool isSawtooth() const { return falling == 0; }

  // Where the imaginary part starts: the middle of the rising side comes at phase 0.
  Qel64f quadrature(Qel64f phase) const { return phase + (kTurn + falling) * 0.5; }
};

struct Line {
  Qel64f slope, intercept;

  Qel64f at(Qel64f x) const { return x * slope + intercept; }
};

class Stepper {
 public:
  Stepper(Triangle wave, Qel64f phase) : magnitude_(wave.magnitude) {
    const Qel64f swing = 2 * kTurn * magnitude_;
    const Qel64f bottomFold = -wave.falling / wave.rising;
    up_ = {wave.frequency * swing / wave.rising, swing / wave.rising, kNeverFolds};
    if (!wave.isSawtooth()) {
      const Qel64f topFold = -wave.rising / wave.falling;
      up_.fold = {topFold, magnitude_ - magnitude_ * topFold};
      down_ = {-(wave.frequency * swing) / wave.falling,
               swing / wave.falling,
               {bottomFold, magnitude_ * bottomFold - magnitude_}};
    }
    if (wave.falling > phase) {
      value_ = (1 - (phase + phase) / wave.falling) * magnitude_;
      step_ = down_.step;
    } else {
      value_ = ((phase - wave.falling) * 2 / wave.rising - 1) * magnitude_;
      step_ = up_.step;
    }
    rises_ = step_ > 0;
  }

  QELS_INLINE Qel64f operator()() {
    const Qel64f sample = value_;
    value_ += step_;
    if (rises_) {
      if (value_ > magnitude_) passTop();
    } else if (value_ < -magnitude_) {
      passBottom();
    }
    return sample;
  }

 private:
  struct Side {
    Qel64f step;    // from one sample to the next
    Qel64f period;  // how far this side's line climbs or drops in a whole period
    Line fold;      // takes a value beyond this side's end onto the other side
  };

  static constexpr Line kNeverFolds{0, -kInfinity<Qel64f>};

  // If one step crosses the whole of the other side, the value stays on its own, a period back.
  void passTop() {
    const Qel64f folded = up_.fold.at(value_);
    if (folded < -magnitude_) {
      value_ -= up_.period;
    } else {
      turn(folded, down_);
    }
  }

  void passBottom() {
    const Qel64f folded = down_.fold.at(value_);
    if (folded > magnitude_) {
      value_ += down_.period;
    } else {
      turn(folded, up_);
    }
  }

  void turn(Qel64f value, const Side& side) {
    value_ = value;
    step_ = side.step;
    rises_ = !rises_;
  }

  Qel64f magnitude_;
  Side up_, down_{};
  Qel64f value_, step_;
  bool rises_;
};

template <class Part>
QELS_INLINE Part sampleOf(Qel64f value) {
  using Whole = std::conditional_t<std::integral<Part>, Qel32s, Part>;
  return static_cast<Part>(static_cast<Whole>(value));
}

template <class T>
[[gnu::flatten]] void writeByStepping(Triangle wave, Qel64f phase, T* dst, Count len) {
  using Part = PartOf<T>;
  Stepper re(wave, phase);
  if constexpr (Complex<T>) {
    const Qel64f quadrature = wave.quadrature(phase);
    Stepper im(wave, quadrature < kTurn ? quadrature : quadrature - kTurn);
    for (Count n = 0; n < len; ++n) storeOne(dst + n, {sampleOf<Part>(re()), sampleOf<Part>(im())});
  } else {
    for (Count n = 0; n < len; ++n) storeOne(dst + n, sampleOf<Part>(re()));
  }
}

// The values at two phases below 4 pi, both of which then advance by `step`, and so on.
void ownsTriangle_64f(Triangle wave, Vec<Qel64f> phases, Qel64f step, Qel64f* dst, Count len) {
  const Qel64f height = wave.magnitude + wave.magnitude;
  const Line up{height / wave.rising, -(wave.magnitude * (wave.falling + kTurn)) / wave.rising};
  const Line down = wave.isSawtooth() ? up : Line{-height / wave.falling, wave.magnitude};

  // The lines of both lanes, by a bit for each lane that is on the rising side.
  constexpr int kCombinations = 4;
  Vec<Qel64f> slopes[kCombinations];
  Vec<Qel64f> intercepts[kCombinations];
  for (int sides = 0; sides < kCombinations; ++sides) {
    const Line first = (sides & 1) != 0 ? up : down;
    const Line second = (sides & 2) != 0 ? up : down;
    slopes[sides] = _mm_setr_pd(first.slope, second.slope);
    intercepts[sides] = _mm_setr_pd(first.intercept, second.intercept);
  }

  const auto turn = splat(kTurn);
  storeSequence(dst, len, [&] {
    const auto reduced = phases - (turn & (phases > turn));
    const unsigned sides = signBits(reduced > splat(wave.falling));
    phases = reduced + splat(step);
    return reduced * slopes[sides] + intercepts[sides];
  });
}

template <class T>
void writeTriangle(Triangle wave, Qel64f phase, T* dst, Count len) {
  if constexpr (std::same_as<PartOf<T>, Qel64f>) {
    constexpr Qel64f kByPhaseFrom = Complex<T> ? 0.11 : 0.14;
    if (wave.frequency >= kByPhaseFrom) {
      // The lanes are the parts of one complex sample, or two real samples.
      const Qel64f step = wave.frequency * kTurn;
      const Qel64f second = Complex<T> ? wave.quadrature(phase) : phase + step;
      return ownsTriangle_64f(wave, _mm_setr_pd(phase, second), Complex<T> ? step : step + step,
                              partsOf(dst), len * kPartsOf<T>);
    }
  }
  writeByStepping(wave, phase, dst, len);
}

template <class T>
QelStatusCode generateTriangle(T* dst, Count len, Qel64f magnitude, Qel64f frequency,
                               Qel64f asymmetry, PrecisionOf<T>* phase) {
  if (anyNull(phase)) return qelStatusNullPointer;
  if (!(magnitude > 0)) return qelStatusBadTriangleMagnitude;
  if (!(frequency >= 0 && frequency < 0.5)) return qelStatusBadTriangleFreq;
  if (!(asymmetry >= -kHalfTurn && asymmetry < kHalfTurn)) return qelStatusBadAsymmetry;
  const Qel64f start = loadOne(phase);
  if (!isPhase(start)) return qelStatusBadTrianglePhase;
  if (const auto status = checkArrays(len, dst)) return status;

  const Qel64f end = static_cast<Qel64f>(len) * kTurn * frequency + start;
  storeOne(phase, reducedPhase<PrecisionOf<T>>(end));
  writeTriangle({magnitude, frequency, asymmetry + kHalfTurn, kHalfTurn - asymmetry}, start, dst,
                len);
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsTriangle_16s(Qel16s* pDst, int len, Qel16s magn, Qel32f rFreq, Qel32f asym,
                               Qel32f* pPhase) {
  return generateTriangle(pDst, len, magn, rFreq, asym, pPhase);
}

QelStatusCode qelsTriangle_16sc(Qel16sc* pDst, int len, Qel16s magn, Qel32f rFreq, Qel32f asym,
                                Qel32f* pPhase) {
  return generateTriangle(pDst, len, magn, rFreq, asym, pPhase);
}

QelStatusCode qelsTriangle_32f(Qel32f* pDst, int len, Qel32f magn, Qel32f rFreq, Qel32f asym,
                               Qel32f* pPhase) {
  return generateTriangle(pDst, len, magn, rFreq, asym, pPhase);
}

QelStatusCode qelsTriangle_32fc(Qel32fc* pDst, int len, Qel32f magn, Qel32f rFreq, Qel32f asym,
                                Qel32f* pPhase) {
  return generateTriangle(pDst, len, magn, rFreq, asym, pPhase);
}

QelStatusCode qelsTriangle_64f(Qel64f* pDst, int len, Qel64f magn, Qel64f rFreq, Qel64f asym,
                               Qel64f* pPhase) {
  return generateTriangle(pDst, len, magn, rFreq, asym, pPhase);
}

QelStatusCode qelsTriangle_64fc(Qel64fc* pDst, int len, Qel64f magn, Qel64f rFreq, Qel64f asym,
                                Qel64f* pPhase) {
  return generateTriangle(pDst, len, magn, rFreq, asym, pPhase);
}
