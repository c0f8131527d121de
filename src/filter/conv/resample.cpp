// Resampling by any factor. An output at time i + f weighs x[i - m] by the prototype at distance
// m + f, and x[i + 1 + m] by that at m + 1 - f, interpolated in the table, all in double precision.
#include <bit>
#include <cmath>

#include "qels/resample.h"

#include "filter/conv/resample_design.hpp"
#include "filter/conv/resample_table.hpp"
#include "scalar/exact_bits.hpp"
#include "simd/complex.hpp"
#include "simd/convert.hpp"
#include "simd/memory.hpp"
#include "simd/reduce.hpp"
#include "support/checks.hpp"

namespace qels {
namespace {

// A table position this close below a whole number counts as that number.
constexpr Qel64f kSnap = 1e-5;

// The way from an output's time to its samples.
constexpr int kEarlier = -1;
constexpr int kLater = 1;

template <class V>
QELS_INLINE V interpolated(V below, V above, V belowWeight, V aboveWeight) {
  return below * belowWeight + above * aboveWeight;
}

// x[0], x[Way], x[2 * Way] and x[3 * Way].
template <int Way, class T>
QELS_INLINE Vec<Qel64f, 4> fourDoubles(const T* x) {
  using Wide = std::conditional_t<std::integral<T>, Qel32s, T>;
  const Vec<Wide> four = lowRegister(convert<Wide>(loadLow<4>(Way == kLater ? x : x - 3)));
  return convert<Qel64f>(Way == kLater ? four : reversed(four));
}

// For a factor of 1 or more. The taps of one side lie nStep entries apart and share their weights.
class DesignedFilter {
 public:
  explicit DesignedFilter(const ResampleTable& table)
      : order_(table), byPhase_(table.byPhase), nStep_(static_cast<Qel64f>(table.nStep)) {}

  // x points at the sample at or before the time.
  template <class T>
  QELS_INLINE Qel64f sum(const T* x, Qel64f fraction) const {
    return side<kEarlier>(x, nStep_ * fraction) + side<kLater>(x + 1, (1 - fraction) * nStep_);
  }

 private:
  template <int Way, class T>
  QELS_INLINE Qel64f side(const T* x, Qel64f position) const {
    const auto k = static_cast<Count>(position + kSnap);
    const Qel64f d = position - static_cast<Qel64f>(k);
    const PhaseOrder::Run taps = order_.from(k + 1);
    const Qel64f* below = byPhase_ + order_.from(k).offset;
    const Qel64f* above = byPhase_ + taps.offset;

    Vec<Qel64f, 4> sums{};
    Count m = 0;
    for (; m <= taps.len - 4; m += 4) {
      sums += fourDoubles<Way>(x + Way * m) *
              interpolated(load<4>(below + m), load<4>(above + m), splat<4>(1 - d), splat<4>(d));
    }
    Qel64f total = sumLanes(sums);
    for (; m < taps.len; ++m) {
      total +=
          loadOne(x + Way * m) * interpolated(loadOne(below + m), loadOne(above + m), 1 - d, d);
    }
    return total;
  }

  PhaseOrder order_;
  const Qel64f* byPhase_;
  Qel64f nStep_;
};

// For a factor below 1, with the prototype stretched to the output's rate. Every tap has weights of
// its own, so the two sides go together, one in each lane.
template <class Entry>
class StretchedFilter {
 public:
  StretchedFilter(const ResampleTable& table, Qel64f factor)
      : entries_(static_cast<const Entry*>(table.entries)),
        advance_(factor * static_cast<Qel64f>(table.nStep)),
        limit_(static_cast<Qel64f>(table.len) - kSnap) {}

  template <class T>
  QELS_INLINE Qel64f sum(const T* x, Qel64f fraction) const {
    constexpr unsigned kBothSides = 0b11;
    Vec<Qel64f> positions = _mm_setr_pd(advance_ * fraction, advance_ * (1 - fraction));
    Vec<Qel64f> sums{};
    Count m = 0;
    for (; signBits(positions < splat(limit_)) == kBothSides; ++m) {
      sums += Vec<Qel64f>(_mm_setr_pd(loadOne(x - m), loadOne(x + 1 + m))) * at(positions);
      positions += splat(advance_);
    }
    return sumLanes(sums) + rest<kEarlier>(x, m, lane<0>(positions)) +
           rest<kLater>(x + 1, m, lane<1>(positions));
  }

