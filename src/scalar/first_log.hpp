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

// Positive normal numbers other than 1 are left to the first evaluation, which runs in whatever
// modes the caller's are. Each rounding then errs by less than a unit of 2^-52, not half of one,
// which at most doubles the parts of the bound above that roundings make: 2^-66.6 from the
// polynomial and 2^-67.4 from the small parts. A Fast2Sum still gives the sum rounded and an
// error that is exact but for its own rounding: within 2^-104 of the result, three times. z is
// made by Fast2Sum, exact to nearest, where r mHigh - 1 is 0 or outweighs r (m - mHigh), as 2Sum
// would make it; elsewhere, where r mHigh is within 2^-24 of 1, the argument is left to the closer
// stages. The whole stays below 2^-65.5 of the result, and every operand and result
// is a normal number or 0, so that neither flush-to-zero nor denormals-are-zero touches it. The
// value is left as `logarithmParts` leaves it, a head and a tail not summed, which spares the
// callers a Fast2Sum on the way to their own; `lead` as `logarithmParts` sets it.
//
// In absolute terms, the same errors are small wherever x is: z^3 q(z), below 2^-25.57, within
// 6.01 units of 2^-52 of itself, 2^-74.98; z's tail left out of the cube, 2^-76; the six sums of
// the small parts, each within a unit of 2^-52 of the sum of their magnitudes, at most 2^-25.4,
// 2^-74.9; the rest (the products among the small parts, the Fast2Sums' tails, ln 2's third part,
// the table's rounded tails and the series' cut), below 2^-82. So the result is within 2^-73.6
// of itself, and where the head is 1/4 or more in magnitude, within 2^-71.5 of itself: the case
// that `firstLogFar` tells. The tail is below 2^-25.4 in magnitude.
[[gnu::always_inline]] inline bool firstLogValue(double x, DoubleDouble& value,
                                                 double* lead = nullptr) {
  const Qel64u bits = std::bit_cast<Qel64u>(x);
  if (bits - (kWithoutExponent + 1) >= 0x7FE0000000000000 || bits == std::bit_cast<Qel64u>(1.0)) {
    return false;
  }
  const Qel64u offset = bits - kLogStepsStart;
  const LogStep& step = kLogSteps[(offset >> 45) & 127];
  const double m = std::bit_cast<double>(bits - (offset & ~kWithoutExponent));
  const double mHigh = head26(m);
  const double near1 = step.reciprocal * mHigh - 1, rest = step.reciprocal * (m - mHigh);
  if (near1 != 0 && std::bit_cast<Qel64u>(near1) << 1 < std::bit_cast<Qel64u>(rest) << 1) {
    return false;
  }
  const double count = static_cast<int>(static_cast<Qel64s>(offset) >> 52);
  value = logarithmParts<double, true>(m, count, step.reciprocal, step.lnHead, step.lnTail, lead);
  return true;
}

// Whether `firstLogValue` left a head of 1/4 or more in magnitude, its result then within 2^-71.5
// of itself.
inline bool firstLogFar(DoubleDouble value) {
  return std::bit_cast<Qel64u>(value.hi) << 1 >= std::bit_cast<Qel64u>(0.25) << 1;
}

}  // namespace qels::scalar
