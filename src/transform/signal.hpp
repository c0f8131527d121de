// The six kinds of data that the transforms take, and how each is pointed to.
//
//   Data                           In<Data>          Out<Data>
//   Qel32fc, Qel64fc               const Data*       Data*       interleaved complex
//   Split<Qel32f>, Split<Qel64f>   Split<const T*>   Split<T*>   complex, in two arrays
//   Qel32f, Qel64f                 const Data*       Data*       real
//
// PartOf<Data> is the precision of any of them.
#pragma once

#include "simd/complex.hpp"

namespace qels {

namespace detail {

template <class Data>
struct Pointers {
  using In = const Data*;
  using Out = Data*;
};
template <class T>
struct Pointers<Split<T>> {
  using In = Split<const T*>;
  using Out = Split<T*>;
};

}  // namespace detail

template <class Data>
using In = typename detail::Pointers<Data>::In;
template <class Data>
using Out = typename detail::Pointers<Data>::Out;

// A destination as a source. Only the split kind needs telling.
template <class T>
QELS_INLINE Split<const T*> asInput(Split<T*> arrays) {
  return {arrays.re, arrays.im};
}

template <class Pointer>
QELS_INLINE Pointer asInput(Pointer p) {
  return p;
}

template <class Data>
concept RealData = std::floating_point<Data>;
template <class Data>
concept SplitData = std::same_as<Data, Split<PartOf<Data>>>;

}  // namespace qels
