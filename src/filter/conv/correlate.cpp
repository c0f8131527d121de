// Cross- and auto-correlation, and their normalisation.
#include "filter/conv/algorithm_word.hpp"
#include "filter/conv/fft_correlate.hpp"
#include "filter/conv/lag_sums.hpp"
#include "filter/conv/normalise.hpp"
#include "filter/conv/outputs.hpp"
#include "filter/conv/sliding_dot.hpp"
#include "frame/complex/flip.hpp"
#include "qels/convolve.h"

namespace qels {
namespace {

// Calls query(T{}) for the element type of a data kind. The size is 0 unless the query writes one.
template <class Query>
QelStatusCode querySize(int shortest, QelDataKind kind, AlgorithmWord word, int* pBufferSize,
                        Query query) {
  // The checks run in a fixed order that decides which status a call with several bad arguments
  // gets: lengths and pointer, method, scaling, then data kind. The first three come before the
  // size is written, so only a bad data kind leaves a 0 behind.
  if (const auto status = word.check(shortest, pBufferSize)) return status;
  if (!word.hasScaling()) return qelStatusBadMethod;
  storeOne(pBufferSize, 0);
  if (kind == qelKind32f) return query(Qel32f{});
  if (kind == qelKind32fc) return query(Qel32fc{});
  if (kind == qelKind64f) return query(Qel64f{});
  if (kind == qelKind64fc) return query(Qel64fc{});
  return qelStatusBadDataKind;
}

// Cross-correlation.

struct CrossShape {
  // The lengths in the caller's order, which fixes the sign of a lag. The sorted pair below serves
  // where only the sizes matter.
  Count src1Len, src2Len;
  Count shorter, longer;
  // Must stay declared after shorter and longer: members are initialised in the order of
  // declaration, and the window's initialiser calls positions(), which reads both.
  OutputWindow window;  // position 0 is lag 1 - src1Len

  // Turns a lag into a position by adding len1 - 1. Lengths 4 and 6 have lags -3 to 5, which
  // become positions 0 to 8, so a lowLag of -2 starts the window at position 1.
  CrossShape(Count len1, Count len2, Count dstLen, Count lowLag)
      : src1Len(len1),
        src2Len(len2),
        shorter(std::min(len1, len2)),
        longer(std::max(len1, len2)),
        window(lowLag + len1 - 1, dstLen, positions()) {}

  // Counts the lags at which the signals share at least one sample: 4 + 6 - 1 = 9 for lengths 4
  // and 6.
  Count positions() const { return shorter + longer - 1; }

