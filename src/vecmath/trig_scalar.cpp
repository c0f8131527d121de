/*
 * Computes the sine and cosine of one double at a time, and leaves infinities and NaNs to the
 * shared callouts. A finite angle is first split into a quadrant and a rest of at most about pi/4,
 * by subtracting multiples of pi/4 below 2^30 and by multiplying with selected digits of 4/pi from
 * there on. The rest is then measured from the nearest of 64 points on the circle, and a table row
 * and a short series give the sine. The cosine is the sine 16 points further on. Rests travel as
 * head and tail, because the subtractions cancel leading digits.
 */
#include "vecmath/trig_scalar.hpp"

#include <bit>
#include <cmath>

#include "vecmath/trig.hpp"
#include "vecmath/turn_bits.hpp"

namespace qels::vecmath {
namespace {

constexpr int kChunkBits = 25;
constexpr int kChunkScale = 200;  // keeps the last chunks normal

// 4/pi * 2^200 in chunks of 25 bits behind a leading zero. A chunk times 27 bits is exact.
constexpr auto ownsFourOverPiChunks_64f = [] {
  std::array<Qel64f, 50> chunks{};
  // Chunk 0 stays zero, so that a reduction can start one chunk ahead of the first digits.
  for (int j = 1; j < std::ssize(chunks); ++j) {
    // The place of the chunk's last bit behind the point. For j = 1 it is 24, and the bits are
    // floor(4/pi * 2^24) = 0x145F306.
    const int place = kChunkBits * j - 1;
    const Qel64u bits = turnBitsUpTo(place + 3) % (1 << kChunkBits);  // 4/pi = 2^3 / (2 pi)
    // In two steps, since the last scale is below the normal range.
    chunks[j] = static_cast<Qel64f>(bits) * powerOfTwo(kChunkScale + kChunkBits - place) *
                powerOfTwo(-kChunkBits);
  }
  return chunks;
}();
static_assert(ownsFourOverPiChunks_64f[0] == 0 &&
              ownsFourOverPiChunks_64f[1] == 0x145F306 * powerOfTwo(176) &&
              std::bit_cast<Qel64u>(ownsFourOverPiChunks_64f[2]) == 0x4AEB939100000000 &&
              std::bit_cast<Qel64u>(ownsFourOverPiChunks_64f[49]) == 0x016AEAFC20000000);

// The angle is `octants` * pi/4, rounded up to an even count, plus the rest.
struct Octants {
  // Not rounded, so it may be odd. For an angle of 1 it is 1, while the rest counts from 2
  // octants: 1 - pi/2 = -0.571.
  Qel64s count;
  Sum<Qel64f> rest;
};

// Adds to the head and keeps the rounding error in the tail.
void accumulate(Sum<Qel64f>& sum, Qel64f term) {
  const Qel64f head = sum.head + term;
  sum = {head, sum.tail + ((sum.head - head) + term)};
}

Sum<Qel64f> normalised(Qel64f large, Qel64f small) {
  const Qel64f head = large + small;
  return {head, (large - head) + small};
}

constexpr int kFirstChunkedExponent = 30;

// Below 2^30, by pi/4 in five parts.
Octants reduceByParts(Qel64f a) {
  constexpr Qel64f kFourOverPi = 0x1.45f306dc9c883p0;
  constexpr Qel64f kQuarterPi[] = {0x1.921fap-1, 0x1.54443p-21, -0x1.73dcap-44, -0x1.3b39ap-64,
                                   0x1.45c06e0e68948p-87};
  const auto count = static_cast<Qel64s>(a * kFourOverPi);
  const auto n = static_cast<Qel64f>(count + count % 2);
  Sum<Qel64f> rest{a - n * kQuarterPi[0], 0};
  accumulate(rest, -n * kQuarterPi[1]);
  accumulate(rest, -n * kQuarterPi[2]);
  // Cancellation may have left the head small beside the tail, so the two are balanced before the
  // next part.
  rest = normalised(rest.head, rest.tail);
  accumulate(rest, -n * kQuarterPi[3]);
  return {count, normalised(rest.head, rest.tail - n * kQuarterPi[4])};
}

// (sum + last) * pi/4.
Sum<Qel64f> octantsToRadians(Sum<Qel64f> sum, Qel64f last) {
  constexpr Sum<Qel64f> kQuarterPi{0x1.921fb4p-1, 0x1.4442d18469899p-25};
  constexpr Qel64f kKeep26Bits = 0x1.8p26;
  const Qel64f whole = sum.head + last;
  // Cuts the head to so few bits that its product with the 23-bit leading part of pi/4 is exact.
  // The tail picks up what was cut off.
  const Qel64f head = (whole + whole * kKeep26Bits) - whole * kKeep26Bits;
  const Qel64f tail = sum.tail + ((sum.head - head) + last);
  return normalised(head * kQuarterPi.head,
                    tail * kQuarterPi.head + (tail + head) * kQuarterPi.tail);
}

// From 2^30 on, by the chunks of 4/pi, starting where their products stop being whole turns.
Octants reduceByChunks(Qel64f a) {
  const int excess = exponentOf(a) - kFirstChunkedExponent;
  // For a from 2^80 up to 2^81, the start is chunk 2. The last bit of a is worth at least 2^28 and
  // that of chunk 1 is 2^-24, so the skipped products are multiples of 16 octants, two turns.
  const Qel64f* chunk = &ownsFourOverPiChunks_64f[excess / kChunkBits];
  // Cancels the scale of the chunks and keeps the products of huge angles in range.
  const Qel64f scaled = a * powerOfTwo(-kChunkScale);
  const Qel64f high = headOf(scaled);
  const Qel64f low = scaled - high;
  // The two products are of similar size: low lies about as far below high as one chunk below the
  // one before.
  const auto pair = [=](int k) { return low * chunk[k] + high * chunk[k + 1]; };

  Sum<Qel64f> sum{low * chunk[0], 0};
  accumulate(sum, high * chunk[1]);
  const int wholeTurnDigits = 16 + excess % kChunkBits;
  // Whole turns do not change the angle, but in the head they would crowd out the digits of the
  // fraction.
  sum.head -= headOf(sum.head + sum.tail, wholeTurnDigits);
  accumulate(sum, low * chunk[1]);
  accumulate(sum, high * chunk[2]);

  // The next two products help to find the whole octants but are not in the sum yet; the loop
  // below adds them.
  const auto count =
      static_cast<Qel64s>(((sum.head + sum.tail) + low * chunk[2]) + high * chunk[3]);
  sum = normalised(sum.head - static_cast<Qel64f>(count), sum.tail);
  // An odd count moves the rest to the even octant above, as in reduceByParts: 1.27 octants become
  // count 1 and a rest of -0.73.
  sum.head -= static_cast<Qel64f>(count % 2);
  for (const int k : {2, 3, 4}) {
    accumulate(sum, low * chunk[k]);
    accumulate(sum, high * chunk[k + 1]);
  }
  // From here on the terms are small enough to be added in pairs, without keeping the error inside
  // a pair.
  accumulate(sum, pair(5));
  accumulate(sum, pair(6));
  return {count, octantsToRadians(sum, pair(7))};
}

// The 64 points of the scalar table, and Taylor's series for their spacing.
struct CoarseCircle {
  static constexpr Qel64u kPoints = 64;
  static constexpr Qel64u kQuarter = kPoints / 4;
  static constexpr Qel64f kSine[] = {-1.0 / 6, 1.0 / 120, -1.0 / 5040, 1.0 / 362880};
  static constexpr Qel64f kCosine[] = {-0.5, 1.0 / 24, -1.0 / 720, 1.0 / 40320};

