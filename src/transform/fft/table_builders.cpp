/*
 * Computes the index tables and the factor tables that a plan's kernels read. A quarter wave of
 * sines comes first, either the static one or one filled by ownsFFTSineTable; Circle then reads
 * roots of unity from it by symmetry, and the twiddle, level and real tables are written through
 * Circle. The wave's order must be at least that of the longest circle read from it, and its sines
 * must outlive the call, as Circle keeps only a pointer. The bit reversal tables need no sines.
 */
#include "transform/fft/table_builders.hpp"

#include <algorithm>

#include "frame/memory/copy.hpp"
#include "simd/transform.hpp"
#include "vecmath/vecmath.hpp"

namespace qels::fft {
namespace {

template <class T>
constexpr auto kStaticSines = [] {
  Values<T, sineTableLength(kStaticSineOrder)> sines{};
  for (int k = 0; k < sineTableLength(kStaticSineOrder); ++k) {
    sines[k] = static_cast<T>(qels::detail::preciseRoot(k, lengthOf(kStaticSineOrder)).sin);
  }
  return sines;
}();

// {f(0), f(1), ...} in one register.
template <class T, class F>
QELS_INLINE Vec<T> fromLanes(F f) {
  if constexpr (kLanes<T> == 4) {
    return _mm_setr_ps(f(0), f(1), f(2), f(3));
  } else {
    return _mm_setr_pd(f(0), f(1));
  }
}

// The roots of unity of one length, read from a quarter wave by symmetry.
template <class T>
class Circle {
 public:
  // A step of the circle is 2^strideOrder_ table entries: a wave of order 10 serves length 64 with
  // a stride of 16. A length above the wave's would make the shift negative.
  Circle(QuarterWave<T> wave, Count len)
      : sines_(wave.sines),
        quarterOrder_(wave.order - 2),
        strideOrder_(wave.order - orderOf(len)) {}

  // W^k, for k < len. A quarter turn ends the first quadrant, so its cosine is the table's +0.
  QELS_INLINE Split<T> factor(Count k) const {
    const Count angle = k << strideOrder_;
    // The general path would take this angle as the start of quadrant 1 and negate sines_[0],
    // giving a cosine of -0.
    if (angle == quarter()) return turned(Split{sines_[0], sines_[quarter()]}, 0);
    // With a wave of order 3, k = 3 of 8 leaves rest = 1 in quadrant 1, so 135 degrees is read as
    // 45 degrees and turned.
    const Count rest = angle & (quarter() - 1);
    return turned(Split{sines_[quarter() - rest], sines_[rest]}, angle >> quarterOrder_);
  }

  // factors(k + g kLanes step, step) at dst[g gap] for g < groups. Inside a quadrant the groups
  // read the table at evenly spaced places and turn alike, so they are written a run at a time.
  void writeFactors(Count k, Count step, Count groups, Planar<T>* dst, Count gap) const {
    const Count stride = step << strideOrder_;
    const Count advance = kLanes<T> * stride;
    const Count lastLane = (kLanes<T> - 1) * stride;
    for (Count g = 0; g < groups;) {
      const Count angle = (k + g * kLanes<T> * step) << strideOrder_;
      const Count rest = angle & (quarter() - 1);
      // A group fits its quadrant when its last lane stays below quarter(). With quarter() = 256,
      // a stride of 16 and four lanes, rest = 0 leaves room = 208 and a run of 207 / 64 + 1 = 4
      // groups, whose last lane reads entry 240.
      const Count room = quarter() - lastLane - rest;
      const Count run =
          room > 0 && angle != quarter() ? std::min((room - 1) / advance + 1, groups - g) : 0;
      // The group straddles two quadrants or starts at exactly a quarter turn, so it is written
      // alone by the slower path.
      if (run == 0) {
        dst[g * gap] = factors(k + g * kLanes<T> * step, step);
        ++g;
        continue;
      }
      // The quadrant becomes a template argument, so the choice of signs is made once for a run
      // and not for each group.
      switch (angle >> quarterOrder_) {
        case 0:
          writeRun<0>(rest, stride, run, dst + g * gap, gap);
          break;
        case 1:
          writeRun<1>(rest, stride, run, dst + g * gap, gap);
          break;
        case 2:
          writeRun<2>(rest, stride, run, dst + g * gap, gap);
          break;
        default:
          writeRun<3>(rest, stride, run, dst + g * gap, gap);
          break;
      }
      g += run;
    }
  }

