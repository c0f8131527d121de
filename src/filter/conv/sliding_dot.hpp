// The direct method of convolution and correlation: taps slid along a signal, off both its ends.
//
// Outputs lie across the lanes and each tap is broadcast. A block of outputs first sums the taps
// that meet the signal for all of them. Where the overlap is rising or falling, each half of the
// block has a few more taps in common, and so on down to single outputs. No zero ever stands in for
// a sample, so an infinite tap spoils only the outputs that it belongs to.
#pragma once

#include <algorithm>
#include <array>

#include "filter/fir/products.hpp"
#include "simd/backwards.hpp"
#include "simd/memory.hpp"
#include "simd/reduce.hpp"

namespace qels {

// sums + the products of the taps `h` with the samples at x, x + Step, x + 2 Step ...: four summed
// pairwise, fewer one after the other, and then added. A register of outputs is finished before
// the next is begun, so that the sums stay in theirs.
template <int Step, class T, int N, std::size_t Taps>
QELS_INLINE void addTurn(Vec<T, N>& sums, const T* x, const std::array<Vec<T>, Taps>& h) {
  if constexpr (N > kLanes<T>) {
    addTurn<Step>(sums.lo, x, h);
    addTurn<Step>(sums.hi, x + N / 2, h);
  } else if constexpr (Taps == 4) {
    sums += (load(x) * h[0] + load(x + Step) * h[1]) +
            (load(x + 2 * Step) * h[2] + load(x + 3 * Step) * h[3]);
  } else {
    Vec<T> turn = load(x) * h[0];
    for (std::size_t k = 1; k < Taps; ++k) turn = turn + load(x + Step * Count(k)) * h[k];
    sums += turn;
  }
}

// Convolution takes its taps from the last to the first, correlation in order. Both are real.
enum class Sliding { kConvolution, kCorrelation };

// y(n) = the sum of tap(j) * signal[n + j] over every j for which both exist.
template <Sliding kind, std::floating_point T>
class SlidingDot {
 public:
  SlidingDot(const T* taps, Count tapsLen, const T* signal, Count signalLen)
      : taps_(taps), tapsLen_(tapsLen), signal_(signal), signalLen_(signalLen) {}

  // dst[i] = y(first + i) for i < count; each of these has at least one term.
  void write(Count first, T* dst, Count count) const {
    Count done = writeBlocks<kBlock>(first, dst, 0, count);
    done = writeBlocks<kBlock / 2>(first, dst, done, count);
    if (tapsLen_ < kTapsWorthADot) {
      done = writeBlocks<kBlock / 4>(first, dst, done, count);
      done = writeBlocks<kLanes<T>>(first, dst, done, count);
    }
    for (; done < count; ++done) storeOne(dst + done, dot(first + done));
  }

 private:
  static constexpr int kBlock = 8 * kLanes<T>;
  static constexpr int kTapsPerTurn = 4;
  // Long sums are formed in runs, which keeps their rounding error from growing with their length.
  static constexpr Count kTapsPerRun = 256;
  // From here on a few outputs are done sooner one by one, with the taps across the lanes.
  static constexpr Count kTapsWorthADot = 64;

  struct TapRange {
    Count begin, end;
    Count len() const { return end - begin; }
  };

  // The taps that all of y(n) ... y(n + outputs - 1) have.
  TapRange commonTaps(Count n, Count outputs) const {
    return {std::max<Count>(-n, 0), std::min(tapsLen_, signalLen_ - (n + outputs - 1))};
  }

  template <int N>
  Count writeBlocks(Count first, T* dst, Count done, Count count) const {
    for (; done <= count - N; done += N) {
      const Count n = first + done;
      if (commonTaps(n, N).len() == tapsLen_ && tapsLen_ <= kTapsPerRun) {
        store(dst + done, sumOfRun<N>(n, 0, tapsLen_));
      } else {
        store(dst + done, Vec<T, N>{});
        complete<N>(n, dst + done, TapRange{});
      }
    }
    return done;
  }

  // N outputs hold the products of the taps in `summed`; adds all the others.
  template <int N>
  void complete(Count n, T* dst, TapRange summed) const {
    const TapRange common = commonTaps(n, N);
    if (summed.len() <= 0) summed = {common.begin, common.begin};
    if (common.begin < summed.begin) accumulate<N>(n, dst, {common.begin, summed.begin});
    if (summed.end < common.end) accumulate<N>(n, dst, {summed.end, common.end});
    if constexpr (N > 1) {
      if (common.len() == tapsLen_) return;
      constexpr int kPart = N > kLanes<T> ? N / 2 : 1;
      for (int i = 0; i < N; i += kPart) complete<kPart>(n + i, dst + i, common);
    }
  }

  template <int N>
  void accumulate(Count n, T* dst, TapRange range) const {
    if constexpr (N < kLanes<T>) {
      Vec<T> sum = loadLow<1>(dst);
      for (Count j = range.begin; j < range.end; ++j) sum += loadLow<1>(signal_ + (n + j)) * tap(j);
      storeLow<1>(dst, sum);
    } else {
      for (Count j = range.begin; j < range.end; j += kTapsPerRun) {
        const Vec<T, N> run = sumOfRun<N>(n, j, std::min(j + kTapsPerRun, range.end));
        store(dst, load<N>(dst) + run);
      }
    }
  }

  template <int N>
  QELS_INLINE Vec<T, N> sumOfRun(Count n, Count j, Count end) const {
    Vec<T, N> sums{};
    const T* x = signal_ + (n + j);
    for (; j <= end - kTapsPerTurn; j += kTapsPerTurn, x += kTapsPerTurn) {
      // The next turn loads most of these samples again. A compiler that sees it keeps them all,
      // and spills the sums.
      asm("" : "+r"(x));
      addTurn<1>(sums, x, tapsOfTurn(j));
    }
    for (; j < end; ++j, ++x) addTurn<1>(sums, x, std::array{tap(j)});
    return sums;
  }

  T dot(Count n) const {
    const TapRange range = commonTaps(n, 1);
    const auto product = [](Vec<T> x, Vec<T> h) { return x * h; };
    const Terms products(product, range.len(), signal_ + (n + range.begin), tapsFrom(range.begin));
    return sumLanes(reduce<kLanes<T>, Adding>(products, Vec<T>{}));
  }

  // The taps: one, four, or all from tap j on as an operand.

  static constexpr bool kBackwards = kind == Sliding::kConvolution;

  QELS_INLINE Vec<T> tap(Count j) const {
    return splat(loadOne(taps_ + (kBackwards ? tapsLen_ - 1 - j : j)));
  }

  QELS_INLINE std::array<Vec<T>, kTapsPerTurn> tapsOfTurn(Count j) const {
    const T* lowest = taps_ + (kBackwards ? tapsLen_ - kTapsPerTurn - j : j);
    const auto h = splatEach<kTapsPerTurn, kLanes<T>>(lowest);
    if constexpr (kBackwards) return {h[3], h[2], h[1], h[0]};
    return h;
  }

  QELS_INLINE auto tapsFrom(Count j) const {
    if constexpr (kBackwards) {
      return Backwards{taps_ + tapsLen_ - j};
    } else {
      return taps_ + j;
    }
  }

  const T* taps_;
  Count tapsLen_;
  const T* signal_;
  Count signalLen_;
};

}  // namespace qels