 private:
  // T[k] and T[k + 1]
  QELS_INLINE Vec<Qel64f> neighbours(int k) const {
    return lowRegister(convert<Qel64f>(loadLow<2>(entries_ + k)));
  }

  QELS_INLINE Vec<Qel64f> at(Vec<Qel64f> positions) const {
    const Vec<Qel32s> k = _mm_cvttpd_epi32(positions);
    const Vec<Qel64f> d = positions - convert<Qel64f>(k).lo;
    const auto entries = zip(neighbours(lane<0>(k)), neighbours(lane<1>(k)));
    return interpolated(entries.lo, entries.hi, splat(1.0) - d, d);
  }

  // What one side has left, from its sample m on, when the other has ended.
  template <int Way, class T>
  QELS_INLINE Qel64f rest(const T* x, Count m, Qel64f position) const {
    Qel64f total = 0;
    for (; position < limit_; ++m) {
      total += loadOne(x + Way * m) * lane<0>(at(splat(position)));
      position += advance_;
    }
    return total;
  }

  const Entry* entries_;
  Qel64f advance_, limit_;
};

// Rooms beyond this are as good as endless: the outputs are refused before they could number 2^31.
constexpr Qel64u kEndlessRoom = Qel64u{1} << 40;

// ceil((high * 2^64 + low) / 2^shift), or kEndlessRoom if that is no less.
Qel64u ceilOfShifted(Unsigned128 high, Qel64u low, int shift) {
  constexpr int kLimbBits = 64;
  constexpr int kBits = 128;
  if (shift <= 0) {
    if (high != 0 || shift <= -kLimbBits || low >= kEndlessRoom >> -shift) return kEndlessRoom;
    return low << -shift;
  }
  Unsigned128 quotient = 0;
  bool rest = false;
  if (shift < kLimbBits) {
    if ((high >> shift) != 0) return kEndlessRoom;
    quotient = (high << (kLimbBits - shift)) | (low >> shift);
    rest = (low << (kLimbBits - shift)) != 0;
  } else {
    const int highShift = shift - kLimbBits;
    quotient = highShift < kBits ? high >> highShift : 0;
    const Unsigned128 dropped =
        highShift < kBits ? high & ((Unsigned128{1} << highShift) - 1) : high;
    rest = low != 0 || dropped != 0;
  }
  return std::min<Unsigned128>(quotient + (rest ? 1 : 0), kEndlessRoom);
}

// The room that the header gives a call's outputs: ceil((trunc(start) + len - start) * factor) + 1.
// It is found in integers, since the product may lie as near a whole number as one likes, and the
// caller's rounding mode must not move it across one.
Qel64u roomFor(Qel64f start, int len, Qel64f factor) {
  const auto f = scalar::binaryOf(factor);
  // The span is len - fraction, written as n / 2^fractionBits.
  const Qel64f fraction = start - std::trunc(start);
  Qel64u fractionWhole = 0;
  int fractionBits = 0;
  if (fraction != 0) {
    const auto q = scalar::binaryOf(std::abs(fraction));
    const int zeros = std::countr_zero(q.whole);
    fractionWhole = q.whole >> zeros;
    fractionBits = -(q.exponent + zeros);
    // A fraction whose product with the factor is finer than the factor's last bit moves the span
    // times the factor off a whole number, or below one that it lies on, by less than that bit. Any
    // other such fraction, of the same sign, does the same, and one that fits the arithmetic below
    // is 2^-107.
    constexpr int kFinest = 107;
    if (fractionBits > kFinest) {
      fractionWhole = 1;
      fractionBits = kFinest;
    }
  }
  constexpr int kLimbBits = 64;
  const Unsigned128 lenScaled = fractionBits < kLimbBits
                                    ? Unsigned128(static_cast<Qel64u>(len)) << fractionBits
                                    : Unsigned128(0);
  Unsigned128 high = fractionBits < kLimbBits
                         ? lenScaled >> kLimbBits
                         : Unsigned128(static_cast<Qel64u>(len)) << (fractionBits - kLimbBits);
  auto low = static_cast<Qel64u>(lenScaled);
  if (fraction > 0) {
    high -= low < fractionWhole ? 1 : 0;
    low -= fractionWhole;
  } else {
    low += fractionWhole;
    high += low < fractionWhole ? 1 : 0;
  }
  // Times the factor's whole number, limb by limb.
  const Unsigned128 lowProduct = Unsigned128(low) * f.whole;
  const Unsigned128 highProduct = high * f.whole + (lowProduct >> kLimbBits);
  const Qel64u quotient =
      ceilOfShifted(highProduct, static_cast<Qel64u>(lowProduct), fractionBits - f.exponent);
  return quotient + 1;
}

// The times of one call. They advance by repeated addition, which decides how many there are. Where
// every addition rounds the same way, far from 0, the outputs would pass the room that the header
// gives them, and they stop there.
struct Times {
  Qel64f next, end, step;
  int room;