  // For x = 1 the quadrant is 1 and the rest -0.571, or -5.8 points. That gives point 16 - 6 = 10
  // and a new rest of 0.018.
  static Angle<Qel64f> reduce(Qel64f x) {
    constexpr Qel64f kPointsPerRadian = 0x1.45f306dc9c883p3;
    constexpr Qel64f kSpacing[] = {0x1.921fb544p-4, 0x1.0b4611a6p-38, 0x1.3198a2e037073p-73};
    Sum<Qel64f> rest;
    const int quadrant = ownsSinCosReduce_64f(x, &rest);
    const auto [n, point] = roundToSteps(rest.head * kPointsPerRadian);
    const Qel64f exact = rest.head - n * kSpacing[0];
    const Qel64f head = exact - n * kSpacing[1];
    const Qel64f tail = (((rest.tail - n * kSpacing[1]) - n * kSpacing[2]) - head) + exact;
    return {point + kQuarter * quadrant, {head, tail}};
  }

  // The remainder wraps points beyond a turn, and negative ones too, since 64 divides 2^64.
  static const auto& row(Qel64u point) { return ownsSinCosTable64_64f[point % kPoints]; }
};

// The sine `shift` points further on.
QelStatusCode sineAlone(const Qel64f* pX, Qel64f* pY, Qel64u shift) {
  // The sine's callout serves the cosine as well: both give a NaN for an infinity or a NaN.
  if (!std::isfinite(*pX)) return ownsVecSinSpecial(pX, pY);
  const auto [point, rest] = CoarseCircle::reduce(*pX);
  const auto& row = CoarseCircle::row(point + shift);
  const auto& [cosRest, cosPower, sinHead, sinTail] = row;
  const auto t = sineTerms<CoarseCircle>(row, rest);
  // Used only to round y below; the result itself is built from y, the tails and sinHead.
  const Qel64f partial = sinHead + cosPower * rest.head;
  Qel64f y = ((t.sineExcess * t.cosine + t.even) + cosPower * rest.head) + cosRest * rest.head;
  // Adding and subtracting a leading sum rounds y to that sum's last place.
  y = (y + partial) - partial;
  y = (y + t.lead) - t.lead;
  return deliver(pY, ((y + rest.tail * t.slope) + sinTail) + sinHead);
}

// Takes a reduced angle, so that one reduction serves both results. It sums in another order than
// sineAlone, and the two can differ in the last places.
Qel64f sineInPair(Qel64u point, Sum<Qel64f> rest) {
  const auto t = sineTerms<CoarseCircle>(CoarseCircle::row(point), rest);
  return t.lead + ((((t.sineExcess * t.cosine + t.even) + t.tails) + t.firstError) + t.secondError);
}

}  // namespace

int ownsSinCosReduce_64f(Qel64f x, Sum<Qel64f>* pRest) {
  const Qel64f a = std::abs(x);
  const auto [count, rest] =
      exponentOf(a) < kFirstChunkedExponent ? reduceByParts(a) : reduceByChunks(a);
  // Counts 1 and 2 both belong to quadrant 1, and 3 and 4 to quadrant 2, matching the rest's even
  // octant.
  const Qel64s quadrants = (count + 1) / 2;
  *pRest = x < 0 ? Sum<Qel64f>{-rest.head, -rest.tail} : rest;
  // The mask also brings negative quadrants into 0 to 3. For x = -1 it gives 3 with a rest of
  // +0.571, and 3 pi/2 + 0.571 is 2 pi - 1.
  return static_cast<int>((x < 0 ? -quadrants : quadrants) & 3);
}

QelStatusCode ownsVecSinSpecial2_64f(const Qel64f* pX, Qel64f* pY) { return sineAlone(pX, pY, 0); }

QelStatusCode ownsVecCosSpecial2_64f(const Qel64f* pX, Qel64f* pY) {
  return sineAlone(pX, pY, CoarseCircle::kQuarter);
}

QelStatusCode ownsSinCosSpecial_64f_Low(const Qel64f* pX, Qel64f* pSin, Qel64f* pCos) {
  if (!std::isfinite(*pX)) return ownsSinCosSpecial(pX, pSin, pCos);
  const auto [point, rest] = CoarseCircle::reduce(*pX);
  *pSin = sineInPair(point, rest);
  // A quarter turn on, the same rest gives the cosine. A finite angle is reduced just once.
  return deliver(pCos, sineInPair(point + CoarseCircle::kQuarter, rest));
}

}  // namespace qels::vecmath
