// Products of 32-bit integer arrays. SSE3 has no signed 32-bit multiply: two real arrays are
// multiplied in double precision, and the other forms exactly, in scalar 64-bit integers. Where
// every result saturates, only the signs of the exact products count, and those come from
// unsigned lanes.
#include "arith/in_doubles.hpp"
#include "arith/trivial_constants.hpp"
#include "qels/multiply.h"
#include "simd/wide_products.hpp"

namespace qels {
namespace {

// A part of a complex product reaches 2^63.
constexpr int kMaxScale = 63;

Qel32s rescale(Qel64s exact, NoScale /*scale*/) { return saturate<Qel32s>(exact); }

// With the fraction at the top of a word, an odd floor lifts an exact half above one half.
Qel32s rescale(Qel64s exact, ShiftRight scale) {
  constexpr Qel64u kHalf = Qel64u{1} << 63;
  const Qel64s floor = exact >> scale.count;
  const Qel64u fraction = static_cast<Qel64u>(exact) << (64 - scale.count);
  return saturate<Qel32s>(floor + ((fraction | (floor & 1)) > kHalf));
}

Qel32s rescale(Qel64s exact, ShiftLeft scale) {
  return saturate<Qel32s>(Qel64s{saturate<Qel32s>(exact)} * (Qel64s{1} << scale.count));
}

template <class Scale>
QELS_INLINE Qel32s product(Qel32s a, Qel32s b, Scale scale) {
  return rescale(Qel64s{a} * b, scale);
}

template <class Scale>
QELS_INLINE Qel32sc product(Qel32sc a, Qel32sc b, Scale scale) {
  const Qel64s re = Qel64s{a.re} * b.re - Qel64s{a.im} * b.im;
  // Four parts of -2^31 give 2^63. At every scale factor 2^63 - 1 gives the same result.
  Qel64s im = 0;
  if (__builtin_add_overflow(Qel64s{a.re} * b.im, Qel64s{a.im} * b.re, &im)) [[unlikely]] {
    im = kHighest<Qel64s>;
  }
  return {rescale(re, scale), rescale(im, scale)};
}

// The bound by the sign of each exact product, or 0: the result at every saturating scale factor.
QELS_INLINE Vec<Qel32s> saturatedProduct(Vec<Qel32s> a, Vec<Qel32s> b) {
  const auto products = wideProducts(a, b);
  return boundsBySign(products.even, products.odd);
}

// The same for each part: re = a.re b.re - a.im b.im, im = a.re b.im + a.im b.re.
QELS_INLINE Vec<Qel32sc> saturatedProduct(Vec<Qel32sc> a, Vec<Qel32sc> b) {
  const auto straight = wideProducts(asParts(a), asParts(b));
  const auto crossed = wideProducts(asParts(a), shuffle<1, 0, 3, 2>(asParts(b)));
  return bitCast<Qel32sc>(boundsBySign(straight.even - straight.odd, crossed.even + crossed.odd));
}

// Four elements a turn.
template <class T>
inline constexpr Walk kSaturatingWalk{.blockBytes = 4 * sizeof(T)};

template <class T>
QELS_INLINE T elementAt(const T* array, Count n) {
  return loadOne(array + n);
}

template <class T>
QELS_INLINE T elementAt(Broadcast<T> constant, Count /*n*/) {
  return constant.value;
}

// dst[n] = src[n] * factor[n], scaled; the factor is an array or a Broadcast constant.
template <class T, class Factor>
void multiplyExactly(const T* src, Factor factor, T* dst, Count len, int scaleFactor) {
  if (scaleFactor <= kSaturatingScale<T>) {
    const auto saturated = [](auto a, auto b) { return saturatedProduct(a, b); };
    return transform<kSaturatingWalk<T>>(saturated, dst, len, src, factor);
  }
  const auto kernel = [=](auto scale) {
#pragma GCC unroll 2
    for (Count n = 0; n < len; ++n) {
      storeOne(dst + n, product(loadOne(src + n), elementAt(factor, n), scale));
    }
  };
  withScale<kMaxScale, kSaturatingScale<T>>(scaleFactor, kernel, [=] { zeroElements(dst, len); });
}

QelStatusCode multiply(const Qel32s* pSrc1, const Qel32s* pSrc2, Qel32s* pDst, int len,
                       int scaleFactor) {
  if (scaleFactor > kSaturatingScale<Qel32s>) {
    const auto value = [](auto factor, auto a, auto b) { return (a * factor) * b; };
    return elementwiseInDoubles(value, scaleFactor, pDst, len, pSrc1, pSrc2);
  }
  if (const auto status = checkArrays(len, pSrc1, pSrc2, pDst)) return status;
  multiplyExactly(pSrc1, pSrc2, pDst, len, scaleFactor);
  return qelStatusOk;
}

QelStatusCode multiply(const Qel32sc* pSrc1, const Qel32sc* pSrc2, Qel32sc* pDst, int len,
                       int scaleFactor) {
  if (const auto status = checkArrays(len, pSrc1, pSrc2, pDst)) return status;
  multiplyExactly(pSrc1, pSrc2, pDst, len, scaleFactor);
  return qelStatusOk;
}

template <class T>
QelStatusCode multiplyByConstant(const T* pSrc, T val, T* pDst, Count len, int scaleFactor) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  if (isTrivialFactor(val, scaleFactor)) {
    multiplyTrivially(pSrc, val, pDst, len);
  } else {
    multiplyExactly(pSrc, Broadcast{val}, pDst, len, scaleFactor);
  }
  return qelStatusOk;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsMul_32s_Sfs(const Qel32s* pSrc1, const Qel32s* pSrc2, Qel32s* pDst, int len,
                              int scaleFactor) {
  return multiply(pSrc1, pSrc2, pDst, len, scaleFactor);
}
QelStatusCode qelsMul_32s_ISfs(const Qel32s* pSrc, Qel32s* pSrcDst, int len, int scaleFactor) {
  return multiply(pSrc, pSrcDst, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsMul_32sc_Sfs(const Qel32sc* pSrc1, const Qel32sc* pSrc2, Qel32sc* pDst, int len,
                               int scaleFactor) {
  return multiply(pSrc1, pSrc2, pDst, len, scaleFactor);
}
QelStatusCode qelsMul_32sc_ISfs(const Qel32sc* pSrc, Qel32sc* pSrcDst, int len, int scaleFactor) {
  return multiply(pSrc, pSrcDst, pSrcDst, len, scaleFactor);
}

QelStatusCode qelsMulC_32s_Sfs(const Qel32s* pSrc, Qel32s val, Qel32s* pDst, int len,
                               int scaleFactor) {
  return multiplyByConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsMulC_32s_ISfs(Qel32s val, Qel32s* pSrcDst, int len, int scaleFactor) {
  return multiplyByConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsMulC_32s_Sfs_L(const Qel32s* pSrc, Qel32s val, Qel32s* pDst, QelSizeL len,
                                 int scaleFactor) {
  return multiplyByConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsMulC_32s_ISfs_L(Qel32s val, Qel32s* pSrcDst, QelSizeL len, int scaleFactor) {
  return multiplyByConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
QelStatusCode qelsMulC_32sc_Sfs(const Qel32sc* pSrc, Qel32sc val, Qel32sc* pDst, int len,
                                int scaleFactor) {
  return multiplyByConstant(pSrc, val, pDst, len, scaleFactor);
}
QelStatusCode qelsMulC_32sc_ISfs(Qel32sc val, Qel32sc* pSrcDst, int len, int scaleFactor) {
  return multiplyByConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}
