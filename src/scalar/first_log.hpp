// The logarithm's first evaluation, which log and pow share: of one x, and the part of it after the
// reduction, of one x or of two.
#pragma once

#include <bit>

#include "scalar/double_double.hpp"
#include "scalar/exp_log.hpp"
#include "scalar/tables.hpp"

namespace qels::scalar {

// Two doubles, side by side in a register.
using Lanes = double __attribute__((vector_size(16)));
using LaneBits = Qel64u __attribute__((vector_size(16)));

// The first 26 significant bits of each lane, as `head26` gives them for one double.
inline Lanes head26(Lanes x) {
  constexpr Qel64u kLast27Bits = (Qel64u{1} << 27) - 1;
  return std::bit_cast<Lanes>(std::bit_cast<LaneBits>(x) & ~kLast27Bits);
}

// ln x = e ln 2 + ln(1/r) + ln(1 + z), with x = m 2^e, m in [0x1.6bp-1, 0x1.6bp0), r from the
// step of m in `kLogSteps` and z = r m - 1, |z| <= 2^-8; ln(1 + z) = z - z^2/2 + z^3 q(z) to the
// ninth power of z. Exact: z as a double-double, r having 24 bits and m split into parts of 26
// and 27; e ln 2's head plus ln(1/r)'s head, both multiples of 2^-40 below 2^11, and z added to
// it, which it outweighs unless it is 0 (|e ln 2| >= 0.69 > 0.35 >= |ln(1/r)|, and on each step
// |ln(1/r)| > |z|); and the square of z's first 26 bits in z^2/2. What is rounded is the sum of the
// small parts and z^3 q(z). The error is largest next to 1, where r is 1 and the result is
// z - z^2/2 + ...: below 2^-66 of the result, from z^3 q(z), at most 2^-17.6 of it, evaluated to
// within 2^-50; the sum of the small parts, within 2^-68.4; z's tail left out of the cube, 2^-69;
// and the series cut short, 2^-75. Elsewhere the result is at least 2^-9 and the same terms keep
// within that bound: the rounding of z^3 q(z), the largest, reaches about 2^-67 of the result on
// the steps next to 1. The largest measured on the reference's arguments is 2^-72.4.
//
// z^3 q(z) is summed by powers of z, so that its terms wait on no long chain: z^3 (c0 + z c1),
// z^5 (c2 + z c3) and z^7 (c4 + z c5 + z^2 c6). The first is z^3/3 to within 2^-8, rounded five
// times (z^2, z^3, z c1, the sum and the product), the second at most 2^-16.7 of it and rounded
// seven times, the third 2^-32 of it: z^3 q(z) is within 6.01 units of the last place of itself
// with the two sums that take in its parts, 2^-50 to nearest. The small parts and those of z^3
// q(z) are summed in the order that they come to hand, which changes no bound: each sum errs by
// at most a unit of the last place of the sum of their magnitudes.
//
// Here is the part after the reduction, from m, e as a double and the step's entries, of one x or
// of two in the lanes of a register: the lanes' operations are the scalar ones. It leaves ln x as
// a head and a tail that the head outweighs by 2^16 or more, not summed (`logarithmOnStep` sums
// them): the tail is z^3 q(z), below 2^-25.6, and small parts below 2^-30 of the head, and the
// head is at least |z| (1 - 2^-9) where r is 1 and 2^-9 (1 - 2^-16) elsewhere. Where asked, it
// sets `lead` to z^3/3, rounded twice, long before the tail is done: the tail less it is z^4/4 and
// less, 2^-26 of the head where r is 1 and 2^-25 elsewhere, and the small parts, 2^-31 of it.
template <class T, bool kOrdered = false>
[[gnu::always_inline]] inline HeadAndTail<T> logarithmParts(T m, T count, T reciprocal, T lnHead,
                                                            T lnTail, T* lead = nullptr) {
  const T mHigh = head26(m);
  const T near1 = reciprocal * mHigh - 1, rest = reciprocal * (m - mHigh);  // both exact
  const HeadAndTail<T> z = kOrdered ? fastTwoSum(near1, rest) : twoSum(near1, rest);
  const T zHigh = head26(z.hi);
  const T zLow = z.hi - zHigh;
  const T z2 = z.hi * z.hi;
  const T z3 = z2 * z.hi, z4 = z2 * z2;
  const double* c = kLog1pSeries;
  const T cube = z3 * (c[0] + z.hi * c[1]);
  const T later =
      (z4 * z.hi) * (c[2] + z.hi * c[3]) + (z4 * z3) * ((c[4] + z.hi * c[5]) + z2 * c[6]);
  const HeadAndTail<T> head = fastTwoSum(count * kLn2[0] + lnHead, z.hi);
  const HeadAndTail<T> sum = fastTwoSum(head.hi, zHigh * (zHigh * -0.5));
  const T zPart = (z.lo - z.hi * z.lo) - zLow * (z.hi + zHigh) * 0.5;
  const T lo = ((((lnTail + count * kLn2[1]) + head.lo) + cube) + (later + zPart)) + sum.lo;
  if (lead != nullptr) *lead = z3 * c[0];
  return {sum.hi, lo};
}

// The same, summed: a Fast2Sum, within 2^-104 of the result.
template <class T, bool kOrdered = false>
[[gnu::always_inline]] inline HeadAndTail<T> logarithmOnStep(T m, T count, T reciprocal, T lnHead,
                                                             T lnTail) {
  const HeadAndTail<T> parts = logarithmParts<T, kOrdered>(m, count, reciprocal, lnHead, lnTail);
  return fastTwoSum(parts.hi, parts.lo);
}

inline constexpr Qel64u kWithoutExponent = (Qel64u{1} << 52) - 1;

[[gnu::always_inline]] inline DoubleDouble firstLogarithm(Qel64u bits) {
  int e = 0;
  if (bits <= kWithoutExponent) {  // subnormal
    bits = std::bit_cast<Qel64u>(std::bit_cast<double>(bits) * 0x1p54), e = -54;
  }
  const Qel64u offset = bits - kLogStepsStart;
  e += static_cast<int>(static_cast<Qel64s>(offset) >> 52);
  const LogStep& step = kLogSteps[(offset >> 45) & 127];
  const double m = std::bit_cast<double>(bits - (offset & ~kWithoutExponent));
  return logarithmOnStep<double>(m, e, step.reciprocal, step.lnHead, step.lnTail);
}

// The offset from `kFineLogStepsStart` at which the step of 1 begins: e is 0 and r is 1 on it,
// from 1 - 2^-10 to 1 + 2^-9.
inline constexpr Qel64u kFineStepOfOne =
    (std::bit_cast<Qel64u>(1.0) - kFineLogStepsStart) >> 44 << 44;

// Positive normal numbers other than 1 are left to the first evaluation, which runs in whatever
// modes the caller's are, so that each rounding errs by less than a unit of 2^-52 of its result,
// u, not half of one. Every operand and result in it is a normal number or 0, so that neither
// flush-to-zero nor denormals-are-zero touches it. It leaves ln x as a head and a tail, not summed,
// which spares the callers a Fast2Sum on the way to their own, the tail below 2^-25.4 and below
// 2^-16 of the head. Where asked, it sets `lead` to the tail's first terms long before the tail is
// done: the tail less it is below 2^-26 of the head.
//
// On the step of 1, where the result is as small as z, `logarithmParts` makes it within 2^-65.5 of
// itself: its bound above holds in any mode once the roundings' part is doubled (2^-66.6 from the
// polynomial and 2^-67.4 from the small parts), and Fast2Sum still gives a sum rounded and an error
// exact but for its own rounding, within 2^-104 of the result, three times. Its z is exact: with r
// 1, r mHigh - 1 is 0 or a multiple of 2^-26 that outweighs m - mHigh, below 2^-26 (2^-25 above 1).
// In absolute terms it is within 2^-73.6 of itself; `nextToOne` tells this case.
//
// Elsewhere the result is at least 2^-10 in magnitude, and the evaluation is bounded in absolute
// terms, its value within 2^-76.5 of ln x. x = m 2^e with m in [0x1.6a8p-1, 0x1.6a8p0), and r from
// the step of m in `kFineLogSteps`, |r m - 1| <= 2^-9. m is split into its first 29 bits, mHigh,
// and the rest, below 2^-28: r mHigh and rest = r (m - mHigh), below 2^-27.99, are exact (53 and 48
// bits), and so is near1 = r mHigh - 1, a multiple of 2^-52; z = near1 + rest, zr their sum
// rounded, within u |zr| of it. zHigh is near1 rounded to a multiple of 2^-29 by the addition of
// 1.5 2^23 - 1 to r mHigh, less 1.5 2^23: zLow = (near1 - zHigh) + rest is exact (a difference of
// 23 bits, a sum of at most 50 below 2^-27.4), and so is zHigh^2/2, of 42 bits. The head H = e
// ln2's head + ln(1/r)'s head, multiples of 2^-41 and 2^-40 below 2^10, is exact, and so is H +
// zHigh. It outweighs zHigh^2/2, below 2^-19: |H| is at least 0.34 where e is not 0, and on each
// other step at least 1.5 times the largest |z| on it. So the sum and its error are made by
// Fast2Sum, whose error is exact but for its own rounding, 2^-104 of the head, 2^-94 at most.
// What is left is
//   ln x - (H + zHigh - zHigh^2/2) = e (ln2's tail) + ln(1/r)'s tail + zLow - zLow (zHigh +
//                                    zLow/2) + z^3/3 - z^4/4 + ... - z^8/8 + (z^9/9 - ...),
// summed in double precision. Its errors, 2^-76.5 in all:
// - the cube's term z^3 (1/3 - z/4), below 2^-28.57: zr's error thrice, z^2 and z^3 rounded, 1/3
//   and the sum 1/3 - z/4 rounded (0.375 u and 0.75 u of it), and the product: 7.13 u, 2^-77.74;
// - its sum with the terms of z^5 to z^8 (below 2^-47.3, within 2^-98), 2^-81; that sum's with
//   the small parts, below 2^-26.6, 2^-79; and the last, with the Fast2Sum's error, 2^-79;
// - the series cut after z^8, at most 2^-81/9, 2^-84.2;
// - the small parts: e ln2's second part times e and its sum with ln(1/r)'s tail, below 2^-30.3,
//   each 2^-83; zLow less zLow (zHigh + zLow/2), below 2^-27.3, 2^-80 with its product's
//   roundings; their sum, 2^-80; ln 2's third part times e, 2^-93, and the table's tails
//   rounded, 2^-94.
// Where e is not 0, |ln x| >= 0.345 and the result is within 2^-75 of itself. Where e is 0 and the
// step is not that of 1, e ln2's tail is 0: on the step above 1, |ln x| > 2^-9.01; on the step
// below, |ln x| > 2^-10 and |z| <= 2^-10, which takes the cube's error to 2^-80.7 and the whole to
// 2^-77.3; farther out, |ln x| > 2^-8.4. There the result is within 2^-67.3 of itself.
//
// For pow (`kForPower`), which waits on the tail, its terms are summed in the order that they
// come to hand, ((e ln2's second part + ln(1/r)'s tail + zLow) + the cube's term - zLow (zHigh +
// zLow/2)) + (the terms of z^5 to z^8 + the Fast2Sum's error): the sums, below 2^-27.2, 2^-26.7,
// 2^-26.7, 2^-41.9 and 2^-26.6, err by 2^-79.2, 2^-78.7 twice, 2^-93.9 and 2^-78.6, and with
// the rest as above the value is within 2^-76.15 of ln x; and `lead` is the same terms, rounded
// otherwise.
template <bool kForPower = false>
[[gnu::always_inline]] inline bool firstLogValue(double x, DoubleDouble& value,
                                                 double* lead = nullptr,
                                                 bool* nextToOne = nullptr) {
  const Qel64u bits = std::bit_cast<Qel64u>(x);
  if (bits - (kWithoutExponent + 1) >= 0x7FE0000000000000) return false;
  const Qel64u offset = bits - kFineLogStepsStart;
  const double m = std::bit_cast<double>(bits - (offset & ~kWithoutExponent));
  if (offset - kFineStepOfOne < Qel64u{1} << 44) [[unlikely]] {
    if (bits == std::bit_cast<Qel64u>(1.0)) return false;
    value = logarithmParts<double, true>(m, 0.0, 1.0, 0.0, 0.0, lead);
    if (nextToOne != nullptr) *nextToOne = true;
    return true;
  }
  if (nextToOne != nullptr) *nextToOne = false;
  const LogStep& step = kFineLogSteps[(offset >> 44) & 255];
  const double count = static_cast<int>(static_cast<Qel64s>(offset) >> 52);
  constexpr Qel64u kLast24Bits = (Qel64u{1} << 24) - 1;
  const double mHigh = std::bit_cast<double>(std::bit_cast<Qel64u>(m) & ~kLast24Bits);
  const double product = step.reciprocal * mHigh, rest = step.reciprocal * (m - mHigh);
  const double zHigh = (product + (0x1.8p23 - 1)) - 0x1.8p23;
  const double near1 = product - 1;
  const double zLow = (near1 - zHigh) + rest;
  const double z = near1 + rest;
  const DoubleDouble head =
      fastTwoSum((count * kLn2[0] + step.lnHead) + zHigh, zHigh * (zHigh * -0.5));
  const double z2 = z * z;
  const double z3 = z2 * z;
  const double* c = kLog1pSeries;
  const double cube = z3 * (c[0] + z * c[1]);
  const double later = (z3 * z2) * ((c[2] + z * c[3]) + z2 * (c[4] + z * c[5]));
  if constexpr (kForPower) {
    const double early = (count * kLn2[1] + step.lnTail) + zLow;
    value = {head.hi, ((early + cube) - zLow * (zHigh + zLow * 0.5)) + (later + head.lo)};
    *lead = zLow + z2 * (z * c[0]);
  } else {
    const double small = (count * kLn2[1] + step.lnTail) + (zLow - zLow * (zHigh + zLow * 0.5));
    value = {head.hi, (small + (cube + later)) + head.lo};
    if (lead != nullptr) *lead = zLow + z3 * c[0];
  }
  return true;
}

// Whether `firstLogValue` left a head of 1/4 or more in magnitude, its result then within 2^-71.5
// of itself.
inline bool firstLogFar(DoubleDouble value) {
  return std::bit_cast<Qel64u>(value.hi) << 1 >= std::bit_cast<Qel64u>(0.25) << 1;
}

}  // namespace qels::scalar
