// Real constants that need no arithmetic. Complex constants are always worked out.
#pragma once

#include "frame/memory/copy.hpp"
#include "frame/memory/fill.hpp"

namespace qels {

template <class T>
constexpr bool isRealZero(T val) {
  if constexpr (Complex<T>) {
    return false;
  } else {
    return val == 0;
  }
}

// Whether the constant is a real 0, or a real 1 that is not scaled.
template <class T>
constexpr bool isTrivialFactor(T val, int scaleFactor = 0) {
  if constexpr (Complex<T>) {
    return false;
  } else {
    return val == 0 || (val == 1 && scaleFactor == 0);
  }
}

// These two stay out of line, so that the kernels beside them need no stack frame.

template <class T>
[[gnu::noinline]] void keepElements(const T* src, T* dst, Count len) {
  copyElements(src, dst, len);
}

template <class T>
[[gnu::noinline]] void multiplyTrivially(const T* src, T val, T* dst, Count len) {
  if (isRealZero(val)) return zeroElements(dst, len);
  copyElements(src, dst, len);
}

}  // namespace qels
