// The Kaiser window: w(k) = I0(alpha sqrt(k (N - 1 - k))) / I0(beta), beta = alpha (N - 1) / 2.
#include <cmath>

#include "generate/bessel.hpp"
#include "generate/sequence.hpp"
#include "generate/window.hpp"
#include "qels/window.h"
#include "support/control_word.hpp"

namespace qels {
namespace {

// I0(beta) must fit the type.
template <class T>
constexpr Qel64f kLargestBeta = std::same_as<PartOf<T>, Qel32f> ? 38 : 308;

// The single-precision pass builds the 2^j of its exponential in the exponent field, which holds
// j + 127 up to 254. So every step of the pass stays in range while j, x log2(e) rounded to a whole
// number in the caller's mode, is at most 127; its normalising factor stays normal up to a beta of
// about 90.5. The largest such x in each rounding mode, by the rounding field, as a search of every
// single from 80 on finds; e^x itself stays finite up to there, since rounding down keeps the
// reciprocal in its Pade quotient below the true one.
constexpr Qel32f kLargestArgumentInSingle[] = {
    0x1.61814ap+6F,  // 88.376259, to nearest: x log2(e) below 127.5
    0x1.62e43p+6F,   // 88.722839, down: below 128
    0x1.601e66p+6F,  // 88.029686, up: at most 127
    0x1.62e43p+6F,   // toward zero, as down
};

// The largest argument that the single-precision pass meets, as it forms it: at the centre, where
// k (N - 1 - k) is largest, and in the caller's rounding. Rounding may take it an ulp beyond beta.
Qel32f largestArgument(Count len, Qel32f alpha) {
  const Qel32f last = static_cast<Qel32f>(len) - 1;
  const auto k = static_cast<Qel32f>(static_cast<Qel32s>((len - 1) / 2));
  return std::abs(std::sqrt((last - k) * k) * alpha);
}

template <class T, class Real>
using PairFor =
    std::conditional_t<std::same_as<PartOf<T>, Qel64f>, AccuratePair, ClassicPair<Real>>;

// Every weight by itself, computed in precision Real.
template <class Pair, class Real>
class KaiserWeights {
 public:
  KaiserWeights(Count len, Real alpha, Qel64f norm)
      : last_(static_cast<Real>(len) - 1), alpha_(alpha), norm_(static_cast<Real>(norm)) {}

  void restartAt(Count k) { position_ = k; }

  template <class Weight>
  [[gnu::flatten]] void fill(Weight* weights, Count count) {
    const auto last = splat(last_);
    const auto alpha = splat(alpha_);
    const auto norm = splat(norm_);
    const auto weightAt = [&](Vec<Real> position) {
      const auto k = min(position, last);  // a short window has idle lanes
      return besselI0<Pair>(abs(sqrt((last - k) * k) * alpha)) * norm;
    };
    auto index = laneIndices<Qel32s>() + splat(static_cast<Qel32s>(position_));
    for (Count i = 0; i < count; i += kLanes<Qel32s>, index += splat(kLanes<Qel32s>)) {
      store(weights + i, convert<Weight>(perRegister(weightAt, convert<Real>(index))));
    }
    position_ += count;
  }

