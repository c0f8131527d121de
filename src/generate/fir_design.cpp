// FIR design by windowed sinc. The left half is computed, windowed, scaled and mirrored. Counted
// outward, its tap number k = 0, 1, ... lies at the distance t = k + 1 from the centre of an odd
// length, and at t = k + 1/2 from that of an even one.
#include <cmath>

#include "frame/memory/fill.hpp"
#include "generate/phase.hpp"
#include "qels/design.h"
#include "qels/generate.h"
#include "qels/window.h"
#include "support/checks.hpp"
#include "support/layout.hpp"

namespace qels {
namespace {

constexpr Count kFewestTaps = 5;
constexpr Count kBufferAlignment = 16;

enum class Shape { kLowpass, kHighpass, kBandpass, kBandstop };

// A filter with one edge has it in both frequencies.
struct Response {
  Shape shape;
  Qel64f low, high;
};

// Two sequences of half + 1 values each.
struct Waves {
  Qel64f *first, *second;

  constexpr Waves(Layout& layout, Count half)
      : first(layout.take<Qel64f>(half + 1, kBufferAlignment)),
        second(layout.take<Qel64f>(half + 1, kBufferAlignment)) {}
};

constexpr Count bufferSize(Count tapsLen) { return (tapsLen / 2 * 16 + 46) / 32 * 32 + 16; }

constexpr bool wavesFit(Count tapsLen) {
  Layout layout;
  Waves(layout, tapsLen / 2);
  return layout.size() + kBufferAlignment - 1 <= bufferSize(tapsLen);
}
static_assert(wavesFit(8) && wavesFit(10), "both sizes grow by 32 bytes every four taps");

class Design {
 public:
  Design(Response response, Qel64f* taps, Count len, Waves waves)
      : response_(response), taps_(taps), len_(len), half_(len / 2), waves_(waves) {}

  // The ideal response in the left half and the centre, and zeros in the right half.
  void sampleResponse() const {
    if (isOdd()) storeOne(taps_ + half_, centreTap());
    const Qel64f* numerators = writeNumerators();
    Qel64f denominator = isOdd() ? kHalfTurn : kHalfTurn / 2;  // pi t
    for (Count k = 0; k < half_; k += 2, denominator += kTurn) {
      storeOne(outward(k), numerators[k] / denominator);
      if (k + 1 < half_) storeOne(outward(k + 1), numerators[k + 1] / (kHalfTurn + denominator));
    }
    zeroElements(taps_ + len_ - half_, half_);
  }

  // The magnitude of the finished filter's response in the middle of its (first) pass band.
  Qel64f referenceGain() const {
    const bool alternates = response_.shape == Shape::kHighpass;
    const Qel64f* cosines = nullptr;
    if (response_.shape == Shape::kBandpass) {
      cosines = writeCosine((response_.low + response_.high) * 0.5, waves_.first);
    }
    Qel64f sum = 0;
    for (Count k = 0; k < half_; ++k) {
      const Qel64f sign = alternates && k % 2 == 0 ? -1 : 1;
      sum += loadOne(outward(k)) * (cosines != nullptr ? cosines[k] : sign);
    }
    return std::abs((sum + (isOdd() ? loadOne(taps_ + half_) : 0)) + sum);
  }

  void scaleAndMirror(Qel64f factor) const {
    // A symmetric filter of even length has a zero at half the sampling rate.
    const bool antisymmetric = response_.shape == Shape::kHighpass && !isOdd();
    for (Count i = 0; i < len_ - half_; ++i) {
      const Qel64f tap = loadOne(taps_ + i) * factor;
      storeOne(taps_ + i, tap);
      storeOne(taps_ + len_ - 1 - i, antisymmetric ? -tap : tap);
    }
  }

 private:
  bool isOdd() const { return len_ % 2 != 0; }
  Qel64f* outward(Count k) const { return taps_ + half_ - 1 - k; }

  Qel64f centreTap() const {
    const auto [shape, low, high] = response_;
    if (shape == Shape::kLowpass) return low + low;
    if (shape == Shape::kHighpass) return (1 - low) - low;
    return shape == Shape::kBandpass ? (high - low) * 2 : 1 - (high - low) * 2;
  }

  // The ideal response times pi t.
  const Qel64f* writeNumerators() const {
    const auto [shape, low, high] = response_;
    Qel64f* const sum = waves_.first;
    if (shape == Shape::kLowpass) return writeSine(low, sum);
    if (shape == Shape::kHighpass) {
      return isOdd() ? writeMinusSine(low, sum) : writeCosine(low, sum);
    }

    const bool negated = shape == Shape::kBandstop && isOdd();
    const Qel64f* lower = negated ? writeSine(low, sum) : writeMinusSine(low, sum);
    const Qel64f* upper =
        negated ? writeMinusSine(high, waves_.second) : writeSine(high, waves_.second);
    if (shape == Shape::kBandstop && !isOdd()) {
      // sin(pi t), the numerator of the filter that passes everything, is 1 and -1 by turns.
      for (Count k = 0; k < half_; ++k) sum[k] = ((k % 2 == 0 ? 1 : -1) - lower[k]) - upper[k];
    } else {
      for (Count k = 0; k < half_; ++k) sum[k] = lower[k] + upper[k];
    }
    return sum;
  }

