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

// Of x = (a, b) and y = (c, d): x's parts each twice, times y and y swapped, and one alternating
// subtraction and addition. So the products keep x first, and each sum the order written.
// (a*c - b*d, a*d + b*c)
constexpr auto kPackedProduct = [](auto x, auto y) {
  return subAdd(mulParts(realTwice(x), y), mulParts(imagTwice(x), swappedForProduct(y)));
};

// x * conj(y) = (a*c + b*d, b*c - a*d), formed swapped, as (b*c - a*d, a*c + b*d), and swapped
// back: so a sum of products takes the place of a difference with a negated factor, which rounding
// up or down would tell apart, and the sign of a NaN is its own.
constexpr auto kConjugateProduct = [](auto x, auto y) {
  return swappedForProduct(
      subAdd(mulParts(swappedForProduct(x), realTwice(y)), mulParts(x, imagTwice(y))));
};

// The pairs of x and y, one pair of each at a time, from position `first` on.
template <class T, class Product>
auto pairsBy(Product product, const T* x, const T* y, T* dst) {
  return [=](Count first, Count pairs) {
    transform([=](Vec<ComplexOf<T>> p, Vec<ComplexOf<T>> q) { return product(p, q); },
              pairsOf(dst + first), pairs, pairsOf(x + first), pairsOf(y + first));
  };
}

// The real bins are `first * second`, and `mulPairs` multiplies the pairs.
template <SpectrumFormat format, class T, class MulPairs>
void multiplyBins(const T* first, const T* second, T* dst, Count len, MulPairs mulPairs) {
  const auto mulReal = [&](Count i) {
    storeOne(dst + i, mulInOrder(loadOne(first + i), loadOne(second + i)));
  };
  const BinPositions bins = binPositions(format, len);
  mulReal(0);
  if (len % 2 == 0) mulReal(bins.last);
  mulPairs(bins.firstPair, bins.pairs);
}

// pSrcDst * pSrc: the destination is the first factor of the real bins and of packed pairs, and
// the permuted pairs are the complex product pSrc * pSrcDst of the arrays.
template <SpectrumFormat format, class T>
QelStatusCode multiplyInPlace(const T* pSrc, T* pSrcDst, Count len) {
  if (const auto status = checkArrays(len, pSrc, pSrcDst)) return status;
  if constexpr (format == kPack) {
    multiplyBins<format>(pSrcDst, pSrc, pSrcDst, len,
                         pairsBy(kPackedProduct, pSrcDst, pSrc, pSrcDst));
  } else {
    multiplyBins<format>(pSrcDst, pSrc, pSrcDst, len, [=](Count first, Count pairs) {
      ownsMul_I(pairsOf(pSrc + first), pairsOf(pSrcDst + first), pairs);
    });
  }
  return qelStatusOk;
}

// A destination that is one of the sources makes the product in place with the other source,
// before the pointers are checked.
template <SpectrumFormat format, class T>
QelStatusCode multiply(const T* pSrc1, const T* pSrc2, T* pDst, Count len) {
  if (pDst == pSrc2) return multiplyInPlace<format>(pSrc1, pDst, len);
  if (pDst == pSrc1) return multiplyInPlace<format>(pSrc2, pDst, len);
  if (const auto status = checkArrays(len, pSrc1, pSrc2, pDst)) return status;
  if constexpr (format == kPack) {
    multiplyBins<format>(pSrc1, pSrc2, pDst, len, pairsBy(kPackedProduct, pSrc1, pSrc2, pDst));
  } else {
    multiplyBins<format>(pSrc1, pSrc2, pDst, len, [=](Count first, Count pairs) {
      ownsMul(pairsOf(pSrc1 + first), pairsOf(pSrc2 + first), pairsOf(pDst + first), pairs);
    });
  }
  return qelStatusOk;
}

// pSrc * conj(pSrcDst), with pSrcDst first in the real bins.
template <class T>
QelStatusCode multiplyByConjugate(const T* pSrc, T* pSrcDst, Count len) {
  if (const auto status = checkArrays(len, pSrc, pSrcDst)) return status;
  multiplyBins<kPack>(pSrcDst, pSrc, pSrcDst, len,
                      pairsBy(kConjugateProduct, pSrc, pSrcDst, pSrcDst));
  return qelStatusOk;
}

}  // namespace

template <class T>
void ownsMulPackConj(const T* a, const T* b, T* dst, Count len) {
  multiplyBins<kPack>(a, b, dst, len, pairsBy(kConjugateProduct, a, b, dst));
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
  return multiplyInPlace<kPack>(pSrc, pSrcDst, len);
}
QelStatusCode qelsMulPerm_32f(const Qel32f* pSrc1, const Qel32f* pSrc2, Qel32f* pDst, int len) {
  return multiply<kPerm>(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsMulPerm_32f_I(const Qel32f* pSrc, Qel32f* pSrcDst, int len) {
  return multiplyInPlace<kPerm>(pSrc, pSrcDst, len);
}
QelStatusCode qelsMulPackConj_32f_I(const Qel32f* pSrc, Qel32f* pSrcDst, int len) {
  return multiplyByConjugate(pSrc, pSrcDst, len);
}

QelStatusCode qelsMulPack_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, Qel64f* pDst, int len) {
  return multiply<kPack>(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsMulPack_64f_I(const Qel64f* pSrc, Qel64f* pSrcDst, int len) {
  return multiplyInPlace<kPack>(pSrc, pSrcDst, len);
}
QelStatusCode qelsMulPerm_64f(const Qel64f* pSrc1, const Qel64f* pSrc2, Qel64f* pDst, int len) {
  return multiply<kPerm>(pSrc1, pSrc2, pDst, len);
}
QelStatusCode qelsMulPerm_64f_I(const Qel64f* pSrc, Qel64f* pSrcDst, int len) {
  return multiplyInPlace<kPerm>(pSrc, pSrcDst, len);
}
QelStatusCode qelsMulPackConj_64f_I(const Qel64f* pSrc, Qel64f* pSrcDst, int len) {
  return multiplyByConjugate(pSrc, pSrcDst, len);
}
