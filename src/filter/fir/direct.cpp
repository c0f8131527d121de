// Outputs lie across the lanes and each tap is broadcast, so no sum crosses lanes. The order of the
// additions is part of the result: product j joins partial sum j mod K, the partial sums are
// combined, and the products of the last tapsLen mod K taps follow one by one.
#include "filter/fir/direct.hpp"

#include "filter/fir/products.hpp"
#include "simd/reduce.hpp"

namespace qels {
namespace {

// K: four in single precision, two in double.
template <class Tap>
constexpr int kPartials = kLanes<PartOf<Tap>>;

// The registers of outputs in one pass over the taps: as many as leave room for their partial sums.
template <class Tap>
constexpr int kRegistersPerPass = (Complex<Tap> ? 8 : 12) / kPartials<Tap>;

template <class V, std::size_t K>
QELS_INLINE V combine(const std::array<V, K>& p) {
  if constexpr (K == 4) {
    return (p[0] + p[2]) + (p[1] + p[3]);
  } else {
    return p[0] + p[1];
  }
}

// A tap times a register of samples. A complex product's real part r.re s.re - r.im s.im starts
// with the tap and its imaginary part s.im r.re + s.re r.im with the sample; the one product with
// the tap first differs only in the imaginary part's NaN, and only where the tap is a NaN too. So
// taps without a NaN take that product, and the others both, each for its own part.
struct TapFirst {
  template <class Sample, class Tap>
  QELS_INLINE Vec<Sample> operator()(Vec<Sample> x, Vec<Tap> tap) const {
    return timesTap(x, tap);
  }
};

struct PartsAsWritten {
  template <class Sample, class Tap>
  QELS_INLINE Vec<Sample> operator()(Vec<Sample> x, Vec<Tap> tap) const {
    const auto realParts = bitCast<Sample>(asParts(splat(Sample{1, 0})) != asParts(Vec<Sample>{}));
    return select(realParts, timesTap(x, tap), x * tap);
  }
};

// One pass over the taps, for `Registers` registers of outputs. `window` loads the samples of one.
template <int Registers, class Times = TapFirst, class Tap, class Sample, class Window>
QELS_INLINE std::array<Vec<Sample>, Registers> passOverTaps(const Tap* taps, Count tapsLen,
                                                            const Sample* src, Window window) {
  constexpr Times timesTap;
  constexpr int kK = kPartials<Tap>;
  std::array<std::array<Vec<Sample>, kK>, Registers> partials{};
  Count j = 0;
  for (; j <= tapsLen - kK; j += kK) {
    const auto tap = splatEach<kK, kLanes<Tap>>(taps + j);
    QELS_UNROLL
    for (int m = 0; m < kK; ++m) {
      QELS_UNROLL
      for (int r = 0; r < Registers; ++r) {
        partials[r][m] += timesTap(window(src + j + m + r * kLanes<Sample>), tap[m]);
      }
    }
  }
  std::array<Vec<Sample>, Registers> sums;
  QELS_UNROLL
  for (int r = 0; r < Registers; ++r) sums[r] = combine(partials[r]);
  for (; j < tapsLen; ++j) {
    const Vec<Tap> tap = splat(loadOne(taps + j));
    QELS_UNROLL
    for (int r = 0; r < Registers; ++r) {
      sums[r] += timesTap(window(src + j + r * kLanes<Sample>), tap);
    }
  }
  return sums;
}

// Produces outputs from `done` on while a whole pass fits below `count`; returns where it stopped.
template <int Registers, class Times, class Tap, class Sample>
QELS_INLINE Count wholePasses(const Tap* taps, Count tapsLen, const Sample* src, Sample* dst,
                              Count done, Count count) {
  constexpr int kOutputs = Registers * kLanes<Sample>;
  for (; done <= count - kOutputs; done += kOutputs) {
    const auto sums = passOverTaps<Registers, Times>(taps, tapsLen, src + done,
                                                     [](const Sample* p) { return load(p); });
    QELS_UNROLL
    for (int r = 0; r < Registers; ++r) store(dst + done + r * kLanes<Sample>, sums[r]);
  }
  return done;
}

// With real taps, outputs go in groups of four. Those left over go singly, with the taps across the
// lanes, eight a turn. These three sum the products of `len` taps, a multiple of eight.
constexpr int kGroup = 4;
constexpr int kTapsPerTurn = 8;

template <std::floating_point T>
Vec<T, kTapsPerTurn> eightPartials(const T* taps, const T* x, Count len) {
  Vec<T, kTapsPerTurn> p{};
  for (Count j = 0; j < len; j += kTapsPerTurn) {
    p += load<kTapsPerTurn>(taps + j) * load<kTapsPerTurn>(x + j);
  }
  return p;
}

// ((P0 + P4) + (P2 + P6)) + ((P1 + P5) + (P3 + P7))
Qel32f sumOfTurns(const Qel32f* taps, const Qel32f* x, Count len) {
  return sumLanes(eightPartials(taps, x, len));
}

// ((P0 + P2) + (P4 + P6)) + ((P1 + P3) + (P5 + P7))
Qel64f sumOfTurns(const Qel64f* taps, const Qel64f* x, Count len) {
  const auto p = eightPartials(taps, x, len);
  return sumLanes((p.lo.lo + p.lo.hi) + (p.hi.lo + p.hi.hi));
}

// Eight partial sums for the real part, four for the imaginary.
Qel32fc sumOfTurns(const Qel32f* taps, const Qel32fc* x, Count len) {
  Vec<Qel32f, kTapsPerTurn> re{};
  Vec<Qel32f> im{};
  for (Count j = 0; j < len; j += kTapsPerTurn) {
    const auto h = load<kTapsPerTurn>(taps + j);
    const auto z = load<kTapsPerTurn>(x + j);
    const auto early = deinterleave(z.lo);
    const auto late = deinterleave(z.hi);
    re += h * Vec<Qel32f, kTapsPerTurn>{early.re, late.re};
    im = (im + h.lo * early.im) + h.hi * late.im;
  }
  return {sumLanes(re), sumLanes(im)};
}

template <class Times, class Tap, class Sample>
Sample singleOutput(const Tap* taps, Count tapsLen, const Sample* x) {
  if constexpr (Complex<Tap>) {
    return lane<0>(passOverTaps<1, Times>(taps, tapsLen, x,
                                          [](const Sample* p) { return splat(loadOne(p)); })[0]);
  } else {
    const Count whole = tapsLen - tapsLen % kTapsPerTurn;
    return addTapProducts(sumOfTurns(taps, x, whole), x + whole, taps + whole, tapsLen - whole);
  }
}

template <class Times, class Tap, class Sample>
void filterDirectly(const Tap* reversedTaps, const Sample* src, Sample* dst, Count count,
                    Count tapsLen) {
  const Count grouped = Complex<Tap> ? count : count - count % kGroup;
  Count done =
      wholePasses<kRegistersPerPass<Tap>, Times>(reversedTaps, tapsLen, src, dst, 0, grouped);
  done = wholePasses<2, Times>(reversedTaps, tapsLen, src, dst, done, grouped);
  done = wholePasses<1, Times>(reversedTaps, tapsLen, src, dst, done, grouped);
  for (; done < count; ++done) {
    storeOne(dst + done, singleOutput<Times>(reversedTaps, tapsLen, src + done));
  }
}

template <class T>
bool holdsNaN(const T* values, Count len) {
  const auto* parts = partsOf(values);
  for (Count i = 0; i < kPartsOf<T> * len; ++i) {
    const auto part = loadOne(parts + i);
    if (part != part) return true;
  }
  return false;
}

}  // namespace

template <class Tap, class Sample>
void ownsFIRSRDirect(const Tap* reversedTaps, const Sample* src, Sample* dst, Count count,
                     Count tapsLen) {
  if constexpr (Complex<Tap>) {
    if (holdsNaN(reversedTaps, tapsLen)) [[unlikely]] {
      return filterDirectly<PartsAsWritten>(reversedTaps, src, dst, count, tapsLen);
    }
  }
  filterDirectly<TapFirst>(reversedTaps, src, dst, count, tapsLen);
}

template void ownsFIRSRDirect(const Qel32f*, const Qel32f*, Qel32f*, Count, Count);
template void ownsFIRSRDirect(const Qel64f*, const Qel64f*, Qel64f*, Count, Count);
template void ownsFIRSRDirect(const Qel32fc*, const Qel32fc*, Qel32fc*, Count, Count);
template void ownsFIRSRDirect(const Qel64fc*, const Qel64fc*, Qel64fc*, Count, Count);
template void ownsFIRSRDirect(const Qel32f*, const Qel32fc*, Qel32fc*, Count, Count);

}  // namespace qels
