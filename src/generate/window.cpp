// Samples times weights, for every element type of the windows.
#include "generate/window.hpp"

#include "generate/sequence.hpp"
#include "simd/backwards.hpp"
#include "simd/transform.hpp"

namespace qels {
namespace {

constexpr auto weighted = []<class T, class Real, int N>(Vec<T, N> samples, Vec<Real, N> weights) {
  if constexpr (Complex<T>) {
    const auto products = convert<Real>(asParts(samples)) * zip(weights, weights);
    return bitCast<T>(toSamples<PartOf<T>>(products));
  } else {
    return toSamples<T>(convert<Real>(samples) * weights);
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
