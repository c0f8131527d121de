#include "transform/dft/dct/post_twiddle.hpp"

#include <numbers>

#include "scalar/correctly_rounded.hpp"
#include "simd/convert.hpp"
#include "simd/memory.hpp"

namespace qels {
namespace {

// The angle and the entry as the table defines them, from the correctly rounded sine and cosine.
QELS_INLINE double angleOf(int len, double k) { return std::numbers::pi * k / (2.0 * len); }

template <class T>
void writeEntry(int len, double gain, Count k, Split<T*> table) {
  const scalar::SineCosine twiddle = scalar::sinCos(angleOf(len, static_cast<double>(k)));
  table.re[k] = static_cast<T>(twiddle.cosine * gain);
  table.im[k] = static_cast<T>(twiddle.sine * gain);
}

// Single-precision entries need less than the correctly rounded double to be settled. A margin of
// 2^-45 on either side of the short series' value brackets the correctly rounded double; where both
// ends of the bracket give one single, the entry is that single: rounding is monotonic, the double
// and the product are rounded the caller's way as the table's entry is, and the gain is positive.
constexpr double kBelow = 1 - 0x1p-45, kAbove = 1 + 0x1p-45;

template <int N>
struct Singles {
  Vec<Qel32f, N> value;
  Vec<Qel32f, N> settled;  // a mask
};

template <int N>
QELS_INLINE Singles<N> bracketed(Vec<Qel64f, N> x, Vec<Qel64f, N> gain) {
  const auto low = convert<Qel32f>(x * kBelow * gain);
  const auto high = convert<Qel32f>(x * kAbove * gain);
  return {low, low == high};
}

template <int N>
QELS_INLINE bool writeSettled(Vec<Qel64f, N> angle, Vec<Qel64f, N> gain, Qel32f* re, Qel32f* im) {
  const Split<Vec<Qel64f, N>> values = shortCosineSine(angle);
  const Singles<N> cosines = bracketed(values.re, gain);
  const Singles<N> sines = bracketed(values.im, gain);
  if (!all(cosines.settled & sines.settled)) return false;
  store(re, cosines.value);
  store(im, sines.value);
  return true;
}

}  // namespace

template <class T>
void writePostTwiddle(int len, double gain, Count count, Split<T*> table) {
  Count k = 1;
  if constexpr (std::same_as<T, Qel32f>) {
    constexpr int kStep = kLanes<Qel32f>;
    const auto gains = splat<kStep>(gain);
    const auto twiceLen = splat<kStep>(2.0 * len);
    Vec<Qel64f, kStep> ks = {Vec<Qel64f>(_mm_setr_pd(1, 2)), Vec<Qel64f>(_mm_setr_pd(3, 4))};
    for (; k + kStep <= count; k += kStep, ks = ks + double{kStep}) {
      const auto angles = splat<kStep>(std::numbers::pi) * ks / twiceLen;
      if (writeSettled(angles, gains, table.re + k, table.im + k)) continue;
      for (Count j = k; j < k + kStep; ++j) writeEntry(len, gain, j, table);
    }
  }
  for (; k < count; ++k) writeEntry(len, gain, k, table);
}

template void writePostTwiddle(int, double, Count, Split<Qel32f*>);
template void writePostTwiddle(int, double, Count, Split<Qel64f*>);

}  // namespace qels
