// The twiddle passes of decimation in time. A pass joins `Radix` transforms of `span` points, which
// lie in bit-reversed order, into one. Neighbouring butterflies run in neighbouring lanes.
#pragma once

#include "transform/fft/blocks.hpp"
#include "transform/fft/butterflies.hpp"
#include "transform/fft/schedule.hpp"

namespace qels::fft {

// Where input j of a butterfly lies, in spans.
template <int Radix>
QELS_INLINE constexpr int slotOf(int j) {
  return Radix == 4 ? reversedTwoBits(j) : (j & 1) << 2 | reversedTwoBits(j >> 1);
}

// One group of butterflies at point i. w holds the factors of inputs 1, 2 ...
template <int Radix, Direction dir, class Source, class Sink, class T>
QELS_INLINE void twiddledButterflies(Source src, Sink dst, Count i, Count span, const Planar<T>* w,
                                     T sqrtHalf) {
  butterfly<Radix, dir>(
      [&](int j) {
        const auto z = loadPoints<Planar<T>>(src, i + slotOf<Radix>(j) * span);
        // Beside the shuffles of an interleaving sink, a second load is cheaper than a copy.
        if (j == 0) return std::is_pointer_v<Sink> ? z : inRegisters(z);
        return twiddled<dir>(inRegisters(z), w[j - 1]);
      },
      [&](int k, Planar<T> z) { storePoints(dst, i + k * span, z); }, sqrtHalf);
}

// In place, on every section of Radix * span points. All sections share the factors.
template <int Radix, Direction dir, class T, class Span = Count>
[[gnu::flatten, gnu::noinline]] void twiddlePass(Blocks<T> data, Count len, Span span,
                                                 const Planar<T>* twiddles, T sqrtHalf) {
  for (Count section = 0; section < len; section += Radix * span) {
    const Planar<T>* w = twiddles;
    for (Count i = 0; i < span; i += kLanes<T>, w += Radix - 1) {
      twiddledButterflies<Radix, dir>(data + section, data + section, i, span, w, sqrtHalf);
    }
  }
}

// Returns the end of the pass's factors. The shortest span, whose sections are too short for a loop
// of their own, has a version to itself.
template <Direction dir, class T>
QELS_INLINE const Planar<T>* twiddlePassOfRadix(int radix, Blocks<T> data, Count len, Count span,
                                                const Planar<T>* twiddles, T sqrtHalf) {
  const auto run = [&](auto anySpan) {
    if (radix == 8) return twiddlePass<8, dir>(data, len, anySpan, twiddles, sqrtHalf);
    twiddlePass<4, dir>(data, len, anySpan, twiddles, sqrtHalf);
  };
  constexpr std::integral_constant<Count, kUsualFirstRadix<T>> kShortest;
  span == kShortest ? run(kShortest) : run(span);
  return twiddles + (radix - 1) * (span / kLanes<T>);
}

// One section, to its destination, which may be the memory of `data`.
template <int Radix, Direction dir, class T, class Sink>
[[gnu::flatten, gnu::noinline]] void lastPass(Blocks<T> data, Sink dst, Count span,
                                              const Planar<T>* w) {
  for (Count i = 0; i < span; i += kLanes<T>, w += Radix - 1) {
    twiddledButterflies<Radix, dir>(data, dst, i, span, w, kInCacheSqrtHalf<T>);
  }
}

// The last pass down the columns, of radix 4. Its table is a third of the full one: W^3k is W^k
// W^2k, and half a span further on W^k has turned by an eighth and W^2k by a quarter.
template <Direction dir, class T>
[[gnu::flatten, gnu::noinline]] void lastColumnPass(Blocks<T> tile, Count span,
                                                    const Planar<T>* w) {
  constexpr Direction kTable = Direction::kForward;
  const auto run = [&](Count i, Planar<T> once, Planar<T> twice) {
    const Planar<T> factors[] = {once, twice, once * twice};
    twiddledButterflies<4, dir>(tile, tile, i, span, factors, kSqrtHalf<T>);
  };
  for (Count i = 0; i < span / 2; i += kLanes<T>, w += 2) {
    run(i, w[0], w[1]);
    run(i + span / 2, timesRoot<8, kTable>(w[0], 1), rotated<kTable>(w[1]));
  }
}

}  // namespace qels::fft
