// Resampling by a fixed ratio: each output is one dot product with the filter of its phase.
#include <cmath>

#include "filter/conv/resample_bank.hpp"
#include "filter/conv/resample_design.hpp"
#include "qels/resample.h"
#include "simd/convert.hpp"
#include "simd/reduce.hpp"
#include "stats/dot.hpp"
#include "support/checks.hpp"

namespace qels {
namespace {

// Products in single precision, their sum in double, and the result in single again.
Qel32f dotWithFloatTaps(const Qel16s* x, const Qel32f* taps, Count len) {
  const auto product = [](Vec<Qel16s> samples, Vec<Qel32f, 8> h) {
    return convert<Qel64f>(convert<Qel32f>(samples) * h);
  };
  const auto sums = reduce<8, Adding, 1>(Terms(product, len, x, taps), Vec<Qel64f, 8>{});
  return static_cast<Qel32f>(sumLanes(sums));
}

// A time on the grid: `phase` steps of 1 / H after a sample.
struct GridTime {
  Count sample, phase;

  // Adds a time whose phase is at most H.
  void advance(GridTime by, Count phases) {
    phase += by.phase;
    const bool carries = phase >= phases;
    phase -= carries ? phases : 0;
    sample += by.sample + (carries ? 1 : 0);
  }
};

template <class T, class Tap, class Sum>
void writeOutputs(Sum (*dot)(const T*, const Tap*, Count), const ResampleBank bank, Qel64f norm,
                  const T* src, GridTime time, T* dst, Count count) {
  // A down-sampling filter is wider than an input interval, and its gain greater by as much.
  const Qel64f ratio = static_cast<Qel64f>(bank.phases) / static_cast<Qel64f>(bank.inRate);
  const Qel64f gain = norm * (std::integral<Tap> ? kQ14Unit : 1) * std::min(1.0, ratio);
  const GridTime step{bank.inRate / bank.phases, bank.inRate % bank.phases};
  for (Count n = 0; n < count; ++n) {
    const T* window = src + (time.sample - bank.reachBack(time.phase));
    const Sum sum = dot(window, bank.filter<Tap>(time.phase), bank.tapsOf(time.phase));
    storeOne(dst + n, roundedTo<T>(static_cast<Qel64f>(sum) * gain));
    time.advance(step, bank.phases);
  }
}

// `fast` and `accurate` are the dot products of plans built without and with qelPreferAccuracy.
template <auto& fast, auto& accurate, class T>
QelStatusCode resample(const T* pSrc, int len, T* pDst, Qel32f norm, Qel64f* pTime, int* pOutlen,
                       const void* pPlan) {
  if (const auto status = checkArrays(len, pPlan, pSrc, pDst, pOutlen, pTime)) return status;
  const Qel64f start = loadOne(pTime);
  if (!(std::abs(start) < kTimeLimit)) return qelStatusBadLength;
  const auto bank = loadAs<ResampleBank>(pPlan);
  if (bank.id != kResampleBankId) return qelStatusWrongRecord;
  const auto phases = static_cast<Qel64f>(bank.phases);

  // The nearest place on the grid, in steps from trunc(start): at most H, and at least -H.
  const auto whole = static_cast<Count>(start);
  const Qel64f fraction = start - static_cast<Qel64f>(whole);
  const Count offset = floorOf(phases * fraction + 0.5);
  const Count count = (len * bank.phases - offset + bank.inRate - 1) / bank.inRate;
  if (!fitsInt(count)) return qelStatusBadLength;

  GridTime time{offset < 0 ? whole - 1 : whole, 0};
  time.advance({0, offset < 0 ? offset + bank.phases : offset}, bank.phases);
  if (bank.isAccurate) {
    writeOutputs(accurate, bank, norm, pSrc, time, pDst, count);
  } else {
    writeOutputs(fast, bank, norm, pSrc, time, pDst, count);
  }

  const Qel64f steps =
      static_cast<Qel64f>(whole) * phases + static_cast<Qel64f>(count * bank.inRate);
  storeInt(pOutlen, count);
  storeOne(pTime, fraction + steps / phases);
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsResamplePolyphaseFixed_32f(const Qel32f* pSrc, int len, Qel32f* pDst, Qel32f norm,
                                             Qel64f* pTime, int* pOutlen,
                                             const QelsResamplePolyphaseFixedPlan_32f* pPlan) {
  return resample<ownsDotProd_32f, ownsDotProd_32f64f>(pSrc, len, pDst, norm, pTime, pOutlen,
                                                       pPlan);
}
QelStatusCode qelsResamplePolyphaseFixed_16s(const Qel16s* pSrc, int len, Qel16s* pDst, Qel32f norm,
                                             Qel64f* pTime, int* pOutlen,
                                             const QelsResamplePolyphaseFixedPlan_16s* pPlan) {
  return resample<ownsDotProd_16s64s, dotWithFloatTaps>(pSrc, len, pDst, norm, pTime, pOutlen,
                                                        pPlan);
}
