// An output is summed in one of two forms, each from its oldest sample on:
//   sequential  all products, one after the other;
//   paired      the products at even and at odd places of the window apart, then the two sums.
// The paired form is the fast one. The forms round differently, so where each is used is part of
// the result.
#include "wavelet/decimate.hpp"

#include "frame/memory/copy.hpp"
#include "simd/transform.hpp"

namespace qels::wavelet {
namespace {

// Up to this length an even filter uses the paired form for an output that has no partner.
constexpr int kAlwaysPairedLen = 4;

// The products at places first, first + step, ... of one window.
Qel32f sumOfTaps(const QelsWTFwdFilter& filter, const Qel32f* window, int first, int step) {
  const auto product = [&](Count j) {
    return mulInOrder(loadOne(window + j), filter.taps[filter.len - 1 - j]);
  };
  Qel32f sum = product(first);
  for (Count j = first + step; j < filter.len; j += step) sum = addInOrder(sum, product(j));
  return sum;
}

Qel32f sequentialSum(const QelsWTFwdFilter& filter, const Qel32f* window) {
  return sumOfTaps(filter, window, 0, 1);
}

Qel32f pairedSum(const QelsWTFwdFilter& filter, const Qel32f* window) {
  return addInOrder(sumOfTaps(filter, window, 0, 2), sumOfTaps(filter, window, 1, 2));
}

// These store the sums of neighbouring lanes.
QELS_INLINE void storeJoined(Qel32f* dst, Vec<Qel32f> sums) {
  storePartial(dst, Vec<Qel32f>{_mm_hadd_ps(sums, sums)}, 2);
}

QELS_INLINE void storeJoined(Qel32f* dst, Vec<Qel32f, 16> sums) {
  const auto joined = [](Vec<Qel32f, 8> x) {
    return everySecond<0, Qel32f>(x) + everySecond<1, Qel32f>(x);
  };
  store(dst, Vec<Qel32f, 8>{joined(sums.lo), joined(sums.hi)});
}

// Neighbouring windows start two samples apart, so lanes 2i and 2i + 1 gather the even and the odd
// sum of output i. An odd filter reads one sample beyond the last window.
template <int Outputs>
QELS_INLINE void pairedGroup(const Qel32f* window, Qel32f* dst, const Qel32f* pairs, Count len) {
  constexpr int N = 2 * Outputs;
  const auto tapsAt = [pairs](Count j) { return repeated<N>(loadAligned(pairs + 2 * j)); };
  auto sums = load<N>(window) * tapsAt(0);
  Count j = 2;
  for (; j < len - 1; j += 2) {
    // Windows two samples apart share registers, which the compiler would carry from one step to
    // the next rather than load again; and it would copy sums out of the register that their
    // in-place sum writes and back. Either costs moves on every step. Hiding the address gives
    // each step its own loads, and the barrier on the sums keeps them where they are.
    const Qel32f* samples = window + j;
    asm("" : "+r"(samples));
    sums = keptInPlace(sums + load<N>(samples) * tapsAt(j));
  }
  if (j < len) {
    // The odd lanes hold a sample from outside the window. Were it infinite, even the table's zero
    // would turn it into a NaN.
    const auto evenLanes = bitCast<Qel32f>(splat<Outputs>(Qel32sc{-1, 0}));
    sums += (load<N>(window + j) & evenLanes) * tapsAt(j);
  }
  storeJoined(dst, sums);
}

void pairedRun(const QelsWTFwdFilter& filter, const Qel32f* window, Qel32f* dst, Count count) {
  const Qel32f* pairs = filter.pairs;
  const Count len = filter.len;
  Count i = 0;
  for (; i <= count - 8; i += 8) pairedGroup<8>(window + 2 * i, dst + i, pairs, len);
  for (; i <= count - 2; i += 2) pairedGroup<2>(window + 2 * i, dst + i, pairs, len);
  if (i < count) storeOne(dst + i, pairedSum(filter, window + 2 * i));
}

// Two taps or more. The outputs in front of a register boundary are sequential, and so is the last
// one of an odd filter, behind whose window the source may end.
void ownsWTFwdFilter_32f(const QelsWTFwdFilter& filter, const Qel32f* src, Qel32f* dst,
                         Count count) {
  const Qel32f* window = src - (filter.len - 1);
  const bool oddLen = filter.len % 2 != 0;
  const Count pairable = count - oddLen;
  Count i = 0;
  for (; i < pairable && bytesToBoundary(dst + i, kRegisterBytes) != 0; ++i) {
    storeOne(dst + i, sequentialSum(filter, window + 2 * i));
  }
  Count paired = pairable - i;
  if (!oddLen && filter.len > kAlwaysPairedLen) paired -= paired % 2;
  pairedRun(filter, window + 2 * i, dst + i, paired);
  i += paired;
  if (i < count) storeOne(dst + i, sequentialSum(filter, window + 2 * i));
}

// The tap times the sample. The last output goes alone: its sample may have no neighbour.
void decimateByOneTap(Qel32f tap, const Qel32f* src, Qel32f* dst, Count count) {
  const Count last = count - 1;
  transform([tap](Vec<Qel32fc, 4> x) { return splat(tap) * deinterleave(x).re; }, dst, last,
            pairsOf(src));
  storeOne(dst + last, mulInOrder(tap, loadOne(src + 2 * last)));
}

}  // namespace

const QelsWTFwdFilter* ownsWTFilterInit_32f(Layout& layout, const Qel32f* taps, Count len) {
  auto* filter = layout.take<QelsWTFwdFilter>(1, kRegisterBytes);
  auto* copy = layout.take<Qel32f>(len, kRegisterBytes);
  auto* pairs = layout.take<Qel32f>(2 * roundUp(len, 2), kRegisterBytes);
  if (filter == nullptr) return nullptr;
  copyElements(taps, copy, len);
  for (Count j = 0; j < len; j += 2) {
    const Count k = len - 1 - j;
    store(pairs + 2 * j, asParts(splat(Qel32fc{copy[k], k > 0 ? copy[k - 1] : 0})));
  }
  *filter = {static_cast<int>(len), copy, pairs};
  return filter;
}

void ownsWTFwdDecimate_32f(const QelsWTFwdFilter& filter, const Qel32f* src, Qel32f* dst,
                           Count count) {
  if (filter.len == 1) return decimateByOneTap(filter.taps[0], src, dst, count);
  ownsWTFwdFilter_32f(filter, src, dst, count);
}

}  // namespace qels::wavelet