  // W^(k + l step) in lane l.
  QELS_INLINE Planar<T> factors(Count k, Count step) const {
    const Count angle = k << strideOrder_;
    const Count rest = angle & (quarter() - 1);
    const Count stride = step << strideOrder_;
    if (rest + (kLanes<T> - 1) * stride >= quarter() || angle == quarter()) [[unlikely]] {
      return factorsAcrossQuadrants(k, step);
    }
    // The cosine of an angle is the sine of its complement, so the cosines are read backwards from
    // the table's end while the sines are read forwards.
    const T* const cosines = sines_ + quarter() - rest;
    const T* const sines = sines_ + rest;
    return turned(Split{fromLanes<T>([&](int l) { return cosines[-l * stride]; }),
                        fromLanes<T>([&](int l) { return sines[l * stride]; })},
                  angle >> quarterOrder_);
  }

 private:
  Count quarter() const { return lengthOf(quarterOrder_); }

  // (cos, -sin) of an angle, from the cosine and sine of what it has beyond whole quadrants.
  template <class V>
  QELS_INLINE static Split<V> turned(Split<V> rest, Count quadrants) {
    // For a rest of a in quadrant 1, cos(90 + a) = -sin a and -sin(90 + a) = -cos a, hence the
    // exchanged parts; the other quadrants follow in the same way.
    switch (quadrants) {
      case 0:
        return {rest.re, -rest.im};
      case 1:
        return {-rest.im, -rest.re};
      case 2:
        return {-rest.re, rest.im};
      default:
        return {rest.im, rest.re};
    }
  }

  // Groups of lanes whose angles beyond the whole quadrants are rest + (kLanes j + l) stride, all
  // below a quarter turn.
  template <int quadrants>
  void writeRun(Count rest, Count stride, Count run, Planar<T>* dst, Count gap) const {
    // Nothing here checks for the end of the quadrant; the caller's run has to keep every lane
    // inside it.
    for (Count j = 0; j < run; ++j, rest += kLanes<T> * stride, dst += gap) {
      const T* const cosines = sines_ + quarter() - rest;
      const T* const sines = sines_ + rest;
      *dst = turned(Split{fromLanes<T>([&](int l) { return cosines[-l * stride]; }),
                          fromLanes<T>([&](int l) { return sines[l * stride]; })},
                    quadrants);
    }
  }

  [[gnu::noinline]] Planar<T> factorsAcrossQuadrants(Count k, Count step) const {
    const auto lanes = gathered<kLanes<T>>([&](int l) { return factor(k + l * step); });
    return {fromLanes<T>([&](int l) { return lanes[l].re; }),
            fromLanes<T>([&](int l) { return lanes[l].im; })};
  }

