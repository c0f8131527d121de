// The stubs. The descriptors are constants, so each stub compiles to one jump.
#include "vecmath/descriptors.hpp"
#include "vecmath/vecmath.hpp"

namespace qels {

using namespace vecmath;

// Forwards each public vector math call to the routine that its function's descriptor holds for
// one accuracy variant. The name's ending picks the entry: no suffix reads the default one, _S1
// the high one and _S2 the low one. Arguments and the returned status pass through unchanged, and
// no pointer or length is examined here, so such checks belong to the routine behind the entry.
// Nothing tests the entry either: every slot that a stub names must hold a function.
QelStatusCode ownsVecSin_32f(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return kDescriptors.sin32.entry[qelVecVariantDefault](pSrc, pDst, len);
}

QelStatusCode ownsVecSin_32f_S1(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return kDescriptors.sin32.entry[qelVecVariantHigh](pSrc, pDst, len);
}

QelStatusCode ownsVecCos_32f_S1(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return kDescriptors.cos32.entry[qelVecVariantHigh](pSrc, pDst, len);
}

QelStatusCode ownsVecSin_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return kDescriptors.sin64.entry[qelVecVariantDefault](pSrc, pDst, len);
}

QelStatusCode ownsVecSin_64f_S1(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return kDescriptors.sin64.entry[qelVecVariantHigh](pSrc, pDst, len);
}

QelStatusCode ownsVecCos_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return kDescriptors.cos64.entry[qelVecVariantDefault](pSrc, pDst, len);
}

QelStatusCode ownsVecCos_64f_S1(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return kDescriptors.cos64.entry[qelVecVariantHigh](pSrc, pDst, len);
}

QelStatusCode ownsVecCos_64f_S2(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return kDescriptors.cos64.entry[qelVecVariantLow](pSrc, pDst, len);
}

// Both destinations have the same type, so the compiler would not notice a swap; the sine comes
// first here and in the entry's arguments.
QelStatusCode ownsVecSinCos_32f(const Qel32f* pSrc, Qel32f* pDstSin, Qel32f* pDstCos, int len) {
  return kDescriptors.sinCos32.entry[qelVecVariantDefault](pSrc, pDstSin, pDstCos, len);
}

// Suffixes are no running count: this type has an _S2 stub without an _S1, and 2 still means the
// low variant.
QelStatusCode ownsVecSinCos_32f_S2(const Qel32f* pSrc, Qel32f* pDstSin, Qel32f* pDstCos, int len) {
  return kDescriptors.sinCos32.entry[qelVecVariantLow](pSrc, pDstSin, pDstCos, len);
}

QelStatusCode ownsVecSinCos_64f(const Qel64f* pSrc, Qel64f* pDstSin, Qel64f* pDstCos, int len) {
  return kDescriptors.sinCos64.entry[qelVecVariantDefault](pSrc, pDstSin, pDstCos, len);
}

QelStatusCode ownsVecSinCos_64f_S1(const Qel64f* pSrc, Qel64f* pDstSin, Qel64f* pDstCos, int len) {
  return kDescriptors.sinCos64.entry[qelVecVariantHigh](pSrc, pDstSin, pDstCos, len);
}

QelStatusCode ownsVecSinCos_64f_S2(const Qel64f* pSrc, Qel64f* pDstSin, Qel64f* pDstCos, int len) {
  return kDescriptors.sinCos64.entry[qelVecVariantLow](pSrc, pDstSin, pDstCos, len);
}

QelStatusCode ownsVecAtan_32f(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return kDescriptors.atan32.entry[qelVecVariantDefault](pSrc, pDst, len);
}

QelStatusCode ownsVecAtan_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return kDescriptors.atan64.entry[qelVecVariantDefault](pSrc, pDst, len);
}

// The descriptor goes by another name, phase32, and takes y before x. Both sources have one type,
// so exchanging them would compile and give the angle of the mirrored point.
QelStatusCode ownsVecAtan2_32f(const Qel32f* pSrcY, const Qel32f* pSrcX, Qel32f* pDst, int len) {
  return kDescriptors.phase32.entry[qelVecVariantDefault](pSrcY, pSrcX, pDst, len);
}

QelStatusCode ownsVecExp_32f(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return kDescriptors.exp32.entry[qelVecVariantDefault](pSrc, pDst, len);
}

QelStatusCode ownsVecExp_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return kDescriptors.exp64.entry[qelVecVariantDefault](pSrc, pDst, len);
}

QelStatusCode ownsVecLn_32f(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return kDescriptors.ln32.entry[qelVecVariantDefault](pSrc, pDst, len);
}

QelStatusCode ownsVecLn_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return kDescriptors.ln64.entry[qelVecVariantDefault](pSrc, pDst, len);
}

QelStatusCode ownsVecLn_64f_S1(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return kDescriptors.ln64.entry[qelVecVariantHigh](pSrc, pDst, len);
}

QelStatusCode ownsVecSinh_64f_S1(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return kDescriptors.sinh64.entry[qelVecVariantHigh](pSrc, pDst, len);
}

// The slot read here is the high one, although the only cosh routine in hyperbolic.cpp is named
// Default; the descriptor decides what serves this call.
QelStatusCode ownsVecCosh_64f_S1(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return kDescriptors.cosh64.entry[qelVecVariantHigh](pSrc, pDst, len);
}

// val is one number for the whole call, not an array, and keeps its place between source and
// destination.
QelStatusCode ownsVecPow_64f_S1(const Qel64f* pSrc, double val, Qel64f* pDst, int len) {
  return kDescriptors.pow64.entry[qelVecVariantHigh](pSrc, val, pDst, len);
}

QelStatusCode ownsVecSqrt_64f_S1(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return kDescriptors.sqrt64.entry[qelVecVariantHigh](pSrc, pDst, len);
}

QelStatusCode ownsVecCbrt_32f(const Qel32f* pSrc, Qel32f* pDst, int len) {
  return kDescriptors.cbrt32.entry[qelVecVariantDefault](pSrc, pDst, len);
}

// Unlike atan2, this has a single source pointer. len is handed on unscaled, so the entry settles
// how many doubles make up one element.
QelStatusCode ownsVecHypot_64f(const Qel64f* pSrc, Qel64f* pDst, int len) {
  return kDescriptors.hypot64.entry[qelVecVariantDefault](pSrc, pDst, len);
}

}  // namespace qels
