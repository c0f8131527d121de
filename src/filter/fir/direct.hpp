// The direct-form kernels: a sliding dot product of taps and samples. They check nothing.
#pragma once

#include "support/element.hpp"

namespace qels {

// dst[i] = the sum over j < tapsLen of reversedTaps[j] * src[i + j], for i < count, which may be 0.
// It reads count + tapsLen - 1 samples; all three arrays may lie at any address, and dst overlaps
// neither of the others. Tap and Sample are both 32f, 64f, 32fc or 64fc, or 32f and 32fc.
template <class Tap, class Sample>
void ownsFIRSRDirect(const Tap* reversedTaps, const Sample* src, Sample* dst, Count count,
                     Count tapsLen);

// dst[n] = the sum over j < tapsLen of T[j] * src[n + tapsLen - 1 - j], for n < len. The table is
// aligned to 16 bytes and holds each T[j] four times, which spares the broadcasts.
void ownsFIRDirectQuadTaps_32f(const Qel32f* quadTaps, const Qel32f* src, Qel32f* dst, Count len,
                               int tapsLen);

}  // namespace qels
