// The stubs. The descriptors are constants, so each stub compiles to one jump.
#include "vecmath/descriptors.hpp"
#include "vecmath/vecmath.hpp"

namespace qels {

using namespace vecmath;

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

QelStatusCode ownsVecSinCos_32f(const Qel32f* pSrc, Qel32f* pDstSin, Qel32f* pDstCos, int len) {
  return kDescriptors.sinCos32.entry[qelVecVariantDefault](pSrc, pDstSin, pDstCos, len);
}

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

}  // namespace qels