  // False if a step might not move the time, or if the outputs could not be counted.
  bool areCountable() const {
    const Qel64f resolution = std::max(std::abs(next), std::abs(end)) / kTimeLimit;
    // Rounding shortens each step by less than the resolution.
    return resolution < 1 && end - next < (step - resolution) * kHighest<int>;
  }
};

template <class Filter, class T>
int writeOutputs(const Filter filter, Qel64f gain, const T* src, T* dst, Times& times) {
  const Qel64f end = times.end;
  const Qel64f step = times.step;
  Qel64f time = times.next;
  const int room = times.room;
  int count = 0;
  for (; time < end && count < room; ++count) {
    const Count i = floorOf(time);
    storeOne(dst + count, roundedTo<T>(filter.sum(src + i, time - static_cast<Qel64f>(i)) * gain));
    time += step;
  }
  times.next = time;
  return count;
}

template <class T>
int ownsResamplePolyphase(const ResampleTable& table, Qel64f factor, Qel64f norm, const T* src,
                          T* dst, Times& times) {
  if (factor >= 1) return writeOutputs(DesignedFilter(table), table.scale * norm, src, dst, times);
  const Qel64f gain = table.scale * factor * norm;
  if constexpr (std::integral<T>) {
    if (!table.isFloat) {
      return writeOutputs(StretchedFilter<T>(table, factor), gain, src, dst, times);
    }
  }
  return writeOutputs(StretchedFilter<Qel32f>(table, factor), gain, src, dst, times);
}

template <class T>
QelStatusCode resample(const T* pSrc, int len, T* pDst, Qel64f factor, Qel32f norm, Qel64f* pTime,
                       int* pOutlen, const void* pPlan) {
  if (const auto status = checkArrays(len, pPlan, pTime, pSrc, pDst, pOutlen)) return status;
  if (!(factor > 0)) return qelStatusBadLength;
  const Qel64f start = loadOne(pTime);
  Times times{start, std::trunc(start) + len, 1 / factor, 0};
  if (!times.areCountable()) return qelStatusBadLength;
  if (loadAs<QelRecordId>(pPlan) != kResampleTableId) return qelStatusWrongRecord;
  times.room = static_cast<int>(std::min<Qel64u>(roomFor(start, len, factor), kHighest<int>));

  const auto table = loadAs<ResampleTable>(pPlan);
  storeOne(pOutlen, ownsResamplePolyphase(table, factor, norm, pSrc, pDst, times));
  storeOne(pTime, times.next);
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsResamplePolyphase_32f(const Qel32f* pSrc, int len, Qel32f* pDst, Qel64f factor,
                                        Qel32f norm, Qel64f* pTime, int* pOutlen,
                                        const QelsResamplePolyphasePlan_32f* pPlan) {
  return resample(pSrc, len, pDst, factor, norm, pTime, pOutlen, pPlan);
}
QelStatusCode qelsResamplePolyphase_16s(const Qel16s* pSrc, int len, Qel16s* pDst, Qel64f factor,
                                        Qel32f norm, Qel64f* pTime, int* pOutlen,
                                        const QelsResamplePolyphasePlan_16s* pPlan) {
  return resample(pSrc, len, pDst, factor, norm, pTime, pOutlen, pPlan);
}
