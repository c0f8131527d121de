// The roots of unity of short lengths, as compile-time constants.
#pragma once

#include <numbers>

#include "qels/types.h"
#include "transform/values.hpp"

namespace qels {

template <class T>
struct Root {
  T cos, sin;
};

namespace detail {

// Taylor's series by Horner's rule, for 0 <= x <= pi/4.
constexpr Root<long double> smallAngleRoot(long double x) {
  constexpr int kLastPower = 24;
  Root<long double> sums{1, 1};
  for (int n = kLastPower; n > 0; n -= 2) {
    sums = {1 - sums.cos * x * x / ((n - 1) * n), 1 - sums.sin * x * x / (n * (n + 1))};
  }
  return {sums.cos, sums.sin * x};
}

// Of the angle 2 pi k / n, 0 <= k < n, by the symmetries of the circle.
constexpr Root<long double> preciseRoot(int k, int n) {
  if (2 * k > n) {
    const auto mirrored = preciseRoot(n - k, n);
    return {mirrored.cos, -mirrored.sin};
  }
  if (4 * k > n) {
    const auto mirrored = preciseRoot(n - 2 * k, 2 * n);
    return {-mirrored.cos, mirrored.sin};
  }
  if (8 * k > n) {
    const auto complement = preciseRoot(n - 4 * k, 4 * n);
    return {complement.sin, complement.cos};
  }
  return smallAngleRoot(2 * std::numbers::pi_v<long double> * k / n);
}

// Results are promised with these doubles, fifteen of which are a few units off the nearest.
struct HeldRoot {
  int k, n;
  Root<Qel64f> root;
};
inline constexpr HeldRoot kHeldRoots[] = {
    {1, 5, {0.30901699437494745, 0.9510565162951535}},
    {2, 5, {-0.8090169943749473, 0.5877852522924732}},
    {1, 7, {0.6234898018587336, 0.7818314824680298}},
    {2, 7, {-0.22252093395631434, 0.9749279121818236}},
    {3, 7, {-0.900968867902419, 0.43388373911755823}},
    {1, 11, {0.8412535328311812, 0.5406408174555976}},
    {2, 11, {0.41541501300188644, 0.9096319953545183}},
    {3, 11, {-0.142314838273285, 0.9898214418809328}},
    {4, 11, {-0.654860733945285, 0.7557495743542583}},
    {5, 11, {-0.9594929736144974, 0.28173255684142967}},
    {1, 13, {0.8854560256532099, 0.4647231720437685}},
    {2, 13, {0.5680647467311559, 0.8229838658936564}},
    {3, 13, {0.120536680255323, 0.992708874098054}},
    {4, 13, {-0.35460488704253545, 0.9350162426854148}},
    {5, 13, {-0.7485107481711012, 0.6631226582407952}},
    {6, 13, {-0.970941817426052, 0.23931566428755768}},
};

template <class T>
constexpr Root<T> roundedRoot(int k, int n) {
  if constexpr (std::is_same_v<T, Qel64f>) {
    for (const HeldRoot& held : kHeldRoots) {
      if (held.n == n && held.k == k) return held.root;
      if (held.n == n && held.k == n - k) return {held.root.cos, -held.root.sin};
    }
  }
  const auto precise = preciseRoot(k, n);
  return {static_cast<T>(precise.cos), static_cast<T>(precise.sin)};
}

template <class T, int N>
inline constexpr auto kRoots = [] {
  Values<Root<T>, N> roots{};
  for (int k = 0; k < N; ++k) roots[k] = roundedRoot<T>(k, N);
  return roots;
}();

}  // namespace detail

// The cosine and sine of 2 pi k / N, k >= 0: the nearest values of T, or the held ones above.
template <class T, int N>
QELS_INLINE constexpr Root<T> rootOfUnity(int k) {
  return detail::kRoots<T, N>[k % N];
}

template <class T>
inline constexpr T kSqrtHalf = rootOfUnity<T, 8>(1).cos;

}  // namespace qels
