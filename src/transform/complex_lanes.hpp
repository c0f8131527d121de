// What butterflies do to complex values besides adding them, for each form that a value takes:
//
//   Vec<Qel32fc>, Vec<Qel64fc>   interleaved, two values or one
//   Planar<T>                    a register of real parts and one of imaginary parts
//   Split<T>                     one value, as two scalars
//
// All forms round alike, so a butterfly written once gives the same bits in each.
#pragma once

#include "simd/complex.hpp"
#include "simd/memory.hpp"
#include "transform/direction.hpp"
#include "transform/roots.hpp"

namespace qels {

template <class T>
using Planar = Split<Vec<T>>;

namespace detail {

template <class V>
struct Form {
  using Scalar = V;
  static constexpr int values = 1;
};
template <class T>
struct Form<Vec<T>> {
  using Scalar = PartOf<T>;
  static constexpr int values = kLanes<T>;
};
template <class V>
struct Form<Split<V>> : Form<V> {};

}  // namespace detail

// The precision of a form, and the number of values that it holds side by side.
template <class V>
using ScalarOf = typename detail::Form<V>::Scalar;
template <class V>
inline constexpr int kValuesIn = detail::Form<V>::values;

// Times a real factor. Real values and registers of them are welcome too.

template <std::floating_point T>
QELS_INLINE T times(T x, T factor) {
  return x * factor;
}

template <class T>
QELS_INLINE Vec<T> times(Vec<T> x, PartOf<T> factor) {
  return bitCast<T>(asParts(x) * splat(factor));
}

template <class V>
QELS_INLINE Split<V> times(Split<V> z, ScalarOf<V> factor) {
  return {times(z.re, factor), times(z.im, factor)};
}

// The same as a policy, for code that is written once with a scale and without.
struct Unscaled {
  template <class V>
  QELS_INLINE V operator()(V x) const {
    return x;
  }
};

template <class T>
struct ScaledBy {
  T factor;

  template <class V>
  QELS_INLINE V operator()(V x) const {
    return times(x, factor);
  }
};

// A value that enters twice, scaled: (x + x) s as x (s + s), which rounds once as well and does not
// overflow where x + x would.
struct Doubled {
  template <class V>
  QELS_INLINE V operator()(V x) const {
    return x + x;
  }
};

QELS_INLINE Doubled twice(Unscaled /*first*/) { return {}; }

template <class T>
QELS_INLINE ScaledBy<T> twice(ScaledBy<T> first) {
  return {first.factor + first.factor};
}

// A quarter turn, which is exact: times -i going forward and +i going back. On split parts it costs
// nothing, since the compiler folds the sign into the sum or difference that follows.

template <Direction dir, FloatComplex T>
QELS_INLINE Vec<T> rotated(Vec<T> z) {
  return swapParts(z) ^ splat(dir == Direction::kForward ? T{0.0, -0.0} : T{-0.0, 0.0});
}

template <Direction dir, class V>
QELS_INLINE Split<V> rotated(Split<V> z) {
  if constexpr (dir == Direction::kForward) {
    return {z.im, -z.re};
  } else {
    return {-z.im, z.re};
  }
}

// Times a twiddle factor. Tables hold the forward factors; the inverse takes their conjugates.

template <Direction dir, FloatComplex T>
QELS_INLINE Vec<T> twiddled(Vec<T> z, Vec<T> w) {
  if constexpr (dir == Direction::kForward) {
    return z * w;
  } else {
    return timesConj(z, w);
  }
}

template <Direction dir, class V>
QELS_INLINE Split<V> twiddled(Split<V> z, Split<V> w) {
  if constexpr (dir == Direction::kForward) {
    return {z.re * w.re - z.im * w.im, z.im * w.re + z.re * w.im};
  } else {
    return {z.re * w.re + z.im * w.im, z.im * w.re - z.re * w.im};
  }
}

// The compiler would rather load a value again for each use than copy its register, but loads are
// what a pass is short of.
template <class T>
QELS_INLINE Vec<T> inRegisters(Vec<T> x) {
  asm("" : "+x"(x.raw));
  return x;
}

template <class T>
QELS_INLINE Planar<T> inRegisters(Planar<T> z) {
  return {inRegisters(z.re), inRegisters(z.im)};
}

// Value l of z times W^(k + l step), where W is the N-th root of unity of the direction. With
// constant k and step the factors are constants too.

template <int N, Direction dir, FloatComplex T>
QELS_INLINE Vec<T> timesRoots(Vec<T> z, int k, int step) {
  Values<T, kLanes<T>> cosines;
  Values<T, kLanes<T>> sines;
  QELS_UNROLL
  for (int l = 0; l < kLanes<T>; ++l) {
    const auto root = rootOfUnity<PartOf<T>, N>(k + l * step);
    cosines[l] = {root.cos, root.cos};
    sines[l] = {root.sin, -root.sin};
  }
  const Vec<T> along = mulParts(z, load(cosines.at));
  const Vec<T> across = mulParts(swapParts(z), load(sines.at));
  return dir == Direction::kForward ? along + across : along - across;
}

template <int N, Direction dir, class T>
QELS_INLINE Planar<T> timesRoots(Planar<T> z, int k, int step) {
  Split<Values<T, kLanes<T>>> w;
  QELS_UNROLL
  for (int l = 0; l < kLanes<T>; ++l) {
    const auto root = rootOfUnity<T, N>(k + l * step);
    w.re[l] = root.cos;
    w.im[l] = -root.sin;
  }
  return twiddled<dir>(z, Planar<T>{load(w.re.at), load(w.im.at)});
}

template <int N, Direction dir, std::floating_point T>
QELS_INLINE Split<T> timesRoots(Split<T> z, int k, int /*step*/) {
  const auto root = rootOfUnity<T, N>(k);
  return twiddled<dir>(z, Split<T>{root.cos, -root.sin});
}

// A turn by an eighth is (z + rotated z) sqrt(1/2), in one of two roundings. The product first
// gives the bits of a full complex product.
enum class Eighth { kProductFirst, kSumFirst };

// z times W^k for a constant k, with no product for a quarter turn and one for an odd eighth.
template <int N, Direction dir, Eighth eighth = Eighth::kSumFirst, class V>
QELS_INLINE V timesRoot(V z, int k) {
  if (k == 0) return z;
  if (4 * k == N) return rotated<dir>(z);
  if (8 * k != N && 8 * k != 3 * N) return timesRoots<N, dir>(z, k, 0);
  const auto diagonal = [k](V x) { return 8 * k == N ? x + rotated<dir>(x) : rotated<dir>(x) - x; };
  constexpr auto kFactor = kSqrtHalf<ScalarOf<V>>;
  return eighth == Eighth::kSumFirst ? times(diagonal(z), kFactor) : diagonal(times(z, kFactor));
}

// Transposes the square of values that these kValuesIn<V> rows hold.
template <class V>
QELS_INLINE Values<V, kValuesIn<V>> transposed(Values<V, kValuesIn<V>> rows) {
  if constexpr (std::same_as<V, Vec<Qel32fc>>) {
    transpose(rows[0], rows[1]);
  } else if constexpr (std::same_as<V, Planar<Qel64f>>) {
    transpose(rows[0].re, rows[1].re);
    transpose(rows[0].im, rows[1].im);
  } else if constexpr (std::same_as<V, Planar<Qel32f>>) {
    transpose(rows[0].re, rows[1].re, rows[2].re, rows[3].re);
    transpose(rows[0].im, rows[1].im, rows[2].im, rows[3].im);
  }
  return rows;
}

}  // namespace qels