  const T* sines_;
  int quarterOrder_, strideOrder_;
};

// W^k, W^2k ... W^(powers k) for `count` butterflies from k = first on. Returns the end.
template <class T>
Planar<T>* writeTwiddles(Circle<T> circle, Count first, Count count, int powers, Planar<T>* dst) {
  // A partial last group is rounded up to a whole register. The powers of one group lie side by
  // side: for radix 4, group g has W^k, W^2k and W^3k at dst + 3g, which is why each power is
  // written with a gap of `powers`.
  const Count groups = (count + kLanes<T> - 1) / kLanes<T>;
  for (int power = 1; power <= powers; ++power) {
    circle.writeFactors(power * first, power, groups, dst + (power - 1), powers);
  }
  return dst + groups * powers;
}

// dst[k] = step * the reversal of k, for k < count. Each doubling adds the next lower bit.
void writeReversals(Count count, Qel32s step, Qel32s* dst) {
  dst[0] = 0;
  // The count must be a power of two. For count = 8 and step = 2 the added bits are 8, 4 and 2,
  // and the table grows from 0 to 0 8, then 0 8 4 12, then 0 8 4 12 2 10 6 14.
  for (Count done = 1; done < count; done *= 2) {
    const auto bit = static_cast<Qel32s>(step * (count / (2 * done)));
    transform([bit](Vec<Qel32s> x) { return x + splat(bit); }, dst + done, done, dst);
  }
}

void writeSwapTable(Qel32s* dst) {
  constexpr int kMiddleBits = 2 * kTileSideOrder - 2;
  constexpr Count kMiddles = lengthOf(kMiddleBits);
  // Pairs grow from the front and self-reversed entries downwards from the closing 0. They leave
  // exactly one place between them, for the 0 that ends the pairs: two middle bits give 4 8 0 12
  // 0.
  Qel32s* singles = dst + kMiddles;
  *singles = 0;
  for (int middle = 1; middle < kMiddles; ++middle) {
    const int partner = reversedBits(middle, kMiddleBits);
    if (middle == partner) *--singles = 4 * middle;
    // Taking a pair only from its smaller member keeps it from being exchanged twice, which would
    // undo it.
    if (middle < partner) {
      *dst++ = 4 * middle;
      *dst++ = 4 * partner;
    }
  }
  *dst = 0;
}

// The factors k + 1 ... of one group, in the lane order of the real tables.
template <class T>
QELS_INLINE Planar<T> realFactors(const Circle<T>& circle, Count k) {
  const Planar<T> w = circle.factors(k + 1, 1);
  if constexpr (kLanes<T> == 4) {
    return {shuffle<1, 0, 3, 2>(w.re), shuffle<1, 0, 3, 2>(w.im)};
  } else {
    return w;
  }
}

}  // namespace

template <class T>
QuarterWave<T> staticSineTable() {
  return {kStaticSines<T>.at, kStaticSineOrder};
}

// No angle exceeds pi/4: beyond it, the sine is the cosine of the complement.
template <class T>
QuarterWave<T> ownsFFTSineTable(int order, T* dst) {
  const int eighth = static_cast<int>(lengthOf(order) / 8);
  const Qel64f step = 2 * std::numbers::pi / static_cast<Qel64f>(lengthOf(order));
  // Angles are formed in double precision and rounded once. Order 4 gives 0, a, 2a, a, 0 with a =
  // 22.5 degrees; the first three become sines and the last two cosines, so entry 3 is sin 67.5.
  // The order must be at least 3 for the eighth not to be zero.
  for (int k = 0; k <= eighth; ++k) dst[k] = dst[2 * eighth - k] = static_cast<T>(k * step);
  T* const complements = dst + eighth + 1;
  if constexpr (std::same_as<T, Qel32f>) {
    ownsVecSin_32f_S1(dst, dst, eighth + 1);
    ownsVecCos_32f_S1(complements, complements, eighth);
  } else {
    ownsVecSin_64f_S1(dst, dst, eighth + 1);
    ownsVecCos_64f_S1(complements, complements, eighth);
  }
  return {dst, order};
}

void ownsFFTBitRevTable(int order, Qel32s* dst) {
  const Count count = bitRevTableLength(order) - 1;
  writeReversals(count, 2, dst);
  dst[count] = 0;
}

void ownsFFTBitRevTableBlocked(int order, Qel32s* dst) {
  const Count tiles = lengthOf(order) / kTileLength;
  writeReversals(tiles, kTileSide, dst);
  // The swap table starts right after the last tile entry, so its place depends on the order.
  writeSwapTable(dst + tiles);
}

template <class T>
void ownsFFTTwiddleTable(int order, QuarterWave<T> wave, Planar<T>* dst) {
  // The first pass takes no factors, so span starts after it. A pass of radix 4 at span 4 writes
  // powers 1 to 3 of the 16th roots for k = 0 ... 3, and the next begins at span 16.
  for (Count span = firstRadix<T>(order); span < lengthOf(order);) {
    const int radix = passRadix<T>(order, span);
    dst = writeTwiddles(Circle(wave, radix * span), 0, span, radix - 1, dst);
    span *= radix;
  }
}

template <class T>
void ownsFFTLevelTable(int order, QuarterWave<T> wave, Planar<T>* dst) {
  const Matrix matrix = matrixOf<T>(order);
  for (Count column = 0; column < matrix.rowLength(); column += matrix.width) {
    // The passes restart for each strip of columns, which keeps all factors of one tile together.
    for (Count rows = 1; rows < matrix.rows;) {
      const int radix = matrix.passRadix(rows * matrix.width);
      const bool isLast = radix * rows == matrix.rows;
      const Circle circle(wave, radix * rows * matrix.rowLength());
      for (Count row = 0; row < (isLast ? rows / 2 : rows); ++row) {
        // The butterfly index stays below rows * rowLength(), so even its power radix - 1 stays
        // within the circle, as Circle::factor requires.
        dst = writeTwiddles(circle, row * matrix.rowLength() + column, matrix.width,
                            isLast ? 2 : radix - 1, dst);
      }
      rows *= radix;
    }
  }
}

template <class T>
void ownsFFTRealTables(int order, QuarterWave<T> wave, Planar<T>* forward, Planar<T>* inverse) {
  const Circle circle(wave, lengthOf(order));
  const Count factors = lengthOf(order) / 4;
  if (order < Orders<T>::firstTwoLevel) {
    const Vec<T> half = splat(T{0.5});
    for (Count k = 0; k < factors; k += kLanes<T>) {
      // w.im is -sin, so the forward entry is (cos / 2, (1 - sin) / 2): at 30 degrees, (0.433,
      // 0.25).
      const Planar<T> w = *inverse++ = realFactors(circle, k);
      *forward++ = {half * w.re, half + half * w.im};
    }
    return;
  }
  // W^(a + b) = W^a W^b lets two short lists stand for a long one: with F = kFineFactors, W^(2F +
  // 3) is coarse entry 2 times the fine factor for 3.
  constexpr Count kFineGroups = kFineFactors<T> / kLanes<T>;
  for (Count g = 0; g < kFineGroups; ++g) forward[g] = realFactors(circle, g * kLanes<T>);
  auto* coarse = reinterpret_cast<Split<T>*>(forward + kFineGroups);
  for (Count k = 0; k < factors; k += kFineFactors<T>) *coarse++ = circle.factor(k);
  // `forward` was only indexed in this branch, so it still points at the start of the table to
  // copy.
  copyElements(forward, inverse, realTableLength<T>(order) / kLanes<T>);
}

template QuarterWave<Qel32f> staticSineTable();
template QuarterWave<Qel64f> staticSineTable();
template QuarterWave<Qel32f> ownsFFTSineTable(int, Qel32f*);
template QuarterWave<Qel64f> ownsFFTSineTable(int, Qel64f*);
template void ownsFFTTwiddleTable(int, QuarterWave<Qel32f>, Planar<Qel32f>*);
template void ownsFFTTwiddleTable(int, QuarterWave<Qel64f>, Planar<Qel64f>*);
template void ownsFFTLevelTable(int, QuarterWave<Qel32f>, Planar<Qel32f>*);
template void ownsFFTLevelTable(int, QuarterWave<Qel64f>, Planar<Qel64f>*);
template void ownsFFTRealTables(int, QuarterWave<Qel32f>, Planar<Qel32f>*, Planar<Qel32f>*);
template void ownsFFTRealTables(int, QuarterWave<Qel64f>, Planar<Qel64f>*, Planar<Qel64f>*);

}  // namespace qels::fft
