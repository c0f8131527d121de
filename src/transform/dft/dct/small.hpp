// The DCT of 1, 2, 4 or 8 points as straight-line code. The order of its operations is part of the
// result, down to which operand of a sum or product comes first, so the formulas stand here as
// they are written, on scalars that keep their operands.
#pragma once

#include <array>

#include "simd/memory.hpp"
#include "support/rounded_constants.hpp"
#include "transform/direction.hpp"

namespace qels {

// The constants carry the orthonormal scale: output 0 of N points weighs each sample by 1/sqrt(N),
// the other outputs by sqrt(2/N) times a cosine. That makes the inverse matrix the transpose of
// the forward one, so both directions share these numbers and neither needs a scaling pass.
// Changing one constant breaks the round trip of each length that uses it.
template <class T>
struct DctConstants {
  using V = Ordered<T>;
  static constexpr V kR2{roundedOnce<T>(0.7071067811865476)};   // 1/sqrt(2)
  static constexpr V kA4{roundedOnce<T>(0.6532814824381883)};   // cos(pi/8)/sqrt(2)
  static constexpr V kB4{roundedOnce<T>(0.2705980500730985)};   // sin(pi/8)/sqrt(2)
  static constexpr V kR8{roundedOnce<T>(0.3535533905932738)};   // 1/sqrt(8)
  static constexpr V kC8{roundedOnce<T>(0.46193976625564337)};  // cos(pi/8)/2
  static constexpr V kS8{roundedOnce<T>(0.1913417161825449)};   // sin(pi/8)/2
  // Lifts the 1/sqrt(8) in the four constants below to 1/2 where the 8-point code needs it: kQ *
  // kD1 is cos(pi/16)/2, the weight of x[0] - x[7] in output 1.
  static constexpr V kQ{roundedOnce<T>(1.4142135623730951)};    // sqrt(2)
  static constexpr V kD1{roundedOnce<T>(0.3467599613305369)};   // cos(pi/16)/sqrt(8)
  static constexpr V kE1{roundedOnce<T>(0.06897484482073576)};  // sin(pi/16)/sqrt(8)
  static constexpr V kD3{roundedOnce<T>(0.2939689006048397)};   // cos(3 pi/16)/sqrt(8)
  static constexpr V kE3{roundedOnce<T>(0.1964237395967756)};   // sin(3 pi/16)/sqrt(8)
  static constexpr V kHalf{roundedOnce<T>(0.5)};
};

// Declared without a body, so a length that has no specialization below fails to compile.
template <Direction dir, int N, class V>
struct ShortDct;

template <Direction dir, class V>
struct ShortDct<dir, 1, V> {
  static std::array<V, 1> of(const std::array<V, 1>& x) { return x; }
};

// Its own inverse.
template <Direction dir, class T>
struct ShortDct<dir, 2, Ordered<T>> {
  using C = DctConstants<T>;
  QELS_INLINE static std::array<Ordered<T>, 2> of(const std::array<Ordered<T>, 2>& x) {
    // Scaling each input before the sum rounds differently from scaling the sum. For {3, 1}, a is
    // about 2.121 and b 0.707, which gives {2.828, 1.414}.
    const auto a = C::kR2 * x[0];
    const auto b = C::kR2 * x[1];
    return {a + b, a - b};
  }
};

template <Direction dir, class T>
struct ShortDct<dir, 4, Ordered<T>> {
  using C = DctConstants<T>;
  QELS_INLINE static std::array<Ordered<T>, 4> of(const std::array<Ordered<T>, 4>& x) {
    if constexpr (dir == Direction::kForward) {
      // Mirrored samples are folded: even outputs need their sums, odd outputs their differences.
      // {1, 2, 3, 4} has s = t = 5, so outputs 0 and 2 are 5 and 0, and outputs 1 and 3 are about
      // -2.230 and -0.159.
      const auto s = x[0] + x[3];
      const auto t = x[1] + x[2];
      return {C::kHalf * (s + t), C::kA4 * (x[0] - x[3]) + C::kB4 * (x[1] - x[2]),
              C::kHalf * (s - t), C::kB4 * (x[0] - x[3]) - C::kA4 * (x[1] - x[2])};
    } else {
      // p and q are the odd part of samples 0 and 1; samples 3 and 2 take it with the opposite
      // sign. From {5, 0, -2.230, -0.159} in the order 0, 2, 1, 3, p is -1.5, q is -0.5 and both
      // halves are 2.5, which restores {1, 2, 3, 4}.
      const auto p = C::kA4 * x[1] + C::kB4 * x[3];
      const auto q = C::kB4 * x[1] - C::kA4 * x[3];
      const auto sum = C::kHalf * (x[0] + x[2]);
      const auto difference = C::kHalf * (x[0] - x[2]);
      return {sum + p, difference + q, difference - q, sum - p};
    }
  }
};

template <class T>
struct ShortDct<Direction::kForward, 8, Ordered<T>> {
  using C = DctConstants<T>;
  QELS_INLINE static std::array<Ordered<T>, 8> of(const std::array<Ordered<T>, 8>& x) {
    // The sums of mirrored samples are folded once more, which leaves a 4-point problem for the
    // even outputs. Eight ones give s1 = t1 = 4, so output 0 is 8/sqrt(8), about 2.828, and the
    // rest are 0.
    const auto s1 = (x[0] + x[7]) + (x[3] + x[4]);
    const auto s2 = (x[0] + x[7]) - (x[3] + x[4]);
    const auto t1 = (x[1] + x[6]) + (x[2] + x[5]);
    const auto t2 = (x[1] + x[6]) - (x[2] + x[5]);
    // The odd outputs share the differences through e, f, g and h, so that each needs just two
    // further products. In output 1, x[1] - x[6] gets kD1 + kE1, which equals cos(3 pi/16)/2, the
    // weight its definition asks for.
    const auto e = (x[2] - x[5]) + (x[1] - x[6]);
    const auto f = (x[1] - x[6]) - (x[2] - x[5]);
    const auto g = C::kQ * (x[3] - x[4]);
    const auto h = C::kQ * (x[0] - x[7]);
    const auto p = e + h;
    const auto q = f + g;
    const auto r = g - f;
    const auto u = h - e;
    return {C::kR8 * (s1 + t1),        C::kD1 * p + C::kE1 * q, C::kC8 * s2 + C::kS8 * t2,
            C::kD3 * u - C::kE3 * r,   C::kR8 * (s1 - t1),      C::kE3 * u + C::kD3 * r,
            C::kS8 * s2 - C::kC8 * t2, C::kE1 * p - C::kD1 * q};
  }
};

template <class T>
struct ShortDct<Direction::kInverse, 8, Ordered<T>> {
  using C = DctConstants<T>;
  QELS_INLINE static std::array<Ordered<T>, 8> of(const std::array<Ordered<T>, 8>& y) {
    // The forward steps transposed: p1, p2, q1 and q2 are the weights that the forward p, q, u and
    // r would get from the odd coefficients. A change to one direction's odd part needs its
    // counterpart in the other.
    const auto p1 = C::kD1 * y[1] + C::kE1 * y[7];
    const auto p2 = C::kE1 * y[1] - C::kD1 * y[7];
    const auto q1 = C::kE3 * y[5] + C::kD3 * y[3];
    const auto q2 = C::kD3 * y[5] - C::kE3 * y[3];
    const auto a1 = p1 - q1;
    const auto a2 = p2 - q2;
    const auto b1 = C::kQ * (p1 + q1);
    const auto b2 = C::kQ * (p2 + q2);
    // The even coefficients give g0 to g3, the half that samples n and 7 - n have in common. The
    // odd half, b1, c1, c2 and b2 for n = 0 to 3, is added for n and subtracted for 7 - n.
    const auto e0 = C::kR8 * (y[0] + y[4]);
    const auto e1 = C::kR8 * (y[0] - y[4]);
    const auto c1 = a1 + a2;
    const auto c2 = a1 - a2;
    const auto f1 = C::kC8 * y[2] + C::kS8 * y[6];
    const auto f2 = C::kS8 * y[2] - C::kC8 * y[6];
    const auto g0 = e0 + f1;
    const auto g1 = e0 - f1;
    const auto g2 = e1 + f2;
    const auto g3 = e1 - f2;
    return {g0 + b1, g2 + c1, g3 + c2, g1 + b2, g1 - b2, g3 - c2, g2 - c1, g0 - b1};
  }
};

template <Direction dir, int N, class T>
QELS_INLINE void smallDctOf(const T* src, T* dst) {
  // The local copy is complete before the first store, so dst may be src.
  std::array<Ordered<T>, N> x;
  QELS_UNROLL
  for (int n = 0; n < N; ++n) x[n] = {loadOne(src + n)};
  const auto y = ShortDct<dir, N, Ordered<T>>::of(x);
  QELS_UNROLL
  for (int k = 0; k < N; ++k) storeOne(dst + k, y[k].value);
}

template <Direction dir, class T>
void smallDct(int len, const T* src, T* dst) {
  // The caller must pass 1, 2, 4 or 8. The default branch does not check, and reads and writes
  // eight values.
  switch (len) {
    case 1:
      return smallDctOf<dir, 1>(src, dst);
    case 2:
      return smallDctOf<dir, 2>(src, dst);
    case 4:
      return smallDctOf<dir, 4>(src, dst);
    default:
      return smallDctOf<dir, 8>(src, dst);
  }
}

}  // namespace qels
