// The memory of a filter bank: a ring of samples, kept twice so that every window is contiguous.
#pragma once

#include "frame/memory/copy.hpp"
#include "frame/memory/fill.hpp"
#include "support/layout.hpp"

namespace qels {

class QelsWTDelayLine {
 public:
  // A line of `len` zeros; null if the layout only measures.
  static QelsWTDelayLine* layOut(Layout& layout, Count len) {
    auto* line = layout.take<QelsWTDelayLine>(1, kRegisterBytes);
    auto* data = layout.take<Qel32f>(2 * len, kRegisterBytes);
    if (line == nullptr) return nullptr;
    zeroElements(data, 2 * len);
    line->data_ = data;
    line->len_ = static_cast<int>(len);
    line->pos_ = 0;
    return line;
  }

  bool isValid() const { return data_ != nullptr && pos_ >= 0 && pos_ < len_; }

  Count len() const { return len_; }

  // The last n samples, oldest first; n <= len().
  const Qel32f* newest(Count n) const { return data_ + pos_ + len_ - n; }

  void push(Qel32f sample) {
    data_[pos_] = data_[pos_ + len_] = sample;
    if (++pos_ == len_) pos_ = 0;
  }

  // As n pushes; a run that replaces the whole line is copied in.
  void append(const Qel32f* samples, Count n) {
    if (n < len_) {
      for (Count i = 0; i < n; ++i) push(loadOne(samples + i));
      return;
    }
    const Qel32f* last = samples + n - len_;
    copyElements(last, data_, len_);
    copyElements(last, data_ + len_, len_);
    pos_ = 0;
  }

  // The sum of taps[j] * newest(n)[j]: single-precision products, added in double precision.
  Qel32f dotNewest(const Qel32f* taps, Count n) const;

 private:
  Qel32f* data_;  // 2 * len_ floats
  int len_;
  int pos_;  // the oldest sample, and so the place of the next
};

}  // namespace qels
