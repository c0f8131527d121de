// The DCT of 1, 2, 4 or 8 points as straight-line code. The order of its operations is part of the
// result.
#pragma once

#include "transform/dft/symmetric_sums.hpp"

namespace qels {

// (c a + s b, s a - c b): a rotation that is its own inverse, up to the factor c^2 + s^2.
struct Reflection {
  Qel64f cos, sin;

  template <class T>
  QELS_INLINE Values<T, 2> operator()(T a, T b) const {
    const auto c = static_cast<T>(cos);
    const auto s = static_cast<T>(sin);
    return {c * a + s * b, s * a - c * b};
  }
};

// By pi/8, over sqrt(2) and over 2; by pi/16 and 3 pi/16, over sqrt(8).
inline constexpr Reflection kEighthOfFour{0.6532814824381883, 0.2705980500730985};
inline constexpr Reflection kEighthOfEight{0.46193976625564337, 0.1913417161825449};
inline constexpr Reflection kSixteenth{0.3467599613305369, 0.06897484482073576};
inline constexpr Reflection kThreeSixteenths{0.2939689006048397, 0.1964237395967756};

template <class T>
inline constexpr T kSqrtTwo = 2 * kSqrtHalf<T>;
template <class T>
inline constexpr T kSqrtEighth = kSqrtHalf<T> / 2;

template <Direction dir, class T>
QELS_INLINE Values<T, 1> ownsDCTSmall(const Values<T, 1>& x) {
  return x;
}

template <Direction dir, class T>
QELS_INLINE Values<T, 2> ownsDCTSmall(const Values<T, 2>& x) {
  const auto y = folded(kSqrtHalf<T> * x[0], kSqrtHalf<T> * x[1]);
  return {y.sum, y.difference};
}

template <Direction dir, class T>
QELS_INLINE Values<T, 4> ownsDCTSmall(const Values<T, 4>& x) {
  constexpr T kHalf = 0.5;
  if constexpr (dir == Direction::kForward) {
    const auto even = folded(x[0] + x[3], x[1] + x[2]);
    const auto odd = kEighthOfFour(x[0] - x[3], x[1] - x[2]);
    return {kHalf * even.sum, odd[0], kHalf * even.difference, odd[1]};
  } else {
    const auto odd = kEighthOfFour(x[1], x[3]);
    const auto outer = folded(kHalf * (x[0] + x[2]), odd[0]);
    const auto inner = folded(kHalf * (x[0] - x[2]), odd[1]);
    return {outer.sum, inner.sum, inner.difference, outer.difference};
  }
}

template <class T>
QELS_INLINE Values<T, 8> forwardEight(const Values<T, 8>& x) {
  const auto ends = gathered<4>([&](int n) { return folded(x[n], x[7 - n]); });
  const auto outer = folded(ends[0].sum, ends[3].sum);
  const auto inner = folded(ends[1].sum, ends[2].sum);
  const auto y04 = folded(outer.sum, inner.sum);
  const auto y26 = kEighthOfEight(outer.difference, inner.difference);

  const auto middle = folded(ends[1].difference, ends[2].difference);
  const auto first = folded(kSqrtTwo<T> * ends[0].difference, middle.sum);
  const auto last = folded(kSqrtTwo<T> * ends[3].difference, middle.difference);
  const auto y17 = kSixteenth(first.sum, last.sum);
  const auto y35 = kThreeSixteenths(first.difference, -last.difference);
  return {kSqrtEighth<T> * y04.sum,        y17[0], y26[0], y35[0],
          kSqrtEighth<T> * y04.difference, y35[1], y26[1], y17[1]};
}

template <class T>
QELS_INLINE Values<T, 8> inverseEight(const Values<T, 8>& y) {
  const auto p = kSixteenth(y[1], y[7]);
  const auto q = kThreeSixteenths(y[3], y[5]);
  const auto first = folded(p[0], q[0]);
  const auto last = folded(p[1], -q[1]);
  const auto middle = folded(first.difference, last.difference);

  const auto f = kEighthOfEight(y[2], y[6]);
  const auto outer = folded(kSqrtEighth<T> * (y[0] + y[4]), f[0]);
  const auto inner = folded(kSqrtEighth<T> * (y[0] - y[4]), f[1]);

  const auto x07 = folded(outer.sum, kSqrtTwo<T> * first.sum);
  const auto x16 = folded(inner.sum, middle.sum);
  const auto x25 = folded(inner.difference, middle.difference);
  const auto x34 = folded(outer.difference, kSqrtTwo<T> * last.sum);
  return {x07.sum,        x16.sum,        x25.sum,        x34.sum,
          x34.difference, x25.difference, x16.difference, x07.difference};
}

template <Direction dir, class T>
QELS_INLINE Values<T, 8> ownsDCTSmall(const Values<T, 8>& x) {
  return dir == Direction::kForward ? forwardEight(x) : inverseEight(x);
}

template <Direction dir, int N, class T>
QELS_INLINE void smallDctOf(const T* src, T* dst) {
  const auto y = ownsDCTSmall<dir>(gathered<N>([src](int n) { return loadOne(src + n); }));
  QELS_UNROLL
  for (int k = 0; k < N; ++k) storeOne(dst + k, y[k]);
}

template <Direction dir, class T>
void smallDct(int len, const T* src, T* dst) {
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
