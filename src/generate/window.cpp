// Samples times weights, for every element type of the windows.
#include "generate/window.hpp"

#include "generate/sequence.hpp"
#include "simd/backwards.hpp"
#include "simd/transform.hpp"

namespace qels {
namespace {

// A 16-bit product is converted to a 32-bit integer and saturated: the NaN that a NaN parameter
// gives converts to -2^31, and so becomes -32768.
template <class T, class Real, int N>
QELS_INLINE Vec<T, N> asSamples(Vec<Real, N> products) {
  return toSamples<T, false, NaNGives::kLowest>(products);
}

constexpr auto weighted = []<class T, class Real, int N>(Vec<T, N> samples, Vec<Real, N> weights) {
  if constexpr (Complex<T>) {
    const auto products = convert<Real>(asParts(samples)) * zip(weights, weights);
    return bitCast<T>(asSamples<PartOf<T>>(products));
  } else {
    return asSamples<T>(convert<Real>(samples) * weights);
  }
};

}  // namespace

template <class T>
void Windowed<T>::weigh(Count first, const PrecisionOf<T>* weights, Count count) const {
  transform(weighted, dst + first, count, src + first, weights);
}

template <class T>
void Windowed<T>::weighMirrored(Count first, const PrecisionOf<T>* weights, Count count) const {
  const Count lowest = mirror(first + count - 1);
  transform(weighted, dst + lowest, count, src + lowest, Backwards{weights + count});
}

template struct Windowed<Qel16s>;
template struct Windowed<Qel16sc>;
template struct Windowed<Qel32f>;
template struct Windowed<Qel32fc>;
template struct Windowed<Qel64f>;
template struct Windowed<Qel64fc>;

}  // namespace qels
