// The sample standard deviation, from a sum and a sum of squares taken in one pass.
#include <cmath>

#include "qels/statistics.h"
#include "simd/exact_sum.hpp"
#include "stats/partial_sums.hpp"
#include "stats/rounding.hpp"
#include "support/checks.hpp"

namespace qels {
namespace {

template <class Sum, class Squares = Sum>
struct Moments {
  Sum sum;
  Squares squares;

  QELS_INLINE friend Moments operator+(Moments a, Moments b) {
    return {a.sum + b.sum, a.squares + b.squares};
  }
};

using IntegerMoments = Moments<Vec<Qel32s>, WideSum<Qel32u>>;
using DoubleMoments = Moments<Vec<Qel64f>>;

QELS_INLINE Moments<Qel64s> totalOf(IntegerMoments m) {
  // The qualified calls reach the overloads of namespace qels itself, which this function's own
  // name hides from ordinary lookup.
  return {qels::totalOf(m.sum), qels::totalOf(m.squares)};
}

QELS_INLINE Moments<Qel64f> folded(DoubleMoments m) {
  return {sumLanes(m.sum), sumLanes(m.squares)};
}

constexpr auto kMoments = []<class V>(V x) { return Moments<V>{x, x * x}; };
// Widening comes before squaring: a 24-bit significand squared needs at most 48 bits, so in double
// precision each square is exact.
constexpr auto kWidenedMoments = [](Vec<Qel32f> x) { return kMoments(lowDoubles(x)); };

Moments<Qel64f> momentsOf(const Qel16s* src, Count len) {
  // Two squares of -32768 add up to 2^31, one more than a signed 32-bit lane holds, hence the
  // unsigned lanes for the squares.
  const auto term = [](Vec<Qel16s> x) { return IntegerMoments{pairSums(x), widePairSquares(x)}; };
  const Moments<Qel64s> exact = exactTotal<8>(term, len, src);
  // With an int length the squares total at most 2^31 * 2^30 = 2^61, so 64 bits hold them exactly;
  // rounding starts only here, for totals above 2^53.
  return {static_cast<Qel64f>(exact.sum), static_cast<Qel64f>(exact.squares)};
}

Moments<Qel64f> momentsOf(const Qel32f* src, Count len) {
  Terms values(kWidenedMoments, len, src);
  DoubleMoments a{}, b{};
  // A source 4 bytes past an 8-byte boundary gives up one value first, so that the pairs after it
  // start on a boundary.
  if (offsetIn(8, src) == 4) a = a + values.next<1>();
  values.deal<2>(a, b);
  // b joins before the leftovers are added; another order could change the last bits.
  a = a + b;
  values.dealRest<2>(a);
  return folded(a);
}

// The sum of a's lanes and the sum of b's, in double precision.
QELS_INLINE Vec<Qel64f> sumOfEach(Vec<Qel32f> a, Vec<Qel32f> b) {
  // The first step gives a0+a1, a2+a3, b0+b1, b2+b3, the second puts the two totals in lanes 0 and
  // 1. These additions still round in single precision; only the totals are widened.
  const __m128 pairs = _mm_hadd_ps(a, b);
  return lowDoubles(Vec<Qel32f>{_mm_hadd_ps(pairs, pairs)});
}

Moments<Qel64f> fastMomentsOf(const Qel32f* src, Count len) {
  // The sums and the squares stay in single precision for a block and are widened once after it:
  // the block length bounds the squares' lost bits, and its boundaries show in the result's last
  // bits, so it is part of the result, not a tuning.
  constexpr Count kBlock = 1024;
  // The values ahead of the boundary are squared and summed in double precision, outside the
  // blocks. Blocks are counted from src + leadIn, so the same data at another address can round
  // differently.
  const Count leadIn = elementsToBoundary(src, len);
  DoubleMoments total{};
  Terms(kWidenedMoments, leadIn, src).deal<1>(total);
  Terms values(kMoments, len - leadIn, src + leadIn);
  while (values.left() > 0) {
    auto block = values.take(kBlock);
    Moments<Vec<Qel32f>> a{}, b{};
    block.deal<4>(a, b);
    block.dealRest<4>(a);
    total = total + DoubleMoments{sumOfEach(a.sum, b.sum), sumOfEach(a.squares, b.squares)};
  }
  return folded(total);
}

Moments<Qel64f> momentsOf(const Qel64f* src, Count len) {
  Terms values(kMoments, len, src);
  DoubleMoments a{}, b{};
  values.take(asOperand(src).leadIn()).deal<1>(a);
  while (values.left() >= 8) {
    const DoubleMoments m[] = {values.next<2>(), values.next<2>(), values.next<2>(),
                               values.next<2>()};
    // Sums and squares are grouped differently: of the values x0 to x7, a.sum takes x0, x1 and
    // then x4, x5, while a.squares takes x0 to x3, whose two pairs are added to each other first.
    // Regrouping could change the last bits.
    a = {(a.sum + m[0].sum) + m[2].sum, a.squares + (m[0].squares + m[1].squares)};
    b = {(b.sum + m[1].sum) + m[3].sum, b.squares + (m[2].squares + m[3].squares)};
  }
  values.deal<2>(a, b);
  values.dealRest<2>(a);
  return folded(a + b);
}

// sqrt((n * S2 - S1^2) / (n * (n - 1))). Rounding can take the numerator below zero; a NaN passes.
Qel64f deviationOf(Moments<Qel64f> m, Qel64f n) {
  // For 1, 2, 3, 4 this is 4 * 30 - 10 * 10 = 20; over 4 * 3 that is 1.67, whose root is 1.29. As
  // n is a double, n * (n - 1) cannot overflow as it could in an int.
  const Qel64f spread = n * m.squares - m.sum * m.sum;
  return spread <= 0 ? 0 : std::sqrt(spread / (n * (n - 1)));
}

template <class Result>
Result asResult(Qel64f x, int scaleFactor) {
  if constexpr (std::integral<Result>) {
    return roundSaturated<Result>(x * factorOf(scaleFactor));
  } else {
    return static_cast<Result>(x);
  }
}

// One value has no sample deviation.
template <class... T>
QelStatusCode checkSample(int len, const T*... pointers) {
  return checkArrays(Count{len} - 1, pointers...);
}

// The default argument names an overload set; the pointer type, fixed by T, picks the momentsOf
// for the source type.
template <class T, class Result>
QelStatusCode standardDeviation(const T* pSrc, int len, Result* pStdDev, int scaleFactor = 0,
                                Moments<Qel64f> (*moments)(const T*, Count) = momentsOf) {
  if (const auto status = checkSample(len, pSrc, pStdDev)) return status;
  storeOne(pStdDev, asResult<Result>(deviationOf(moments(pSrc, len), len), scaleFactor));
  return qelStatusOk;
}

template <class T, class Result>
QelStatusCode meanAndStandardDeviation(const T* pSrc, int len, Result* pMean, Result* pStdDev,
                                       int scaleFactor = 0) {
  if (const auto status = checkSample(len, pSrc, pMean, pStdDev)) return status;
  // Both results come from this one pass, which ends before either store, so writing the mean
  // cannot disturb the deviation.
  const Moments<Qel64f> moments = momentsOf(pSrc, len);
  storeOne(pMean, asResult<Result>(moments.sum / len, scaleFactor));
  storeOne(pStdDev, asResult<Result>(deviationOf(moments, len), scaleFactor));
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsStdDev_16s_Sfs(const Qel16s* pSrc, int len, Qel16s* pStdDev, int scaleFactor) {
  return standardDeviation(pSrc, len, pStdDev, scaleFactor);
}

QelStatusCode qelsStdDev_16s32s_Sfs(const Qel16s* pSrc, int len, Qel32s* pStdDev, int scaleFactor) {
  return standardDeviation(pSrc, len, pStdDev, scaleFactor);
}

QelStatusCode qelsStdDev_32f(const Qel32f* pSrc, int len, Qel32f* pStdDev, QelAccuracyHint hint) {
  // The 0 only fills the scale factor's place, to reach the last parameter; asResult ignores it
  // for floating-point results. Any hint but qelPreferSpeed takes the sums in double precision.
  return hint == qelPreferSpeed ? standardDeviation(pSrc, len, pStdDev, 0, fastMomentsOf)
                                : standardDeviation(pSrc, len, pStdDev);
}

QelStatusCode qelsStdDev_64f(const Qel64f* pSrc, int len, Qel64f* pStdDev) {
  return standardDeviation(pSrc, len, pStdDev);
}

QelStatusCode qelsMeanStdDev_16s_Sfs(const Qel16s* pSrc, int len, Qel16s* pMean, Qel16s* pStdDev,
                                     int scaleFactor) {
  return meanAndStandardDeviation(pSrc, len, pMean, pStdDev, scaleFactor);
}

QelStatusCode qelsMeanStdDev_16s32s_Sfs(const Qel16s* pSrc, int len, Qel32s* pMean, Qel32s* pStdDev,
                                        int scaleFactor) {
  return meanAndStandardDeviation(pSrc, len, pMean, pStdDev, scaleFactor);
}

// Whatever the hint, the moments are summed in double precision, so under qelPreferSpeed the
// deviation can differ in its last bits from that of qelsStdDev_32f.
QelStatusCode qelsMeanStdDev_32f(const Qel32f* pSrc, int len, Qel32f* pMean, Qel32f* pStdDev,
                                 QelAccuracyHint /*hint*/) {
  return meanAndStandardDeviation(pSrc, len, pMean, pStdDev);
}

QelStatusCode qelsMeanStdDev_64f(const Qel64f* pSrc, int len, Qel64f* pMean, Qel64f* pStdDev) {
  return meanAndStandardDeviation(pSrc, len, pMean, pStdDev);
}
