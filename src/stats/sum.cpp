// Sums and means.
#include <cmath>
#include <cstdlib>

#include "qels/statistics.h"
#include "simd/exact_sum.hpp"
#include "stats/partial_sums.hpp"
#include "stats/result.hpp"
#include "stats/rounding.hpp"

namespace qels {
namespace {

// Integers: exact.

Qel64s ownsSum(const Qel16s* src, Count len) {
  return exactTotal<8>([](auto x) { return pairSums(x); }, len, src);
}

Split<Qel64s> ownsSum(const Qel16sc* src, Count len) {
  const auto parts = [](Vec<Qel16sc> z) {
    return Split{pairProducts(asParts(z), asParts(splat(Qel16sc{1, 0}))), bitCast<Qel32s>(z) >> 16};
  };
  return exactTotal<4>(parts, len, src);
}

Qel64s ownsSum(const Qel32s* src, Count len) {
  return exactTotal<4>([](auto x) { return wide(x); }, len, src);
}

Qel32s ownsSum(const Qel32s* src, Count len, int scaleFactor) {
  return scaleRounded<Qel32s>(Int128{ownsSum(src, len)}, scaleFactor);
}

// Single precision. Both methods take the data as parts and leave two lanes in double precision,
// which for complex data are the real and the imaginary sum.

QELS_INLINE Vec<Qel64f> ownsSumBlock_32f(auto values) {
  Vec<Qel32f> a0{}, a1{}, a2{}, a3{};
  values.template deal<4>(a0, a1, a2, a3);
  Vec<Qel32f> sum = (a0 + a2) + (a1 + a3);
  values.template dealRest<4>(sum);
  return lowDoubles(foldHalves<Adding, 2>(sum));
}

template <class T>
Vec<Qel64f> ownsSumFast(const T* src, Count len) {
  // Each block is summed in single precision and only its total widened, so the block length
  // bounds how far single-precision rounding can carry, and where each block ends shows in the
  // result's last bits: it is part of the result, not a tuning.
  constexpr Count kBlock = 32768;
  Terms values(kAsItIs, len * kPartsOf<T>, partsOf(src));
  const Count leadIn = std::min(asOperand(partsOf(src)).leadIn(), values.left());
  Vec<Qel64f> total{};
  for (Count i = 0; i < leadIn; ++i) {
    total += lowDoubles(values.template next<1>());
    if (Complex<T>) total = reversed(total);  // lane 0 is always the sum of the part that is next
  }
  while (values.left() > 0) total += ownsSumBlock_32f(values.take(kBlock));
  return Complex<T> && leadIn % 2 != 0 ? reversed(total) : total;
}

template <class T>
Vec<Qel64f> ownsSumAccurate(const T* src, Count len) {
  Terms values([](auto x) { return lowDoubles(x); }, len * kPartsOf<T>, partsOf(src));
  Vec<Qel64f> a0{}, a1{}, a2{}, a3{};
  if (!Complex<T> && offsetIn(8, src) == 4) a0 += values.template next<1>();
  values.template deal<2>(a0, a1, a2, a3);
  a0 += a2;
  a1 += a3;
  values.template deal<2>(a0, a1);
  values.template dealRest<2>(a0);
  return a0 + a1;
}

template <class T>
Vec<Qel64f> sumByHint(const T* src, Count len, QelAccuracyHint hint) {
  return hint == qelPreferSpeed ? ownsSumFast(src, len) : ownsSumAccurate(src, len);
}

Qel32f ownsSum(const Qel32f* src, Count len, QelAccuracyHint hint) {
  return static_cast<Qel32f>(sumLanes(sumByHint(src, len, hint)));
}

Qel32fc toSingleComplex(Vec<Qel64f> z) {
  return {static_cast<Qel32f>(lane<0>(z)), static_cast<Qel32f>(lane<1>(z))};
}

Qel32fc ownsSum(const Qel32fc* src, Count len, QelAccuracyHint hint) {
  return toSingleComplex(sumByHint(src, len, hint));
}

// Double precision.

Qel64f ownsSum(const Qel64f* src, Count len) {
  Terms values(kAsItIs, len, src);
  Vec<Qel64f> a0{}, a1{}, a2{}, a3{};
  values.take(asOperand(src).leadIn()).deal<1>(a0);
  values.deal<2>(a0, a1, a2, a3);
  Vec<Qel64f> sum = (a0 + a1) + (a2 + a3);
  values.dealRest<2>(sum);
  return addInOrder(lane<1>(sum), lane<0>(sum));  // the upper lane first: of two NaNs its own
}

// Adds aligned pairs of doubles to `p0`, through four partials.
Vec<Qel64f> addPairs(Vec<Qel64f> p0, const Qel64f* parts, Count pairs) {
  Terms values(kAsItIs, 2 * pairs, parts);
  Vec<Qel64f> p1{}, p2{}, p3{};
  values.deal<2>(p0, p1, p2, p3);
  Vec<Qel64f> sum = (p0 + p2) + (p1 + p3);
  values.deal<2>(sum);
  return sum;
}

Qel64fc ownsSum(const Qel64fc* src, Count len) {
  const Qel64f* parts = partsOf(src);
  Vec<Qel64f> sum{};
  if (straddles(parts)) {
    Terms(kAsItIs, 2 * len, parts).deal<2>(sum);
  } else if (straddles(src)) {
    // An aligned pair is the imaginary part of one element and the real part of the next.
    sum = addPairs(reversed(loadPartial(parts, 1)), parts + 1, len - 1);
    sum = reversed(sum + loadPartial(parts + 2 * len - 1, 1));
  } else {
    sum = addPairs(sum, parts, len);
  }
  return {lane<0>(sum), lane<1>(sum)};
}

// From a sum to a scaled result or a mean.

// (sum * 2^-scaleFactor) / divisor in the caller's rounding mode. A sum of 16-bit values is below
// 2^47, so only the division and the conversion round.
template <class Result>
Result scaledQuotient(Qel64s sum, int scaleFactor, Qel64f divisor = 1) {
  return roundSaturated<Result>(static_cast<Qel64f>(sum) * factorOf(scaleFactor) / divisor);
}

template <class Result>
Result scaledQuotient(Split<Qel64s> sum, int scaleFactor, Qel64f divisor = 1) {
  return {scaledQuotient<PartOf<Result>>(sum.re, scaleFactor, divisor),
          scaledQuotient<PartOf<Result>>(sum.im, scaleFactor, divisor)};
}

// For Qel16s and Qel16sc.
template <class T>
T ownsMean(const T* src, Count len, int scaleFactor) {
  return scaledQuotient<T>(ownsSum(src, len), scaleFactor, static_cast<Qel64f>(len));
}

// To nearest, ties to even; the dividend is not negative.
Qel64s roundedDivision(Qel64s dividend, Qel64s divisor) {
  const Qel64s quotient = dividend / divisor;
  return quotient + (2 * (dividend % divisor) + (quotient & 1) > divisor);
}

// A negative factor scales the sum, which is then rounded once. A positive one scales the rounded
// mean, and sends its ties away from zero.
Qel32s ownsMean(const Qel32s* src, Count len, int scaleFactor) {
  constexpr int kSumBits = 62;  // from 2^62 on, the quotient saturates whatever the length
  const Qel64s sum = ownsSum(src, len);
  const int shift = -std::clamp(scaleFactor, -kSumBits, 0);
  const Qel64s dividend = std::min(std::abs(sum), Qel64s{1} << (kSumBits - shift)) << shift;
  const Qel64s magnitude = roundedDivision(dividend, len);
  const Int128 mean = sum < 0 ? -magnitude : magnitude;
  return scaleRounded<Qel32s>(mean, std::max(scaleFactor, 0), qelRoundHalfAway);
}

Qel32f ownsMean(const Qel32f* src, Count len, QelAccuracyHint hint) {
  return static_cast<Qel32f>(ownsSum(src, len, hint) / static_cast<Qel64f>(len));
}

Qel32fc ownsMean(const Qel32fc* src, Count len, QelAccuracyHint hint) {
  return toSingleComplex(sumByHint(src, len, hint) / splat(static_cast<Qel64f>(len)));
}

Qel64f ownsMean(const Qel64f* src, Count len) {
  return ownsSum(src, len) / static_cast<Qel64f>(len);
}

Qel64fc ownsMean(const Qel64fc* src, Count len) {
  const Qel64fc sum = ownsSum(src, len);
  const Qel64f reciprocal = 1 / static_cast<Qel64f>(len);
  return {sum.re * reciprocal, sum.im * reciprocal};
}

// `more` is the hint or the scale factor, where there is one.

template <class T, class... More>
QelStatusCode sumOf(const T* pSrc, int len, T* pSum, More... more) {
  return deliver(pSrc, len, pSum, [=] { return ownsSum(pSrc, len, more...); });
}

template <class T, class... More>
QelStatusCode meanOf(const T* pSrc, int len, T* pMean, More... more) {
  return deliver(pSrc, len, pMean, [=] { return ownsMean(pSrc, len, more...); });
}

template <class T, class Result>
QelStatusCode sumOf16Bit(const T* pSrc, int len, Result* pSum, int scaleFactor) {
  return deliver(pSrc, len, pSum,
                 [=] { return scaledQuotient<Result>(ownsSum(pSrc, len), scaleFactor); });
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsSum_16s_Sfs(const Qel16s* pSrc, int len, Qel16s* pSum, int scaleFactor) {
  return sumOf16Bit(pSrc, len, pSum, scaleFactor);
}

QelStatusCode qelsSum_16s32s_Sfs(const Qel16s* pSrc, int len, Qel32s* pSum, int scaleFactor) {
  return sumOf16Bit(pSrc, len, pSum, scaleFactor);
}

QelStatusCode qelsSum_16sc_Sfs(const Qel16sc* pSrc, int len, Qel16sc* pSum, int scaleFactor) {
  return sumOf16Bit(pSrc, len, pSum, scaleFactor);
}

QelStatusCode qelsSum_16sc32sc_Sfs(const Qel16sc* pSrc, int len, Qel32sc* pSum, int scaleFactor) {
  return sumOf16Bit(pSrc, len, pSum, scaleFactor);
}

QelStatusCode qelsSum_32s_Sfs(const Qel32s* pSrc, int len, Qel32s* pSum, int scaleFactor) {
  return sumOf(pSrc, len, pSum, scaleFactor);
}

QelStatusCode qelsSum_32f(const Qel32f* pSrc, int len, Qel32f* pSum, QelAccuracyHint hint) {
  return sumOf(pSrc, len, pSum, hint);
}

QelStatusCode qelsSum_32fc(const Qel32fc* pSrc, int len, Qel32fc* pSum, QelAccuracyHint hint) {
  return sumOf(pSrc, len, pSum, hint);
}

QelStatusCode qelsSum_64f(const Qel64f* pSrc, int len, Qel64f* pSum) {
  return sumOf(pSrc, len, pSum);
}

QelStatusCode qelsSum_64fc(const Qel64fc* pSrc, int len, Qel64fc* pSum) {
  return sumOf(pSrc, len, pSum);
}

QelStatusCode qelsMean_16s_Sfs(const Qel16s* pSrc, int len, Qel16s* pMean, int scaleFactor) {
  return meanOf(pSrc, len, pMean, scaleFactor);
}

QelStatusCode qelsMean_16sc_Sfs(const Qel16sc* pSrc, int len, Qel16sc* pMean, int scaleFactor) {
  return meanOf(pSrc, len, pMean, scaleFactor);
}

QelStatusCode qelsMean_32s_Sfs(const Qel32s* pSrc, int len, Qel32s* pMean, int scaleFactor) {
  return meanOf(pSrc, len, pMean, scaleFactor);
}

QelStatusCode qelsMean_32f(const Qel32f* pSrc, int len, Qel32f* pMean, QelAccuracyHint hint) {
  return meanOf(pSrc, len, pMean, hint);
}

QelStatusCode qelsMean_32fc(const Qel32fc* pSrc, int len, Qel32fc* pMean, QelAccuracyHint hint) {
  return meanOf(pSrc, len, pMean, hint);
}

QelStatusCode qelsMean_64f(const Qel64f* pSrc, int len, Qel64f* pMean) {
  return meanOf(pSrc, len, pMean);
}

QelStatusCode qelsMean_64fc(const Qel64fc* pSrc, int len, Qel64fc* pMean) {
  return meanOf(pSrc, len, pMean);
}
