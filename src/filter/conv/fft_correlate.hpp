// The FFT method of correlation. The spectrum of a block of N samples, times the conjugate of that
// of M taps, is that of their circular correlation, whose first N - M + 1 sums do not wrap.
#pragma once

#include "filter/conv/fft_workspace.hpp"
#include "filter/fir/overlap_save.hpp"
#include "frame/complex/conjugate.hpp"
#include "transform/fft/spectrum.hpp"

namespace qels {

// Position q is the sum of conj(taps[k]) * signal[k + q - (tapsLen - 1)]. Of those that have terms,
// `count` from `first` on go to dst.
template <class T>
class FftCorrelator {
 public:
  explicit FftCorrelator(const FftWorkspace<T>& built) : fft_(built) {}

  // One transform holds all positions. Either signal may be the longer.
  void whole(const T* taps, Count tapsLen, const T* signal, Count signalLen, Count first, T* dst,
             Count count) const {
    setTaps(taps, tapsLen);
    copyElements(sumsFrom(1 - tapsLen, signal, signalLen) + first, dst, count);
  }

  void inSections(const T* taps, Count tapsLen, const T* signal, Count signalLen, Count first,
                  T* dst, Count count) const {
    setTaps(taps, tapsLen);
    const Count hop = fft_.fftLen() - tapsLen + 1;
    for (Count done = 0; done < count; done += hop) {
      const T* sums = sumsFrom(first + done + 1 - tapsLen, signal, signalLen);
      copyElements(sums, dst + done, std::min(hop, count - done));
    }
  }

  // From lag 0 on: the inverse transform of the power spectrum.
  void withItself(const T* signal, Count signalLen, T* dst, Count count) const {
    T* block = fft_.block(0);
    OverlapSave<T>::copyPadded(signal, signalLen, block, fft_.fftLen());
    forward(block);
    if constexpr (Complex<T>) {
      ownsConj(block, fft_.block(1), fft_.fftLen());
      multiplyAndInvert(block, fft_.block(1));
    } else {
      multiplyAndInvert(block, block);
    }
    copyElements(block, dst, count);
  }

 private:
  void setTaps(const T* taps, Count len) const {
    T* spectrum = fft_.block(0);
    OverlapSave<T>::copyPadded(taps, len, spectrum, fft_.fftLen());
    forward(spectrum);
    if constexpr (Complex<T>) ownsConj(spectrum, spectrum, fft_.fftLen());
  }

  // Correlates the taps with the block that starts at signal[lag], zeros beyond the signal's ends.
  const T* sumsFrom(Count lag, const T* signal, Count len) const {
    T* block = fft_.block(1);
    const Count zeros = std::max<Count>(-lag, 0);
    const Count start = lag + zeros;
    zeroElements(block, zeros);
    OverlapSave<T>::copyPadded(signal + start, len - start, block + zeros, fft_.fftLen() - zeros);
    forward(block);
    multiplyAndInvert(block, fft_.block(0));
    return block;
  }

  void forward(T* block) const {
    if constexpr (Complex<T>) {
      Fft<T>::forward(block, block, fft_.plan(), fft_.work());
    } else {
      Fft<T>::forwardToPack(block, block, fft_.plan(), fft_.work());
    }
  }

  // The spectrum of complex taps has been conjugated already; that of real ones is, on the way.
  void multiplyAndInvert(T* block, const T* tapsSpectrum) const {
    if constexpr (Complex<T>) {
      Fft<T>::multiplyInPlace(tapsSpectrum, block, static_cast<int>(fft_.fftLen()));
      Fft<T>::inverse(block, block, fft_.plan(), fft_.work());
    } else {
      ownsMulPackConj(block, tapsSpectrum, block, fft_.fftLen());
      Fft<T>::inverseFromPack(block, block, fft_.plan(), fft_.work());
    }
  }

  const FftWorkspace<T>& fft_;
};

}  // namespace qels
