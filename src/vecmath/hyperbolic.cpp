// With |x| = m ln 2 + r, and 2^m and 2^-m from a table,
//   sinh |x| = sinh(m ln 2) cosh r + cosh(m ln 2) sinh r,   and likewise cosh.
// The callout takes the arguments so large that e^-|x| no longer counts.
#include <cmath>

#include "simd/polynomial.hpp"
#include "vecmath/exponential.hpp"
#include "vecmath/frame.hpp"
#include "vecmath/routines.hpp"
#include "vecmath/tables.hpp"

namespace qels::vecmath {
namespace {

// Computes sinh and cosh of doubles a register at a time. A kernel reduces |x|, finds its table
// row by the fraction of m, moves the whole part into the exponents of the table values and adds
// the polynomials in r; the frame hands lanes that isOrdinary refuses to the callouts. Multiplying
// by 64 is exact, so these two parts of ln 2 keep the bits of kExpStep. The first has 36
// significant bits, so its product with an m of up to 17 bits is exact.
constexpr Qel64f kLn2[] = {kExpRows * kExpStep[0], kExpRows* kExpStep[1]};

// e^|x| / 2.
QelStatusCode ownsCoshSpecial_64f(const Qel64f* pX, Qel64f* pY) {
  // About 710.476, which is ln 2 beyond the point where e^x overflows, since the result is halved.
  constexpr Qel64f kFirstInfinite = 0x1.633ce8fb9f87ep9;
  const Qel64f a = std::abs(*pX);
  // Must precede the overflow test, or an infinite input would earn a warning. The square keeps a
  // NaN and makes either infinity positive.
  if (!std::isfinite(a)) return deliver(pY, *pX * *pX);
  if (a >= kFirstInfinite) return deliver(pY, kInfinity<Qel64f>, qelStatusOverflowSeen);
  const auto [count, exponent, row] = expStepsOf(a);
  const Qel64f r = lessMultiple(a, count, kExpStep);
  const auto [head, tail] = ownsExpTable64_64f[row];
  const Qel64f y = (horner(r, kExpSeries) * r * r + r) * head + tail + head;
  // The 1 taken off the exponent does the halving. At 710.475 the count rounds to 65600, so the
  // exponent is 1025 and the row 0; 2^1024 is no double, hence timesPowerOfTwo.
  return deliver(pY, timesPowerOfTwo(y, exponent - 1));
}

// The first call writes *pY before *pX is read again, so the two must not alias. For -800 it
// leaves infinity and the overflow code; the sign changes, the code stays.
QelStatusCode ownsSinhSpecial_64f(const Qel64f* pX, Qel64f* pY) {
  const QelStatusCode code = ownsCoshSpecial_64f(pX, pY);
  return deliver(pY, std::copysign(*pY, *pX), code);
}

struct Reduced {
  Vec<Qel64u> row, scale;  // the fraction and the whole part of m
  Doubles r, square;
};

// rowBits must match the k that m was rounded with. The row keeps all bits of the sum, of which
// only the low rowBits number a row.
QELS_INLINE Reduced reduce(Doubles a, Rounded<Doubles> m, int rowBits) {
  const Doubles r = lessMultiple(a, m.value, kLn2);
  return {m.steps, exponentStep(m, rowBits), r, r * r};
}

// 128 rows; sinh r to degree 5 and cosh r to degree 4.
struct ByFineTable : Kernel<Qel64f, 4> {
  static constexpr int kRowBits = 7;
  static constexpr Qel64f kLimit = 0x1.61d9ap9;

  // False for a NaN too, which thus reaches the callout. Below the limit, about 707.7, m stays
  // under 1021.
  static Doubles isOrdinary(Doubles x) { return abs(x) < splat(kLimit); }
  // For x = 1, m rounds to 185/128: row 57, whole part 1, r about -0.0018.
  static Reduced reduceFinely(Doubles x) {
    return reduce(abs(x), roundToSteps(abs(x) * kLog2E, kRowBits), kRowBits);
  }
};

// 2.2 ulp. The table holds the sinh of the fraction itself, so that nothing cancels near zero.
struct SinhDefault : ByFineTable {
  static constexpr Qel64f kOdd[] = {0x1.55555555554adp-3, 0x1.111115712f425p-7};
  static constexpr Qel64f kEven[] = {0x1.ffffffffffdbdp-2, 0x1.55555cf16d299p-5};

