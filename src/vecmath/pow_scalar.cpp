// x^y = 2^(y log2 x) for one element, with the logarithm and the product in two parts.
#include "vecmath/pow_scalar.hpp"

#include <cmath>

#include "simd/polynomial.hpp"
#include "vecmath/frame.hpp"
#include "vecmath/tables.hpp"

namespace qels::vecmath {
namespace {

constexpr int kLift = 200;  // binades, for a subnormal base or result

enum class Parity { kFraction, kOdd, kEven };

// An infinity counts as even, like every double from 2^53 on.
Parity parityOf(Qel64f y) {
  if (std::abs(y) >= 0x1p53) return Parity::kEven;
  const auto whole = static_cast<Qel64s>(y);
  if (static_cast<Qel64f>(whole) != y) return Parity::kFraction;
  return whole % 2 == 0 ? Parity::kEven : Parity::kOdd;
}

// `count` bits of the fraction behind its first `skipped`, rounded by the next bit.
Qel64u rowOf(Qel64f x, int skipped, int count) {
  return (leadingFraction(x, skipped + count + 1) % (2U << count) + 1) / 2;
}

// log2 x = coarse + rest + the series at r, for a positive finite x.
struct Log2Terms {
  Qel64f coarse, rest, r;
};

// Three reciprocals in turn take the significand to within 2^-16 of kLog2EHead.
Log2Terms log2Terms(Qel64f x) {
  const int lift = x < kSmallestNormal<Qel64f> ? kLift : 0;
  const Qel64f lifted = x * powerOfTwo(lift);
  const Qel64f m = significand(lifted);
  const Qel64u a = rowOf(m, 0, 5);
  const Qel64f afterA = ownsPowSpecialRcpA_64f[a] * m;
  const Qel64u b = rowOf(afterA, 4, 5);
  const Qel64f afterB = afterA * ownsPowSpecialRcpB_64f[b];
  const Qel64u c = rowOf(afterB, 8, 7);
  const Qel64f product = afterB * ownsPowSpecialRcpC_64f[c];

  const auto [mHigh, mLow] = splitOf(m);
  const auto [high, low] =
      splitOf(ownsPowSpecialRcpA_64f[a] * ownsPowSpecialRcpB_64f[b] * ownsPowSpecialRcpC_64f[c]);
  const Qel64f productError = (((mHigh * high - product) + high * mLow) + mHigh * low) + mLow * low;

  const auto [headA, tailA] = ownsPowSpecialLogA_64f[a];
  const auto [headB, tailB] = ownsPowSpecialLogB_64f[b];
  const auto [headC, tailC] = ownsPowSpecialLogC_64f[c];
  const Qel64f exponent = exponentOf(lifted) - lift + (a >= 16 ? 1 : 0);
  const Qel64f heads = ((exponent + headA) + headB) + headC;
  const Qel64f r = product - kLog2EHead;
  const Qel64f coarse = heads + r;
  return {coarse, (tailA + (tailB + tailC)) + (productError + ((heads - coarse) + r)),
          r + productError};
}

// y log2 x, with an exact head.
Sum<Qel64f> timesLog2(Qel64f y, Log2Terms log2) {
  constexpr Qel64f kSeries[] = {0x1.9c3a6966457e8p-24, -0x1.62e4346694107p-2, 0x1.47fd462b6dee1p-3,
                                -0x1.550472a9012d8p-4};
  const Qel64f series = horner(log2.r, kSeries) * log2.r;
  const Qel64f partial = log2.coarse + series;
  const Qel64f whole = log2.rest + partial;
  const Qel64f lost = ((partial - whole) + log2.rest) + ((log2.coarse - partial) + series);
  const auto [high, low] = splitOf(whole);
  const auto [yHigh, yLow] = splitOf(y);
  return {yHigh * high, ((yHigh * low + low * yLow) + high * yLow) + lost * y};
}

// (head + tail) * 2^k, rounded once where that can show.
Qel64f scaled(Qel64f head, Qel64f tail, int k) {
  constexpr int kLowestNormal = 1 - kBias<Qel64f>;
  const Qel64f sum = tail + head;
  const int exponent = k + exponentOf(sum);
  if (exponent > kBias<Qel64f>) return kInfinity<Qel64f>;
  if (exponent >= kLowestNormal) return significand(sum, powerOfTwo(exponent));
  if (exponent < kLowestNormal - 62) return 0;
  const Qel64f up = powerOfTwo(k + kLift);
  constexpr Qel64f kDown = powerOfTwo(-kLift);
  if (exponent < kLowestNormal - 10) return sum * up * kDown;
  const auto [high, low] = splitOf(sum);
  return high * up * kDown + (low + ((head - sum) + tail)) * up * kDown;
}

Qel64f exp2Of(Sum<Qel64f> z) {
  // (2^r - 1) / r.
  constexpr Qel64f kSeries[] = {0x1.62e42fefa39efp-1, 0x1.ebfbdff82c58fp-3, 0x1.c6b08d704a0cp-5,
                                0x1.3b2ab6fba4e77p-7, 0x1.5d87fe78a6731p-10};
  const auto [nearest, steps] = roundToSteps(z.head, kExp2RowBits);
  const Qel64f r = (z.head - nearest) + z.tail;
  const auto [head, tail] = ownsPowExp2Table128_64f[steps % (1 << kExp2RowBits)];
  return scaled(head, horner(r, kSeries) * r * head + tail,
                static_cast<Qel32s>(steps) >> kExp2RowBits);
}

// For x >= 0 and y != 0, neither a NaN.
Qel64f powerOfMagnitude(Qel64f x, Qel64f y) {
  // Sums of the exponents of y and log2 x at which the result is certainly out of range, or 1.
  constexpr int kBeyondRange = 11;
  constexpr int kNegligible = -62;
  const Qel64f limit = (x > 1) == (y > 0) ? kInfinity<Qel64f> : 0;
  if (x == 1) return 1;
  if (x == 0 || std::isinf(x) || std::isinf(y)) return limit;
  const Log2Terms log2 = log2Terms(x);
  const int size = exponentOf(log2.coarse) + exponentOf(y);
  if (size >= kBeyondRange) return limit;
  return size <= kNegligible ? 1 : exp2Of(timesLog2(y, log2));
}

}  // namespace

QelStatusCode ownsPowSpecial_64f(const Qel64f* pX, const Qel64f* pVal, Qel64f* pY) {
  const Qel64f x = *pX;
  const Qel64f y = *pVal;
  if (y == 0 || x == 1) return deliver(pY, 1);
  if (std::isunordered(x, y)) return deliver(pY, x + y);
  const Parity parity = parityOf(y);
  if (x < 0 && std::isfinite(x) && parity == Parity::kFraction) {
    return deliver(pY, kDefaultNaN<Qel64f>, qelStatusDomainSeen);
  }
  // The sign goes on last, so that a result that rounds to zero keeps it.
  const Qel64f magnitude = powerOfMagnitude(std::abs(x), y);
  return deliver(pY, parity == Parity::kOdd ? std::copysign(magnitude, x) : magnitude,
                 x == 0 && y < 0 ? qelStatusDomainSeen : qelStatusOk);
}

}  // namespace qels::vecmath
