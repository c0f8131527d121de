// Complex points of a caller's arrays, interleaved or split, into registers and back.
#pragma once

#include "transform/complex_lanes.hpp"
#include "transform/signal.hpp"

namespace qels {

// One point, interleaved. In single precision it takes the low half of the register.

QELS_INLINE Vec<Qel32fc> loadPoint(const Qel32fc* p, Count i) {
  return bitCast<Qel32fc>(Vec<Qel64f>{_mm_set_sd(loadAs<Qel64f>(p + i))});
}

QELS_INLINE Vec<Qel64fc> loadPoint(const Qel64fc* p, Count i) { return load(p + i); }

QELS_INLINE Vec<Qel32fc> loadPoint(Split<const Qel32f*> p, Count i) {
  return _mm_unpacklo_ps(_mm_set_ss(loadOne(p.re + i)), _mm_set_ss(loadOne(p.im + i)));
}

QELS_INLINE Vec<Qel64fc> loadPoint(Split<const Qel64f*> p, Count i) {
  return _mm_setr_pd(loadOne(p.re + i), loadOne(p.im + i));
}

QELS_INLINE void storePoint(Qel32fc* p, Count i, Vec<Qel32fc> z) {
  storeAs<Qel64f>(p + i, _mm_cvtsd_f64(bitCast<Qel64f>(z)));
}

QELS_INLINE void storePoint(Qel64fc* p, Count i, Vec<Qel64fc> z) { store(p + i, z); }

template <class T>
QELS_INLINE void storePoint(Split<T*> p, Count i, Vec<ComplexOf<T>> z) {
  storeOne(p.re + i, z.raw[0]);
  storeOne(p.im + i, z.raw[1]);
}

// As many points as the form V holds, from point i on.

template <class V, class T>
QELS_INLINE V loadPoints(const T* p, Count i) {
  if constexpr (std::same_as<V, Vec<T>>) {
    return load(p + i);
  } else {
    return deinterleave(load<kValuesIn<V>>(p + i));
  }
}

template <class V, class T>
QELS_INLINE V loadPoints(Split<const T*> p, Count i) {
  return {load(p.re + i), load(p.im + i)};
}

template <class T>
QELS_INLINE void storePoints(T* p, Count i, Vec<T> z) {
  store(p + i, z);
}

template <FloatComplex T>
QELS_INLINE void storePoints(T* p, Count i, Planar<PartOf<T>> z) {
  store(p + i, interleave(z));
}

template <class T>
QELS_INLINE void storePoints(Split<T*> p, Count i, Planar<T> z) {
  store(p.re + i, z.re);
  store(p.im + i, z.im);
}

// The form that fills its registers from Data without a shuffle.
template <class Data>
using NativeForm =
    std::conditional_t<SplitData<Data>, Planar<PartOf<Data>>, Vec<ComplexOf<PartOf<Data>>>>;

}  // namespace qels
