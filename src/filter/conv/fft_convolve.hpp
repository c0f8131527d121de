// The FFT method of convolution. The shorter signal is the filter; the longer goes through one
// transform whole, or through short ones in sections.
#pragma once

#include "filter/conv/fft_workspace.hpp"
#include "filter/fir/overlap_save.hpp"

namespace qels {

// `fft` is the pair's workspace, built.
template <class T>
void convolveByFft(const T* taps, Count tapsLen, const T* signal, Count signalLen, T* dst,
                   const FftWorkspace<T>& fft) {
  const Count dstLen = tapsLen + signalLen - 1;
  T* spectrum = fft.block(0);
  T* block = fft.block(1);
  OverlapSave<T>::copyPadded(taps, tapsLen, spectrum, fft.fftLen());
  Fft<T>::forward(spectrum, spectrum, fft.plan(), fft.work());

  if (isSectioned(tapsLen, signalLen)) {
    const OverlapSave<T> sections{fft.plan(), spectrum, fft.fftLen(), tapsLen - 1};
    return sections.filter(nullptr, signal, signalLen, dst, dstLen, block, fft.work());
  }
  OverlapSave<T>::copyPadded(signal, signalLen, block, fft.fftLen());
  Fft<T>::forward(block, block, fft.plan(), fft.work());
  Fft<T>::multiplyInPlace(spectrum, block, static_cast<int>(fft.fftLen()));
  Fft<T>::inverse(block, block, fft.plan(), fft.work());
  copyElements(block, dst, dstLen);
}

}  // namespace qels
