// The inverse transform's block path: up-sampling by two and filtering, straight from an array.
#pragma once

#include "simd/vec.hpp"
#include "support/layout.hpp"

namespace qels::wavelet {

// The low band's outputs are stored; the high band's are added to them, as destination + sum.
enum class Write { kStore, kAdd };

// A plain + of floats lets the compiler exchange the operands, and so the NaN that comes out.
template <Write write>
QELS_INLINE void writeOne(Qel32f* dst, Qel32f output) {
  storeOne(dst, write == Write::kAdd ? addInOrder(loadOne(dst), output) : output);
}

struct QelsWTInvFilter {
  int len;
  const Qel32f* taps;
  const Qel32f* quads;  // a register for each tap, last first; zeros pad an odd number
};

// Null if the layout only measures.
const QelsWTInvFilter* ownsWTInvFilterInit_32f(Layout& layout, const Qel32f* taps, Count len);

inline bool ownsWTInvFilterIsValid(const QelsWTInvFilter* filter) {
  return filter != nullptr && filter->len > 0 && filter->taps != nullptr &&
         filter->quads != nullptr;
}

// Writes `count` outputs: 2i is the sum of taps[2j] * src[i - j], and 2i + 1 that of
// taps[2j + 1] * src[i - j]. Reads from src[-(len - 1) / 2] to src[(count - 1) / 2].
template <Write write>
void ownsWTInvUpsample(const QelsWTInvFilter& filter, const Qel32f* src, Qel32f* dst, Count count);

}  // namespace qels::wavelet
