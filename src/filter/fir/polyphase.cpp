// The multi-rate kernels. Each produces one group of four outputs. With real taps, the order of the
// additions is part of the result; pj below is the product of slot j.
#include "filter/fir/polyphase.hpp"

#include <algorithm>

#include "filter/fir/products.hpp"
#include "simd/reduce.hpp"

namespace qels {
namespace {

template <class T>
using Group = Vec<T, kGroupOutputs>;

constexpr int kBlock = 4;  // the slots that the real kernels take at once

// An output in each lane, so one broadcast sample serves four. Blocks are summed in pairs before
// they join the total.
template <class T>
QELS_INLINE Group<T> ownsFIRMRLongKernel(const T* coefs, const T* x, Count len) {
  const auto slot = [coefs](Count j) { return load<kGroupOutputs>(coefs + j * kGroupOutputs); };
  const auto p = [=](Count j) { return splat<kGroupOutputs>(loadOne(x + j)) * slot(j); };
  Group<T> sums{};
  Count j = 0;
#pragma GCC unroll 2
  for (; j <= len - kBlock; j += kBlock) {
    const auto s = splatEach<kBlock, kGroupOutputs>(x + j);
    sums += (s[0] * slot(j) + s[1] * slot(j + 1)) + (s[2] * slot(j + 2) + s[3] * slot(j + 3));
  }
  if (len - j == 0) return sums;
  if (len - j == 1) return sums + p(j);
  if (len - j == 2) return sums + (p(j) + p(j + 1));
  if constexpr (std::same_as<T, Qel32f>) {
    return (sums + p(j)) + (p(j + 1) + p(j + 2));
  } else {
    return sums + ((p(j) + p(j + 1)) + p(j + 2));
  }
}

// The same group as running sums.
template <class T>
QELS_INLINE Group<T> runningSums(const T* coefs, const T* x, Count len) {
  Group<T> sums{};
  for (Count j = 0; j < len; ++j) {
    sums += splat<kGroupOutputs>(loadOne(x + j)) * load<kGroupOutputs>(coefs + j * kGroupOutputs);
  }
  return sums;
}

// One output from `Partials` partial sums, by slot. The slots behind the last block go in turn to
// partial sum 0, `Second` and 0 again.
template <int Partials, int Second, class T>
QELS_INLINE T rowSum(const T* row, const T* x, Count len) {
  const auto p = [=](Count j) { return mulInOrder(loadOne(x + j), row[j]); };
  if (len < kBlock) return addSampleProducts(p(0), x + 1, row + 1, len - 1);

  const Count blocked = len - len % kBlock;
  Vec<T, Partials> partials = load<Partials>(x) * load<Partials>(row);
  for (Count j = Partials; j < blocked; j += Partials) {
    partials += load<Partials>(x + j) * load<Partials>(row + j);
  }
  auto s = std::bit_cast<std::array<T, Partials>>(partials);
  if (len > blocked) s[0] = addInOrder(s[0], p(blocked));
  if (len > blocked + 1) s[Second] = addInOrder(s[Second], p(blocked + 1));
  if (len > blocked + 2) s[0] = addInOrder(s[0], p(blocked + 2));
  if constexpr (Partials == 4) {
    return addInOrder(addInOrder(s[0], s[2]), addInOrder(s[1], s[3]));
  } else {
    return addInOrder(s[0], s[1]);
  }
}

template <class T>
QELS_INLINE T ownsFIRMRGeneralKernel(const T* row, const T* x, Count len) {
  constexpr int kSecond = std::same_as<T, Qel32f> ? 1 : 2;
  return rowSum<kBlock, kSecond>(row, x, len);
}

template <class T>
QELS_INLINE T ownsFIRMRDecimKernel(const T* row, const T* x, Count len) {
  return rowSum<kLanes<T>, 1>(row, x, len);
}

template <class Sample>
using Windows = std::array<const Sample*, kGroupOutputs>;

// Real taps on complex samples: a running sum for each part of each output.
QELS_INLINE void ownsFIRMRKernel(const Qel32f* coefs, Windows<Qel32fc> x, Count len, Qel32fc* dst) {
  Group<Qel32fc> sums{};
  const auto addSlot = [&sums, coefs](Count j, Group<Qel32fc> samples) {
    const Vec<Qel32f> c = loadAligned(coefs + j * kGroupOutputs);
    sums += mulParts(samples, interleave(Split{c, c}));
  };
  Count j = 0;
  for (; j <= len - 2; j += 2) {
    const auto first = zip(load(x[0] + j), load(x[1] + j));
    const auto second = zip(load(x[2] + j), load(x[3] + j));
    addSlot(j, {first.lo, second.lo});
    addSlot(j + 1, {first.hi, second.hi});
  }
  if (j < len) {
    const auto last = [&x, j](int r) { return loadPartial(x[r] + j, 1); };
    addSlot(j, {zip(last(0), last(1)).lo, zip(last(2), last(3)).lo});
  }
  store(dst, sums);
}

// Complex taps. The four real products have sums of their own, which meet only at the end.
template <Complex T>
QELS_INLINE void ownsFIRMRKernel(const T* rows, Windows<T> x, Count len, T* dst) {
  std::array<Vec<T>, kGroupOutputs> like{};     // (x.re h.re, x.im h.im)
  std::array<Vec<T>, kGroupOutputs> crossed{};  // (x.re h.im, x.im h.re)
  const auto addSlots = [&](Count j, auto read) {
    QELS_UNROLL
    for (int r = 0; r < kGroupOutputs; ++r) {
      const Vec<T> samples = read(x[r] + j);
      const Vec<T> taps = read(rows + r * len + j);
      like[r] += mulParts(samples, taps);
      crossed[r] += mulParts(samples, swapParts(taps));
    }
  };
  Count j = 0;
  for (; j <= len - kLanes<T>; j += kLanes<T>) addSlots(j, [](const T* p) { return load(p); });
  if (j < len) addSlots(j, [](const T* p) { return loadPartial(p, 1); });
  QELS_UNROLL
  for (int r = 0; r < kGroupOutputs; ++r) {
    const T a = sumLanes(like[r]);
    const T b = sumLanes(crossed[r]);
    storeOne(dst + r, {a.re - a.im, b.re + b.im});
  }
}

// Calls kernel(coefs, stream, g, dst) for every group g of every cycle. The table comes by value,
// since a store through dst might otherwise change it.
template <class Tap, class Sample, class Kernel>
[[gnu::flatten, gnu::noinline]] void forEachGroup(const Polyphase<Tap, Sample> table,
                                                  const Sample* stream, Sample* dst, Count cycles,
                                                  Kernel kernel) {
  for (Count cycle = 0; cycle < cycles; ++cycle, stream += kGroupOutputs * table.down) {
    for (Count g = 0; g < table.up; ++g, dst += kGroupOutputs) {
      kernel(table.coefs + g * kGroupOutputs * table.rowLen, stream, g, dst);
    }
  }
}

template <auto RowKernel, class T>
void forEachRow(const Polyphase<T, T>& table, const T* stream, T* dst, Count cycles) {
  forEachGroup(
      table, stream, dst, cycles,
      [windows = table.windows, len = table.rowLen](const T* rows, const T* x, Count g, T* y) {
        for (Count r = 0; r < kGroupOutputs; ++r) {
          storeOne(y + r, RowKernel(rows + r * len, x + windows[g * kGroupOutputs + r], len));
        }
      });
}

}  // namespace

template <class Tap, class Sample>
void Polyphase<Tap, Sample>::filterCycles(const Sample* stream, Sample* dst, Count cycles) const {
  if constexpr (Complex<Sample>) {
    forEachGroup(
        *this, stream, dst, cycles,
        [starts = windows, len = rowLen](const Tap* c, const Sample* x, Count g, Sample* y) {
          const Qel32s* at = starts + g * kGroupOutputs;
          ownsFIRMRKernel(c, {x + at[0], x + at[1], x + at[2], x + at[3]}, len, y);
        });
  } else if (layout == PolyphaseLayout::kLongRows) {
    forEachGroup(
        *this, stream, dst, cycles,
        [starts = windows, len = rowLen](const Tap* c, const Sample* x, Count g, Sample* y) {
          store(y, ownsFIRMRLongKernel(c, x + starts[g], len));
        });
  } else if (layout == PolyphaseLayout::kDecimating) {
    forEachRow<ownsFIRMRDecimKernel<Sample>>(*this, stream, dst, cycles);
  } else {
    forEachRow<ownsFIRMRGeneralKernel<Sample>>(*this, stream, dst, cycles);
  }
}

template <class Tap, class Sample>
void Polyphase<Tap, Sample>::filterBounded(const Sample* stream, Count streamLen, Sample* dst,
                                           Count from, Count count) const {
  Count cycleStart = 0;
  for (Count n = 0, k = from; n < count; n += kGroupOutputs, k += kGroupOutputs) {
    if (k == kGroupOutputs * up) {
      k = 0;
      cycleStart += kGroupOutputs * down;
    }
    // Slots beyond the stream's end hold only padding.
    const auto slotsFrom = [&](Count start) { return std::min(rowLen, streamLen - start); };
    const Count outputs = std::min<Count>(kGroupOutputs, count - n);
    if constexpr (!Complex<Sample>) {
      if (sharesWindows()) {
        const Count start = cycleStart + windows[k / kGroupOutputs];
        const Group<Sample> sums = runningSums(row(k), stream + start, slotsFrom(start));
        if (outputs < kGroupOutputs) return storePartial(dst + n, sums, outputs);
        store(dst + n, sums);
        continue;
      }
    }
    for (Count r = 0; r < outputs; ++r) {
      const Count start = cycleStart + windows[k + r];
      storeOne(dst + n + r, addSampleProducts(Sample{}, stream + start, row(k + r),
                                              slotsFrom(start), slotStep()));
    }
  }
}

template struct Polyphase<Qel32f, Qel32f>;
template struct Polyphase<Qel64f, Qel64f>;
template struct Polyphase<Qel32fc, Qel32fc>;
template struct Polyphase<Qel64fc, Qel64fc>;
template struct Polyphase<Qel32f, Qel32fc>;

}  // namespace qels
