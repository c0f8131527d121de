// The working layout of the passes, and the places that a pass can write to.
#pragma once

#include "transform/points.hpp"

namespace qels::fft {

using qels::loadPoints;
using qels::storePoints;

// Points in blocks of one register of real parts and one of imaginary parts, so that butterflies
// need no shuffles. A block covers the same bytes as its points do when interleaved.
template <class T>
struct Blocks {
  T* parts;
};

template <class T>
QELS_INLINE Blocks<T> operator+(Blocks<T> blocks, Count points) {
  return {blocks.parts + 2 * points};
}

template <class V, class T>
QELS_INLINE V loadPoints(Blocks<T> blocks, Count i) {
  return {load(blocks.parts + 2 * i), load(blocks.parts + 2 * i + kLanes<T>)};
}

template <class T>
QELS_INLINE void storePoints(Blocks<T> blocks, Count i, Planar<T> z) {
  store(blocks.parts + 2 * i, z.re);
  store(blocks.parts + 2 * i + kLanes<T>, z.im);
}

template <class T>
QELS_INLINE Split<T*> operator+(Split<T*> arrays, Count points) {
  return {arrays.re + points, arrays.im + points};
}

// Scaling on the way out of the last pass gives the bits that a pass of its own would.
template <class Sink, class T>
struct ScaledInto {
  Sink sink;
  T factor;
};

template <class Sink, class T>
QELS_INLINE void storePoints(ScaledInto<Sink, T> scaled, Count i, Planar<T> z) {
  storePoints(scaled.sink, i, times(z, scaled.factor));
}

}  // namespace qels::fft
