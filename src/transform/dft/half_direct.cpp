// The half-precision DFT without a plan: the defining sum, with a sine and a cosine for each term.
// Four outputs share a register, and each adds its terms in ascending order.
#include <qelcore.h>

#include <algorithm>

#include "frame/convert/half.hpp"
#include "qels/dft.h"
#include "simd/convert.hpp"
#include "support/checks.hpp"
#include "transform/dft/half.hpp"
#include "transform/dft/root_table.hpp"
#include "transform/points.hpp"
#include "vecmath/vecmath.hpp"

namespace qels {
namespace {

constexpr int kDirectLengths[] = {
    4,    8,    12,   16,   24,   32,   36,   48,   60,   64,   72,   96,   108,  120,  128,  144,
    180,  192,  216,  240,  256,  288,  300,  324,  360,  384,  432,  480,  512,  540,  576,  600,
    648,  720,  768,  864,  900,  960,  972,  1024, 1080, 1152, 1200, 1296, 1440, 1500, 1536, 1620,
    1728, 1800, 1920, 1944, 2048, 2160, 2304, 2400, 2592, 2700, 2880, 2916, 3000, 3072, 3240, 4096};

constexpr int kBins = kLanes<Qel32f>;  // divides every length
constexpr int kBlockSamples = 64;

// Adds the terms of `count` samples, from number `first` on, to four bins k. `turns` is 2 pi k.
// The angle is not reduced before it is rounded to single precision, which limits the accuracy.
template <Direction dir>
Planar<Qel32f> addTerms(Planar<Qel32f> sums, const Qel16fc* src, int first, int count, int len,
                        Vec<Qel64f, kBins> turns) {
  Qel32fc samples[kBlockSamples];
  Qel32f angles[kBlockSamples * kBins];
  Qel32f sines[kBlockSamples * kBins];
  Qel32f cosines[kBlockSamples * kBins];
  ownsCvtExact_16f32f(partsOf(src + first), partsOf(samples), 2 * count);
  for (int n = 0; n < count; ++n) {
    const auto angle = splat<kBins, Qel64f>(first + n) * turns / splat<kBins, Qel64f>(len);
    store(angles + n * kBins, convert<Qel32f>(angle));
  }
  ownsVecSinCos_32f_S2(angles, sines, cosines, count * kBins);
  for (int n = 0; n < count; ++n) {
    const Vec<Qel32f> re = splat(samples[n].re);
    const Vec<Qel32f> im = splat(samples[n].im);
    const Vec<Qel32f> cos = load(cosines + n * kBins);
    const Vec<Qel32f> sin = load(sines + n * kBins);
    // The forward sum negates the product, not the sine: rounded up or down, they differ.
    if constexpr (dir == Direction::kForward) {
      sums = {(cos * re + sums.re) + sin * im, (-(re * sin) + sums.im) + cos * im};
    } else {
      sums = {(cos * re + sums.re) - sin * im, (re * sin + sums.im) + cos * im};
    }
  }
  return sums;
}

template <Direction dir>
QelStatusCode transformDirectly(const Qel16fc* pSrc, Qel16fc* pDst, int len) {
  if (anyNull(pSrc, pDst)) return qelStatusNullPointer;
  ownGetFeature(kHalfPrecisionFeature);
  if (!std::binary_search(std::begin(kDirectLengths), std::end(kDirectLengths), len)) {
    return qelStatusBadLength;
  }
  for (int k = 0; k < len; k += kBins) {
    const auto turns = gathered<kBins>([k](int i) { return (k + i) * kTwoPi; });
    Planar<Qel32f> sums{};
    for (int first = 0; first < len; first += kBlockSamples) {
      sums = addTerms<dir>(sums, pSrc, first, std::min(kBlockSamples, len - first), len,
                           load<kBins>(turns.at));
    }
    Qel32fc bins[kBins];
    storePoints(bins, 0, sums);
    ownsConvert_32f16f(partsOf(bins), partsOf(pDst + k), 2 * kBins, qelRoundNearestEven);
  }
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsDFTFwd_Direct_CToC_16fc(const Qel16fc* pSrc, Qel16fc* pDst, int len) {
  return transformDirectly<Direction::kForward>(pSrc, pDst, len);
}
QelStatusCode qelsDFTInv_Direct_CToC_16fc(const Qel16fc* pSrc, Qel16fc* pDst, int len) {
  return transformDirectly<Direction::kInverse>(pSrc, pDst, len);
}
