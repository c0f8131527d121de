// Expansions and products of stored real spectra.
#include "qels/spectrum.h"

#include "arith/mul_float.hpp"
#include "frame/complex/conjugate.hpp"
#include "simd/transform.hpp"
#include "support/checks.hpp"
#include "transform/fft/spectrum.hpp"
#include "transform/spectrum_format.hpp"

namespace qels {
namespace {

using enum SpectrumFormat;

// Bins len - 1, len - 2 ... are the conjugates of bins 1, 2 ...
template <class Z>
void mirrorUpperHalf(Z* spectrum, Count len) {
  const Count pairs = (len - 1) / 2;
  if constexpr (std::same_as<Z, Qel32fc>) {
    ownsConjFlip_32fc(spectrum + 1, spectrum + len - pairs, pairs);
  } else {
    ownsConjFlip_64fc(spectrum + 1, spectrum + len - pairs, pairs);
  }
}

// The stored bins are kept whole, even the imaginary parts of the real ones.
template <class Z>
QelStatusCode expandCcs(const Z* pSrc, Z* pDst, Count len) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  if (pSrc != pDst) copyElements(pSrc, pDst, len / 2 + 1);
  mirrorUpperHalf(pDst, len);
  return qelStatusOk;
}

// The lower half of the full spectrum is CCS, so the arrays may be the same.
template <SpectrumFormat format, class Z>
QelStatusCode expand(const PartOf<Z>* pSrc, Z* pDst, Count len) {
  if (const auto status = checkArrays(len, pSrc, pDst)) return status;
  moveBins<format, kCcs>(pSrc, partsOf(pDst), len);
  mirrorUpperHalf(pDst, len);
  return qelStatusOk;
}

// A product does not depend on the order of its factors, so either may be the destination.
template <class Z>
void ownsMulPermPairs(const Z* a, const Z* b, Z* dst, Count pairs) {
  if (dst == b) return ownsMul_I(a, dst, pairs);
  if (dst == a) return ownsMul_I(b, dst, pairs);
  ownsMul(a, b, dst, pairs);
}

template <class Z>
void mulConjugatePairs(const Z* a, const Z* b, Z* dst, Count pairs) {
  transform([](Vec<Z> x, Vec<Z> y) { return x * conj(y); }, dst, pairs, a, b);
}

template <SpectrumFormat format, class T, class Z>
void multiplyBins(const T* a, const T* b, T* dst, Count len,
                  void (*mulPairs)(const Z*, const Z*, Z*, Count)) {
  const auto mulReal = [&](Count i) { storeOne(dst + i, loadOne(a + i) * loadOne(b + i)); };
  const BinPositions bins = binPositions(format, len);
  mulReal(0);
  if (len % 2 == 0) mulReal(bins.last);
  const Count first = bins.firstPair;
  mulPairs(pairsOf(a + first), pairsOf(b + first), pairsOf(dst + first), bins.pairs);
}

template <SpectrumFormat format, class T>
QelStatusCode multiply(const T* pSrc1, const T* pSrc2, T* pDst, Count len) {
  if (const auto status = checkArrays(len, pSrc1, pSrc2, pDst)) return status;
  multiplyBins<format>(pSrc1, pSrc2, pDst, len, ownsMulPermPairs<ComplexOf<T>>);
  return qelStatusOk;
}

template <class T>
QelStatusCode multiplyByConjugate(const T* pSrc, T* pSrcDst, Count len) {
  if (const auto status = checkArrays(len, pSrc, pSrcDst)) return status;
  ownsMulPackConj(pSrc, pSrcDst, pSrcDst, len);
  return qelStatusOk;
}

}  // namespace

template <class T>
void ownsMulPackConj(const T* a, const T* b, T* dst, Count len) {
  multiplyBins<kPack>(a, b, dst, len, mulConjugatePairs<ComplexOf<T>>);
}

template void ownsMulPackConj(const Qel32f*, const Qel32f*, Qel32f*, Count);
template void ownsMulPackConj(const Qel64f*, const Qel64f*, Qel64f*, Count);

}  // namespace qels

