// Each source sample makes a pair of outputs, one by the even taps and one by the odd. A lane
// serves one pair, and sums its products from the oldest sample on.
#include "wavelet/upsample.hpp"

#include "frame/memory/copy.hpp"
#include "simd/transform.hpp"

namespace qels::wavelet {
namespace {

constexpr int kQuad = kLanes<Qel32f>;
constexpr Count kPairBytes = bytesOf<Qel32f>(2);

// The order of an even output's products. Long even filters start with the newest one when the
// destination's pairs straddle 8-byte boundaries; this shows in the last bit.
enum class Order { kOldestFirst, kNewestFirst };

template <int N>
struct Phases {
  Vec<Qel32f, N> even, odd;
};

// The samples that lie j places into the windows of N neighbouring pairs...
template <int N>
struct Windows {
  static constexpr int lanes = N;
  const Qel32f* start;
  QELS_INLINE Vec<Qel32f, N> operator[](Count j) const { return load<N>(start + j); }
};

// ...or into the window of one pair, in every lane.
struct Window {
  static constexpr int lanes = kQuad;
  const Qel32f* start;
  QELS_INLINE Vec<Qel32f> operator[](Count j) const { return splat(loadOne(start + j)); }
};

// Both phases end at the same sample. The even phase of an odd filter starts one sample earlier.
template <Order order, class Samples>
QELS_INLINE Phases<Samples::lanes> sumPhases(Samples x, const Qel32f* quads, Count len) {
  const auto tap = [quads](Count k) {
    return repeated<Samples::lanes>(loadAligned(quads + kQuad * k));
  };
  const Count early = len & 1;
  const Count shared = len >> 1;
  const auto oddTap = [=](Count j) { return tap(early + 2 * j); };
  const auto evenTap = [=](Count j) { return tap(early + 2 * j + 1); };
  const Count last = shared - 1;

  const auto oldest = x[early];
  auto odd = oldest * oddTap(0);
  auto even = oldest * evenTap(0);
  if (early != 0) even = x[0] * tap(0) + even;
  if constexpr (order == Order::kNewestFirst) even = x[last] * evenTap(last) + even;
  for (Count j = 1; j < (order == Order::kNewestFirst ? last : shared); ++j) {
    const auto sample = x[early + j];
    odd = keptInPlace(odd + sample * oddTap(j));
    even = keptInPlace(even + sample * evenTap(j));
  }
  if constexpr (order == Order::kNewestFirst) odd += x[last] * oddTap(last);
  return {even, odd};
}

template <Write write, int N>
QELS_INLINE void writePairs(Qel32f* dst, Phases<N> sums) {
  if constexpr (N > kQuad) {
    writePairs<write>(dst, Phases<N / 2>{sums.even.lo, sums.odd.lo});
    writePairs<write>(dst + N, Phases<N / 2>{sums.even.hi, sums.odd.hi});
  } else {
    const auto outputs = zip(sums.even, sums.odd);
    store(dst, write == Write::kAdd ? load<2 * N>(dst) + outputs : outputs);
  }
}

// The first n outputs, one or two, of the pair in lane 0.
template <Write write>
QELS_INLINE void writeLonePair(Qel32f* dst, Phases<kQuad> sums, Count n) {
  const Vec<Qel32f> outputs = zip(sums.even, sums.odd).lo;
  storePartial(dst, write == Write::kAdd ? loadPartial(dst, n) + outputs : outputs, n);
}

// Outputs `from` up to `to`, a pair at a time; `from` is even.
template <Write write, Order order>
[[gnu::noinline]] void lonePairs(const QelsWTInvFilter& filter, const Qel32f* window, Qel32f* dst,
                                 Count from, Count to) {
  for (Count n = from; n < to; n += 2) {
    const auto sums = sumPhases<order>(Window{window + n / 2}, filter.quads, filter.len);
    writeLonePair<write>(dst + n, sums, std::min<Count>(2, to - n));
  }
}

// A FixedLen other than 0 is the filter's length, and gives straight-line code.
template <Write write, Order order = Order::kOldestFirst, int FixedLen = 0>
[[gnu::flatten]] void filterPairs(const QelsWTInvFilter& filter, const Qel32f* window, Qel32f* dst,
                                  Count count) {
  constexpr int kPairs = FixedLen != 0 ? 8 : 16;
  const Qel32f* quads = filter.quads;
  const Count len = FixedLen != 0 ? FixedLen : filter.len;

  // The pairs that start in front of a register boundary are summed oldest first in either order.
  const Count leadIn = roundUp(bytesToBoundary(dst, kRegisterBytes), kPairBytes) / kPairBytes;
  lonePairs<write, Order::kOldestFirst>(filter, window, dst, 0, std::min(2 * leadIn, count));

  const Count pairs = count / 2;
  Count i = leadIn;
  for (; i <= pairs - kPairs; i += kPairs) {
    writePairs<write>(dst + 2 * i, sumPhases<order>(Windows<kPairs>{window + i}, quads, len));
  }
  for (; i <= pairs - kQuad; i += kQuad) {
    writePairs<write>(dst + 2 * i, sumPhases<order>(Windows<kQuad>{window + i}, quads, len));
  }
  lonePairs<write, order>(filter, window, dst, 2 * i, count);
}

// Two taps or more; `window` is the oldest sample that the first output reads.
template <Write write>
void ownsWTInvFilter(const QelsWTInvFilter& filter, const Qel32f* window, Qel32f* dst,
                     Count count) {
  switch (filter.len) {
    case 2:
      return filterPairs<write, Order::kOldestFirst, 2>(filter, window, dst, count);
    case 3:
      return filterPairs<write, Order::kOldestFirst, 3>(filter, window, dst, count);
    case 4:
      return filterPairs<write, Order::kOldestFirst, 4>(filter, window, dst, count);
    case 5:
      return filterPairs<write, Order::kOldestFirst, 5>(filter, window, dst, count);
    default:
      break;
  }
  if (filter.len % 2 == 0 && bytesToBoundary(dst, kPairBytes) == kPairBytes / 2) {
    return filterPairs<write, Order::kNewestFirst>(filter, window, dst, count);
  }
  filterPairs<write>(filter, window, dst, count);
}

// The odd outputs have no tap: they are stored as +0, and adding leaves them as they are.
template <Write write>
void upsampleByOneTap(Qel32f tap, const Qel32f* src, Qel32f* dst, Count count) {
  auto* pairs = pairsOf(dst);
  const Vec<Qel32f> factor = splat(tap);
  if constexpr (write == Write::kAdd) {
    const auto addToEven = [factor](Vec<Qel32f> x, Vec<Qel32fc, kQuad> before) {
      const auto [even, odd] = deinterleave(before);
      return interleave(Split{even + x * factor, odd});
    };
    transform(addToEven, pairs, count / 2, src, pairs);
  } else {
    const auto spread = [factor](Vec<Qel32f> x) {
      return interleave(Split{x * factor, Vec<Qel32f>{}});
    };
    transform(spread, pairs, count / 2, src);
  }
  if (count % 2 != 0) writeOne<write>(dst + count - 1, loadOne(src + count / 2) * tap);
}

}  // namespace

const QelsWTInvFilter* ownsWTInvFilterInit_32f(Layout& layout, const Qel32f* taps, Count len) {
  const Count entries = roundUp(len, 2);
  auto* filter = layout.take<QelsWTInvFilter>(1, kRegisterBytes);
  auto* copy = layout.take<Qel32f>(len, kRegisterBytes);
  auto* quads = layout.take<Qel32f>(kQuad * entries, kRegisterBytes);
  if (filter == nullptr) return nullptr;
  copyElements(taps, copy, len);
  for (Count k = 0; k < entries; ++k) {
    storeAligned(quads + kQuad * k, splat(k < len ? copy[len - 1 - k] : 0));
  }
  *filter = {static_cast<int>(len), copy, quads};
  return filter;
}

template <Write write>
void ownsWTInvUpsample(const QelsWTInvFilter& filter, const Qel32f* src, Qel32f* dst, Count count) {
  if (filter.len == 1) return upsampleByOneTap<write>(filter.taps[0], src, dst, count);
  ownsWTInvFilter<write>(filter, src - (filter.len - 1) / 2, dst, count);
}

template void ownsWTInvUpsample<Write::kStore>(const QelsWTInvFilter&, const Qel32f*, Qel32f*,
                                               Count);
template void ownsWTInvUpsample<Write::kAdd>(const QelsWTInvFilter&, const Qel32f*, Qel32f*, Count);

}  // namespace qels::wavelet