  static Doubles compute(Doubles x) {
    const auto [row, scale, r, square] = reduceFinely(x);
    const auto [sinhOfRow, falling] = lookupRow(ownsSinhTable128_64f, row);
    const Doubles main = scaledUp(sinhOfRow, scale);
    const Doubles up = scaledUp(falling, scale);
    const Doubles down = scaledDown(falling, scale);
    // When the whole part is 0, up and down are equal and cancel exactly, leaving the table's
    // sinh.
    const Doubles sinh = (up - down) + main;
    const Doubles cosh = main + (down + up);
    const Doubles even = horner(square, kEven) * square;
    const Doubles odd = horner(square, kOdd) * square * r;
    return (sinh + (sinh * even + cosh * (r + odd))) | signOf(x);
  }
  static constexpr auto special = ownsSinhSpecial_64f;
};

// 0.75 ulp.
struct Cosh : ByFineTable {
  static constexpr Qel64f kOdd[] = {0x1.55555555555e6p-3, 0x1.1111121a1cf67p-7};
  static constexpr Qel64f kEven[] = {0x1.fffffffffff58p-2, 0x1.55555acca171dp-5};

  static Doubles compute(Doubles x) {
    const auto [row, scale, r, square] = reduceFinely(x);
    const auto [rising, risingTail, falling] = lookupRow(ownsCoshTable128_64f, row);
    const Doubles up = scaledUp(rising, scale);
    const Doubles down = scaledDown(falling, scale);
    const Doubles even = horner(square, kEven) * square;
    const Doubles odd = horner(square, kOdd) * square * r;
    const Doubles small = (down + up) * even + scaledUp(risingTail, scale);
    // The largest term, up, is added last, so the small ones are gathered before the final
    // rounding.
    return (down + (small + (up - down) * (r + odd))) + up;
  }
  static constexpr auto special = ownsCoshSpecial_64f;
};

// 16 rows with tails; degrees 7 and 8: 0.87 ulp.
struct SinhHigh : Kernel<Qel64f, 4> {
  static constexpr int kRowBits = 4;
  static constexpr Qel64f kLimit = 0x1.4ee34p9;
  static constexpr Qel64f kOdd[] = {0x1.5555555555ca6p-3, 0x1.111110edc6edap-7,
                                    0x1.a026d06015ec6p-13};
  static constexpr Qel64f kEven[] = {0.5, 0x1.5555555554b4cp-5, 0x1.6c16c1902580bp-10,
                                     0x1.a01ac1b806259p-16};

  static Doubles isOrdinary(Doubles x) { return abs(x) < splat(kLimit); }

  // The first row is passed over: against it the result would cancel, and the polynomials reach.
  static Rounded<Doubles> binadesOf(Doubles a) {
    const auto m = roundToSteps(a * kLog2E, kRowBits);
    const Doubles isFirstRow = m.value == splat(powerOfTwo(-kRowBits));
    // The mask's bits are all ones, that is -1, so the count drops from 1 to 0 along with the
    // value. For x = 0.05, r is then the whole 0.05.
    return {without(m.value, isFirstRow), m.steps + bitsOf(isFirstRow)};
  }

  static Doubles compute(Doubles x) {
    const auto [row, scale, r, square] = reduce(abs(x), binadesOf(abs(x)), kRowBits);
    const auto [rising, risingTail, falling, fallingTail] = lookupRow(ownsExpPairTable16_64f, row);
    const Doubles up = scaledUp(rising, scale);
    const Doubles down = scaledDown(falling, scale);
    // Read as a double, scale is 2^(whole part - 1023). A smaller tail has too low an exponent
    // field for the subtraction, which would borrow into the sign bit, so it is cleared instead.
    const Doubles tailVanishes = abs(fallingTail) < fromBits(scale);
    const Doubles downTail = without(scaledDown(fallingTail, scale), tailVanishes);
    const Doubles sinh = up - down;
    // The inner bracket recovers what rounding took from up - down.
    const Doubles sinhTail = (scaledUp(risingTail, scale) - (down + (sinh - up))) - downTail;
    const Doubles linear = r * (up + down);
    const Doubles even = horner(square, kEven) * square;
    // No factor r here, unlike in the kernels above: linear brings it.
    const Doubles odd = horner(square, kOdd) * square;
    return (sinh + (linear + ((sinhTail + odd * linear) + even * sinh))) | signOf(x);
  }
  static constexpr auto special = ownsSinhSpecial_64f;
};

}  // namespace

QelStatusCode ownsSinh_64f_Default(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return run<SinhDefault>(pSrc, pDst, len);
}

QelStatusCode ownsSinh_64f_High(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return run<SinhHigh>(pSrc, pDst, len);
}

QelStatusCode ownsCosh_64f_Default(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return run<Cosh>(pSrc, pDst, len);
}

}  // namespace qels::vecmath
