// The FFT method of convolution and cross-correlation. The shorter signal is the filter; the longer
// goes through one transform whole, or through short ones in sections.
#pragma once

#include "filter/conv/fft_workspace.hpp"
#include "filter/fir/overlap_save.hpp"

namespace qels {

template <class T>
class FftConvolver : public FftWorkspace<T> {
 public:
  FftConvolver(Count tapsLen, Count signalLen)
      : FftWorkspace<T>(orderFor(tapsLen, signalLen), 2),
        tapsLen_(tapsLen),
        signalLen_(signalLen) {}

  // Where the caller puts the taps, between `build` and `convolve`.
  T* taps() const { return this->block(0); }

  // dst[i] = sample first + i of the full convolution, which has all `count` of them.
  void convolve(const T* signal, Count first, T* dst, Count count) const {
    T* spectrum = taps();
    zeroElements(spectrum + tapsLen_, this->fftLen() - tapsLen_);
    Fft<T>::forward(spectrum, spectrum, this->plan(), this->work());
    if (isSectioned(tapsLen_, signalLen_)) {
      convolveSections(spectrum, signal, first, dst, count);
    } else {
      convolveWhole(spectrum, signal, first, dst, count);
    }
  }

 private:
  static constexpr bool isSectioned(Count tapsLen, Count signalLen) {
    return signalLen >= 3 * tapsLen;
  }

  static constexpr int orderFor(Count tapsLen, Count signalLen) {
    return orderToHold(isSectioned(tapsLen, signalLen) ? 4 * tapsLen : signalLen + tapsLen - 1);
  }

  void convolveWhole(const T* spectrum, const T* signal, Count first, T* dst, Count count) const {
    T* block = this->block(1);
    OverlapSave<T>::copyPadded(signal, signalLen_, block, this->fftLen());
    Fft<T>::forward(block, block, this->plan(), this->work());
    Fft<T>::multiplyInPlace(spectrum, block, static_cast<int>(this->fftLen()));
    Fft<T>::inverse(block, block, this->plan(), this->work());
    copyElements(block + first, dst, count);
  }

  void convolveSections(const T* spectrum, const T* signal, Count first, T* dst,
                        Count count) const {
    // The samples before the first output are its history, with zeros beyond the signal's ends.
    T* block = this->block(1);
    const Count overlap = tapsLen_ - 1;
    const Count oldest = std::max<Count>(first - overlap, 0);
    const Count zeros = overlap - (first - oldest);
    zeroElements(block, zeros);
    OverlapSave<T>::copyPadded(signal + oldest, signalLen_ - oldest, block + zeros,
                               overlap - zeros);

    const Count past = std::min(first, signalLen_);
    const OverlapSave<T> sections{this->plan(), spectrum, this->fftLen(), overlap};
    sections.filter(block, signal + past, signalLen_ - past, dst, count, block, this->work());
  }

  Count tapsLen_, signalLen_;
};

}  // namespace qels
