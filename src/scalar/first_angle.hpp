// The first evaluation of the single-precision atan2, in double precision and in whatever modes
// the caller runs, so that its bracket is settled without a write of the control word.
//
// For y and x normal floats, whose doubles are exact in any mode. Every operation is exact or
// rounds, in any of the four modes, to within 2^-52 of its result, and every value is a normal
// number, the least near 2^-560 (a = 2^-254 and u^2 of it), so that flush-to-zero and
// denormals-are-zero change nothing.
// - a = min / max of |y| and |x|, within 2^-52 of itself, which moves atan a by less than 2^-52
//   of it, as a / (1 + a^2) <= atan a.
// - c = j/16 the nearest sixteenth but within 2^-48 of the half between two, a - c exact
//   (Sterbenz's lemma, or c = 0), u = (a - c) / (1 + a c) within 3 2^-52 of itself, |u| < 2^-5:
//   atan u = u + u z P(z), z = u^2, to u^9, its truncation below 2^-53.4 u; the sum rounds by
//   2^-52 and the rest of it, below 2^-11.5 u, is within 2^-48 of itself: 4.4 2^-52 u in all.
// - atan a = atan c + atan u, atan c rounded to double: where j >= 1, |u| and atan c are below
//   1.001 and 2 times atan a, the sum rounds by 2^-52 of it: 7.4 2^-52 atan a with the error of a,
//   and where j = 0, 5.4 2^-52.
// - Where |y| <= |x|, atan a itself or, where x < 0, pi - atan a; where |y| > |x|, pi/2 - atan a
//   or, where x < 0, pi/2 + atan a. These are at least pi/2, pi/4 and pi/2 above atan a <= pi/4,
//   so its error is at most as much of theirs; pi/2 and pi round by 2^-53 of themselves and the
//   sums by 2^-52: within 9.4 2^-52 < 2^-48.7 of the angle in every case.
#pragma once

#include <algorithm>
#include <cmath>

#include "scalar/tables.hpp"

namespace qels::scalar {

inline constexpr double kFirstAngleBound = 0x1p-48;

// |atan2(y, x)| within kFirstAngleBound of itself, for y and x normal floats.
inline double ownsFirstAngle(float y, float x) {
  const double ay = std::abs(static_cast<double>(y)), ax = std::abs(static_cast<double>(x));
  const double a = std::min(ay, ax) / std::max(ay, ax);
  // The conversion truncates whatever the mode.
  const int j = static_cast<int>(a * 16 + 0.5);
  const double c = j * 0.0625;
  const double u = (a - c) / (1 + a * c);
  const double z = u * u;
  const double atanU =
      u + u * z *
              (kAtanSeries[1].hi +
               z * (kAtanSeries[2].hi + z * (kAtanSeries[3].hi + z * kAtanSeries[4].hi)));
  const double atanA = kAtanOfSixteenths[j].hi + atanU;
  // Chosen by index, so that no branch depends on the argument: atan a, pi/2 - atan a, pi - atan
  // a and pi/2 + atan a.
  static constexpr double kBase[] = {0.0, kHalfPi.hi, kPi.hi, kHalfPi.hi};
  static constexpr double kSign[] = {1.0, -1.0, -1.0, 1.0};
  const int quadrant = (ay > ax ? 1 : 0) + (x < 0 ? 2 : 0);
  return kBase[quadrant] + kSign[quadrant] * atanA;
}

}  // namespace qels::scalar
