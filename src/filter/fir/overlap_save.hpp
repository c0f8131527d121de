// Convolution through the FFT, by overlap-save. The circular convolution of a block of N samples
// with H + 1 taps is the linear one from element H on, so blocks that overlap by H samples give
// N - H outputs each.
#pragma once

#include <algorithm>

#include "filter/fir/samples.hpp"
#include "transform/fft/traits.hpp"

namespace qels {

// T is Qel32f, Qel64f, Qel32fc or Qel64fc. With a valid plan no transform can fail.
template <class T>
struct OverlapSave {
  const typename Fft<T>::Plan* fft;  // built with qelScaleInv
  const T* spectrum;                 // of the taps, followed by zeros
  Count fftLen;                      // N
  Count overlap;                     // H, at most N / 2

  // dst[n] = the sum of taps[k] x[n - k], for n < dstLen <= srcLen + H. The signal x is `src`,
  // preceded by the H samples of `history` (null: zeros) and followed by zeros. `block` has room
  // for N elements, and `work` is the transforms' buffer. No two arrays overlap, except that the
  // history may lie at the start of `block`.
  void filter(const T* history, const T* src, Count srcLen, T* dst, Count dstLen, T* block,
              Qel8u* work) const {
    const Count hop = fftLen - overlap;
    for (Count done = 0; done < dstLen; done += hop) {
      const T* samples = block;
      if (done == 0) {
        ownsFIRDlyLoad(history, block, overlap);
        copyPadded(src, srcLen, block + overlap, hop);
      } else if (srcLen - done < hop) {
        copyPadded(src + done - overlap, srcLen - done + overlap, block, fftLen);
      } else {
        samples = src + done - overlap;
      }
      Fft<T>::forward(samples, block, fft, work);
      Fft<T>::multiplyInPlace(spectrum, block, static_cast<int>(fftLen));
      Fft<T>::inverse(block, block, fft, work);
      copyElements(block + overlap, dst + done, std::min(hop, dstLen - done));
    }
  }

  // Fills dst with as much of src as there is, then with zeros.
  static void copyPadded(const T* src, Count srcLen, T* dst, Count dstLen) {
    const Count copied = std::min(srcLen, dstLen);
    copyElements(src, dst, copied);
    zeroElements(dst + copied, dstLen - copied);
  }
};

}  // namespace qels
