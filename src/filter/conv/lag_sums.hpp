// The direct correlation sums r(n) = sum over k of conj(a[k]) * b[k + n], each lag's products added
// one at a time from a zero start, k ascending, whatever the window asked for.
//
// Lags lie across the lanes and a[k] is broadcast. A block of lags first takes the terms that only
// its later lags have (k below where all of them begin), one lag at a time; then the terms that all
// of them have; then the terms that only its earlier lags still have, with the idle lanes adding
// +0, which leaves any sum as it is in every rounding mode.
//
// Products are formed as the two regions of the window write them: conj(a) * b for negative lags,
// b * conj(a) from lag 0 on. A complex sum is kept with its parts exchanged, (im, re), where one
// add-subtract forms both parts of such a product in their written order.
#pragma once

#include <algorithm>

#include "simd/complex.hpp"
#include "simd/memory.hpp"

namespace qels {

template <class T>
class LagSums {
 public:
  LagSums(const T* a, Count aLen, const T* b, Count bLen)
      : a_(a), aLen_(aLen), b_(b), bLen_(bLen) {}

  // dst[i] = r(first + i) for i < count; each of these has at least one term.
  void write(Count first, T* dst, Count count) const {
    const Count negative = std::clamp<Count>(-first, 0, count);
    writeRun<true>(first, dst, negative);
    writeRun<false>(first + negative, dst + negative, count - negative);
  }

 private:
  // Enough running sums to hide the latency of their additions; a complex product needs more
  // registers of its own.
  static constexpr int kRegisters = Complex<T> ? 6 : 8;
  static constexpr int kLanesOf = kLanes<T>;

  // The terms of lag n: k from begin to end.
  Count begin(Count n) const { return std::max<Count>(0, -n); }
  Count end(Count n) const { return std::min(aLen_, bLen_ - n); }

  template <bool kNegative>
  void writeRun(Count first, T* dst, Count count) const {
    Count done = 0;
    for (; done <= count - kRegisters * kLanesOf; done += kRegisters * kLanesOf) {
      writeBlock<kNegative, kRegisters>(first + done, dst + done);
    }
    for (; done <= count - kLanesOf; done += kLanesOf) {
      writeBlock<kNegative, 1>(first + done, dst + done);
    }
    for (; done < count; ++done) {
      const Count n = first + done;
      storeOne(dst + done, addTerms<kNegative>(T{}, n, begin(n), end(n)));
    }
  }

  // Numbers whose sums and products keep their operands where the formulas put them.
  using Part = Ordered<PartOf<T>>;
  struct Pair {
    Part re, im;
  };
  using Term = std::conditional_t<Complex<T>, Pair, Part>;

  QELS_INLINE static Term ordered(T x) {
    if constexpr (Complex<T>) {
      return {{x.re}, {x.im}};
    } else {
      return {x};
    }
  }

  QELS_INLINE static T plain(Term x) {
    if constexpr (Complex<T>) {
      return {x.re.value, x.im.value};
    } else {
      return x.value;
    }
  }

  QELS_INLINE static Term plus(Term x, Term y) {
    if constexpr (Complex<T>) {
      return {x.re + y.re, x.im + y.im};
    } else {
      return x + y;
    }
  }

  // The product of one term, in the order its region writes it.
  template <bool kNegative>
  QELS_INLINE static Term product(Term a, Term b) {
    if constexpr (!Complex<T>) {
      return kNegative ? a * b : b * a;
    } else if constexpr (kNegative) {
      return {a.re * b.re + a.im * b.im, a.re * b.im - a.im * b.re};
    } else {
      return {b.re * a.re + b.im * a.im, b.im * a.re - b.re * a.im};
    }
  }

  template <bool kNegative>
  QELS_INLINE T addTerms(T start, Count n, Count from, Count to) const {
    Term sum = ordered(start);
    for (Count k = from; k < to; ++k) {
      sum = plus(sum, product<kNegative>(ordered(loadOne(a_ + k)), ordered(loadOne(b_ + (k + n)))));
    }
    return plain(sum);
  }

  // a[k] as the vector product wants it: broadcast, or its real and imaginary parts each twice.
  struct Broadcast {
    Vec<T> first, second;
  };

  QELS_INLINE Broadcast broadcast(Count k) const {
    const Vec<T> a = splat(loadOne(a_ + k));
    if constexpr (Complex<T>) {
      return {realTwice(a), imagTwice(a)};
    } else {
      return {a, a};
    }
  }

  // The products of lanes of b with a broadcast a[k]; complex ones with their parts exchanged:
  // (a.re b.im - a.im b.re, a.re b.re + a.im b.im) for negative lags,
  // (b.im a.re - b.re a.im, b.re a.re + b.im a.im) from lag 0 on.
  template <bool kNegative>
  QELS_INLINE static Vec<T> products(Broadcast a, Vec<T> b) {
    if constexpr (!Complex<T>) {
      return kNegative ? a.first * b : b * a.first;
    } else if constexpr (kNegative) {
      return subAdd(mulParts(a.first, swappedForProduct(b)), mulParts(a.second, b));
    } else {
      return subAdd(mulParts(swappedForProduct(b), a.first), mulParts(b, a.second));
    }
  }

  QELS_INLINE static Vec<T> exchanged(Vec<T> sums) {
    if constexpr (Complex<T>) {
      return swapParts(sums);
    } else {
      return sums;
    }
  }

  // Registers of lags n, n + 1, ...
  template <bool kNegative, int Registers>
  void writeBlock(Count n, T* dst) const {
    constexpr int kLags = Registers * kLanesOf;
    const Count last = n + kLags - 1;
    const Count from = begin(n), to = end(last);
    if (to - from < 2) {
      for (int j = 0; j < kLags; ++j) {
        storeOne(dst + j, addTerms<kNegative>(T{}, n + j, begin(n + j), end(n + j)));
      }
      return;
    }
    Vec<T> sums[Registers] = {};
    if constexpr (kNegative) {
      // Terms below `from`: the later lags begin earlier.
      for (int j = 0; j < kLags; ++j) {
        storeOne(dst + j, addTerms<kNegative>(T{}, n + j, begin(n + j), from));
      }
#pragma GCC unroll 8
      for (int r = 0; r < Registers; ++r) sums[r] = exchanged(load(dst + r * kLanesOf));
    }
    const T* b = b_ + n;
    for (Count k = from; k < to; ++k) {
      const Broadcast a = broadcast(k);
#pragma GCC unroll 8
      for (int r = 0; r < Registers; ++r) {
        sums[r] = sums[r] + products<kNegative>(a, load(b + k + r * kLanesOf));
      }
    }
    // Terms from `to` on: the earlier lags end later. Lane j of register r still has a term k
    // while r * lanes + j < bLen - n - k.
    for (Count k = to, stop = end(n); k < stop; ++k) {
      const Broadcast a = broadcast(k);
#pragma GCC unroll 8
      for (int r = 0; r < Registers; ++r) {
        const Count active = bLen_ - n - k - r * kLanesOf;
        if (active >= kLanesOf) {
          sums[r] = sums[r] + products<kNegative>(a, load(b + k + r * kLanesOf));
        } else if (active > 0) {
          const Vec<T> x = loadPartial(b + k + r * kLanesOf, active);
          sums[r] = sums[r] + (products<kNegative>(a, x) & firstLanes<T>(active));
        }
      }
    }
#pragma GCC unroll 8
    for (int r = 0; r < Registers; ++r) store(dst + r * kLanesOf, exchanged(sums[r]));
  }

  const T* a_;
  Count aLen_;
  const T* b_;
  Count bLen_;
};

}  // namespace qels