using namespace qels;

QelStatusCode qelsConjCcs_32fc(const Qel32fc* pSrc, Qel32fc* pDst, int dstLen) {
  return expandCcs(pSrc, pDst, dstLen);
}
QelStatusCode qelsConjCcs_32fc_I(Qel32fc* pSrcDst, int len) {
  return expandCcs(pSrcDst, pSrcDst, len);
}
QelStatusCode qelsConjPack_32fc(const Qel32f* pSrc, Qel32fc* pDst, int dstLen) {
  return expand<kPack>(pSrc, pDst, dstLen);
}
QelStatusCode qelsConjPack_32fc_I(Qel32fc* pSrcDst, int len) {
  return expand<kPack>(partsOf(pSrcDst), pSrcDst, len);
}
QelStatusCode qelsConjPerm_32fc(const Qel32f* pSrc, Qel32fc* pDst, int dstLen) {
  return expand<kPerm>(pSrc, pDst, dstLen);
}
QelStatusCode qelsConjPerm_32fc_I(Qel32fc* pSrcDst, int len) {
  return expand<kPerm>(partsOf(pSrcDst), pSrcDst, len);
}

QelStatusCode qelsConjCcs_64fc(const Qel64fc* pSrc, Qel64fc* pDst, int dstLen) {
  return expandCcs(pSrc, pDst, dstLen);
}
QelStatusCode qelsConjCcs_64fc_I(Qel64fc* pSrcDst, int len) {
  return expandCcs(pSrcDst, pSrcDst, len);
}
QelStatusCode qelsConjPack_64fc(const Qel64f* pSrc, Qel64fc* pDst, int dstLen) {
  return expand<kPack>(pSrc, pDst, dstLen);
}
QelStatusCode qelsConjPack_64fc_I(Qel64fc* pSrcDst, int len) {
  return expand<kPack>(partsOf(pSrcDst), pSrcDst, len);
}
QelStatusCode qelsConjPerm_64fc(const Qel64f* pSrc, Qel64fc* pDst, int dstLen) {
  return expand<kPerm>(pSrc, pDst, dstLen);
}
QelStatusCode qelsConjPerm_64fc_I(Qel64fc* pSrcDst, int len) {
  return expand<kPerm>(partsOf(pSrcDst), pSrcDst, len);
}

QelStatusCode qelsMulPack_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, Qel32f* pDst, int len) {
  return multiply<kPack>(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsMulPack_32f_I(const Qel32f* pSrc, Qel32f* pSrcDst, int len) {
  return multiply<kPack>(pSrc, pSrcDst, pSrcDst, len);
}
QelStatusCode qelsMulPerm_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, Qel32f* pDst, int len) {
  return multiply<kPerm>(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsMulPerm_32f_I(const Qel32f* pSrc, Qel32f* pSrcDst, int len) {
  return multiply<kPerm>(pSrc, pSrcDst, pSrcDst, len);
}
QelStatusCode qelsMulPackConj_32f_I(const Qel32f* pSrc, Qel32f* pSrcDst, int len) {
  return multiplyByConjugate(pSrc, pSrcDst, len);
}

QelStatusCode qelsMulPack_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, Qel64f* pDst, int len) {
  return multiply<kPack>(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsMulPack_64f_I(const Qel64f* pSrc, Qel64f* pSrcDst, int len) {
  return multiply<kPack>(pSrc, pSrcDst, pSrcDst, len);
}
QelStatusCode qelsMulPerm_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, Qel64f* pDst, int len) {
  return multiply<kPerm>(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsMulPerm_64f_I(const Qel64f* pSrc, Qel64f* pSrcDst, int len) {
  return multiply<kPerm>(pSrc, pSrcDst, pSrcDst, len);
}
QelStatusCode qelsMulPackConj_64f_I(const Qel64f* pSrc, Qel64f* pSrcDst, int len) {
  return multiplyByConjugate(pSrc, pSrcDst, len);
}
