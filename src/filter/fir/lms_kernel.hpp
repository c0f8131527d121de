// The sample loop of the adaptive filter. For each sample, with w the reversed taps and X its
// window:
//   y = the sum of w[i] X[i],   e = (reference - y) step,   w[i] += X[i] e.
//
// One pass over the taps does a sample's update and the next sample's sum. The outputs feed back,
// so the order of the additions shows in everything that follows.
#pragma once

#include <array>

#include "simd/memory.hpp"
#include "simd/shuffle.hpp"
#include "simd/transform.hpp"

namespace qels {
namespace lms {

// The taps as they stand.
struct Taps {
  Qel32f* w;

  QELS_INLINE Qel32f one(Count i) const { return w[i]; }
  QELS_INLINE Vec<Qel32f> four(Count i) const { return loadAligned(w + i); }
};

// The taps, updated as they are read.
struct AdaptingTaps {
  Qel32f* w;
  const Qel32f* window;
  Qel32f error;

  // w[i] + X[i] e, the tap first.
  QELS_INLINE Qel32f one(Count i) const {
    return w[i] = addInOrder(w[i], mulInOrder(loadOne(window + i), error));
  }
  QELS_INLINE Vec<Qel32f> four(Count i) const {
    const Vec<Qel32f> updated = loadAligned(w + i) + load(window + i) * splat(error);
    storeAligned(w + i, updated);
    return updated;
  }
};

// Four partial sums over blocks of eight taps, then over four, two and one. A short filter, or a
// window that is not aligned to its elements, has one running sum.
template <class Reader>
QELS_INLINE Qel32f output(Reader taps, Count tapsLen, const Qel32f* window) {
  constexpr Count kBlock = 8;
  const auto one = [=](Count i) { return mulInOrder(loadOne(window + i), taps.one(i)); };
  const auto four = [=](Count i) { return load(window + i) * taps.four(i); };
  if (tapsLen < kBlock || bytesToBoundary(window, sizeof(Qel32f)) != 0) {
    Qel32f sum = 0;
    for (Count i = 0; i < tapsLen; ++i) sum = addInOrder(sum, one(i));
    return sum;
  }

  Vec<Qel32f> partials{};
  Count i = 0;
  // The later four products join the earlier ones, and the two the partial sums.
  for (; i <= tapsLen - kBlock; i += kBlock) {
    const Vec<Qel32f> early = four(i);
    partials += four(i + 4) + early;
  }
  // A window one element past a register boundary has its block sums one lane further up; the
  // remaining taps do not move.
  const bool movedUp = bytesToBoundary(window + 3, kRegisterBytes) == 0;
  if (i < tapsLen) {
    if (movedUp) partials = shuffle<3, 0, 1, 2>(partials);
    if ((tapsLen & 4) != 0) partials += four(i);
  }
  auto p = std::bit_cast<std::array<Qel32f, 4>>(partials);
  if ((tapsLen & 2) != 0) {
    p[0] = addInOrder(p[0], one(tapsLen & ~3));
    p[1] = addInOrder(p[1], one((tapsLen & ~3) + 1));
  }
  if ((tapsLen & 1) != 0) p[0] = addInOrder(p[0], one(tapsLen - 1));
  const Qel32f sum = addInOrder(addInOrder(p[0], p[2]), addInOrder(p[1], p[3]));
  // With no taps after the blocks, moving the block sums up changes only which NaN the sum keeps.
  // Only a NaN shows it, and a shuffle on every such window would lengthen the chain from one
  // output to the next.
  if (i == tapsLen && movedUp && sum != sum) [[unlikely]] {
    return addInOrder(addInOrder(p[3], p[1]), addInOrder(p[0], p[2]));
  }
  return sum;
}

// The last sample's update, which no next sum reads: w[i] + X[i] e, the tap first.
QELS_INLINE void update(Qel32f* taps, Count tapsLen, const Qel32f* window, Qel32f error) {
  constexpr auto kTapFirst = [](auto w, auto x, auto e) { return w + x * e; };
  transform<Walk{.blockBytes = 8 * sizeof(Qel32f)}>(kTapFirst, taps, tapsLen, taps, window,
                                                    Broadcast{error});
}

QELS_INLINE void storeOutput(Qel32f* dst, Qel32f y) { storeOne(dst, y); }

// In the caller's rounding mode. A NaN fails the first comparison, and so becomes the lowest value.
QELS_INLINE void storeOutput(Qel16s* dst, Qel32f y) {
  const Vec<Qel32f> floored = max(splat(y), splat<Qel32f>(kLowest<Qel16s>));
  storeOne(dst, static_cast<Qel16s>(_mm_cvtss_si32(min(floored, splat<Qel32f>(kHighest<Qel16s>)))));
}

}  // namespace lms

// `count` samples, which may be 0; the window of sample n starts at x[n]. The taps are aligned.
template <class Data>
[[gnu::flatten, gnu::noinline]] void ownsFIRLMSBlock(Qel32f* taps, Count tapsLen, const Qel32f* x,
                                                     const Data* ref, Data* dst, Count count,
                                                     Qel32f step) {
  if (count == 0) return;
  const auto emit = [=](Count n, Qel32f y) {
    const Qel32f error = mulInOrder(static_cast<Qel32f>(loadOne(ref + n)) - y, step);
    lms::storeOutput(dst + n, y);
    return error;
  };
  Qel32f error = emit(0, lms::output(lms::Taps{taps}, tapsLen, x));
  for (Count n = 1; n < count; ++n) {
    error = emit(n, lms::output(lms::AdaptingTaps{taps, x + n - 1, error}, tapsLen, x + n));
  }
  lms::update(taps, tapsLen, x + count - 1, error);
}

}  // namespace qels
