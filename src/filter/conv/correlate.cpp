// Cross- and auto-correlation, and their normalisation.
#include "filter/conv/algorithm_word.hpp"
#include "filter/conv/fft_convolve.hpp"
#include "filter/conv/normalise.hpp"
#include "filter/conv/outputs.hpp"
#include "filter/conv/sliding_dot.hpp"
#include "frame/complex/conjugate.hpp"
#include "frame/complex/flip.hpp"
#include "qels/convolve.h"

namespace qels {
namespace {

// Calls query(T{}) for the element type of a data kind. The size is 0 unless the query writes one.
template <class Query>
QelStatusCode querySize(int shortest, QelDataKind kind, AlgorithmWord word, int* pBufferSize,
                        Query query) {
  if (const auto status = word.check(shortest, pBufferSize)) return status;
  if (!word.hasScaling()) return qelStatusBadMethod;
  storeOne(pBufferSize, 0);
  if (kind == qelKind32f) return query(Qel32f{});
  if (kind == qelKind32fc) return query(Qel32fc{});
  if (kind == qelKind64f) return query(Qel64f{});
  if (kind == qelKind64fc) return query(Qel64fc{});
  return qelStatusBadDataKind;
}

// dst[i] = the sum of conj(taps[k]) * signal[k + lowLag + i]; each has at least one term.
template <class T>
void ownsCrossCorrDirect(const T* taps, Count tapsLen, const T* signal, Count signalLen, T* dst,
                         Count count, Count lowLag) {
  SlidingDot<Sliding::kCorrelation, T>(taps, tapsLen, signal, signalLen).write(lowLag, dst, count);
}

// Cross-correlation.

struct CrossShape {
  Count shorter, longer;
  OutputWindow window;  // position 0 is lag 1 - src1Len

  CrossShape(Count src1Len, Count src2Len, Count dstLen, Count lowLag)
      : shorter(std::min(src1Len, src2Len)),
        longer(std::max(src1Len, src2Len)),
        window(lowLag + src1Len - 1, dstLen, positions()) {}

  Count positions() const { return shorter + longer - 1; }

