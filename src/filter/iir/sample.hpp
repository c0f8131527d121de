// The per-sample kernels. Each takes one input in lane 0, advances the delay line and returns the
// output in lane 0. The association of every sum here is part of the result.
//
// A delay element is always loaded from within the store that wrote it a sample earlier: a load
// across two stores would wait for both to reach the cache.
#pragma once

#include "filter/iir/state.hpp"

namespace qels::iir {

// Smaller complex single-precision filters work from the taps, not from the per-sample table.
inline constexpr int kOrderWorthTable = 4;
inline constexpr int kSectionsWorthTable = 5;

// The successors of a register of delay elements.
template <class T>
QELS_INLINE Vec<T> successors(const T* d) {
  if constexpr (kLanes<T> == 1) {
    return loadAligned(d + 1);
  } else {
    return slide<1>(loadAligned(d), loadLow<1>(d + kLanes<T>));
  }
}

// y = b_0 x + d_0, then d_i = (b_{i+1} x - a_{i+1} y) + d_{i+1}.
template <std::floating_point T>
QELS_INLINE Vec<T> ownsIIROne(const Record<T>& record, Vec<T> input) {
  const int order = record.order;
  const T* b = record.pTaps;
  const T* a = b + order;
  T* d = record.pDlyLine;
  const Ordered<T> x{lane<0>(input)};
  const auto at = [](const T* p) { return Ordered<T>{*p}; };
  const Ordered<T> y = at(b) * x + at(d);
  int i = 0;
  for (; i + kLanes<T> <= order; i += kLanes<T>) {
    const Vec<T> terms = load(b + i + 1) * splat(x.value) - load(a + i + 1) * splat(y.value);
    storeAligned(d + i, terms + successors(d + i));
  }
  for (; i < order; ++i) d[i] = ((at(b + i + 1) * x - at(a + i + 1) * y) + at(d + i + 1)).value;
  return splat(y.value);
}

// d_i = (b_{i+1} x + c_{i+1} y) + d_{i+1}, with x in every lane.
template <FloatComplex T>
QELS_INLINE void advanceByTable(const Record<T>& record, Vec<T> x, Spread<T> y) {
  const auto* group = static_cast<SampleTable<T>*>(record.pPerSample)->groups();
  T* d = record.pDlyLine;
  int left = record.order;
  for (; left >= kLanes<T>; left -= kLanes<T>, d += kLanes<T>, ++group) {
    storeAligned(d, (group->b * x + group->c * y) + successors(d));
  }
  if (left > 0) storeLow<1>(d, (group->b * x + group->c * y) + loadLow<1>(d + 1));
}

QELS_INLINE Vec<Qel32fc> oneFromTaps(const Record<Qel32fc>& record, Vec<Qel32fc> x) {
  const auto times = [](const Qel32fc* tap, Vec<Qel32fc> z) {
    const Vec<Qel32fc> t = loadLow<1>(tap);
    return mulParts(realTwice(t), z) + mulParts(imagTwice(t), timesI(z));
  };
  const int order = record.order;
  const Qel32fc* b = record.pTaps;
  const Qel32fc* a = b + order;
  Qel32fc* d = record.pDlyLine;
  const Vec<Qel32fc> y = times(b, x) + loadLow<1>(d);
  for (int k = 1; k <= order; ++k) {
    storeLow<1>(d + k - 1, (times(b + k, x) - times(a + k, y)) + loadLow<1>(d + k));
  }
  return y;
}

QELS_INLINE Vec<Qel32fc> ownsIIROne(const Record<Qel32fc>& record, Vec<Qel32fc> input) {
  if (record.order < kOrderWorthTable) return oneFromTaps(record, input);
  const Vec<Qel32fc> x = zip(input, input).lo;
  const Vec<Qel32fc> b0 = static_cast<SampleTable<Qel32fc>*>(record.pPerSample)->b0;
  const Vec<Qel32fc> y =
      (loadLow<1>(record.pDlyLine) + mulParts(b0, x)) + mulParts(reversed(b0), swapParts(x));
  advanceByTable(record, x, spread<0>(y));
  return y;
}

QELS_INLINE Vec<Qel64fc> ownsIIROne(const Record<Qel64fc>& record, Vec<Qel64fc> x) {
  const auto& b0 = static_cast<SampleTable<Qel64fc>*>(record.pPerSample)->b0;
  const Vec<Qel64fc> y = loadAligned(record.pDlyLine) + b0 * spread<0>(x);
  advanceByTable(record, x, spread<0>(y));
  return y;
}

// One section: y = b0 u + d0, d0 = b1 u + d1 + c1 y, d1 = b2 u + c2 y.

QELS_INLINE Vec<Qel32f> oneSection(const SampleSection<Qel32f>& t, Qel32f* d, Vec<Qel32f> u) {
  const Vec<Qel32f> bu = t.b * spread<0>(u);
  const Vec<Qel32f> y = _mm_add_ss(bu, _mm_load_ss(d));
  const Vec<Qel32f> fed = _mm_add_ss(shuffle<1, 2, 3, 3>(bu), _mm_load_ss(d + 1));
  storeLow<2>(d, fed + t.c * spread<0>(y));
  return y;
}

QELS_INLINE Vec<Qel64f> oneSection(const SampleSection<Qel64f>& t, Qel64f* d, Vec<Qel64f> input) {
  const Spread<Qel64f> u = spread<0>(input);
  const Spread<Qel64f> y = {t.b0 * u + splat(d[0])};
  storeAligned(d, t.b * u + Vec<Qel64f>{_mm_add_sd(t.c * y, _mm_load_sd(d + 1))});
  return y.all;
}

// (v0 + *p, v1)
QELS_INLINE Vec<Qel32fc> addToFirst(Vec<Qel32fc> v, const Qel32fc* p) {
  return shuffle<0, 1, 2, 3>(asParts(v + loadLow<1>(p)), asParts(v)).raw;
}

QELS_INLINE Vec<Qel32fc> oneSection(const SampleSection<Qel32fc>& t, Qel32fc* d,
                                    Vec<Qel32fc> input) {
  const Spread<Qel32fc> u = spread<0>(input);
  const Vec<Qel32fc> y = (mulParts(t.b0, u.re) + mulParts(reversed(t.b0), u.im)) + loadLow<1>(d);
  storeAligned(d, addToFirst(t.b * u, d + 1) + t.c * spread<0>(y));
  return y;
}

QELS_INLINE Vec<Qel32fc> oneSection(const SectionTaps<Qel32fc>& t, Qel32fc* d, Vec<Qel32fc> input) {
  const Vec<Qel32fc> u = zip(input, input).lo;
  const Vec<Qel32fc> iu = timesI(u);
  const Vec<Qel32fc> b0 = loadLow<1>(&t.b0);
  const Vec<Qel32fc> b = load(&t.b1);
  const Vec<Qel32fc> y = (mulParts(realTwice(b0), u) + loadLow<1>(d)) + mulParts(imagTwice(b0), iu);
  const Vec<Qel32fc> fed =
      addToFirst(mulParts(realTwice(b), u), d + 1) + mulParts(imagTwice(b), iu);
  storeAligned(d, fed - zip(y, y).lo * load(&t.a1));
  return y;
}

QELS_INLINE Vec<Qel64fc> oneSection(const SampleSection<Qel64fc>& t, Qel64fc* d,
                                    Vec<Qel64fc> input) {
  const Spread<Qel64fc> u = spread<0>(input);
  const Vec<Qel64fc> output =
      subAdd(mulParts(t.b0.values, u.re) + loadAligned(d), mulParts(t.b0.swapped, u.im));
  const Spread<Qel64fc> y = spread<0>(output);
  storeAligned(d, (loadAligned(d + 1) + t.b1 * u) + t.c1 * y);
  storeAligned(d + 1, t.b2 * u + t.c2 * y);
  return output;
}

template <class T, class Section>
QELS_INLINE Vec<T> oneCascade(const Section* sections, int numBq, T* d, Vec<T> u) {
  for (int s = 0; s < numBq; ++s, d += kSectionOrder) u = oneSection(sections[s], d, u);
  return u;
}

template <class T>
QELS_INLINE Vec<T> ownsIIROne_BiQuad(const Record<T>& record, Vec<T> x) {
  if constexpr (std::same_as<T, Qel32fc>) {
    if (record.numBq < kSectionsWorthTable) {
      return oneCascade(record.sectionTaps(), record.numBq, record.pDlyLine, x);
    }
  }
  return oneCascade(record.sampleSections(), record.numBq, record.pDlyLine, x);
}

}  // namespace qels::iir