  // The direct method's products for each sample of the longer signal decide.
  template <class T>
  bool usesFft(AlgorithmWord word) const {
    constexpr Qel32f kFftFrom = std::same_as<T, Qel32f>    ? 384
                                : std::same_as<T, Qel32fc> ? 256
                                                           : 512;
    // Only the positions inside the window count, not the whole dstLen. For Qel32f with lengths
    // 1000 and 2000, a window of 1000 positions gives 500 and takes the FFT, while one of 700
    // gives 350 and stays direct. The size query and the correlation both ask here, so the buffer
    // reported fits the method that runs.
    const Qel32f products = static_cast<Qel32f>(window.count) * static_cast<Qel32f>(shorter);
    return word.choosesFft(products / static_cast<Qel32f>(longer) >= kFftFrom);
  }
};

// Has slide(taps, signal, first) move the shorter signal along the longer, and write the window's
// count of positions to dst. Exchanging the signals mirrors and conjugates their correlation.
template <class T, class Slide>
void slideShorter(const T* src1, const T* src2, const CrossShape& shape, T* dst, Slide slide) {
  const Count count = shape.window.count;
  // Signals of equal length count as already in order, which spares them the flip below.
  if (shape.src1Len <= shape.src2Len) return slide(src1, src2, shape.window.first);
  // After the exchange position p becomes positions - 1 - p, so the window has to start from its
  // other end. With 9 positions, first 2 and count 3 the wanted 2, 3, 4 are 6, 5, 4 there, and the
  // start is 9 - 2 - 3 = 4.
  slide(src2, src1, shape.positions() - shape.window.first - count);
  // The exchanged results arrive in descending order of the wanted positions. Flip and conjugation
  // both work in place on the count values just written, so slide must have finished them all.
  ownsFlip(dst, dst, count);
  if constexpr (Complex<T>) transform([](Vec<T> z) { return conj(z); }, dst, count, dst);
}

// Complex sums are added term by term in ascending order, the windows of the signals as they are.
template <class T>
void ownsCrossCorrDirect(const T* src1, const T* src2, const CrossShape& shape, T* dst) {
  if constexpr (Complex<T>) {
    // LagSums counts in lags, so the position is turned back by taking off src1Len - 1. It accepts
    // the signals in either order of length, and no exchange is needed.
    LagSums(src1, shape.src1Len, src2, shape.src2Len)
        .write(shape.window.first - (shape.src1Len - 1), dst, shape.window.count);
  } else {
    slideShorter(src1, src2, shape, dst, [&](const T* taps, const T* signal, Count first) {
      // The start is where the first tap stands against the signal. With 4 taps, position 0 gives
      // -3: only the last tap meets the first sample.
      SlidingDot<Sliding::kCorrelation, T>(taps, shape.shorter, signal, shape.longer)
          .write(first - (shape.shorter - 1), dst, shape.window.count);
    });
  }
}

template <class T>
void crossCorrelateByFft(const T* src1, const T* src2, const CrossShape& shape, T* dst,
                         const FftCorrelator<T>& correlator) {
  const Count count = shape.window.count;
  // The whole transform takes the signals in the caller's order, whichever is longer. Working in
  // sections needs the shorter one as taps, and so goes through slideShorter, which may hand back
  // a different first.
  if (!isSectioned(shape.shorter, shape.longer)) {
    correlator.whole(src1, shape.src1Len, src2, shape.src2Len, shape.window.first, dst, count);
    return;
  }
  slideShorter(src1, src2, shape, dst, [&](const T* taps, const T* signal, Count first) {
    correlator.inSections(taps, shape.shorter, signal, shape.longer, first, dst, count);
  });
}

template <class T>
QelStatusCode crossCorrelate(const T* pSrc1, int src1Len, const T* pSrc2, int src2Len, T* pDst,
                             int dstLen, int lowLag, int algType, Qel8u* pBuffer) {
  const AlgorithmWord word(algType);
  const int shortest = std::min({src1Len, src2Len, dstLen});
  // pBuffer is not checked here, because only the FFT branch uses it. For the direct method the
  // size query reports 0, and a caller may then have no buffer to pass.
  if (const auto status = word.check(shortest, pSrc1, pSrc2, pDst)) return status;
  const CrossShape shape(src1Len, src2Len, dstLen, lowLag);
  const Count count = shape.window.count;
  // Outputs at lags without overlap are set to 0 here, and dst moves to the first one with
  // overlap. For lengths 4 and 6, lowLag -5 and dstLen 6, lags -5 and -4 are cleared and dst is
  // pDst + 2. Everything below writes count values from dst.
  T* dst = shape.window.zeroOutside(pDst);
  if (count == 0) return qelStatusOk;

  if (shape.usesFft<T>(word)) {
    auto fft = pairWorkspace<T>(shape.shorter, shape.longer);
    if (const auto status = fft.build(pBuffer)) return status;
    crossCorrelateByFft(pSrc1, pSrc2, shape, dst, FftCorrelator<T>(fft));
  } else {
    ownsCrossCorrDirect(pSrc1, pSrc2, shape, dst);
  }

  if (word.scaling() == qelCorrBiased) scaleByReciprocal(shape.shorter, dst, count);
  if (word.scaling() == qelCorrUnbiased) {
    // The divisor changes with the position, hence window.first: lengths 4 and 6 overlap by 1, 2,
    // 3, 4, 4, 4, 3, 2, 1. It is never 0, since the window holds only positions with overlap.
    divideByOverlap(shape.shorter, shape.longer, shape.window.first, dst, count);
  }
  return word.hasScaling() ? qelStatusOk : qelStatusBadMethod;
}

// Auto-correlation.

template <class T>
bool autoUsesFft(Count lags, AlgorithmWord word) {
  // The number of lags alone decides, not the length of the signal: 5000 real samples with 800
  // lags stay direct, and with 900 take the FFT. Both real types share one limit.
  constexpr Count kFftFrom = !Complex<T> ? 856 : std::same_as<T, Qel32fc> ? 152 : 368;
  return word.choosesFft(lags >= kFftFrom);
}

// Twice the signal's length keeps the circular correlation from wrapping. A complex spectrum has
// its conjugate beside it.
template <class T>
FftWorkspace<T> autoWorkspace(Count srcLen) {
  // For srcLen 1000 there is room for 2000 points, so lag 999 and lag -999, which wraps to 1001 or
  // beyond, do not fall on each other.
  return {orderToHold(2 * srcLen), kPartsOf<T>};
}

// Each lag's products term by term, n ascending from a zero start.
template <class T>
void ownsAutoCorrDirect(const T* src, Count srcLen, T* dst, Count lags) {
  LagSums(src, srcLen, src, srcLen).write(0, dst, lags);
}

template <class T>
QelStatusCode autoCorrelate(const T* pSrc, int srcLen, T* pDst, int dstLen, int algType,
                            Qel8u* pBuffer) {
  const AlgorithmWord word(algType);
  // From lag srcLen on, the signal no longer meets its shifted self, so no more than srcLen lags
  // are worked out.
  const Count lags = std::min(srcLen, dstLen);
  // Unlike in crossCorrelate, pBuffer is checked for both methods. The size query therefore
  // reports a token size, not 0, when the direct method is chosen.
  if (const auto status = word.check(lags, pSrc, pDst, pBuffer)) return status;

  if (autoUsesFft<T>(lags, word)) {
    FftWorkspace<T> fft = autoWorkspace<T>(srcLen);
    if (const auto status = fft.build(pBuffer)) return status;
    FftCorrelator<T>(fft).withItself(pSrc, srcLen, pDst, lags);
  } else {
    ownsAutoCorrDirect(pSrc, srcLen, pDst, lags);
  }
  // Clears the lags without overlap: srcLen 3 and dstLen 5 leave outputs 3 and 4 at 0. The
  // scalings below stop at lags and do not touch them.
  zeroElements(pDst + lags, dstLen - lags);

  if (word.scaling() == qelCorrBiased) scaleByReciprocal(srcLen, pDst, lags);
  // Divides lag k by srcLen - k, the number of its products. The signal 1, 2, 3 has sums 14, 8, 3,
  // divided by 3, 2, 1. As lags is at most srcLen, the divisor does not fall below 1.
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
    // The shape is built inside the callback, and so only from lengths that querySize has already
    // checked.
    const CrossShape shape(src1Len, src2Len, dstLen, lowLag);
    // Returning without a write leaves the 0 that querySize stored, which is the answer for the
    // direct method.
    if (!shape.usesFft<T>(word)) return qelStatusOk;
    return pairWorkspace<T>(shape.shorter, shape.longer).reportSize(pBufferSize);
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
    // The same test and the same workspace as in autoCorrelate. Changing either in one place only
    // would let the reported size and the buffer's use drift apart.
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
