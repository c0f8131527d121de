// Cascades whose delay line holds each section's last two inputs and outputs.
#pragma once

#include "filter/iir/state.hpp"

namespace qels::iir {

// The single-precision cascade runs in direct form I, sample by sample. src may be dst.
void filterSingleDF1(const Record<Qel32f>& record, const Qel32f* src, Qel32f* dst, Count len);

// The double-precision cascade runs in transposed form like any other, and keeps its history up to
// date on the way. Each call starts by deriving the transposed delay line from that history.
void deriveTransposedDelay(const Record<Qel64f>& record);
Vec<Qel64f> oneWithHistory(const Record<Qel64f>& record, Vec<Qel64f> x);

}  // namespace qels::iir