  // The direct method's products for each sample of the longer signal decide.
  template <class T>
  bool usesFft(AlgorithmWord word) const {
    constexpr Qel32f kFftFrom = std::same_as<T, Qel32f>    ? 384
                                : std::same_as<T, Qel32fc> ? 256
                                                           : 512;
    const Qel32f products = static_cast<Qel32f>(window.count) * static_cast<Qel32f>(shorter);
    return word.choosesFft(products / static_cast<Qel32f>(longer) >= kFftFrom);
  }
};

// Slides the shorter signal along the longer, for the window's count of positions from `first` on.
template <class T>
QelStatusCode correlate(const T* taps, const T* signal, const CrossShape& shape, Count first,
                        T* dst, AlgorithmWord word, Qel8u* pBuffer) {
  if (!shape.usesFft<T>(word)) {
    ownsCrossCorrDirect(taps, shape.shorter, signal, shape.longer, dst, shape.window.count,
                        first - (shape.shorter - 1));
    return qelStatusOk;
  }
  FftConvolver<T> fft(shape.shorter, shape.longer);
  if (const auto status = fft.build(pBuffer)) return status;
  ownsFlip(taps, fft.taps(), shape.shorter);
  if constexpr (Complex<T>) ownsConj(fft.taps(), fft.taps(), shape.shorter);
  fft.convolve(signal, first, dst, shape.window.count);
  return qelStatusOk;
}

template <class T>
QelStatusCode crossCorrelate(const T* pSrc1, int src1Len, const T* pSrc2, int src2Len, T* pDst,
                             int dstLen, int lowLag, int algType, Qel8u* pBuffer) {
  const AlgorithmWord word(algType);
  const int shortest = std::min({src1Len, src2Len, dstLen});
  if (const auto status = word.check(shortest, pSrc1, pSrc2, pDst)) return status;
  const CrossShape shape(src1Len, src2Len, dstLen, lowLag);
  const Count first = shape.window.first;
  const Count count = shape.window.count;
  T* dst = shape.window.zeroOutside(pDst);
  if (count == 0) return qelStatusOk;

  if (src1Len <= src2Len) {
    if (const auto status = correlate(pSrc1, pSrc2, shape, first, dst, word, pBuffer)) {
      return status;
    }
  } else {
    // Exchanging the signals mirrors and conjugates their correlation.
    const Count mirrored = shape.positions() - first - count;
    if (const auto status = correlate(pSrc2, pSrc1, shape, mirrored, dst, word, pBuffer)) {
      return status;
    }
    ownsFlip(dst, dst, count);
    if constexpr (Complex<T>) ownsConj(dst, dst, count);
  }

  if (word.scaling() == qelCorrBiased) scaleByReciprocal(shape.shorter, dst, count);
  if (word.scaling() == qelCorrUnbiased) {
    divideByOverlap(shape.shorter, shape.longer, first, dst, count);
  }
  return word.hasScaling() ? qelStatusOk : qelStatusBadMethod;
}

// Auto-correlation.

template <class T>
bool autoUsesFft(Count lags, AlgorithmWord word) {
  constexpr Count kFftFrom = !Complex<T> ? 856 : std::same_as<T, Qel32fc> ? 152 : 368;
  return word.choosesFft(lags >= kFftFrom);
}

// Twice the signal's length keeps the circular correlation from wrapping. A complex spectrum has
// its conjugate beside it.
template <class T>
FftWorkspace<T> autoWorkspace(Count srcLen) {
  return {orderToHold(2 * srcLen), kPartsOf<T>};
}

// The inverse transform of the power spectrum.
template <class T>
void autoCorrelateByFft(const T* src, Count srcLen, T* dst, Count lags,
                        const FftWorkspace<T>& fft) {
  const auto fftLen = static_cast<int>(fft.fftLen());
  T* block = fft.block(0);
  OverlapSave<T>::copyPadded(src, srcLen, block, fftLen);
  if constexpr (Complex<T>) {
    Fft<T>::forward(block, block, fft.plan(), fft.work());
    ownsConj(block, fft.block(1), fftLen);
    Fft<T>::multiplyInPlace(fft.block(1), block, fftLen);
    Fft<T>::inverse(block, block, fft.plan(), fft.work());
  } else {
    Fft<T>::forwardToPack(block, block, fft.plan(), fft.work());
    Fft<T>::multiplyPackConjInPlace(block, block, fftLen);
    Fft<T>::inverseFromPack(block, block, fft.plan(), fft.work());
  }
  copyElements(block, dst, lags);
}

template <class T>
QelStatusCode autoCorrelate(const T* pSrc, int srcLen, T* pDst, int dstLen, int algType,
                            Qel8u* pBuffer) {
  const AlgorithmWord word(algType);
  const Count lags = std::min(srcLen, dstLen);
  if (const auto status = word.check(lags, pSrc, pDst, pBuffer)) return status;

  if (autoUsesFft<T>(lags, word)) {
    FftWorkspace<T> fft = autoWorkspace<T>(srcLen);
    if (const auto status = fft.build(pBuffer)) return status;
    autoCorrelateByFft(pSrc, srcLen, pDst, lags, fft);
  } else {
    ownsCrossCorrDirect(pSrc, srcLen, pSrc, srcLen, pDst, lags, 0);
  }
  zeroElements(pDst + lags, dstLen - lags);

  if (word.scaling() == qelCorrBiased) scaleByReciprocal(srcLen, pDst, lags);
  if (word.scaling() == qelCorrUnbiased) divideByRamp<Slope::kFalling>(srcLen, pDst, lags);
  return word.hasScaling() ? qelStatusOk : qelStatusBadMethod;
}

}  // namespace
}  // namespace qels

using namespace qels;

