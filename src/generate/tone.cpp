// Tones. Both methods take two samples from exact cosines, grow them into a head by the one-step
// recurrence, and continue the head with several lanes at once. The accurate method does so once,
// in double precision; the fast one in every block, in the destination's precision.
#include <algorithm>

#include "generate/oscillator.hpp"
#include "generate/phase.hpp"
#include "generate/precision.hpp"
#include "generate/sequence.hpp"
#include "qels/generate.h"
#include "support/checks.hpp"
#include "vecmath/vecmath.hpp"

namespace qels {
namespace {

struct Tone {
  Qel64f magnitude, step, phase;
};

// The cosines, and for a complex tone the sines, of two consecutive samples' angles and of the
// step.
struct Anchor {
  enum { kFirst, kSecond, kStep, kAngles = 4 };
  Qel64f cosines[kAngles], sines[kAngles];
};

// Each type takes its own variant: the fastest for 16-bit samples, the default for single
// precision and the most accurate for double.
template <class T>
Anchor anchorAt(Tone tone, Count first) {
  using Part = PartOf<T>;
  const auto n = static_cast<Qel64f>(first);
  const Qel64f angles[Anchor::kAngles] = {n * tone.step + tone.phase,
                                          (n + 1) * tone.step + tone.phase, tone.step, 0};
  Anchor anchor;
  if constexpr (Complex<T>) {
    const auto sinCos = std::same_as<Part, Qel16s>   ? ownsVecSinCos_64f_S2
                        : std::same_as<Part, Qel32f> ? ownsVecSinCos_64f
                                                     : ownsVecSinCos_64f_S1;
    sinCos(angles, anchor.sines, anchor.cosines, Anchor::kAngles);
  } else {
    const auto cosine = std::same_as<Part, Qel16s>   ? ownsVecCos_64f_S2
                        : std::same_as<Part, Qel32f> ? ownsVecCos_64f
                                                     : ownsVecCos_64f_S1;
    cosine(angles, anchor.cosines, Anchor::kAngles);
  }
  return anchor;
}

// 2 cos(Samples * w), from c = 2 cos w.
template <int Samples>
Qel64f coefficientOfLag(Qel64f c) {
  if constexpr (Samples == 1) {
    return c;
  } else if constexpr (Samples == 4) {
    const Qel64f square = c * c;
    return square * (square - 4) + 2;
  } else {
    const Qel64f half = coefficientOfLag<Samples / 2>(c);
    return half * half - 2;
  }
}

// Every `stride`th of `count` values, from two of unit magnitude.
QELS_INLINE void growHead(const Qel64f* unit, Qel64f magnitude, Qel64f coefficient, Qel64f* head,
                          int count, int stride) {
  head[0] = unit[Anchor::kFirst] * magnitude;
  head[stride] = unit[Anchor::kSecond] * magnitude;
  Oscillator<Qel64f> oscillator{head[0], head[stride], coefficient};
  for (int i = 2 * stride; i < count; i += stride) head[i] = oscillator();
}

// Writes the head of a run of `count` parts that starts at sample `first`. Returns what continues
// it: x[i] = k x[i - Lag] - x[i - 2 Lag], in precision Real.
template <class Real, int Lag, class T>
Oscillator<Vec<Real, Lag>> writeHead(Tone tone, T* samples, Count first, Count count) {
  using Part = PartOf<T>;
  constexpr int kParts = kPartsOf<T>;
  constexpr int kHead = 2 * Lag;
  constexpr int kPaddedHead = std::max(kHead, kLanes<Part>);

  const Anchor anchor = anchorAt<T>(tone, first);
  const Qel64f c = anchor.cosines[Anchor::kStep] * 2;
  Qel64f head[kPaddedHead] = {};
  growHead(anchor.cosines, tone.magnitude, c, head, kHead, kParts);
  if constexpr (Complex<T>) growHead(anchor.sines, tone.magnitude, c, head + 1, kHead, kParts);
  storeSequence(partsOf(samples + first), std::min<Count>(count, kHead),
                [&] { return toSamples<Part, true>(load<kPaddedHead>(head)); });

  const auto seeds = convert<Real>(load<kHead>(head));
  return {seeds.lo, seeds.hi, splat<Lag>(static_cast<Real>(coefficientOfLag<Lag / kParts>(c)))};
}

// Moves each run on by `count` values, fewer than a step, and stores them.
template <class Part, class V, int Runs>
QELS_INLINE void leadIn(Oscillator<V> (&runs)[Runs], Part* dst, Count count, Count stride) {
  constexpr int kLag = V::lanes;
  QELS_UNROLL
  for (int r = 0; r < Runs; ++r) {
    // The values of the step are found once more by the next, lane for lane alike.
    Part window[3 * kLag];
    store(window, runs[r].older);
    store(window + kLag, runs[r].newer);
    store(window + 2 * kLag, runs[r]());
    storePartial(dst + r * stride, load<kLag>(window + 2 * kLag), count);
    runs[r].older = load<kLag>(window + count);
    runs[r].newer = load<kLag>(window + kLag + count);
  }
}

// Continues one tone in several runs of `len` parts, which start `stride` apart. A run waits for a
// product and a difference at every step, and the others go on meanwhile.
//
// The unrounded values feed the recurrence. 16-bit samples are truncated from double precision, and
// rounded from single. A streaming continuation aligns its runs with at most three values and then
// passes the caches at any length; runs of whole elements start a multiple of 16 bytes apart.
template <bool Streams, class Part, class V, int Runs>
[[gnu::flatten]] void ownsToneRecurrence(const Oscillator<V> (&heads)[Runs], Part* dst, Count len,
                                         Count stride) {
  constexpr int kStep = std::max(V::lanes, kLanes<Part>);
  constexpr bool kTruncates = std::same_as<typename V::Element, Qel64f>;
  Oscillator<V> runs[Runs];  // a copy that no store can reach, and that so stays in registers
  QELS_UNROLL
  for (int r = 0; r < Runs; ++r) runs[r] = heads[r];
  const auto next = [&](int r) { return toSamples<Part, kTruncates>(take<kStep>(runs[r])); };

  Count i = 0;
  if constexpr (Streams) {
    static_assert(std::same_as<typename V::Element, Part>);
    if (bytesToBoundary(dst, sizeof(Part)) == 0) {
      const Count head = bytesToBoundary(dst, kRegisterBytes) / static_cast<Count>(sizeof(Part));
      if (head != 0 && head < len) {
        leadIn(runs, dst, head, stride);
        i = head;
      }
      if (bytesToBoundary(dst + i, kRegisterBytes) == 0) {
#pragma GCC unroll 2
        for (; i <= len - kStep; i += kStep) {
          QELS_UNROLL
          for (int r = 0; r < Runs; ++r) storeStreaming(dst + r * stride + i, next(r));
        }
        _mm_sfence();
      }
    }
  }
#pragma GCC unroll 2
  for (; i <= len - kStep; i += kStep) {
    QELS_UNROLL
    for (int r = 0; r < Runs; ++r) store(dst + r * stride + i, next(r));
  }
  if (i == len) return;
  QELS_UNROLL
  for (int r = 0; r < Runs; ++r) storePartial(dst + r * stride + i, next(r), len - i);
}

// Consecutive runs of `len` samples each, from sample `first`.
template <class Real, int Lag, int Runs, bool Streams = false, class T>
void writeRuns(Tone tone, T* samples, Count first, Count len) {
  constexpr int kHead = 2 * Lag;
  const Count count = len * kPartsOf<T>;
  Oscillator<Vec<Real, Lag>> heads[Runs];
  for (int r = 0; r < Runs; ++r) {
    heads[r] = writeHead<Real, Lag>(tone, samples, first + r * len, count);
  }
  if (count > kHead) {
    ownsToneRecurrence<Streams>(heads, partsOf(samples + first) + kHead, count - kHead, count);
  }
}

template <class T>
void writeInBlocks(Tone tone, T* dst, Count len) {
  using Real = PrecisionOf<T>;
  constexpr int kLag = 2 * kLanes<Real>;
  constexpr Count kBlock = std::same_as<Real, Qel64f> ? 2048 : 1024;
  constexpr int kAbreast = 2;
  constexpr bool kStreams = std::same_as<PartOf<T>, Real>;
  Count first = 0;
  for (; first <= len - kAbreast * kBlock; first += kAbreast * kBlock) {
    writeRuns<Real, kLag, kAbreast, kStreams>(tone, dst, first, kBlock);
  }
  for (; first < len; first += kBlock) {
    writeRuns<Real, kLag, 1, kStreams>(tone, dst, first, std::min(kBlock, len - first));
  }
}

template <class T>
QelStatusCode generateTone(T* dst, Count len, Qel64f magnitude, Qel64f frequency,
                           PrecisionOf<T>* phase, QelAccuracyHint hint) {
  constexpr Qel64f kFrequencyBound = Complex<T> ? 1 : 0.5;
  if (anyNull(phase)) return qelStatusNullPointer;
  if (!(magnitude > 0)) return qelStatusBadToneMagnitude;
  if (!(frequency >= 0 && frequency < kFrequencyBound)) return qelStatusBadToneFreq;
  const Tone tone{magnitude, frequency * kTurn, loadOne(phase)};
  if (!isPhase(tone.phase)) return qelStatusBadTonePhase;
  if (const auto status = checkArrays(len, dst)) return status;

  storeOne(phase, reducedPhase<PrecisionOf<T>>(static_cast<Qel64f>(len) * tone.step + tone.phase));
  if (hint == qelPreferSpeed) {
    writeInBlocks(tone, dst, len);
  } else {
    writeRuns<Qel64f, kLanes<Qel64f>, 1>(tone, dst, 0, len);
  }
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsTone_16s(Qel16s* pDst, int len, Qel16s magn, Qel32f rFreq, Qel32f* pPhase,
                           QelAccuracyHint hint) {
  return generateTone(pDst, len, magn, rFreq, pPhase, hint);
}

QelStatusCode qelsTone_16sc(Qel16sc* pDst, int len, Qel16s magn, Qel32f rFreq, Qel32f* pPhase,
                            QelAccuracyHint hint) {
  return generateTone(pDst, len, magn, rFreq, pPhase, hint);
}

QelStatusCode qelsTone_32f(Qel32f* pDst, int len, Qel32f magn, Qel32f rFreq, Qel32f* pPhase,
                           QelAccuracyHint hint) {
  return generateTone(pDst, len, magn, rFreq, pPhase, hint);
}

QelStatusCode qelsTone_32fc(Qel32fc* pDst, int len, Qel32f magn, Qel32f rFreq, Qel32f* pPhase,
                            QelAccuracyHint hint) {
  return generateTone(pDst, len, magn, rFreq, pPhase, hint);
}

QelStatusCode qelsTone_64f(Qel64f* pDst, int len, Qel64f magn, Qel64f rFreq, Qel64f* pPhase,
                           QelAccuracyHint hint) {
  return generateTone(pDst, len, magn, rFreq, pPhase, hint);
}

QelStatusCode qelsTone_64fc(Qel64fc* pDst, int len, Qel64f magn, Qel64f rFreq, Qel64f* pPhase,
                            QelAccuracyHint hint) {
  return generateTone(pDst, len, magn, rFreq, pPhase, hint);
}
