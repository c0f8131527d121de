/*
 * Conjugates complex arrays, either in order or reversed, with one lane function behind every
 * entry point. The public functions check their arguments and then call the unchecked templates,
 * which hand that function to transform. Only the source operand tells the two forms apart: a
 * plain pointer keeps the order, and Backwards reverses it.
 */
#include "frame/complex/conjugate.hpp"

#include "qels/rearrange.h"
#include "simd/backwards.hpp"
#include "simd/saturation.hpp"
#include "simd/transform.hpp"
#include "support/checks.hpp"

namespace qels {
namespace {

constexpr auto kConjugate = [](auto z) {
  using T = typename decltype(z)::Element;
  if constexpr (FloatComplex<T>) {
    return conj(z);
  } else {
    // -x is ~x + 1, and with a saturating sum -32768 becomes 32767.
    const Vec<Qel16s> imaginary = asParts(splat(T{0, -1}));
    // The mask is 0 for real parts, which pass unchanged, and -1 for imaginary ones: 5 ^ -1 is -6,
    // and -6 - (-1) is -5.
    return bitCast<T>(subSaturated(asParts(z) ^ imaginary, imaginary));
  }
};

template <class T>
void ownsConjFlip(const T* src, T* dst, Count len) {
  // Backwards takes the end of the source, not its start. The arrays must not overlap, since
  // writing dst[0] in place would destroy the element that the last result needs.
  transform(kConjugate, dst, len, Backwards{src + len});
}

template <class T>
QelStatusCode conjugate(const T* pSrc, T* pDst, int len) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  ownsConj(pSrc, pDst, len);
  return qelStatusOk;
}

template <class T>
QelStatusCode conjugateAndFlip(const T* pSrc, T* pDst, int len) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  ownsConjFlip(pSrc, pDst, len);
  return qelStatusOk;
}

}  // namespace

template <class T>
void ownsConj(const T* src, T* dst, Count len) {
  transform(kConjugate, dst, len, src);
}

// The header only declares the template, so other units link against these instantiations, and a
// further type needs its own line.
template void ownsConj(const Qel16sc*, Qel16sc*, Count);
template void ownsConj(const Qel32fc*, Qel32fc*, Count);
template void ownsConj(const Qel64fc*, Qel64fc*, Count);

// These give other units a way to the template above, which is local to this file.
void ownsConjFlip_32fc(const Qel32fc* src, Qel32fc* dst, Count len) { ownsConjFlip(src, dst, len); }
void ownsConjFlip_64fc(const Qel64fc* src, Qel64fc* dst, Count len) { ownsConjFlip(src, dst, len); }

}  // namespace qels

using namespace qels;

QelStatusCode qelsConj_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len) {
  return conjugate(pSrc, pDst, len);
}
QelStatusCode qelsConj_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len) {
  return conjugate(pSrc, pDst, len);
}
QelStatusCode qelsConj_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len) {
  return conjugate(pSrc, pDst, len);
}
// In place is fine here because each result depends on the element at its own index alone.
QelStatusCode qelsConj_16sc_I(Qel16sc* pSrcDst, int len) {
  return conjugate(pSrcDst, pSrcDst, len);
}
QelStatusCode qelsConj_32fc_I(Qel32fc* pSrcDst, int len) {
  return conjugate(pSrcDst, pSrcDst, len);
}
QelStatusCode qelsConj_64fc_I(Qel64fc* pSrcDst, int len) {
  return conjugate(pSrcDst, pSrcDst, len);
}

QelStatusCode qelsConjFlip_16sc(const Qel16sc* pSrc, Qel16sc* pDst, int len) {
  return conjugateAndFlip(pSrc, pDst, len);
}
QelStatusCode qelsConjFlip_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int len) {
  return conjugateAndFlip(pSrc, pDst, len);
}
QelStatusCode qelsConjFlip_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int len) {
  return conjugateAndFlip(pSrc, pDst, len);
}