QelStatusCode qelsCrossCorrNormGetBufferSize(int src1Len, int src2Len, int dstLen, int lowLag,
                                             QelDataKind dataType, int algType, int* pBufferSize) {
  const AlgorithmWord word(algType);
  const int shortest = std::min({src1Len, src2Len, dstLen});
  return querySize(shortest, dataType, word, pBufferSize, [&]<class T>(T) {
    const CrossShape shape(src1Len, src2Len, dstLen, lowLag);
    if (!shape.usesFft<T>(word)) return qelStatusOk;
    return FftConvolver<T>(shape.shorter, shape.longer).reportSize(pBufferSize);
  });
}

QelStatusCode qelsCrossCorrNorm_32f(const Qel32f* pSrc1, int src1Len, const Qel32f* pSrc2,
                                    int src2Len, Qel32f* pDst, int dstLen, int lowLag, int algType,
                                    Qel8u* pBuffer) {
  return crossCorrelate(pSrc1, src1Len, pSrc2, src2Len, pDst, dstLen, lowLag, algType, pBuffer);
}
QelStatusCode qelsCrossCorrNorm_32fc(const Qel32fc* pSrc1, int src1Len, const Qel32fc* pSrc2,
                                     int src2Len, Qel32fc* pDst, int dstLen, int lowLag,
                                     int algType, Qel8u* pBuffer) {
  return crossCorrelate(pSrc1, src1Len, pSrc2, src2Len, pDst, dstLen, lowLag, algType, pBuffer);
}
QelStatusCode qelsCrossCorrNorm_64f(const Qel64f* pSrc1, int src1Len, const Qel64f* pSrc2,
                                    int src2Len, Qel64f* pDst, int dstLen, int lowLag, int algType,
                                    Qel8u* pBuffer) {
  return crossCorrelate(pSrc1, src1Len, pSrc2, src2Len, pDst, dstLen, lowLag, algType, pBuffer);
}
QelStatusCode qelsCrossCorrNorm_64fc(const Qel64fc* pSrc1, int src1Len, const Qel64fc* pSrc2,
                                     int src2Len, Qel64fc* pDst, int dstLen, int lowLag,
                                     int algType, Qel8u* pBuffer) {
  return crossCorrelate(pSrc1, src1Len, pSrc2, src2Len, pDst, dstLen, lowLag, algType, pBuffer);
}

QelStatusCode qelsAutoCorrNormGetBufferSize(int srcLen, int dstLen, QelDataKind dataKind,
                                            int algType, int* pBufferSize) {
  const AlgorithmWord word(algType);
  const int lags = std::min(srcLen, dstLen);
  return querySize(lags, dataKind, word, pBufferSize, [&]<class T>(T) {
    if (autoUsesFft<T>(lags, word)) return autoWorkspace<T>(srcLen).reportSize(pBufferSize);
    storeOne(pBufferSize, kTokenBufferSize);
    return qelStatusOk;
  });
}

QelStatusCode qelsAutoCorrNorm_32f(const Qel32f* pSrc, int srcLen, Qel32f* pDst, int dstLen,
                                   int algType, Qel8u* pBuffer) {
  return autoCorrelate(pSrc, srcLen, pDst, dstLen, algType, pBuffer);
}
QelStatusCode qelsAutoCorrNorm_32fc(const Qel32fc* pSrc, int srcLen, Qel32fc* pDst, int dstLen,
                                    int algType, Qel8u* pBuffer) {
  return autoCorrelate(pSrc, srcLen, pDst, dstLen, algType, pBuffer);
}
QelStatusCode qelsAutoCorrNorm_64f(const Qel64f* pSrc, int srcLen, Qel64f* pDst, int dstLen,
                                   int algType, Qel8u* pBuffer) {
  return autoCorrelate(pSrc, srcLen, pDst, dstLen, algType, pBuffer);
}
QelStatusCode qelsAutoCorrNorm_64fc(const Qel64fc* pSrc, int srcLen, Qel64fc* pDst, int dstLen,
                                    int algType, Qel8u* pBuffer) {
  return autoCorrelate(pSrc, srcLen, pDst, dstLen, algType, pBuffer);
}
