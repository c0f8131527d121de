// The work buffer of the FFT method. Every call builds its plan there anew.
#pragma once

#include <bit>

#include "support/checks.hpp"
#include "support/layout.hpp"
#include "transform/fft/traits.hpp"

namespace qels {

// What convolution and auto-correlation report, and never touch, for the direct method.
inline constexpr int kTokenBufferSize = 64;

constexpr int orderToHold(Count len) {
  return static_cast<int>(std::bit_width(static_cast<Qel64u>(len - 1)));
}

template <class T>
class FftWorkspace {
 public:
  // For transforms of 2^order points, with `blocks` arrays of that length.
  FftWorkspace(int order, int blocks) : order_(order), blocks_(blocks) {
    status_ =
        Fft<T>::getSize(order, qelScaleInv, qelPreferDefault, &planSize_, &initSize_, &workSize_);
    if (status_ != qelStatusOk) return;
    size_ = roundUp(layOut(Layout()), kFftAlignment) + kFftAlignment;
    if (!fitsInt(size_)) status_ = qelStatusBadLength;
  }

  // An error if the FFT refuses the order, or if no query could report the size.
  QelStatusCode status() const { return status_; }

  QelStatusCode reportSize(int* pBufferSize) const {
    if (status_ == qelStatusOk) storeInt(pBufferSize, size_);
    return status_;
  }

  // Once this has succeeded, no transform can fail.
  QelStatusCode build(Qel8u* pBuffer) {
    if (status_ != qelStatusOk) return status_;
    if (pBuffer == nullptr) return qelStatusNullPointer;
    layOut(Layout(alignUp<Qel8u>(pBuffer, kFftAlignment)));
    return Fft<T>::init(&plan_, order_, qelScaleInv, qelPreferDefault, planMemory_, initBuffer_);
  }

  Count fftLen() const { return Count{1} << order_; }
  const typename Fft<T>::Plan* plan() const { return plan_; }
  Qel8u* work() const { return work_; }
  T* block(int index) const { return data_ + index * fftLen(); }

 private:
  Count layOut(Layout layout) {
    planMemory_ = layout.take<Qel8u>(planSize_, kFftAlignment);
    initBuffer_ = layout.take<Qel8u>(initSize_, kFftAlignment);
    work_ = layout.take<Qel8u>(workSize_, kFftAlignment);
    data_ = layout.take<T>(blocks_ * fftLen(), kFftAlignment);
    return layout.size();
  }

  int order_, blocks_;
  int planSize_ = 0, initSize_ = 0, workSize_ = 0;
  Count size_ = 0;
  QelStatusCode status_;
  Qel8u* planMemory_ = nullptr;
  Qel8u* initBuffer_ = nullptr;
  Qel8u* work_ = nullptr;
  T* data_ = nullptr;
  typename Fft<T>::Plan* plan_ = nullptr;
};

// A signal this much longer than the other goes through short transforms in sections.
constexpr bool isSectioned(Count shorter, Count longer) { return longer >= 3 * shorter; }

// For the convolution or correlation of two signals: a block for each.
template <class T>
FftWorkspace<T> pairWorkspace(Count shorter, Count longer) {
  return {orderToHold(isSectioned(shorter, longer) ? 4 * shorter : shorter + longer - 1), 2};
}

}  // namespace qels
