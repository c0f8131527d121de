// Which single-precision square roots must come out exact: the estimate serves only whole blocks of
// 16 positive normal numbers, and every other root is the correctly rounded one.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include <xmmintrin.h>

#include "math/forms.hpp"

namespace qels::test {

// Whether the processor's estimate takes a subnormal number for zero, and so sends its block to
// the exact roots. Real processors do; an emulated one need not.
inline bool estimateIgnoresSubnormals() {
  return std::isinf(_mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(0x1p-140F))));
}

// The kernel over x[from, from + len), whose results go to dst + from: one by one while dst + i has
// address bit 2 or 3 set, then blocks of 16, then the rest one by one. A block that holds a
// subnormal number but nothing else special is held to the bound alone where the estimate decides.
inline void markExactRoots(const float* dst, const std::vector<float>& x, int from, int len,
                           std::vector<bool>& exact) {
  static const bool subnormalsAreSpecial = estimateIgnoresSubnormals();
  int i = from;
  const int end = from + len;
  for (; i < end && (reinterpret_cast<std::uintptr_t>(dst + i) & 12) != 0; ++i) exact[i] = true;
  for (; end - i >= 16; i += 16) {
    bool special = false;
    for (int k = i; k < i + 16; ++k) {
      special |= std::fpclassify(x[k]) == FP_SUBNORMAL ? subnormalsAreSpecial
                                                       : !(std::isnormal(x[k]) && x[k] > 0);
    }
    for (int k = i; k < i + 16; ++k) exact[k] = special;
  }
  for (; i < end; ++i) exact[i] = true;
}

// The magnitude of pairs: blocks of eight from where dst + i first has address bits 2 and 3 clear;
// a sum that is not above the smallest normal number, or not finite, sends its block to the exact
// roots, and so it does the last few together. An element alone before the blocks is exact when
// its sum is below the smallest normal number, or not finite.
inline void markExactMagnitudes(const float* dst, const std::vector<float>& sums,
                                std::vector<bool>& exact) {
  const auto special = [&sums](int i) {
    return !(sums[i] > std::numeric_limits<float>::min() && sums[i] <= kMax<float>);
  };
  const int len = static_cast<int>(sums.size());
  int i = 0;
  for (; i < len && (reinterpret_cast<std::uintptr_t>(dst + i) & 12) != 0; ++i) {
    exact[i] = !(sums[i] >= std::numeric_limits<float>::min() && sums[i] <= kMax<float>);
  }
  for (; i < len; i += 8) {
    bool any = false;
    for (int k = i; k < std::min(i + 8, len); ++k) any |= special(k);
    for (int k = i; k < std::min(i + 8, len); ++k) exact[k] = any;
  }
}

inline float correctRoot(float x) { return fenced(_mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(x)))); }

// One Newton step from this processor's estimate y: s = x·y, then (s·(-1/2))·(y·s - 3), each
// operation rounded in the current mode in this order.
inline float steppedRoot(float x) {
  const float y = fenced(_mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x))));
  const float s = fenced(x * y);
  const float h = fenced(s * -0.5F);
  const float t = fenced(fenced(y * s) - 3);
  return fenced(t * h);
}

// re^2 + im^2 in the current mode.
inline float sumOfSquares(float re, float im) { return fenced(fenced(re * re) + fenced(im * im)); }

// Whether the magnitude of z has been lost to its squares, whose sum is s: its parts are finite and
// not both zero, and s is below the smallest normal number or as large as the largest.
inline bool lostToSquares(Qel32fc z, float s) {
  const bool zero = z.re == 0 && z.im == 0;
  return std::isfinite(z.re) && std::isfinite(z.im) && !zero &&
         !(s >= std::numeric_limits<float>::min() && s < kMax<float>);
}

// Correctly rounded where `exact` says, else the step from the estimate, both in `rounding`; and
// within the estimate's bound of the true root. Where the squares of `parts` lost the magnitude,
// it comes within an ulp of the true one instead.
inline void expectRoots(const std::vector<float>& x, const std::vector<float>& roots,
                        const std::vector<bool>& exact, Shape shape, unsigned rounding = 0,
                        const std::vector<Qel32fc>& parts = {}) {
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (!parts.empty() && lostToSquares(parts[i], x[i])) {
      const Real magnitude = std::hypot(Real{parts[i].re}, Real{parts[i].im});
      ASSERT_NEAR(roots[i], magnitude, std::max(0x1p-23L * magnitude, 0x1p-149L))
          << "magnitude " << i << " of (" << parts[i].re << ", " << parts[i].im << "); " << shape
          << ", rounding 0x" << std::hex << rounding;
      continue;
    }
    const float expected = inRounding(
        rounding, [&] { return exact[i] ? correctRoot(fenced(x[i])) : steppedRoot(fenced(x[i])); });
    ASSERT_TRUE(sameBits(std::vector{roots[i]}, std::vector{expected}))
        << (exact[i] ? "exact" : "estimated") << " root " << i << " of " << x[i] << " is "
        << roots[i] << ", not " << expected << "; " << shape << ", rounding 0x" << std::hex
        << rounding;
    if (!exact[i]) {
      ASSERT_NEAR(roots[i], std::sqrt(double{x[i]}), 4e-7 * std::sqrt(double{x[i]}))
          << "root " << i << "; " << shape;
    }
  }
}

// Positive normal numbers with zeros, infinities, NaNs and subnormals here and there.
inline std::vector<float> radicands(int len, Qel64u seed) {
  std::vector<float> x = noise<float>(len, seed, 0.5, 1000);
  Random random(seed);
  const float special[] = {0, kInf<float>, kNaN<float>, 0x1p-140F, -0.0F};
  for (int i = 0; i < len; ++i) {
    if (random.bits() % 29 == 0) x[i] = special[random.bits() % std::size(special)];
  }
  return x;
}

}  // namespace qels::test