 private:
  Real last_, alpha_, norm_;
  Count position_ = 0;
};

// The single-precision windows treat the positions next to the centre by the length's remainder.
struct Middle {
  bool lastPairInDouble;  // the innermost pair is left over from the vectors, and done by itself
  bool centreIsWeighted;  // by a computed weight, which is 1 to within rounding; or else copied
};

template <class T>
Middle middleOf(Windowed<T> window) {
  if (std::same_as<PartOf<T>, Qel64f>) return {false, false};
  const bool hasCentre = window.len % 2 != 0;
  const Count leftOver = window.half() % (kLanes<Qel32f> / kPartsOf<T>);
  if (Complex<T> && window.src == window.dst && window.half() > 1) {
    return {false, hasCentre && leftOver == 1};
  }
  return {leftOver == 1, hasCentre && leftOver > 1};
}

// Weight and product in double precision; integers round half away from zero.
template <class T>
void weighPairInDouble(Windowed<T> window, Count k, Qel64f alpha, Qel64f norm) {
  using Part = PartOf<T>;
  const Qel64f root = std::sqrt(static_cast<Qel64f>(k) * static_cast<Qel64f>(window.mirror(k)));
  const Qel64f weight = norm * besselI0<PairFor<T, Qel64f>>(std::abs(alpha * root));
  window.mapPair(k, [weight](Qel64f sample) {
    if constexpr (std::integral<Part>) {
      return lane<0>(roundSaturated<Part, qelRoundHalfAway>(splat<kLanes<Part>>(sample * weight)));
    } else {
      return static_cast<Part>(sample * weight);
    }
  });
}

template <class Real, class T>
void ownsWinKaiser(Windowed<T> window, Real alpha, Qel64f norm) {
  KaiserWeights<PairFor<T, Real>, Real> weights(window.len, alpha, norm);
  const Middle middle = middleOf(window);
  const Count half = window.half();
  window.apply(weights, 0, middle.lastPairInDouble ? half - 1 : half);
  if (middle.lastPairInDouble) weighPairInDouble(window, half - 1, alpha, norm);
  if (middle.centreIsWeighted) {
    PrecisionOf<T> centre[1 + kWeightSlack];
    weights.restartAt(half);
    weights.fill(centre, 1);
    window.weigh(half, centre, 1);
  } else {
    window.copyCentre();
  }
}

template <class T, class Real>
QelStatusCode kaiser(const T* src, T* dst, Count len, Real alpha) {
  const Windowed window{src, dst, len};
  if (const auto status = window.check(1)) return status;
  const auto span = static_cast<Qel64f>(len - 1);
  if (std::abs(alpha) * span * 0.5 > kLargestBeta<T>) return qelStatusKaiserAlphaTooLarge;

  const Qel64f beta = std::abs(static_cast<Real>(span) * alpha * 0.5);
  const Qel64f norm = 1 / besselI0<PairFor<T, Qel64f>>(beta);
  if constexpr (std::integral<PartOf<T>>) {
    // A 16-bit window whose pass would leave the range of single precision takes double.
    if (largestArgument(len, alpha) > kLargestArgumentInSingle[callersRoundingIndex()]) {
      ownsWinKaiser<Qel64f>(window, alpha, norm);
      return qelStatusOk;
    }
  }
  ownsWinKaiser<Real>(window, alpha, norm);
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsWinKaiser_16s(const Qel16s* pSrc, Qel16s* pDst, int len, Qel32f alpha) {
  return kaiser(pSrc, pDst, len, alpha);
}

QelStatusCode qelsWinKaiser_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len, Qel32f alpha) {
  return kaiser(pSrc, pDst, len, alpha);
}

QelStatusCode qelsWinKaiser_32f(const Qel32f* pSrc, Qel32f* pDst, int len, Qel32f alpha) {
  return kaiser(pSrc, pDst, len, alpha);
}

QelStatusCode qelsWinKaiser_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len, Qel32f alpha) {
  return kaiser(pSrc, pDst, len, alpha);
}

QelStatusCode qelsWinKaiser_64f(const Qel64f* pSrc, Qel64f* pDst, int len, Qel64f alpha) {
  return kaiser(pSrc, pDst, len, alpha);
}

QelStatusCode qelsWinKaiser_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len, Qel64f alpha) {
  return kaiser(pSrc, pDst, len, alpha);
}

QelStatusCode qelsWinKaiser_16s_I(Qel16s* pSrcDst, int len, Qel32f alpha) {
  return kaiser(pSrcDst, pSrcDst, len, alpha);
}

QelStatusCode qelsWinKaiser_16sc_I(Qel16sc* pSrcDst, int len, Qel32f alpha) {
  return kaiser(pSrcDst, pSrcDst, len, alpha);
}

QelStatusCode qelsWinKaiser_32f_I(Qel32f* pSrcDst, int len, Qel32f alpha) {
  return kaiser(pSrcDst, pSrcDst, len, alpha);
}

QelStatusCode qelsWinKaiser_32fc_I(Qel32fc* pSrcDst, int len, Qel32f alpha) {
  return kaiser(pSrcDst, pSrcDst, len, alpha);
}

QelStatusCode qelsWinKaiser_64f_I(Qel64f* pSrcDst, int len, Qel64f alpha) {
  return kaiser(pSrcDst, pSrcDst, len, alpha);
}

QelStatusCode qelsWinKaiser_64fc_I(Qel64fc* pSrcDst, int len, Qel64f alpha) {
  return kaiser(pSrcDst, pSrcDst, len, alpha);
}