  // sin(2 pi f t), -sin(2 pi f t) and cos(2 pi f t) at the taps' distances, as tones.
  const Qel64f* writeSine(Qel64f f, Qel64f* dst) const {
    if (!isOdd()) return writeTone(f, (1.5 + f) * kHalfTurn, dst);
    return writeTone(f, (f < 0.25 ? 0.75 + f : f - 0.25) * kTurn, dst);
  }

  const Qel64f* writeMinusSine(Qel64f f, Qel64f* dst) const {
    return writeTone(f, isOdd() ? (0.25 + f) * kTurn : (0.5 + f) * kHalfTurn, dst);
  }

  const Qel64f* writeCosine(Qel64f f, Qel64f* dst) const {
    return writeTone(f, f * (isOdd() ? kTurn : kHalfTurn), dst);
  }

  const Qel64f* writeTone(Qel64f f, Qel64f phase, Qel64f* dst) const {
    // A phase just short of a turn may have rounded to a whole one, which the tone would refuse.
    if (!isPhase(phase)) phase = 0;
    qelsTone_64f(dst, static_cast<int>(half_), 1, f, &phase, qelPreferAccuracy);
    return dst;
  }

  Response response_;
  Qel64f* taps_;
  Count len_, half_;
  Waves waves_;
};

void applyWindow(QelDesignWindow window, Qel64f* taps, int len) {
  if (window == qelDesignWinBartlett) qelsWinBartlett_64f_I(taps, len);
  if (window == qelDesignWinBlackmanOpt) qelsWinBlackmanOpt_64f_I(taps, len);
  if (window == qelDesignWinHamming) qelsWinHamming_64f_I(taps, len);
  if (window == qelDesignWinHann) qelsWinHann_64f_I(taps, len);
}

bool hasValidEdges(Response response) {
  const bool isBand = response.shape == Shape::kBandpass || response.shape == Shape::kBandstop;
  return response.low > 0 && response.high < 0.5 && (!isBand || response.low < response.high);
}

QelStatusCode designFir(Response response, Qel64f* taps, int len, QelDesignWindow window,
                        int normalise, Qel8u* buffer) {
  if (anyNull(taps, buffer)) return qelStatusNullPointer;
  if (len < kFewestTaps || !hasValidEdges(response)) return qelStatusBadLength;

  Layout layout(alignUp<Qel8u>(buffer, kBufferAlignment));
  const Design design(response, taps, len, Waves(layout, len / 2));
  design.sampleResponse();
  applyWindow(window, taps, len);
  const Qel64f gain = normalise != 0 ? design.referenceGain() : 0;
  // A gain of 0, or one too small to have a reciprocal, leaves the taps as they are.
  design.scaleAndMirror(gain >= std::numeric_limits<Qel64f>::min() ? 1 / gain : 1);
  return qelStatusOk;
}

QelStatusCode getBufferSize(Count tapsLen, int* size) {
  if (anyNull(size)) return qelStatusNullPointer;
  if (tapsLen < kFewestTaps || !fitsInt(bufferSize(tapsLen))) return qelStatusBadLength;
  storeInt(size, bufferSize(tapsLen));
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsFIRGenGetBufferSize(int tapsLen, int* pBufferSize) {
  return getBufferSize(tapsLen, pBufferSize);
}

QelStatusCode qelsFIRGenLowpass_64f(Qel64f rFreq, Qel64f* pTaps, int tapsLen,
                                    QelDesignWindow window, int normalise, Qel8u* pBuffer) {
  return designFir({Shape::kLowpass, rFreq, rFreq}, pTaps, tapsLen, window, normalise, pBuffer);
}

QelStatusCode qelsFIRGenHighpass_64f(Qel64f rFreq, Qel64f* pTaps, int tapsLen,
                                     QelDesignWindow window, int normalise, Qel8u* pBuffer) {
  return designFir({Shape::kHighpass, rFreq, rFreq}, pTaps, tapsLen, window, normalise, pBuffer);
}

QelStatusCode qelsFIRGenBandpass_64f(Qel64f rLowFreq, Qel64f rHighFreq, Qel64f* pTaps, int tapsLen,
                                     QelDesignWindow window, int normalise, Qel8u* pBuffer) {
  return designFir({Shape::kBandpass, rLowFreq, rHighFreq}, pTaps, tapsLen, window, normalise,
                   pBuffer);
}

QelStatusCode qelsFIRGenBandstop_64f(Qel64f rLowFreq, Qel64f rHighFreq, Qel64f* pTaps, int tapsLen,
                                     QelDesignWindow window, int normalise, Qel8u* pBuffer) {
  return designFir({Shape::kBandstop, rLowFreq, rHighFreq}, pTaps, tapsLen, window, normalise,
                   pBuffer);
}
